// A published page is served about as fast as nginx serves it, also while passwords are being hashed or HTTP/2 clients
// send costly heads, by a program that starts at once and stays small.

import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { once } from "node:events";
import { connect as connectHttp2 } from "node:http2";
import { connect } from "node:net";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { userInfo } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { promisify } from "node:util";

import { scratchFolder } from "../tests/support/program.mjs";
import { freePort, startServer } from "../tests/support/server.mjs";
import { report } from "./support/report.mjs";
import { seconds, wrk } from "./support/wrk.mjs";

const pagePath = "/sites/admin/bakery/index.html";
const page = "<p>Fresh bread from seven.</p>".repeat(1000);
const signInsAtOnce = 50;

/** nginx as Debian sets it up, plus no log, lasting connections and an even spread over its workers. */
async function startNginx(sitesFolder) {
  const folder = scratchFolder();
  const port = await freePort();
  const http2Port = await freePort();
  const temporaryPaths = ["client_body", "proxy", "fastcgi", "uwsgi", "scgi"].map((use) => `${use}_temp_path ${use};`);
  writeFileSync(
    join(folder, "nginx.conf"),
    `daemon off; pid nginx.pid; user ${userInfo().username}; worker_processes auto;
     events {}
     http {
       sendfile on; tcp_nopush on; access_log off; keepalive_requests 100000000;
       ${temporaryPaths.join(" ")}
       server {
         listen 127.0.0.1:${port} reuseport; listen 127.0.0.1:${http2Port} reuseport http2;
         location /sites/admin/ { alias ${sitesFolder}/; }
       }
     }`,
  );
  const child = spawn("/usr/sbin/nginx", ["-p", folder, "-c", "nginx.conf", "-e", "error.log"], { stdio: "inherit" });
  process.on("exit", () => child.kill());

  const url = `http://127.0.0.1:${port}`;
  while (!(await fetch(url).catch(() => assert.equal(child.exitCode, null, "nginx didn't start")))) await sleep(10);
  const http2Url = `http://127.0.0.1:${http2Port}`;
  return { url, http2Url, pids: () => family(child.pid), stop: () => child.kill() && once(child, "exit") };
}

async function measureStart(server) {
  const times = [];
  for (let round = 0; round < 5; round++) {
    await server.stop();
    const start = performance.now();
    await server.start();
    await (await fetch(`${server.url}/api/status`)).json();
    times.push(performance.now() - start);
  }
  report({ name: "From start to the first answer", value: Math.min(...times), unit: "ms", atMost: 50 });

  await sleep(1000);
  const kibibytes = readFileSync(`/proc/${server.pid}/status`, "utf8").match(/VmRSS:\s+(\d+)/)[1];
  report({ name: "Memory of an idle server", value: (kibibytes * 1024) / 1e6, unit: "MB", atMost: 30 });
}

/** Processor time that the processes have used so far, in microseconds. */
function processorTime(pids) {
  const ticksPerSecond = 100;
  let ticks = 0;
  for (const pid of pids) {
    const fields = readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
    ticks += Number(fields[11]) + Number(fields[12]);
  }
  return (ticks * 1e6) / ticksPerSecond;
}

/** A process and its children, such as nginx's workers. */
function family(pid) {
  const children = readFileSync(`/proc/${pid}/task/${pid}/children`, "utf8").trim().split(/\s+/).filter(Boolean);
  return [pid, ...children.map(Number)];
}

/** Gets `url` over HTTP/2 for some seconds, as wrk does over HTTP/1.1. */
async function h2load(url, { threads, connections, streams }) {
  const words = ["-t", String(threads), "-c", String(connections), "-m", String(streams), "-D", String(seconds), url];
  const { stdout } = await promisify(execFile)("h2load", words, { maxBuffer: 1 << 24 });
  const [, done, succeeded] = stdout.match(/requests: \d+ total, \d+ started, (\d+) done, (\d+) succeeded/);
  assert.equal(done, succeeded, stdout);
  assert.match(stdout, /status codes: \d+ 2xx, 0 3xx, 0 4xx, 0 5xx/);

  const [, mean, unit] = stdout.match(/time for request:\s+\S+\s+\S+\s+([\d.]+)(us|ms|s)/);
  return {
    requests: Number(succeeded),
    perSecond: Number(stdout.match(/finished in [\d.]+s, ([\d.]+) req\/s/)[1]),
    mean: mean * { us: 0.001, ms: 1, s: 1000 }[unit],
  };
}

