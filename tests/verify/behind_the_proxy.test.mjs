// The per-address limits, through nginx set up with the location block of running.md, for clients that come from
// addresses of their own and say what they like in `x-forwarded-for`.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { request } from "node:http";
import { join } from "node:path";
import { test } from "node:test";

import { root, scratchFolder } from "../support/program.mjs";
import { startNginx } from "../support/proxy.mjs";
import { freePort, password, startServer } from "../support/server.mjs";

async function startProxy(t, serverPort) {
  const folder = scratchFolder();
  const port = await freePort();
  const location = readFileSync(join(root, "docs", "running.md"), "utf8")
    .match(/^ {4}location \/ \{\n.*?\n {4}\}$/ms)[0]
    .replace("127.0.0.1:8793", `127.0.0.1:${serverPort}`);
  startNginx(t, folder, `server { listen 127.0.0.1:${port}; ${location} }`);
  return port;
}

/** A client at its own loopback address, which asks the proxy at `port` and answers `{status, json, cookie}`. */
const clientAt = (address, port) =>
  async function send(method, path, { body, headers = {} } = {}) {
    for (let attempt = 0; ; ++attempt) {
      try {
        return await new Promise((resolve, reject) => {
          const outgoing = request(
            { host: "127.0.0.1", port, localAddress: address, method, path, agent: false, headers },
            (incoming) => {
              let text = "";
              incoming.on("data", (piece) => (text += piece));
              incoming.on("end", () =>
                resolve({
                  status: incoming.statusCode,
                  json: text.startsWith("{") ? JSON.parse(text) : text,
                  cookie: incoming.headers["set-cookie"]?.[0].split(";")[0],
                }),
              );
            },
          );
          outgoing.on("error", reject);
          if (body !== undefined) outgoing.setHeader("content-type", "application/json");
          outgoing.end(body === undefined ? undefined : JSON.stringify(body));
        });
      } catch (error) {
        // The proxy may still be starting.
        if (error.code !== "ECONNREFUSED" || attempt > 50) throw error;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    }
  };

const madeUp = (n) => ({ "x-forwarded-for": `198.51.100.${n}` });

test("behind the proxy of running.md, a made-up x-forwarded-for escapes no limit and locks nobody out", async (t) => {
  const server = await startServer();
  t.after(() => server.stop());
  const port = await startProxy(t, server.port);
  const [attacker, victim, owner] = ["127.0.0.2", "127.0.0.3", "127.0.0.4"].map((address) => clientAt(address, port));

  // Sent at once, since each wrong one takes a second. Half say they come from the victim.
  const wrong = { name: "admin", password: "not it" };
  const tries = Array.from({ length: 24 }, (_, n) => {
    const headers = n % 2 ? madeUp(n) : { "x-forwarded-for": "127.0.0.3" };
    return attacker("POST", "/api/login", { body: wrong, headers });
  });
  const statuses = (await Promise.all(tries)).map(({ status }) => status).sort();
  assert.deepEqual(statuses, [...Array(20).fill(401), ...Array(4).fill(429)]);

  const signedIn = await victim("POST", "/api/login", { body: { name: "admin", password } });
  assert.equal(signedIn.status, 200, JSON.stringify(signedIn.json));

  const site = { name: "Wall", pages: [{ title: "Home", path: "/" }] };
  const headers = { cookie: signedIn.cookie };
  assert.equal((await owner("PUT", "/api/projects/wall", { body: site, headers })).status, 200);
  const likes = [];
  for (let n = 1; n <= 3; ++n)
    likes.push((await attacker("POST", "/api/social/wall/like/1", { headers: madeUp(n) })).json.likes);
  likes.push((await owner("POST", "/api/social/wall/like/1")).json.likes);
  assert.deepEqual(likes, [1, 1, 1, 2]);

  const note = (n) => attacker("POST", "/api/social/wall/note", { body: { text: `Hi ${n}` }, headers: madeUp(n) });
  assert.equal((await note(1)).json.ok, true);
  assert.equal((await note(2)).json.error, "One note every half a minute, please.");
});
