// Honest saves and pages go on beside attacks that would turn the connections' defences against them: bodies that are
// promised and trickled from several addresses, bodies half-sent and held from 5, 16 and 256 addresses, refused heads
// among a proxy's answers on one HTTP/2 connection, heads that blow up in decoding among real requests, slow uploads
// that fill the server's connections, and an upload and a download that pause. Each is measured beside an idle twin,
// and beside the last release when QUENRO_BENCH_BASELINE names its program (its front end is taken from the `web`
// folder beside its build folder). The processor time that the heads cost is set against nginx's under the same
// attack.
//
// Run as `node bench/honest_beside_attacks.mjs`. The attacking addresses are a network of their own when this runs as
// root, which lets it make one; otherwise they are this machine's one address on its network, and the rows of many
// addresses are left out. With the words `trickle HOST PORT SECONDS SHAPE ADDRESS...` it is the attacking client
// instead, so that it can run in that network.

import { execFileSync, spawn } from "node:child_process";
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { connect as connectHttp2 } from "node:http2";
import { connect } from "node:net";
import { dirname, join } from "node:path";
import { createInterface } from "node:readline";
import { setTimeout as sleep } from "node:timers/promises";

import { cafeSite } from "../tests/support/documents.mjs";
import { program, scratchFolder } from "../tests/support/program.mjs";
import { freePort, startServer } from "../tests/support/server.mjs";
import { publishSite, saveSite } from "../tests/support/sites.mjs";
import { report } from "./support/report.mjs";

const mebibyte = 1 << 20;
const measureSeconds = 12;
const pauseSeconds = 30;
// This machine's address on its network, which is no proxy of ours.
const networkAddress = "192.0.2.2";
// A network of benchmarking addresses, which no route leads to but ours, and which is no proxy's.
const ownNetwork = {
  host: "198.18.0.1",
  clients: Array.from({ length: 256 }, (_, index) => `198.18.1.${index}`),
};
const trickled = { connections: 64, size: 2 * mebibyte, bytesASecond: 300 };
const trickledFrom = 4;
// Bodies of 1 MiB, half-sent at once and then dripped just above the slowest pace that the server allows.
const hoarded = [
  { addresses: 5, connections: 88, size: mebibyte, sent: 516 * 1024, bytesASecond: 300 },
  { addresses: 16, connections: 88, size: mebibyte, sent: 516 * 1024, bytesASecond: 300 },
  { addresses: 256, connections: 2, size: mebibyte, sent: 516 * 1024, bytesASecond: 300 },
];
// Uploads that keep their pace and, with the server's open files cut down, fill its connections.
const crowding = { addresses: 256, connections: 12, size: mebibyte, sent: 4096, bytesASecond: 300, openFiles: 3000 };
const bombing = { connections: 4, bombsPerRequest: 3 };
const bombSeconds = 8;
const promisedFromLoopback = { connections: 40, size: 20_000_000 };

const largeSite = (name, size = 3 * mebibyte) => ({
  name,
  pages: [{ title: "Home", path: "/", description: "x".repeat(size) }],
});

/**
 * Heads that promise a body, after which the body comes at the given pace, or never; or, with `sent`, heads that are
 * followed at once by that much of the body, and then the rest at the pace. Each given up is sent anew.
 */
function promise(port, { host = "127.0.0.1", localAddress, size, sent = 0, bytesASecond = 0, end }) {
  const open = () => {
    if (Date.now() >= end) return;
    const socket = connect({ port, host, localAddress }, () => {
      socket.write(
        `PUT /api/projects/promised HTTP/1.1\r\nhost: cafe\r\ncontent-type: application/json\r\n` +
          `${sent > 0 ? "" : "expect: 100-continue\r\n"}content-length: ${size}\r\n\r\n`,
      );
      if (sent > 0) {
        socket.write("x".repeat(sent));
        drip();
      }
    });
    let dripping;
    const drip = () => {
      if (bytesASecond > 0 && !dripping)
        dripping = setInterval(() => socket.writable && socket.write("x".repeat(bytesASecond / 4)), 250);
    };
    socket.once("data", drip);
    socket.on("error", () => {});
    socket.on("close", () => {
      clearInterval(dripping);
      setTimeout(open, 100);
    });
    setTimeout(() => socket.destroy(), end - Date.now()).unref();
  };
  open();
}

