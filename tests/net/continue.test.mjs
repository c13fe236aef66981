// A client that waits to be told to send its body is told so only when the body would be taken.

import assert from "node:assert/strict";
import { request } from "node:http";
import { test } from "node:test";

import { startServer } from "../support/server.mjs";

/** Announces a body of `size` and gives what comes first: "continue", or the status of the refusal. */
function firstWord(url, cookie, type, size) {
  return new Promise((resolve) => {
    const headers = { cookie, "content-type": type, expect: "100-continue", "content-length": size };
    const call = request(`${url}/api/publish`, { method: "POST", headers });
    call.on("continue", () => resolve("continue") || call.destroy());
    call.on("response", (response) => resolve(response.statusCode) || call.destroy());
    call.on("error", () => {});
  });
}

test("a body that a route would refuse for its type, or that is too large, is refused before it is sent", async (t) => {
  const server = await startServer();
  t.after(() => server.stop());
  const designer = await server.signIn();

  assert.equal(await firstWord(server.url, designer.cookie, "text/plain", 50_000_000), 415);
  assert.equal(await firstWord(server.url, designer.cookie, "application/json", 50_000_000), "continue");
  assert.equal(await firstWord(server.url, designer.cookie, "application/json", 90_000_000), 413);
});
