// The per-address limits and the hosts of sites, through nginx set up with the location blocks of running.md, for
// clients that come from addresses of their own and say what they like in `x-forwarded-for` and `x-forwarded-host`.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { request } from "node:http";
import { connect } from "node:net";
import { join } from "node:path";
import { test } from "node:test";

import { root, scratchFolder } from "../support/program.mjs";
import { startNginx } from "../support/proxy.mjs";
import { freePort, password, startServer } from "../support/server.mjs";

/**
 * nginx with a location block of running.md: the server's own, or with `block` 1 that of a designer's domain. `lan`
 * has it take each client's address from the PROXY line first.
 */
async function startProxy(t, serverPort, { lan = false, block = 0 } = {}) {
  const folder = scratchFolder();
  const port = await freePort();
  const blocks = [
    ...readFileSync(join(root, "docs", "running.md"), "utf8").matchAll(/^ {4}location \/ \{\n.*?\n {4}\}$/gms),
  ];
  const location = blocks[block][0].replace("127.0.0.1:8793", `127.0.0.1:${serverPort}`);
  const listen = lan
    ? `listen 127.0.0.1:${port} proxy_protocol; set_real_ip_from 127.0.0.1; real_ip_header proxy_protocol;`
    : `listen 127.0.0.1:${port};`;
  startNginx(t, folder, `server { ${listen} ${location} }`);
  return port;
}

/**
 * A client at `address` on the proxy's own network, such as 192.168.1.20, which asks the proxy at `port`. Only
 * loopback is at hand, so it tells nginx its address in a PROXY line, as a load balancer in front of nginx would.
 */
const lanClientAt = (address, port) =>
  async function send(method, path, { body, headers = {} } = {}) {
    const text = body === undefined ? "" : JSON.stringify(body);
    const lines = [
      `PROXY TCP4 ${address} 127.0.0.1 40000 80`,
      `${method} ${path} HTTP/1.1`,
      "Host: sites.example.com",
      "Connection: close",
      "Content-Type: application/json",
      `Content-Length: ${Buffer.byteLength(text)}`,
      ...Object.entries(headers).map(([name, value]) => `${name}: ${value}`),
    ];
    for (let attempt = 0; ; ++attempt) {
      try {
        const socket = connect(port, "127.0.0.1");
        socket.write(`${lines[0]}\r\n${lines.slice(1).join("\r\n")}\r\n\r\n${text}`);
        let answer = "";
        for await (const piece of socket) answer += piece;
        return { status: Number(answer.split(" ")[1]), json: JSON.parse(answer.slice(answer.indexOf("\r\n\r\n") + 4)) };
      } catch (error) {
        // The proxy may still be starting.
        if (error.code !== "ECONNREFUSED" || attempt > 50) throw error;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    }
  };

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
                  cookies: (incoming.headers["set-cookie"] ?? []).map((cookie) => cookie.split(";")[0]),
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
  // Every program on this computer is one client to the limits. So the victim is the owner's browser, which signed in
  // before, and the owner's own address is one that a load balancer in front of nginx names.
  const [attacker, victim, stranger] = ["127.0.0.2", "127.0.0.3", "127.0.0.4"].map((address) =>
    clientAt(address, port),
  );
  const owner = lanClientAt("203.0.113.4", await startProxy(t, server.port, { lan: true }));
  const right = { name: "admin", password };
  const known = (await victim("POST", "/api/login", { body: right })).cookies.find((c) =>
    c.startsWith("quenro_known_"),
  );
  assert.ok(known);

  // Sent at once, since each wrong one takes a second. Half say they come from the victim.
  const wrong = { name: "admin", password: "not it" };
  const tries = Array.from({ length: 24 }, (_, n) => {
    const headers = n % 2 ? madeUp(n) : { "x-forwarded-for": "127.0.0.3" };
    return attacker("POST", "/api/login", { body: wrong, headers });
  });
  const statuses = (await Promise.all(tries)).map(({ status }) => status).sort();
  assert.deepEqual(statuses, [...Array(20).fill(401), ...Array(4).fill(429)]);
  assert.equal((await stranger("POST", "/api/login", { body: right, headers: madeUp(99) })).status, 429);

  const signedIn = await victim("POST", "/api/login", { body: right, headers: { cookie: known } });
  assert.equal(signedIn.status, 200, JSON.stringify(signedIn.json));

  const site = { name: "Wall", pages: [{ title: "Home", path: "/" }] };
  const headers = { cookie: signedIn.cookie };
  assert.equal((await victim("PUT", "/api/projects/wall", { body: site, headers })).status, 200);
  const likes = [];
  for (let n = 1; n <= 3; ++n)
    likes.push((await attacker("POST", "/api/social/wall/like/1", { headers: madeUp(n) })).json.likes);
  likes.push((await owner("POST", "/api/social/wall/like/1")).json.likes);
  assert.deepEqual(likes, [1, 1, 1, 2]);

  const note = (n) => attacker("POST", "/api/social/wall/note", { body: { text: `Hi ${n}` }, headers: madeUp(n) });
  assert.equal((await note(1)).json.ok, true);
  assert.equal((await note(2)).json.error, "One note every half a minute, please.");
});