/** The rate, the mean time and the processor time a request of one load on one server. */
async function measureLoad(target, load) {
  const before = processorTime(target.pids());
  const result = await load(target);
  return { ...result, processor: (processorTime(target.pids()) - before) / result.requests };
}

const median = (figures) => figures.toSorted((a, b) => a - b)[figures.length >> 1];

async function compareLoads(server, nginx) {
  const loads = [
    ...[16, 64, 256].map((connections) => ({
      name: `${connections} connections`,
      run: ({ url }) => wrk(url + pagePath, { threads: 4, connections }),
    })),
    {
      name: "HTTP/2, 64 connections × 10 streams",
      run: ({ url, http2Url = url }) => h2load(http2Url + pagePath, { threads: 4, connections: 64, streams: 10 }),
    },
  ];
  for (const { name, run } of loads) {
    const rounds = [[], []];
    for (let round = 0; round < 3; round++) {
      rounds[0].push(await measureLoad(server, run));
      rounds[1].push(await measureLoad(nginx, run));
    }
    const [ours, reference] = rounds.map((measured) => ({
      perSecond: median(measured.map((figures) => figures.perSecond)),
      mean: median(measured.map((figures) => figures.mean)),
      processor: median(measured.map((figures) => figures.processor)),
    }));
    const row = (what, key, unit, target) => ({
      name: `${what} for a 30 KB page, ${name}, against nginx`,
      value: ours[key] / reference[key],
      detail: `${ours[key].toPrecision(3)} against ${reference[key].toPrecision(3)} ${unit}`,
      ...target,
    });
    report(row("Requests per second", "perSecond", "a second", { atLeast: 1 }));
    report(row("Mean time", "mean", "ms", { atMost: 1 }));
    report(row("Processor time a request", "processor", "µs", { atMost: 1 }));
  }
}

async function measureLatencyWhileHashing(server) {
  const load = { threads: 1, connections: 16 };
  const quiet = await wrk(server.url + pagePath, load);

  let signingIn = true;
  let signIns = 0;
  const keepSigningIn = async () => {
    for (; signingIn; signIns++) await server.signIn();
  };
  const crowd = Array.from({ length: signInsAtOnce }, keepSigningIn);
  const busy = await wrk(server.url + pagePath, load);
  signingIn = false;
  await Promise.all(crowd);

  report({
    name: `That page's p99 while ${signInsAtOnce} sign-ins hash at once`,
    value: busy.p99,
    unit: "ms",
    atMost: 10,
    detail: `${quiet.p99.toFixed(2)} ms without them; ${signIns} sign-ins`,
  });
}

/** The HTTP/2 frame of `type` with `payload` on `stream`. */
function frame(type, flags, stream, payload) {
  const head = Buffer.alloc(9);
  head.writeUIntBE(payload.length, 0, 3);
  head.writeUInt8(type, 3);
  head.writeUInt8(flags, 4);
  head.writeUInt32BE(stream, 5);
  return Buffer.concat([head, payload]);
}

const bombFrameSize = 16_384;
/** A length in HPACK's form, with a prefix of seven bits. */
function hpackLength(length) {
  if (length < 127) return [length];
  const bytes = [127];
  for (length -= 127; length >= 128; length >>= 7) bytes.push(0x80 | (length & 0x7f));
  return [...bytes, length];
}

// A field of 4,000 bytes, which goes into the peer's table of fields once, and a GET of the page that leaves the table
// as it is.
const longField = Buffer.from([0x40, 4, ...Buffer.from("bomb"), ...hpackLength(4000), ...Buffer.alloc(4000, "b")]);
const plainGet = Buffer.from([
  0x82,
  0x86,
  0x04,
  ...hpackLength(pagePath.length),
  ...Buffer.from(pagePath),
  0x01,
  9,
  ...Buffer.from("127.0.0.1"),
]);

