// A stranger locks the admin's sign-in with wrong passwords, then floods the server with requests that each bring a
// new key: a blank post to a form name never used, from an IPv6 network never seen. Beside an idle twin in the same
// run: how long an honest sign-in takes meanwhile, how much memory the server holds, and whether the lock held.
// Then a flood of a million new keys from 1,000 networks, far more than the tables hold: how long a newcomer's order
// and sign-in take after it, against the idle twin's, whether the lock held, and how much memory each table holds.
// Then a guesser at one account between crowds of networks that each fail once, as many as this machine sends: how many
// of the guesses were checked. And a crowd that fills the table of cheap tries with locks: how long a newcomer's order
// and sign-in take after it, against the idle twin's, and whether the locks held.

import { execFile, execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";

import { scratchFolder } from "../tests/support/program.mjs";
import { password, startServer } from "../tests/support/server.mjs";
import { program, report } from "./support/report.mjs";

const floodSeconds = 15;
const guesser = "203.0.113.66";

/** A wrk script whose Lua knows its thread's number, `id`, and counts what it has sent in `sent`. */
const wrkScript = (lua) => `
local threads = 0
function setup(thread)
  threads = threads + 1
  thread:set("id", threads)
end
local sent = 0
${lua}`;

/**
 * A wrk script of blank form posts, each from the network that `network` (Lua, with the thread's `id` and its count
 * `sent`) names, to `path`; `more` is Lua of its own.
 */
const floodScript = ({ network, path, more = "" }) =>
  wrkScript(`request = function()
  sent = sent + 1
  local network = ${network}
  local headers = { ["x-forwarded-for"] = network, ["content-type"] = "application/x-www-form-urlencoded" }
  return wrk.format("POST", ${path}, headers, "")
end
${more}`);

// Each wrk thread numbers its own networks, so that no two requests share one, and each comes from a /48 of its own
// until they run out, so that the table fills up.
const newKeys = floodScript({
  network: `string.format("2001:%x:%x:%x::1", id, sent % 65536, math.floor(sent / 65536))`,
  path: `"/api/form/wall/f" .. sent`,
});

const send = (server, path, body, client) =>
  fetch(server.url + path, {
    method: "POST",
    headers: { "content-type": "application/json", "x-forwarded-for": client },
    body: JSON.stringify(body),
  });

// A million new keys, each from a /64 of its own within one of 1,000 /48s; each thread stops after its share.
const millionKeys = 1_000_000;
const floodThreads = 2;
const share = millionKeys / floodThreads;
const millionScript = floodScript({
  network: `string.format("2001:db8:%x:%x::1", ((id - 1) * ${share} + sent) % 1000, math.floor(((id - 1) * ${share} + sent) / 1000))`,
  path: `"/api/form/wall/contact"`,
  more: `response = function()
  if sent >= ${share} then wrk.thread:stop() end
end`,
});

const goods = {
  id: "goods",
  fields: [{ key: "name" }, { key: "price", kind: "price" }, { key: "left", kind: "stock" }],
  items: [{ id: "tea", name: "Tea", price: "3", left: "1000000" }],
};

async function preparedServer(environment = {}) {
  const server = await startServer({ environment });
  const admin = await server.signIn();
  const pages = [{ title: "Home", path: "/" }];
  await admin.call("PUT", "/api/projects/wall", { name: "Wall", pages, collections: [goods] });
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

async function orderMilliseconds(server, client) {
  const order = { name: "Ben", email: "ben@example.com", items: [{ c: "goods", i: "tea", q: 1 }] };
  const start = performance.now();
  const answer = await send(server, "/api/order/wall", order, client);
  const text = await answer.text();
  if (answer.status !== 200 || JSON.parse(text).error) throw new Error(`a newcomer's order was refused: ${text}`);
  return performance.now() - start;
}

/**
 * A newcomer's order and sign-in from addresses never seen, on a busy server and its idle twin in turns: the median
 * milliseconds of each, busy and idle.
 */
async function newcomersOn(busy, idle, firstHost) {
  const times = { order: [[], []], "sign-in": [[], []] };
  for (let round = 0; round < 30; ++round) {
    const client = `192.0.2.${firstHost + round}`;
    for (const [side, server] of [busy, idle].entries()) {
      times.order[side].push(await orderMilliseconds(server, client));
      times["sign-in"][side].push(await signInMilliseconds(server, client));
    }
  }
  return Object.fromEntries(Object.entries(times).map(([what, sides]) => [what, sides.map(median)]));
}

function reportNewcomers(medians, after, detail) {
  for (const [what, [busyTime, idleTime]] of Object.entries(medians)) {
    report({
      name: `A newcomer's ${what} after ${after}, against an idle twin's`,
      value: busyTime / idleTime,
      atMost: 2,
      detail: `${busyTime.toFixed(1)} ms against ${idleTime.toFixed(1)} ms, ${detail}`,
    });
  }
}

const lockWith21WrongPasswords = (server) =>
  Promise.all(
    Array.from({ length: 21 }, () => send(server, "/api/login", { name: "admin", password: "not it" }, guesser)),
  );

const heldOrLifted = (lock) => (lock.status === 429 ? "the lock held" : `the lock was lifted (${lock.status})`);

const [flooded, twin] = [await preparedServer(), await preparedServer()];
await lockWith21WrongPasswords(flooded);

const script = join(scratchFolder(), "flood.lua");
writeFileSync(script, newKeys);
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
const held = heldOrLifted(lock);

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

// After a million new keys from 1,000 networks, a newcomer from an address never seen orders and signs in.
const [full, idle] = [await preparedServer(), await preparedServer()];
await lockWith21WrongPasswords(full);
const millionFile = join(scratchFolder(), "million.lua");
writeFileSync(millionFile, millionScript);
// wrk runs for its whole time even once its threads stop, so that time comes from the first flood's pace.
const millionSeconds = Math.ceil((1.25 * millionKeys * floodSeconds) / requests);
const { stdout: millionOut } = await promisify(execFile)("wrk", [
  `-t${floodThreads}`,
  "-c64",
  `-d${millionSeconds}s`,
  "--script",
  millionFile,
  full.url,
]);
const millionSent = Number(millionOut.match(/(\d+) requests in/)[1]);

const afterMillion = await newcomersOn(full, idle, 0);
const fullLock = await send(full, "/api/login", { name: "admin", password }, guesser);
const [fullMemory, idleMemory] = [residentMebibytes(full), residentMebibytes(idle)];
await Promise.all([full.stop(), idle.stop()]);

const afterFlood = `after ${millionSent.toLocaleString("en")} new keys from 1,000 networks within ${millionSeconds} s`;
reportNewcomers(afterMillion, "a flood of a million new keys", `${afterFlood}; ${heldOrLifted(fullLock)}`);
report({
  name: "The server's memory after the million new keys, against the idle twin's",
  value: fullMemory,
  unit: "MB",
  atMost: 300,
  detail: `${fullMemory.toFixed(0)} MB against ${idleMemory.toFixed(0)} MB`,
});

// A crowd of networks that each send one wrong invitation code, each from a /64 in a /48 of its own, while a guesser
// tries the admin's account four at a time from networks never seen.
const invitation = "an invitation of ours";
const guessed = await startServer({ environment: { QUENRO_SIGNUP: "code", QUENRO_SIGNUP_CODE: invitation } });
const crowdFile = join(scratchFolder(), "crowd.lua");
writeFileSync(
  crowdFile,
  wrkScript(`request = function()
  sent = sent + 1
  local network = string.format("2001:%x:%x:%x::1", 0x100 + id, sent % 65536, math.floor(sent / 65536))
  local headers = { ["x-forwarded-for"] = network, ["content-type"] = "application/json" }
  local body = string.format('{"code":"not it","name":"crowd%d","email":"a@example.com","password":"a password"}', sent)
  return wrk.format("POST", "/api/signup", headers, body)
end`),
);
const crowdSeconds = 75;
const crowd = promisify(execFile)("wrk", ["-t4", "-c4000", `-d${crowdSeconds}s`, "--script", crowdFile, guessed.url]);
const guesses = { sent: 0, checked: 0 };
const guessingStarted = performance.now();
while (performance.now() - guessingStarted < (crowdSeconds - 5) * 1000 && guesses.sent < 132) {
  await new Promise((resolve) => setTimeout(resolve, 300));
  const round = await Promise.all(
    Array.from({ length: 4 }, () =>
      send(
        guessed,
        "/api/login",
        { name: "admin", password: "not it" },
        `2001:db8:ffff:${(guesses.sent++).toString(16)}::1`,
      ),
    ),
  );
  guesses.checked += round.filter((answer) => answer.status === 401).length;
}
const { stdout: crowdOut } = await crowd;
const crowdSent = Number(crowdOut.match(/(\d+) requests in/)[1]);
await guessed.stop();
report({
  name: "The most guesses checked at one account in an hour, between crowds of networks that each fail once",
  value: guesses.checked,
  unit: "guesses",
  atMost: 100,
  detail: `${guesses.checked} of ${guesses.sent} guesses four at a time, beside ${crowdSent.toLocaleString("en")} wrong codes from as many networks in ${crowdSeconds} s (${Math.round(crowdSent / crowdSeconds).toLocaleString("en")} a second)`,
});
if (guesses.checked > 100) process.exitCode = 1;

// Five asks for a new password from each of 101,000 networks, more locks than the table of cheap tries holds; then a
// newcomer orders and signs in, on that server and on an idle twin.
// With an address of its own, so that each ask isn't a line in the log.
const mailing = {
  QUENRO_SMTP: "smtp://127.0.0.1:9",
  QUENRO_MAIL_FROM: "Quenro <mail@quenro.example>",
  QUENRO_PUBLIC_URL: "http://127.0.0.1:1",
};
const [locked, calm] = [await preparedServer(mailing), await preparedServer(mailing)];
const lockNetworks = 101_000;
const lockThreads = 2;
const lockShare = (5 * lockNetworks) / lockThreads;
const lockNetwork = (n) => `2001:${(0x200 + (n >> 16)).toString(16)}:${(n & 0xffff).toString(16)}::1`;
const locksFile = join(scratchFolder(), "locks.lua");
writeFileSync(
  locksFile,
  wrkScript(`request = function()
  local n = (id - 1) * ${lockShare / 5} + math.floor(sent / 5)
  sent = sent + 1
  local network = string.format("2001:%x:%x::1", 0x200 + math.floor(n / 65536), n % 65536)
  local headers = { ["x-forwarded-for"] = network, ["content-type"] = "application/json" }
  return wrk.format("POST", "/api/forgot", headers, '{"who":"nobody@example.com"}')
end
response = function()
  if sent >= ${lockShare} then wrk.thread:stop() end
end`),
);
const locksStarted = performance.now();
const { stdout: locksOut } = await promisify(execFile)("wrk", [
  `-t${lockThreads}`,
  "-c64",
  // Generously, since each of these costs more than a blank post.
  `-d${Math.ceil((2.5 * 5 * lockNetworks * floodSeconds) / requests)}s`,
  "--script",
  locksFile,
  locked.url,
]);
const locksSeconds = (performance.now() - locksStarted) / 1000;
const locksSent = Number(locksOut.match(/(\d+) requests in/)[1]);
const afterLocks = await newcomersOn(locked, calm, 100);
const crowdLock = await send(locked, "/api/forgot", { who: "nobody@example.com" }, lockNetwork(7));
await Promise.all([locked.stop(), calm.stop()]);
const locksHeld = crowdLock.status === 429 ? "the locks held" : `a lock was lifted (${crowdLock.status})`;
const locksMade = Math.min(lockNetworks, Math.floor(locksSent / 5)).toLocaleString("en");
reportNewcomers(
  afterLocks,
  "a table of cheap tries full of locks",
  `after ${locksSent.toLocaleString("en")} asks for a new password, locks of ${locksMade} networks, within ${locksSeconds.toFixed(0)} s; ${locksHeld}`,
);
if (crowdLock.status !== 429) process.exitCode = 1;

// Each table filled by such a flood in a program of its own, so that its bytes are its own.
const tableFloods = {
  counts: "The table of counts after a flood of a million new keys from 1,000 networks",
  failures: "The table of failures after a flood of a million new keys from 1,000 networks",
  accounts: "The table of accounts after a million wrong passwords at 100,000 accounts",
};
for (const line of execFileSync(program("limits_bench"), { encoding: "utf8" }).trim().split("\n")) {
  const [table, keys, bytes, nanoseconds] = line.split(" ");
  report({
    name: tableFloods[table],
    value: Number(bytes) / 1e6,
    unit: "MB",
    atMost: 50,
    detail: `${Number(keys).toLocaleString("en")} keys; ${(Number(nanoseconds) / 1000).toFixed(1)} µs for each newcomer`,
  });
}
if (fullLock.status !== 429) process.exitCode = 1;