async function trickle(host, port, seconds, shape, addresses) {
  const end = Date.now() + seconds * 1000;
  for (const localAddress of addresses) {
    for (let count = 0; count < shape.connections; count++) promise(port, { host, localAddress, ...shape, end });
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
    ip("addr", "add", `${ownNetwork.host}/16`, "dev", `${name}h`);
    ip("link", "set", `${name}h`, "up");
    for (const address of ownNetwork.clients) ip("-n", name, "addr", "add", `${address}/16`, "dev", `${name}n`);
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

async function startTrickling(network, port, seconds, shape = trickled, count = trickledFrom) {
  const words = [import.meta.filename, "trickle", network?.host ?? "127.0.0.1", String(port), String(seconds)];
  words.push(JSON.stringify(shape));
  const addresses = network?.clients.slice(0, count) ?? [networkAddress];
  const [file, args] = network
    ? ["ip", ["netns", "exec", network.name, process.execPath, ...words, ...addresses]]
    : [process.execPath, [...words, ...addresses]];
  const child = spawn(file, args, { stdio: ["ignore", "pipe", "inherit"] });
  await new Promise((resolve) =>
    createInterface({ input: child.stdout }).on("line", (line) => line === "ready" && resolve()),
  );
  return { ended: new Promise((resolve) => child.on("exit", resolve)) };
}

/** The program, run with room for only so many open files. */
function withOpenFiles(file, openFiles) {
  const folder = scratchFolder();
  const wrapper = join(folder, "quenro");
  writeFileSync(wrapper, `#!/bin/sh\nexec prlimit --nofile=${openFiles}:${openFiles} ${file ?? program()} "$@"\n`);
  chmodSync(wrapper, 0o755);
  return wrapper;
}

/** A server with a designer signed in, a large project to save and a published page. */
async function prepare(file, web, network, openFiles) {
  const port = await freePort();
  // The network of its own reaches this machine at an address of its own.
  const environment = network
    ? { QUENRO_LISTEN: `0.0.0.0:${port}`, QUENRO_PUBLIC_URL: `http://${network.host}:${port}` }
    : {};
  if (openFiles) file = withOpenFiles(file, openFiles);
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
    p90: list.toSorted((a, b) => a - b)[Math.floor(list.length * 0.9)],
    failed: list.filter((time) => time === Infinity).length,
    count: list.length,
  });
  return Object.fromEntries(
    Object.entries(times).map(([what, [ours, idle]]) => [what, { ours: summary(ours), idle: summary(idle) }]),
  );
}