/** A HEADERS frame that refers to the long field in the table until it is full. */
function bomb(stream, first = Buffer.alloc(0)) {
  const fields = Buffer.alloc(bombFrameSize, 0xbe);
  Buffer.concat([plainGet, first]).copy(fields);
  return frame(1, 0x5, stream, fields);
}

/** Keeps `count` connections that each send such frames at `bytesPerSecond`, and opens a new one for each closed. */
function startBombing(port, count, bytesPerSecond) {
  const frameEvery = (bombFrameSize * 1000) / bytesPerSecond;
  let going = true;
  let opened = 0;
  const sockets = new Set();
  const open = () => {
    opened++;
    const socket = connect({ port, host: "127.0.0.1" });
    sockets.add(socket);
    let stream = 1;
    socket.write(Buffer.concat([Buffer.from("PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n"), frame(4, 0, 0, Buffer.alloc(0))]));
    socket.write(bomb(stream, longField));
    const sending = setInterval(() => {
      if (socket.writableLength < 1 << 20) socket.write(bomb((stream += 2)));
    }, frameEvery);
    socket.on("data", () => {});
    socket.on("error", () => {});
    socket.on("close", () => {
      clearInterval(sending);
      sockets.delete(socket);
      if (going) open();
    });
  };
  for (let made = 0; made < count; made++) open();
  return {
    stop() {
      going = false;
      for (const socket of sockets) socket.destroy();
      return opened;
    },
  };
}

/** The time of each honest HTTP/2 request for the page, each on a new connection, for `milliseconds`. */
async function honestWaits(url, milliseconds) {
  const times = [];
  for (const end = performance.now() + milliseconds; performance.now() < end;) {
    const start = performance.now();
    const ok = await new Promise((resolve) => {
      const session = connectHttp2(url);
      session.on("error", () => resolve(false));
      const call = session.request({ ":path": pagePath });
      call.setTimeout(20_000, () => call.close());
      call.on("response", (fields) => call.resume().on("end", () => resolve(fields[":status"] === 200)));
      call.on("error", () => resolve(false));
      call.on("close", () => session.close());
    });
    times.push(ok ? performance.now() - start : Infinity);
    await sleep(20);
  }
  return times.toSorted((a, b) => a - b)[Math.floor(times.length * 0.9)];
}

async function measureHeaderBombs(server, nginx) {
  const bombers = 4;
  const bytesPerSecond = 750_000;
  const figures = [];
  for (const target of [server, nginx]) {
    const url = target.http2Url ?? target.url;
    const idle = await honestWaits(url, 3000);
    const before = processorTime(target.pids());
    const bombing = startBombing(Number(new URL(url).port), bombers, bytesPerSecond);
    const bombed = await honestWaits(url, 5000);
    const connections = bombing.stop();
    const processor = (processorTime(target.pids()) - before) / 1e6;
    figures.push({ idle, bombed, ratio: bombed / idle, processor, connections });
  }
  const [ours, reference] = figures;
  const shown = ({ idle, bombed, processor, connections }) =>
    `${bombed.toFixed(2)} ms against ${idle.toFixed(2)} ms idle, ${processor.toFixed(2)} s of processor, ` +
    `${connections} bombing connections`;
  report({
    name: `An honest HTTP/2 request's 90th percentile beside ${bombers} connections of costly heads, against idle`,
    value: ours.ratio,
    atMost: 2,
    detail: `ours ${shown(ours)}; nginx ${reference.ratio.toFixed(2)} ×: ${shown(reference)}`,
  });
}

const server = await startServer();
const sitesFolder = join(server.data, "designers", "admin", "sites");
mkdirSync(join(sitesFolder, "bakery"), { recursive: true });
writeFileSync(join(sitesFolder, "bakery", "index.html"), page);
const nginx = await startNginx(sitesFolder);
server.pids = () => [server.pid];
for (const { url } of [server, nginx]) assert.equal(await (await fetch(url + pagePath)).text(), page);

await measureStart(server);
await compareLoads(server, nginx);
await measureLatencyWhileHashing(server);
await measureHeaderBombs(server, nginx);
await Promise.all([server.stop(), nginx.stop()]);
