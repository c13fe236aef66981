// A published page is served about as fast as nginx serves it, also while passwords are being hashed, by a program
// that starts at once and stays small.

import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { once } from "node:events";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { userInfo } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { promisify } from "node:util";

import { scratchFolder } from "../tests/support/program.mjs";
import { freePort, startServer } from "../tests/support/server.mjs";
import { report } from "./support/report.mjs";

const pagePath = "/sites/admin/bakery/index.html";
const page = "<p>Fresh bread from seven.</p>".repeat(1000);
const rounds = 3;
const seconds = 3;
const signInsAtOnce = 50;

const median = (values) => values.toSorted((a, b) => a - b)[values.length >> 1];

async function wrk(url, { threads, connections }) {
  const words = ["--latency", `-t${threads}`, `-c${connections}`, `-d${seconds}s`, url + pagePath];
  const { stdout } = await promisify(execFile)("wrk", words);
  assert.doesNotMatch(stdout, /Non-2xx|Socket errors/);

  const [, p99, unit] = stdout.match(/99%\s+([\d.]+)(us|ms|s)/);
  return {
    perSecond: Number(stdout.match(/Requests\/sec:\s+([\d.]+)/)[1]),
    p99: p99 * { us: 0.001, ms: 1, s: 1000 }[unit],
  };
}

/** nginx as Debian sets it up, plus no log, lasting connections and an even spread over its workers. */
async function startNginx(sitesFolder) {
  const folder = scratchFolder();
  const port = await freePort();
  const temporaryPaths = ["client_body", "proxy", "fastcgi", "uwsgi", "scgi"].map((use) => `${use}_temp_path ${use};`);
  writeFileSync(
    join(folder, "nginx.conf"),
    `daemon off; pid nginx.pid; user ${userInfo().username}; worker_processes auto;
     events {}
     http {
       sendfile on; tcp_nopush on; access_log off; keepalive_requests 100000000;
       ${temporaryPaths.join(" ")}
       server { listen 127.0.0.1:${port} reuseport; location /sites/admin/ { alias ${sitesFolder}/; } }
     }`,
  );
  const child = spawn("/usr/sbin/nginx", ["-p", folder, "-c", "nginx.conf", "-e", "error.log"], { stdio: "inherit" });
  process.on("exit", () => child.kill());

  const url = `http://127.0.0.1:${port}`;
  while (!(await fetch(url).catch(() => assert.equal(child.exitCode, null, "nginx didn't start")))) await sleep(10);
  return { url, stop: () => child.kill() && once(child, "exit") };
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

async function measureThroughput(server, nginx) {
  const load = { threads: 4, connections: 64 };
  const ours = [];
  const theirs = [];
  for (let round = 0; round < rounds; round++) {
    ours.push((await wrk(server.url, load)).perSecond);
    theirs.push((await wrk(nginx.url, load)).perSecond);
  }
  report({
    name: "Requests per second for a 30 KB page, against nginx",
    value: median(ours) / median(theirs),
    atLeast: 0.9,
    detail: `${median(ours).toFixed(0)} against ${median(theirs).toFixed(0)}`,
  });
}

async function measureLatencyWhileHashing(server) {
  const load = { threads: 1, connections: 16 };
  const quiet = await wrk(server.url, load);

  let signingIn = true;
  let signIns = 0;
  const keepSigningIn = async () => {
    for (; signingIn; signIns++) await server.signIn();
  };
  const crowd = Array.from({ length: signInsAtOnce }, keepSigningIn);
  const busy = await wrk(server.url, load);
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

const server = await startServer();
const sitesFolder = join(server.data, "designers", "admin", "sites");
mkdirSync(join(sitesFolder, "bakery"), { recursive: true });
writeFileSync(join(sitesFolder, "bakery", "index.html"), page);
const nginx = await startNginx(sitesFolder);
for (const { url } of [server, nginx]) assert.equal(await (await fetch(url + pagePath)).text(), page);

await measureStart(server);
await measureThroughput(server, nginx);
await measureLatencyWhileHashing(server);
await Promise.all([server.stop(), nginx.stop()]);
