// A server without sign-in, as scripts/run starts it, and a page of another site whose name was made to point at this
// computer (DNS rebinding): this computer's browser then brings the page's requests here, under the page's name.
import assert from "node:assert/strict";
import { join } from "node:path";
import { test } from "node:test";

import { launchBrowser } from "../support/browser.mjs";
import { cafeSite } from "../support/documents.mjs";
import { root, scratchFolder } from "../support/program.mjs";
import { apiClient, freePort, launch } from "../support/server.mjs";
import { publishSite } from "../support/sites.mjs";

async function startWithoutSignIn(t) {
  const folder = scratchFolder();
  const port = await freePort();
  const environment = { QUENRO_DATA: join(folder, "data"), HOME: folder, ANTHROPIC_API_KEY: "", QUENRO_KEY_FILE: "" };
  const server = await launch(["serve", String(port), join(root, "web")], environment);
  t.after(() => server.stop());
  return { ...server, port, url: `http://127.0.0.1:${port}` };
}

/** What a page at `origin` gets from its own server for each `[method, path]`, by status. */
async function askFrom(context, origin, requests) {
  const page = await context.newPage();
  await page.goto(`${origin}/sites/admin/cafe/`);
  return page.evaluate(
    (sent) =>
      Promise.all(
        sent.map(async ([method, path]) => {
          const answer = await fetch(path, { method });
          return [method, path, answer.status, (await answer.json()).error ?? ""];
        }),
      ),
    requests,
  );
}

test("without sign-in, a page whose name points at this computer acts as nobody", async (t) => {
  const server = await startWithoutSignIn(t);
  const admin = apiClient(server.url);
  await publishSite(server, admin, "cafe", cafeSite());

  const browser = await launchBrowser({
    args: ["--host-resolver-rules=MAP rebound.test 127.0.0.1, MAP * ~NOTFOUND, EXCLUDE 127.0.0.1, EXCLUDE localhost"],
  });
  t.after(() => browser.close());
  const context = await browser.newContext();

  const requests = [
    ["GET", "/api/projects"],
    ["DELETE", "/api/projects/cafe"],
    ["POST", "/api/social/cafe/like/1"],
  ];
  const refused = "This Quenro has no sign-in, so it takes that only at this computer's own names, such as localhost.";
  assert.deepEqual(await askFrom(context, `http://rebound.test:${server.port}`, requests), [
    ["GET", "/api/projects", 401, "Sign in to see your projects."],
    ["DELETE", "/api/projects/cafe", 403, refused],
    ["POST", "/api/social/cafe/like/1", 200, ""],
  ]);
  // The same page at this computer's own name, beside it.
  const [listed, liked] = await askFrom(context, `http://localhost:${server.port}`, [requests[0], requests[2]]);
  assert.deepEqual([listed[2], liked[2]], [200, 200]);

  const { projects } = await admin.call("GET", "/api/projects");
  assert.deepEqual(
    projects.map(({ id }) => id),
    ["cafe"],
  );
});
