// A stranger locks the admin's sign-in with wrong passwords, then floods the server with requests that each bring a
// new key: a blank post to a form name never used, from an IPv6 network never seen. Beside an idle twin in the same
// run: how long an honest sign-in takes meanwhile, how much memory the server holds, and whether the lock held.

import { execFile } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";

import { scratchFolder } from "../tests/support/program.mjs";
import { password, startServer } from "../tests/support/server.mjs";
import { report } from "./support/report.mjs";

const floodSeconds = 15;
const guesser = "203.0.113.66";

// Each wrk thread numbers its own networks, so that no two requests share one, and each comes from a /48 of its own
// until they run out, so that the table fills up.
const floodScript = `
local threads = 0
function setup(thread)
  threads = threads + 1
  thread:set("id", threads)
end
local sent = 0
request = function()
  sent = sent + 1
  local network = string.format("2001:%x:%x:%x::1", id, sent % 65536, math.floor(sent / 65536))
  local headers = { ["x-forwarded-for"] = network, ["content-type"] = "application/x-www-form-urlencoded" }
  return wrk.format("POST", "/api/form/wall/f" .. sent, headers, "")
end
`;

const send = (server, path, body, client) =>
  fetch(server.url + path, {
    method: "POST",
    headers: { "content-type": "application/json", "x-forwarded-for": client },
    body: JSON.stringify(body),
  });

async function preparedServer() {
  const server = await startServer();
  const admin = await server.signIn();
  await admin.call("PUT", "/api/projects/wall", { name: "Wall", pages: [{ title: "Home", path: "/" }] });
  return server;
}

const residentMebibytes = (server) =>
  Number(/VmRSS:\s*(\d+)/.exec(readFileSync(`/proc/${server.pid}/status`, "utf8"))[1]) / 1024;

async function signInMilliseconds(server, client) {
  const start = performance.now();
  const answer = await send(server, "/api/login", { name: "admin", password }, client);
  if (answer.status !== 200) throw new Error(`an honest sign-in was refused: ${await answer.text()}`);
  return performance.now() - start;
}

const median = (times) => times.toSorted((a, b) => a - b)[times.length >> 1];

const [flooded, twin] = [await preparedServer(), await preparedServer()];
const wrong = Array.from({ length: 21 }, () =>
  send(flooded, "/api/login", { name: "admin", password: "not it" }, guesser),
);
await Promise.all(wrong);

const script = join(scratchFolder(), "flood.lua");
writeFileSync(script, floodScript);
const flood = promisify(execFile)("wrk", ["-t2", "-c64", `-d${floodSeconds}s`, "--script", script, flooded.url]);

// Honest sign-ins from an office that hasn't been seen, on both servers in turns, while the flood lasts.
const times = { flooded: [], twin: [] };
for (let round = 0; round < 40; ++round) {
  await new Promise((resolve) => setTimeout(resolve, 200));
  times.flooded.push(await signInMilliseconds(flooded, `198.51.100.${round}`));
  times.twin.push(await signInMilliseconds(twin, `198.51.100.${round}`));
}
const { stdout } = await flood;
const requests = Number(stdout.match(/(\d+) requests in/)[1]);

const lock = await send(flooded, "/api/login", { name: "admin", password }, guesser);
const [floodedMemory, twinMemory] = [residentMebibytes(flooded), residentMebibytes(twin)];
const [floodedTime, twinTime] = [median(times.flooded), median(times.twin)];
const held = lock.status === 429 ? "the lock held" : `the lock was lifted (${lock.status})`;

report({
  name: `An honest sign-in during a flood of new keys, against an idle twin`,
  value: floodedTime / twinTime,
  atMost: 2,
  detail: `${floodedTime.toFixed(1)} ms against ${twinTime.toFixed(1)} ms; ${requests.toLocaleString("en")} requests in ${floodSeconds} s; ${held}`,
});
report({
  name: "The server's memory after that flood, against the idle twin's",
  value: floodedMemory,
  unit: "MB",
  atMost: 300,
  detail: `${floodedMemory.toFixed(0)} MB against ${twinMemory.toFixed(0)} MB`,
});

await Promise.all([flooded.stop(), twin.stop()]);
if (lock.status !== 429) process.exitCode = 1;