test("behind the block of running.md for a designer's domain, the client doesn't choose the host", async (t) => {
  const server = await startServer();
  t.after(() => server.stop());
  const admin = await server.signIn();
  await admin.call("PUT", "/api/projects/cafe", { name: "Cafe", pages: [{ title: "Home", path: "/" }] });
  const { name } = await admin.call("POST", "/api/publish", { project: "cafe" });
  await admin.call("POST", "/api/domains", { domain: "nour-cafe.test", site: name });
  const port = await startProxy(t, server.port, { block: 1 });

  const client = clientAt("127.0.0.2", port);
  const headers = { host: "nour-cafe.test", "x-forwarded-host": "evil.example" };
  const robots = await client("GET", "/robots.txt", { headers });
  assert.match(robots.json, /^Sitemap: http:\/\/nour-cafe\.test\/sitemap\.xml$/m);
  const sitemap = await client("GET", "/sitemap.xml", { headers });
  assert.match(sitemap.json, /<loc>http:\/\/nour-cafe\.test\/<\/loc>/);
  assert.doesNotMatch(robots.json + sitemap.json, /evil/);
});

test("behind the proxy of running.md, a client on the proxy's own network is the address that the proxy saw", async (t) => {
  const server = await startServer();
  t.after(() => server.stop());
  const port = await startProxy(t, server.port, { lan: true });
  const [attacker, victim] = ["192.168.1.20", "192.168.1.30"].map((address) => lanClientAt(address, port));

  // A new made-up entry each time, some of them naming the victim, and sent at once, since each wrong one takes a
  // second.
  const wrong = { name: "admin", password: "not it" };
  const tries = Array.from({ length: 24 }, (_, n) => {
    const headers = { "X-Forwarded-For": n % 2 ? `10.${n}.0.1` : "192.168.1.30" };
    return attacker("POST", "/api/login", { body: wrong, headers });
  });
  const statuses = (await Promise.all(tries)).map(({ status }) => status).sort();
  assert.deepEqual(statuses, [...Array(20).fill(401), ...Array(4).fill(429)]);

  const signedIn = await victim("POST", "/api/login", { body: { name: "admin", password } });
  assert.equal(signedIn.status, 200, JSON.stringify(signedIn.json));
  const again = await attacker("POST", "/api/login", { body: { name: "admin", password } });
  assert.equal(again.status, 429);
});

test("behind the proxy of running.md, a stranger's failures at made-up shops shut out no colleague at his address", async (t) => {
  const server = await startServer();
  t.after(() => server.stop());
  const office = lanClientAt("203.0.113.9", await startProxy(t, server.port, { lan: true }));

  // Each wrong one takes a second, so a hundred at a time; half of them say they come from somewhere else.
  const guess = { email: "zoe@example.com", password: "a guess" };
  for (let batch = 0; batch < 6; ++batch) {
    const tries = Array.from({ length: 100 }, (_, n) => {
      const shop = `madeup${batch * 100 + n}`;
      return office("POST", `/api/shop/${shop}/login`, { body: guess, headers: n % 2 ? madeUp(n) : {} });
    });
    const statuses = new Set((await Promise.all(tries)).map(({ status }) => status));
    assert.deepEqual([...statuses], [401], `batch ${batch}`);
  }

  const colleague = await office("POST", "/api/login", { body: { name: "admin", password } });
  assert.equal(colleague.status, 200, JSON.stringify(colleague.json));
});
