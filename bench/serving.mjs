// A published page is served about as fast as nginx serves it, also while passwords are being hashed, by a program
// that starts at once and stays small.

import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { once } from "node:events";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { userInfo } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import { scratchFolder } from "../tests/support/program.mjs";
import { freePort, startServer } from "../tests/support/server.mjs";
import { report } from "./support/report.mjs";
import { compareRates, wrk } from "./support/wrk.mjs";

const pagePath = "/sites/admin/bakery/index.html";
const page = "<p>Fresh bread from seven.</p>".repeat(1000);
const signInsAtOnce = 50;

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
  const rateOf = async ({ url }) => (await wrk(url + pagePath, load)).perSecond;
  const compared = await compareRates(
    () => rateOf(server),
    () => rateOf(nginx),
  );
  report({ name: "Requests per second for a 30 KB page, against nginx", atLeast: 0.9, ...compared });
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
