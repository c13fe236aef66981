import { EventEmitter, once } from "node:events";
import { json } from "node:stream/consumers";
import { serve } from "./browser.mjs";

/** Stands where a site's server would, and notes the hits that pages send. Give sites its `formsUrl`. */
export async function hitCounter() {
  const hits = new Set();
  const events = new EventEmitter();
  const server = await serve(async (request, response) => {
    if (request.url === "/api/hit/cafe") {
      const { k, l } = await json(request);
      hits.add(`${k} ${l}`);
      events.emit("hit");
    }
    response.writeHead(200, { "access-control-allow-origin": "*", "content-type": "application/json" }).end("{}");
  });

  return {
    formsUrl: `${server.url}/api/form/cafe`,
    close: server.close,
    /** Waits for a hit such as "view /index.html". */
    async received(hit) {
      const signal = AbortSignal.timeout(15_000);
      while (!hits.has(hit)) await once(events, "hit", { signal });
    },
  };
}
