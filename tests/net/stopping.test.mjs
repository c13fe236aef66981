// A stop answers the requests that are under way before the process ends.

import assert from "node:assert/strict";
import { request } from "node:http";
import { test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { cafeSite } from "../support/documents.mjs";
import { startServer } from "../support/server.mjs";
import { saveSite } from "../support/sites.mjs";

const itemCount = 20_000;

function largeTables() {
  const items = Array.from({ length: itemCount }, (_, number) => ({
    id: `tea${number}`,
    name: `Tea ${number}`,
    price: `${4 + (number % 9)}.50`,
    notes: `A tea of the hills, number ${number}, `.repeat(24),
  }));
  const fields = [
    { key: "name", label: "Name" },
    { key: "price", label: "Price", kind: "price" },
    { key: "notes", label: "Notes" },
  ];
  return { collections: [{ id: "teas", name: "Teas", fields, items }] };
}

/** Sends the request and resolves, once it has all gone out, to `{ answered }`, the promise of its answer. */
function sendWhole(url, cookie, method, path, body) {
  return new Promise((sent, failed) => {
    const answered = new Promise((resolve) => {
      const call = request(`${url}${path}`, { method, headers: { cookie, "content-type": "application/json" } });
      call.on("response", (response) => {
        let text = "";
        response.on("data", (piece) => (text += piece));
        response.on("end", () => resolve({ status: response.statusCode, text }));
      });
      call.on("error", (error) => (sent({ answered }), resolve({ status: 0, text: error.message })));
      call.end(body, () => sent({ answered }));
    });
    answered.catch(failed);
  });
}

test("SIGTERM during a large table save answers it, and what it answered is stored", async () => {
  const server = await startServer();
  const designer = await server.signIn();
  await saveSite(server, designer, "shop", cafeSite());

  const { answered } = await sendWhole(
    server.url,
    designer.cookie,
    "PUT",
    "/api/projects/shop/tables",
    JSON.stringify(largeTables()),
  );
  // Long enough for the server to be at work on it, and for the old second of grace to pass before it is done.
  await sleep(500);
  await server.stop();
  const { status, text } = await answered;
  assert.equal(status, 200, text);

  await server.start();
  const again = await server.signIn();
  const { collections } = await again.call("GET", "/api/projects/shop/tables");
  assert.equal(collections[0].items.length, itemCount);
  await server.stop();
});
