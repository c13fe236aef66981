// One address that holds bodies half sent and answers half read, straight to the server's port, slows nobody else's
// saves and pages: each is measured beside an idle server in the same run.
//
// The hoarder comes from 192.0.2.2, this machine's address on its network, which is no proxy of ours.

import { connect } from "node:net";
import { setTimeout as sleep } from "node:timers/promises";

import { cafeSite } from "../tests/support/documents.mjs";
import { startServer } from "../tests/support/server.mjs";
import { publishSite, saveSite } from "../tests/support/sites.mjs";
import { report } from "./support/report.mjs";

const mebibyte = 1 << 20;
const hoarder = "192.0.2.2";
const measureSeconds = 15;

const largeSite = (name) => ({ name, pages: [{ title: "Home", path: "/", description: "x".repeat(3 * mebibyte) }] });

/** A connection from the hoarder that sends `bytes` and then a byte every 20 s, and reads nothing unless told. */
function hoard(port, bytes, { reads = true } = {}) {
  return new Promise((resolve) => {
    const socket = connect({ port, host: "127.0.0.1", localAddress: hoarder }, () => {
      socket.write(bytes);
      resolve(socket);
    });
    const dripping = setInterval(() => socket.writable && socket.write("a"), 20_000);
    socket.on("data", () => reads || socket.pause());
    socket.on("error", () => {});
    socket.on("close", () => clearInterval(dripping));
  });
}

async function startHoarding(port, cookie) {
  const head = (method, path, size) =>
    `${method} ${path} HTTP/1.1\r\nhost: 127.0.0.1\r\ncookie: ${cookie}\r\ncontent-type: application/json\r\n` +
    `content-length: ${size}\r\n\r\n`;
  const halfOf = (size) => head("PUT", "/api/projects/hoard", size) + "{" + "x".repeat(size / 2);

  const sockets = [];
  for (let count = 0; count < 20; count++) sockets.push(await hoard(port, halfOf(40 * mebibyte)));
  for (let first = 0; first < 8200; first += 500) {
    const batch = Array.from({ length: 500 }, () => hoard(port, halfOf(64 * 1024)));
    sockets.push(...(await Promise.all(batch)));
  }
  const slowRead = `GET /api/projects/large HTTP/1.1\r\nhost: 127.0.0.1\r\ncookie: ${cookie}\r\n\r\n`;
  for (let count = 0; count < 140; count++) sockets.push(await hoard(port, slowRead, { reads: false }));
  return { stop: () => sockets.forEach((socket) => socket.destroy()) };
}

/** The median time of each call, one after another for some seconds; a failure counts as endless. */
async function medianTime(call, seconds) {
  const times = [];
  for (const end = performance.now() + seconds * 1000; performance.now() < end;) {
    const start = performance.now();
    const ok = await call().catch(() => false);
    times.push(ok ? performance.now() - start : Infinity);
    await sleep(50);
  }
  const failed = times.filter((time) => time === Infinity).length;
  return { median: times.toSorted((a, b) => a - b)[times.length >> 1], failed, count: times.length };
}

async function measureHonest(designer, pageUrl, seconds) {
  const save = async () => (await designer.send("PUT", "/api/projects/honest", largeSite("honest"))).status === 200;
  const read = async () => {
    const response = await fetch(pageUrl);
    await response.arrayBuffer();
    return response.status === 200;
  };
  return { save: await medianTime(save, seconds / 2), read: await medianTime(read, seconds / 2) };
}

const server = await startServer();
const designer = await server.signIn();
await saveSite(server, designer, "large", largeSite("large"));
await saveSite(server, designer, "honest", largeSite("honest"));
const { url: pageUrl } = await publishSite(server, designer, "cafe", cafeSite());

const idle = await measureHonest(designer, pageUrl, measureSeconds);
const hoarding = await startHoarding(server.port, designer.cookie);
const crowded = await measureHonest(designer, pageUrl, measureSeconds);
hoarding.stop();
await server.stop();

const shown = ({ median, failed, count }) => `median ${median.toFixed(1)} ms, ${failed} of ${count} failed`;
const attack = "20 half-sent 40 MiB bodies, 8,200 half-sent small ones and 140 unread 3 MB answers from one address";
for (const [what, key] of [
  ["An honest 3 MB save", "save"],
  ["A published page", "read"],
]) {
  report({
    name: `${what} beside ${attack}, against idle`,
    value: crowded[key].median / idle[key].median,
    atMost: 2,
    detail: `${shown(crowded[key])}; idle: ${shown(idle[key])}`,
  });
}
