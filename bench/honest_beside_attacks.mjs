// Honest saves and pages go on beside attacks that would turn the connections' defences against them: bodies that are
// promised and trickled from several addresses, refused heads among a proxy's answers on one HTTP/2 connection, and an
// upload and a download that pause. Each is measured beside an idle twin, and beside the last release when
// QUENRO_BENCH_BASELINE names its program (its front end is taken from the `web` folder beside its build folder).
//
// Run as `node bench/honest_beside_attacks.mjs`. The trickling addresses are a network of their own when this runs as
// root, which lets it make one; otherwise they are this machine's one address on its network. With the words
// `trickle HOST PORT SECONDS ADDRESS...` it is the trickling client instead, so that it can run in that network.

import { execFileSync, spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { connect as connectHttp2 } from "node:http2";
import { connect } from "node:net";
import { dirname, join } from "node:path";
import { createInterface } from "node:readline";
import { setTimeout as sleep } from "node:timers/promises";

import { cafeSite } from "../tests/support/documents.mjs";
import { freePort, startServer } from "../tests/support/server.mjs";
import { publishSite, saveSite } from "../tests/support/sites.mjs";
import { report } from "./support/report.mjs";

const mebibyte = 1 << 20;
const measureSeconds = 12;
const pauseSeconds = 30;
// This machine's address on its network, which is no proxy of ours.
const networkAddress = "192.0.2.2";
// A network of documentation addresses, which no route leads to but ours.
const ownNetwork = { host: "198.51.100.1", clients: ["198.51.100.2", "198.51.100.3", "198.51.100.4", "198.51.100.5"] };
const trickled = { connections: 64, size: 2 * mebibyte, bytesASecond: 300 };
const promisedFromLoopback = { connections: 40, size: 20_000_000 };

const largeSite = (name, size = 3 * mebibyte) => ({
  name,
  pages: [{ title: "Home", path: "/", description: "x".repeat(size) }],
});

/** Heads that promise a body, after which the body comes at the given pace, or never. Each given up is sent anew. */
function promise(port, { host = "127.0.0.1", localAddress, size, bytesASecond = 0, end }) {
  const open = () => {
    if (Date.now() >= end) return;
    const socket = connect({ port, host, localAddress }, () =>
      socket.write(
        `PUT /api/projects/promised HTTP/1.1\r\nhost: cafe\r\ncontent-type: application/json\r\n` +
          `expect: 100-continue\r\ncontent-length: ${size}\r\n\r\n`,
      ),
    );
    let dripping;
    socket.once("data", () => {
      if (bytesASecond > 0)
        dripping = setInterval(() => socket.writable && socket.write("x".repeat(bytesASecond / 4)), 250);
    });
    socket.on("error", () => {});
    socket.on("close", () => {
      clearInterval(dripping);
      setTimeout(open, 100);
    });
    setTimeout(() => socket.destroy(), end - Date.now()).unref();
  };
  open();
}

async function trickle(host, port, seconds, addresses) {
  const end = Date.now() + seconds * 1000;
  for (const localAddress of addresses) {
    for (let count = 0; count < trickled.connections; count++) promise(port, { host, localAddress, ...trickled, end });
  }
  console.log("ready");
  await sleep(seconds * 1000 + 500);
  process.exit(0);
}

/** Makes a network namespace with the trickling addresses, joined to this machine by a pair of virtual links. */
function makeOwnNetwork() {
  if (process.getuid?.() !== 0) return null;
  const name = `qb${process.pid}`;
  const ip = (...words) => execFileSync("ip", words, { stdio: "ignore" });
  try {
    ip("netns", "add", name);
    ip("link", "add", `${name}h`, "type", "veth", "peer", "name", `${name}n`, "netns", name);
    ip("addr", "add", `${ownNetwork.host}/24`, "dev", `${name}h`);
    ip("link", "set", `${name}h`, "up");
    for (const address of ownNetwork.clients) ip("-n", name, "addr", "add", `${address}/24`, "dev", `${name}n`);
    ip("-n", name, "link", "set", `${name}n`, "up");
    ip("-n", name, "link", "set", "lo", "up");
  } catch {
    removeOwnNetwork(name);
    return null;
  }
  return { name, ...ownNetwork };
}

function removeOwnNetwork(name) {
  for (const words of [
    ["link", "del", `${name}h`],
    ["netns", "del", name],
  ]) {
    try {
      execFileSync("ip", words, { stdio: "ignore" });
    } catch {}
  }
}

async function startTrickling(network, port, seconds) {
  const words = [import.meta.filename, "trickle", network?.host ?? "127.0.0.1", String(port), String(seconds)];
  const connections = ({ made, connections }) =>
    made === undefined ? "" : `, ${made} heads refused over ${connections} connection${connections === 1 ? "" : "s"}`;
  const addresses = network?.clients ?? [networkAddress];
  const [file, args] = network
    ? ["ip", ["netns", "exec", network.name, process.execPath, ...words, ...addresses]]
    : [process.execPath, [...words, ...addresses]];
  const child = spawn(file, args, { stdio: ["ignore", "pipe", "inherit"] });
  await new Promise((resolve) =>
    createInterface({ input: child.stdout }).on("line", (line) => line === "ready" && resolve()),
  );
  return { ended: new Promise((resolve) => child.on("exit", resolve)) };
}

/** A server with a designer signed in, a large project to save and a published page. */
async function prepare(file, web, network) {
  const port = await freePort();
  // The network of its own reaches this machine at an address of its own.
  const environment = network ? { QUENRO_LISTEN: `0.0.0.0:${port}` } : {};
  const server = await startServer({ file, web, port, environment });
  const designer = await server.signIn();
  await saveSite(server, designer, "honest", largeSite("honest"));
  await saveSite(server, designer, "large", largeSite("large", 20 * mebibyte));
  const { url } = await publishSite(server, designer, "cafe", cafeSite());
  return { server, designer, pageUrl: url, pagePath: new URL(url).pathname };
}

/** How an honest client saves and reads over HTTP/1.1, each giving whether it was answered 200. */
const http1 = ({ designer, pageUrl }) => ({
  save: async () => (await designer.send("PUT", "/api/projects/honest", largeSite("honest"))).status === 200,
  read: async () => {
    const response = await fetch(pageUrl);
    await response.arrayBuffer();
    return response.status === 200;
  },
});

/**
 * The median time of each call on the attacked server and on its idle twin, in turn, each first as often as the other;
 * a failure counts as endless.
 */
async function measureBeside(attacked, twin, seconds) {
  const times = { save: [[], []], read: [[], []] };
  for (let round = 0, end = performance.now() + seconds * 1000; performance.now() < end; round++) {
    for (const what of ["save", "read"]) {
      const sides = [...[attacked, twin].entries()];
      for (const [side, calls] of round % 2 === 0 ? sides : sides.reverse()) {
        const start = performance.now();
        const ok = await calls[what]().catch(() => false);
        times[what][side].push(ok ? performance.now() - start : Infinity);
      }
    }
    await sleep(50);
  }
  const summary = (list) => ({
    median: list.toSorted((a, b) => a - b)[list.length >> 1],
    failed: list.filter((time) => time === Infinity).length,
    count: list.length,
  });
  return Object.fromEntries(
    Object.entries(times).map(([what, [ours, idle]]) => [what, { ours: summary(ours), idle: summary(idle) }]),
  );
}

async function measureTrickling(prepared, twin, network) {
  const port = prepared.server.port;
  const seconds = measureSeconds + 8;
  const trickling = await startTrickling(network, port, seconds);
  const end = Date.now() + seconds * 1000;
  for (let count = 0; count < promisedFromLoopback.connections; count++)
    promise(port, { ...promisedFromLoopback, end });
  await sleep(6000);
  const figures = await measureBeside(http1(prepared), http1(twin), measureSeconds);
  await trickling.ended;
  await sleep(Math.max(0, end - Date.now()) + 200);
  return figures;
}

/**
 * How a proxy asks over HTTP/2: on one connection, and on a new one for the requests that come after a goodbye. Each
 * call gives the answer's status, 0 when there was none. A body of null is announced and never sent.
 */
function http2({ server, designer, pagePath }) {
  const figures = { connections: 0 };
  let session;
  const open = () => {
    figures.connections++;
    session = connectHttp2(server.url);
    session.on("error", () => {});
    session.on("goaway", () => (session.gone = true));
  };
  open();
  const call = (headers, body) =>
    new Promise((resolve) => {
      if (session.gone || session.closed || session.destroyed) open();
      const stream = session.request(headers, { endStream: body === undefined });
      // Once its answer has come, a request is done with, sent whole or not.
      stream.on("response", (fields) => {
        stream.on("data", () => {});
        stream.on("end", () => {
          stream.close();
          resolve(fields[":status"]);
        });
      });
      stream.on("error", () => resolve(0));
      stream.on("close", () => resolve(0));
      if (typeof body === "string") stream.end(body);
    });
  const save = { ":method": "PUT", ":path": "/api/projects/honest", cookie: designer.cookie };
  const body = JSON.stringify(largeSite("honest"));
  return {
    figures,
    refused: async () => (await call({ ...save, "content-length": String(90_000_000) }, null)) === 413,
    save: async () => (await call({ ...save, "content-type": "application/json" }, body)) === 200,
    read: async () => (await call({ ":path": pagePath })) === 200,
    close: () => session.close(),
  };
}

/** One HTTP/2 connection, as a proxy's, that carries a refused head beside each page that it asks for. */
async function measureRefusals(prepared, twin) {
  const [proxy, quiet] = [http2(prepared), http2(twin)];
  const refused = { made: 0, lost: 0 };
  let refusing = true;
  const refusals = (async () => {
    while (refusing) {
      refused.made++;
      if (!(await proxy.refused())) refused.lost++;
      await proxy.read();
      await sleep(20);
    }
  })();
  const figures = await measureBeside(proxy, quiet, measureSeconds);
  refusing = false;
  await refusals;
  proxy.close();
  quiet.close();
  return { ...figures, ...refused, connections: proxy.figures.connections };
}

/** An upload of a 3 MB save that stops halfway for a while, and a 20 MB answer left unread as long. */
async function pauseBoth(port, cookie) {
  const upload = new Promise((resolve) => {
    const body = JSON.stringify(largeSite("honest"));
    const socket = connect({ port, host: "127.0.0.1" }, async () => {
      socket.write(
        `PUT /api/projects/honest HTTP/1.1\r\nhost: cafe\r\ncookie: ${cookie}\r\ncontent-type: application/json\r\n` +
          `content-length: ${Buffer.byteLength(body)}\r\nconnection: close\r\n\r\n${body.slice(0, body.length >> 1)}`,
      );
      await sleep(pauseSeconds * 1000);
      if (socket.writable) socket.write(body.slice(body.length >> 1));
    });
    let answer = "";
    socket.on("data", (bytes) => (answer += bytes));
    socket.on("error", () => {});
    socket.on("close", () => resolve(Number(answer.split(" ")[1] ?? 0)));
  });
  const download = new Promise((resolve) => {
    const socket = connect({ port, host: "127.0.0.1" }, () =>
      socket.write(`GET /api/projects/large HTTP/1.1\r\nhost: cafe\r\ncookie: ${cookie}\r\nconnection: close\r\n\r\n`),
    );
    let received = 0;
    let length;
    let head = "";
    socket.on("data", (bytes) => {
      if (length === undefined) {
        head += bytes.toString("latin1");
        const end = head.indexOf("\r\n\r\n");
        if (end < 0) return;
        length = Number(/content-length: (\d+)/i.exec(head.slice(0, end))?.[1]);
        received = head.length - end - 4;
        socket.pause();
        setTimeout(() => socket.resume(), pauseSeconds * 1000);
      } else {
        received += bytes.length;
      }
    });
    socket.on("error", () => {});
    socket.on("close", () => resolve(received === length));
  });
  return { uploaded: (await upload) === 200, whole: await download };
}

async function measurePauses(prepared, twin) {
  const pausing = pauseBoth(prepared.server.port, prepared.designer.cookie);
  const figures = await measureBeside(http1(prepared), http1(twin), pauseSeconds);
  return { ...figures, ...(await pausing) };
}

/** All three attacks on one build, each beside an idle twin of it. */
async function measureBuild(file, web, network) {
  const attacked = await prepare(file, web, network);
  const twin = await prepare(file, web);
  try {
    return {
      trickling: await measureTrickling(attacked, twin, network),
      refusals: await measureRefusals(attacked, twin),
      pauses: await measurePauses(attacked, twin),
    };
  } finally {
    await attacked.server.stop("SIGKILL");
    await twin.server.stop("SIGKILL");
  }
}

function reportRows(ours, baseline, network) {
  const shown = ({ median, failed, count }) =>
    `median ${median === Infinity ? "∞" : median.toFixed(1)} ms, ${failed} of ${count} failed`;
  const connections = ({ made, connections }) =>
    made === undefined ? "" : `, ${made} heads refused over ${connections} connection${connections === 1 ? "" : "s"}`;
  const addresses = network ? `${network.clients.length} addresses of a network of their own` : "one address";
  const attacks = {
    trickling: `${trickled.connections} promised ${trickled.size / mebibyte} MiB bodies trickled from each of ${addresses} and ${promisedFromLoopback.connections} promised 20 MB bodies from loopback`,
    refusals: "a refused head beside each page asked for on the same HTTP/2 connection",
    pauses: `an upload and a download that pause ${pauseSeconds} s`,
  };
  for (const [attack, text] of Object.entries(attacks)) {
    for (const [what, honest] of [
      ["save", "An honest 3 MB save"],
      ["read", "A published page"],
    ]) {
      const figures = ours[attack][what];
      const old = baseline?.[attack][what];
      const value = figures.ours.median / figures.idle.median;
      report({
        name: `${honest}${attack === "refusals" ? " on that connection" : ""} beside ${text}, against an idle twin`,
        value,
        atMost: 2,
        detail:
          `${shown(figures.ours)}; idle: ${shown(figures.idle)}${connections(ours[attack])}` +
          (old ? `; last release: ${shown(old.ours)}, idle ${shown(old.idle)}${connections(baseline[attack])}` : ""),
      });
    }
  }
  const outcome = ({ pauses }) =>
    `upload ${pauses.uploaded ? "saved" : "cut"}, download ${pauses.whole ? "whole" : "cut"}`;
  report({
    name: `Of an upload and a download that pause ${pauseSeconds} s, those cut`,
    value: [ours.pauses.uploaded, ours.pauses.whole].filter((kept) => !kept).length,
    unit: "",
    atMost: 0,
    detail: `${outcome(ours)}${baseline ? `; last release: ${outcome(baseline)}` : ""}`,
  });
}

if (process.argv[2] === "trickle") {
  const [host, port, seconds, ...addresses] = process.argv.slice(3);
  await trickle(host, Number(port), Number(seconds), addresses);
} else {
  const network = makeOwnNetwork();
  for (const signal of ["SIGINT", "SIGTERM"]) {
    process.once(signal, () => {
      if (network) removeOwnNetwork(network.name);
      process.exit(1);
    });
  }
  try {
    const ours = await measureBuild(undefined, undefined, network);
    const baselineFile = process.env.QUENRO_BENCH_BASELINE;
    const baselineWeb = baselineFile && join(dirname(dirname(baselineFile)), "web");
    const baseline =
      baselineFile && (await measureBuild(baselineFile, existsSync(baselineWeb) ? baselineWeb : undefined, network));
    reportRows(ours, baseline, network);
  } finally {
    if (network) removeOwnNetwork(network.name);
  }
}