/** Clients of many addresses that hold bodies, or fill the connections, while the honest save and read. */
async function measureHoarding(prepared, twin, network, shape) {
  const seconds = measureSeconds + 10;
  const hoarding = await startTrickling(network, prepared.server.port, seconds, shape, shape.addresses);
  await sleep(8000);
  const figures = await measureBeside(http1(prepared), http1(twin), measureSeconds);
  await hoarding.ended;
  return figures;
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

/** One HTTP/2 frame as it goes on the wire. */
function frame(type, flags, stream, payload) {
  const head = Buffer.alloc(9);
  head.writeUIntBE(payload.length, 0, 3);
  head[3] = type;
  head[4] = flags;
  head.writeUInt32BE(stream, 5);
  return Buffer.concat([head, payload]);
}

const endHeadersAndStream = 0x5;
// A GET of the page, its fields in HPACK's plainest form: indexed, or a literal of an indexed name.
const plainGet = (stream, path) =>
  frame(
    0x1,
    endHeadersAndStream,
    stream,
    Buffer.from(`\x82\x86\x04${String.fromCharCode(path.length)}${path}\x01\x04cafe`, "latin1"),
  );
// A long field goes into the table once, and each frame then refers to it thousands of times, a byte for each.
const tableEntry = Buffer.from(`\x40\x04bomb\x7f\xa1\x1e${"b".repeat(4000)}`, "latin1");
const bomb = (stream, first = Buffer.alloc(0)) => {
  const fields = Buffer.alloc(16_384, 0xbe);
  Buffer.concat([Buffer.from("\x82\x86\x84\x01\x04cafe", "latin1"), first]).copy(fields);
  return frame(0x1, endHeadersAndStream, stream, fields);
};

const ping = frame(0x6, 0, 0, Buffer.from("12345678"));
const emptySettings = frame(0x4, 0, 0, Buffer.alloc(0));
const controlBurst = 16;
/**
 * What each attack sends in one turn on its connection: three such heads beside each real request, or a burst of
 * PING or of SETTINGS frames, which each ask for an answer.
 */
const floods = {
  heads: {
    text: `${bombing.bombsPerRequest} heads that blow up in decoding beside each real request`,
    turn: (state, path) => {
      const frames = [plainGet(state.stream, path)];
      for (let count = 0; count < bombing.bombsPerRequest; count++) {
        frames.push(bomb((state.stream += 2), state.stream === 3 ? tableEntry : undefined));
      }
      state.stream += 2;
      return { bytes: Buffer.concat(frames), sent: bombing.bombsPerRequest };
    },
  },
  pings: {
    text: "PING frames",
    turn: () => ({ bytes: Buffer.concat(Array(controlBurst).fill(ping)), sent: controlBurst }),
  },
  settings: {
    text: "SETTINGS frames",
    turn: () => ({ bytes: Buffer.concat(Array(controlBurst).fill(emptySettings)), sent: controlBurst }),
  },
};

/** Connections that send an attack as fast as they can, each connection made anew once it is ended. */
function flood(port, path, end, { turn }) {
  const figures = { sent: 0, connections: 0 };
  const open = () => {
    if (Date.now() >= end) return;
    figures.connections++;
    const socket = connect({ port, host: "127.0.0.1" });
    const state = { stream: 1 };
    const round = () => {
      if (!socket.writable || Date.now() >= end) return socket.destroy();
      const { bytes, sent } = turn(state, path);
      figures.sent += sent;
      socket.write(bytes, () => setImmediate(round));
    };
    socket.on("connect", () => {
      socket.write(Buffer.concat([Buffer.from("PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n"), emptySettings]));
      round();
    });
    socket.on("data", () => {});
    socket.on("error", () => {});
    socket.on("close", () => setTimeout(open, 10));
  };
  for (let count = 0; count < bombing.connections; count++) open();
  return figures;
}

/** Processor time, in seconds, of a process and its children. */
function processorTime(pid) {
  const ticks = (id) => {
    const fields = readFileSync(`/proc/${id}/stat`, "utf8").split(") ")[1].split(" ");
    return Number(fields[11]) + Number(fields[12]);
  };
  let children = [];
  try {
    children = readFileSync(`/proc/${pid}/task/${pid}/children`, "utf8").trim().split(/\s+/).filter(Boolean);
  } catch {}
  return [pid, ...children].reduce((sum, id) => sum + ticks(id), 0) / 100;
}

/** The processor time that each attack alone costs a server, over `bombSeconds`. */
async function floodCosts(pid, port, path) {
  const costs = {};
  for (const [name, attack] of Object.entries(floods)) {
    const before = processorTime(pid);
    const figures = flood(port, path, Date.now() + bombSeconds * 1000, attack);
    await sleep(bombSeconds * 1000 + 200);
    costs[name] = { ...figures, seconds: processorTime(pid) - before };
  }
  return costs;
}

async function measureBombs(prepared, twin) {
  const costs = await floodCosts(prepared.server.pid, prepared.server.port, prepared.pagePath);
  const end = Date.now() + (measureSeconds + 2) * 1000;
  flood(prepared.server.port, prepared.pagePath, end, floods.heads);
  await sleep(1000);
  const honest = await measureBeside(http1(prepared), http1(twin), measureSeconds);
  await sleep(Math.max(0, end - Date.now()) + 200);
  return { ...honest, costs };
}

/** The same attacks against nginx, for as long, with as many workers as the machine has processors. */
async function floodNginx() {
  const folder = scratchFolder();
  const port = await freePort();
  mkdirSync(join(folder, "temp"));
  writeFileSync(
    join(folder, "nginx.conf"),
    `worker_processes auto; daemon off; error_log ${folder}/error.log crit; pid ${folder}/nginx.pid;\n` +
      `events { worker_connections 4096; }\n` +
      `http { access_log off; client_body_temp_path ${folder}/temp; proxy_temp_path ${folder}/temp;\n` +
      `  fastcgi_temp_path ${folder}/temp; uwsgi_temp_path ${folder}/temp; scgi_temp_path ${folder}/temp;\n` +
      `  server { listen 127.0.0.1:${port} http2; location / { return 200 "page"; } } }\n`,
  );
  const nginx = spawn("nginx", ["-c", join(folder, "nginx.conf"), "-p", folder], { stdio: "ignore" });
  try {
    await sleep(500);
    return await floodCosts(nginx.pid, port, "/");
  } finally {
    nginx.kill("SIGKILL");
  }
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

/** Each attack on one build, beside an idle twin of it. Each of those of many addresses has a server of its own. */
async function measureBuild(file, web, network) {
  const figures = {};
  const fresh = async (openFiles, measure) => {
    const attacked = await prepare(file, web, network, openFiles);
    const twin = await prepare(file, web);
    try {
      return await measure(attacked, twin);
    } finally {
      await attacked.server.stop("SIGKILL");
      await twin.server.stop("SIGKILL");
    }
  };
  await fresh(undefined, async (attacked, twin) => {
    figures.trickling = await measureTrickling(attacked, twin, network);
    figures.refusals = await measureRefusals(attacked, twin);
    figures.bombs = await measureBombs(attacked, twin);
    figures.pauses = await measurePauses(attacked, twin);
  });
  if (network) {
    for (const shape of hoarded) {
      figures[`hoarding${shape.addresses}`] = await fresh(undefined, (attacked, twin) =>
        measureHoarding(attacked, twin, network, shape),
      );
    }
    figures.crowding = await fresh(crowding.openFiles, (attacked, twin) =>
      measureHoarding(attacked, twin, network, crowding),
    );
  }
  return figures;
}

function reportRows(ours, baseline, network) {
  const time = (ms) => (ms === Infinity ? "∞" : ms.toFixed(1));
  const shown = ({ median, p90, failed, count }) =>
    `median ${time(median)} ms, p90 ${time(p90)} ms, ${failed} of ${count} failed`;
  const connections = ({ made, connections }) =>
    made === undefined ? "" : `, ${made} heads refused over ${connections} connection${connections === 1 ? "" : "s"}`;
  const addresses = network ? `${trickledFrom} addresses of a network of their own` : "one address";
  const hoarding = ({ addresses: count, connections: each, size, sent, bytesASecond }) =>
    `${count} addresses that each hold ${each} ${size / mebibyte} MiB bodies, ${Math.round(sent / 1024)} KiB sent and then ${bytesASecond} bytes a second`;
  const attacks = {
    trickling: `${trickled.connections} promised ${trickled.size / mebibyte} MiB bodies trickled from each of ${addresses} and ${promisedFromLoopback.connections} promised 20 MB bodies from loopback`,
    refusals: "a refused head beside each page asked for on the same HTTP/2 connection",
    bombs: `${floods.heads.text} on ${bombing.connections} HTTP/2 connections`,
    pauses: `an upload and a download that pause ${pauseSeconds} s`,
    ...Object.fromEntries(hoarded.map((shape) => [`hoarding${shape.addresses}`, hoarding(shape)])),
    crowding: `${crowding.addresses * crowding.connections} uploads in their pace from ${crowding.addresses} addresses at the connection limit (${crowding.openFiles} open files)`,
  };
  for (const [attack, text] of Object.entries(attacks)) {
    if (!ours[attack]) continue;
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
  const cost = ({ seconds, sent, connections: made }) =>
    `${seconds.toFixed(2)} s of processor in ${bombSeconds} s for ${sent} sent over ${made} connections`;
  for (const [name, { text }] of Object.entries(floods)) {
    const [mine, theirs, old] = [ours.bombs.costs[name], ours.nginx[name], baseline?.bombs.costs[name]];
    report({
      name: `Processor time under ${text} on ${bombing.connections} HTTP/2 connections, against nginx's under the same attack`,
      value: mine.seconds / Math.max(theirs.seconds, 0.01),
      atMost: 2,
      detail: `ours ${cost(mine)}; nginx ${cost(theirs)}${old ? `; last release ${cost(old)}` : ""}`,
    });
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
  const [host, port, seconds, shape, ...addresses] = process.argv.slice(3);
  await trickle(host, Number(port), Number(seconds), JSON.parse(shape), addresses);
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
    ours.nginx = await floodNginx();
    const baselineFile = process.env.QUENRO_BENCH_BASELINE;
    const baselineWeb = baselineFile && join(dirname(dirname(baselineFile)), "web");
    const baseline =
      baselineFile && (await measureBuild(baselineFile, existsSync(baselineWeb) ? baselineWeb : undefined, network));
    reportRows(ours, baseline, network);
  } finally {
    if (network) removeOwnNetwork(network.name);
  }
}
