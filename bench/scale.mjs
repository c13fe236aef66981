// A server of many designers and sites answers as soon as an empty one does, and holds the files and memory of the work
// under way, not of its accounts, and a request that concerns one account or none costs the same among many. After the public address changes, every page carries the new one soon. A shopper's
// order takes as long beside the busy owner's open pages as without them.
//
// The accounts and orders are written straight into the server's files, as the API would take hours for them; the
// sites are made through the API. The server runs under a limit of 4,096 open files, as many hosts set.
// QUENRO_BENCH_DESIGNERS_ONLY=1 measures the servers of many designers alone, leaving out the sites and the shopper.
// QUENRO_BENCH_FILES_ONLY=1 measures only the open files, memory, repairs and backups under two limits, and
// QUENRO_BENCH_QUICK=1 does that with fewer designers, to try it out. QUENRO_BENCH_SITES_ONLY=1 measures only the
// servers of many sites and the shopper.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createHash, randomBytes } from "node:crypto";
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import { apiClient, startServer } from "../tests/support/server.mjs";
import { saveSite } from "../tests/support/sites.mjs";
import { report } from "./support/report.mjs";

const openFileLimit = 4096;
const designerCounts = [20, 1000, 10_000];
const siteCounts = [300, 3000];
const sitesPerDesigner = 10;
const orderCount = 100_000;
const lookupRounds = 200;

// The server inherits it. Lowered at its hard part, it can't be raised again, so the higher limits come first.
const setFileLimit = (limit) => execFileSync("prlimit", ["--pid", String(process.pid), `--nofile=${limit}:${limit}`]);
const hardFileLimit = Number(
  execFileSync("prlimit", ["--pid", String(process.pid), "--nofile", "--output=HARD", "--noheadings"], {
    encoding: "utf8",
  }).trim(),
);

const sql = (file, statements) => execFileSync("sqlite3", [file], { input: statements, encoding: "utf8" });
const coreFile = (server) => join(server.data, "quenro.db");
const openFiles = (server) => readdirSync(`/proc/${server.pid}/fd`).length;
const megabytes = (server) => readFileSync(`/proc/${server.pid}/status`, "utf8").match(/VmRSS:\s+(\d+)/)[1] / 1000;
// After this long, and a little more, a database that nobody asked for is closed.
const idleDatabasesClose = 21_000;
const checksDone = (server) => server.log().includes("the checks after the start are done");

/** From a start to the first answer, the fastest of three, with the files and memory held at that answer. */
async function measureStart(server, rounds = 3) {
  let best = { milliseconds: Infinity };
  for (let round = 0; round < rounds; round++) {
    await server.stop();
    const start = performance.now();
    await server.start();
    await (await fetch(`${server.url}/api/status`)).json();
    const milliseconds = performance.now() - start;
    if (milliseconds < best.milliseconds) best = { milliseconds, files: openFiles(server), memory: megabytes(server) };
  }
  return best;
}

/**
 * The most files and memory held while the start's checks open every designer's database once, and what is held once
 * those that nobody asks for have closed again.
 */
async function afterTheChecks(server) {
  let most = { files: 0, memory: 0 };
  const start = performance.now();
  while (!checksDone(server)) {
    most = { files: Math.max(most.files, openFiles(server)), memory: Math.max(most.memory, megabytes(server)) };
    await sleep(20);
  }
  const checks = (performance.now() - start) / 1000;
  await sleep(idleDatabasesClose);
  return { most, checks, files: openFiles(server), memory: megabytes(server) };
}

const ratio = (ours, empty) => ours / empty;
function reportScale(what, measured, settled, empty) {
  report({
    name: `From start to the first answer ${what}, against an empty server`,
    value: ratio(measured.milliseconds, empty.milliseconds),
    atMost: 2,
    detail: `${measured.milliseconds.toFixed(1)} ms against ${empty.milliseconds.toFixed(1)} ms; the start's checks took ${settled.checks.toFixed(1)} s`,
  });
  report({
    name: `Open files ${what}, at the first answer and once idle, against an empty server`,
    value: ratio(Math.max(measured.files, settled.files), empty.files),
    atMost: 2,
    detail: `${measured.files} and ${settled.files} against ${empty.files}; at most ${settled.most.files} during the start's checks, of ${openFileLimit} allowed`,
  });
  report({
    name: `Memory ${what}, at the first answer and once idle, against an empty server`,
    value: ratio(Math.max(measured.memory, settled.memory), empty.memory),
    atMost: 2,
    detail: `${measured.memory.toFixed(1)} and ${settled.memory.toFixed(1)} MB against ${empty.memory.toFixed(1)} MB; at most ${settled.most.memory.toFixed(1)} MB during the start's checks`,
  });
}

// Accounts as the server's rows, each with the database that its first request made.
function addDesigners(server, template, from, to, prefix = "d") {
  sql(
    coreFile(server),
    `WITH RECURSIVE n(i) AS (SELECT ${from} UNION ALL SELECT i + 1 FROM n WHERE i < ${to - 1})
     INSERT INTO users(name, hash, created) SELECT '${prefix}' || i, 'none', 0 FROM n;`,
  );
  for (let index = from; index < to; index++) {
    const folder = join(server.data, "designers", `${prefix}${index}`);
    mkdirSync(folder, { recursive: true });
    copyFileSync(template, join(folder, "data.db"));
  }
}

// A session of the designer's, as the server stores it.
function signedIn(server, name) {
  const token = randomBytes(16).toString("hex");
  const digest = createHash("sha256").update(token).digest("hex");
  sql(
    coreFile(server),
    `INSERT INTO sessions(token, user_id, created) SELECT '${digest}', id, 0 FROM users WHERE name = '${name}';`,
  );
  return apiClient(server.url, `quenro=${token}`);
}

const page = (id) => ({
  name: id,
  pages: [{ path: "/", page: { root: "r", nodes: { r: { kind: "text", text: `Page of ${id}` } } } }],
});

async function eachAtOnce(count, work, atOnce = 8) {
  let next = 0;
  await Promise.all(
    Array.from({ length: atOnce }, async () => {
      while (next < count) await work(next++);
    }),
  );
}

/** The median time of `rounds` answers to `ask`, one after another, after a warm-up. */
async function medianTime(ask, rounds = lookupRounds) {
  for (let round = 0; round < 20; round++) await ask();
  const times = [];
  for (let round = 0; round < rounds; round++) {
    const start = performance.now();
    await ask();
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  return times[times.length >> 1];
}

// A token that no sign-in ever had, on a site of the admin's.
const lookupSite = "lobby";
const unknownToken = randomBytes(16).toString("hex");
async function endUnknownSignIn(path) {
  const response = await fetch(`${server.url}${path}`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ t: unknownToken }),
  });
  const text = await response.text();
  assert.equal(response.status, 200, `${path}: ${text}`);
}

/** What answers that concern one account, or none, take among all of them; the list of designers holds them all. */
async function lookupTimes(count) {
  const admin = await server.signIn();
  let listed = 0;
  const list = await medianTime(async () => {
    listed = (await admin.call("GET", "/api/users")).users.length;
  });
  return {
    count,
    listed,
    list,
    leave: await medianTime(() => endUnknownSignIn(`/api/chat/${lookupSite}/leave`)),
    logout: await medianTime(() => endUnknownSignIn(`/api/shop/${lookupSite}/logout`)),
    config: await medianTime(() => admin.call("GET", "/api/config")),
  };
}

const lookups = [
  ["leave", "A chat leave with an unknown token"],
  ["logout", "A shop's sign-out with an unknown token"],
  ["config", "The admin's settings, `GET /api/config`,"],
];
function reportLookups(ours, few) {
  const at = `at ${ours.count.toLocaleString("en")} designers, against ${few.count.toLocaleString("en")}`;
  const perListed = (times) => (times.list / times.listed) * 1000;
  report({
    name: `The admin's list of designers ${at}, for each account listed`,
    value: ratio(perListed(ours), perListed(few)),
    atMost: 2,
    detail: `${perListed(ours).toFixed(2)} µs against ${perListed(few).toFixed(2)} µs an account: ${ours.list.toFixed(2)} ms for ${ours.listed.toLocaleString("en")} accounts against ${few.list.toFixed(2)} ms for ${few.listed}`,
  });
  for (const [key, what] of lookups) {
    report({
      name: `${what} ${at}`,
      value: ratio(ours[key], few[key]),
      atMost: 2,
      detail: `${ours[key].toFixed(2)} ms against ${few[key].toFixed(2)} ms, medians of ${lookupRounds}`,
    });
  }
}

// ---- Files and memory under two limits, the repair of a missing site, and the disk of a backup

// Where the machine allows no more than its hard limit, that stands for the higher one.
const fileLimits = [Math.min(65_536, hardFileLimit || 65_536), openFileLimit];
const limitDesignerCounts = process.env.QUENRO_BENCH_QUICK ? [20, 200] : designerCounts;

/** What a backup under way has written of its own: its archive and copies, not the links to files that stay. */
function backupBytes(server) {
  let bytes = 0;
  const walk = (path) => {
    for (const entry of readdirSync(path, { withFileTypes: true })) {
      const child = join(path, entry.name);
      try {
        if (entry.isDirectory()) walk(child);
        else if (statSync(child).nlink === 1) bytes += statSync(child).size;
      } catch {
        // Gone since it was listed.
      }
    }
  };
  const backups = join(server.data, "backups");
  for (const entry of existsSync(backups) ? readdirSync(backups) : []) {
    if (entry.startsWith(".tmp-")) walk(join(backups, entry));
  }
  return bytes;
}

const archiveFile = (server) => {
  const backups = join(server.data, "backups");
  const found = existsSync(backups) && readdirSync(backups).find((name) => name.endsWith(".tar.gz"));
  return found && join(backups, found);
};

/**
 * A start under `limit` that finds the site at `missing` gone: how long until it answers, the most files and memory
 * held during the start's checks and backup, what is held at rest after them, and the backup's most disk.
 */
async function startWithoutASite(server, missing, folder) {
  await server.stop();
  rmSync(folder, { recursive: true, force: true });
  rmSync(join(server.data, "backups"), { recursive: true, force: true });
  const start = performance.now();
  await server.start();
  let answered;
  let most = { files: 0, memory: 0, backup: 0 };
  let checksDoneAt;
  const watch = async () => {
    while (!checksDone(server) || !archiveFile(server)) {
      if (!checksDoneAt && checksDone(server)) checksDoneAt = performance.now();
      most = {
        files: Math.max(most.files, openFiles(server)),
        memory: Math.max(most.memory, megabytes(server)),
        backup: Math.max(most.backup, backupBytes(server)),
      };
      await sleep(10);
    }
    checksDoneAt ??= performance.now();
  };
  const ask = async () => {
    while ((await fetch(missing)).status !== 200) await sleep(5);
    answered = (performance.now() - start) / 1000;
  };
  await Promise.all([watch(), ask()]);
  await untilDatabasesClose(start, checksDoneAt);
  const archive = statSync(archiveFile(server)).size;
  // The largest database that the backup copies: the core's, or a designer's.
  const database = Math.max(statSync(coreFile(server)).size, statSync(join(folder, "..", "..", "data.db")).size);
  return { answered, most, archive, database, files: openFiles(server), memory: megabytes(server) };
}

/**
 * A minute after the start, the follow-up of card payments looks into every designer's database once, which takes about
 * as long as the start's checks did; then the databases close, once nobody has asked for them a while.
 */
async function untilDatabasesClose(start, checksDoneAt) {
  const paymentsFollowed = 60_000 + (checksDoneAt - start);
  await sleep(Math.max(idleDatabasesClose, start + paymentsFollowed + idleDatabasesClose - performance.now()));
}

async function measureLimit(limit) {
  setFileLimit(limit);
  server = await freshServer();
  await server.stop();
  const template = join(server.data, "..", "designer.db");
  copyFileSync(join(server.data, "designers", "admin", "data.db"), template);
  await server.start();
  await sleep(idleDatabasesClose);
  const emptyMemory = megabytes(server);

  let made = 0;
  for (const count of limitDesignerCounts) {
    await server.stop();
    addDesigners(server, template, made, count, "f");
    made = count;
    await server.start();
    // A site of the last designer, whom the start's checks reach last.
    const owner = `f${count - 1}`;
    const designer = signedIn(server, owner);
    const id = `m${count}`;
    await saveSite(server, designer, id, page(id));
    const { url } = await designer.call("POST", "/api/publish", { project: id });
    const [, ownPart, name] = url.split("/");
    const folder = join(server.data, "designers", ownPart, "sites", name);

    const at = `with ${count.toLocaleString("en")} designers under a limit of ${limit.toLocaleString("en")} open files`;
    const measured = await startWithoutASite(server, `${server.url}/${url}`, folder);
    report({
      name: `Open files ${at}, at their peak`,
      value: measured.most.files,
      unit: "files",
      atMost: limit,
      detail: `${measured.files} at rest, once the databases nobody asks for have closed`,
    });
    // Per thousand only from a thousand on: below that, what every server holds anyway would count for many.
    const beyond = measured.memory - emptyMemory;
    const perThousand = count >= 1000;
    report({
      name: `Memory at rest ${at}, beyond an empty server's${perThousand ? ", for each 1,000 designers" : ""}`,
      value: perThousand ? (beyond / count) * 1000 : beyond,
      unit: "MB",
      atMost: perThousand ? 5 : undefined,
      detail: `${measured.memory.toFixed(1)} MB at rest against ${emptyMemory.toFixed(1)} MB; at most ${measured.most.memory.toFixed(1)} MB during the start's checks and backup`,
    });
    report({
      name: `From start until a missing site of the last of ${count.toLocaleString("en")} designers answers, under ${limit.toLocaleString("en")} files`,
      value: measured.answered,
      unit: "s",
      atMost: 10,
    });
    report({
      name: `A backup's peak disk ${at}, against its archive`,
      value: measured.most.backup / measured.archive,
      atMost: (measured.archive + measured.database) / measured.archive,
      detail: `${(measured.most.backup / 1e6).toFixed(2)} MB at most against ${(measured.archive / 1e6).toFixed(2)} MB; the largest database is ${(measured.database / 1e6).toFixed(2)} MB`,
    });
  }
  await server.stop();
}

// ---- Designers

// An empty server, apart from its admin's database, which the accounts below get a copy of.
async function freshServer() {
  const server = await startServer({ environment: { QUENRO_MAX_PROJECTS: String(sitesPerDesigner) } });
  await (await server.signIn()).call("GET", "/api/projects");
  return server;
}

let server;
const sitesOnly = process.env.QUENRO_BENCH_SITES_ONLY;
if (!sitesOnly) for (const limit of fileLimits) await measureLimit(limit);
if (process.env.QUENRO_BENCH_FILES_ONLY || process.env.QUENRO_BENCH_QUICK) process.exit(0);

server = await freshServer();
const empty = await measureStart(server, 5);
await server.stop();
// Taken before the admin's site below, which stays the admin's alone.
const template = join(server.data, "..", "designer.db");
copyFileSync(join(server.data, "designers", "admin", "data.db"), template);

let designers = 0;
const timings = [];
for (const count of sitesOnly ? [] : designerCounts) {
  addDesigners(server, template, designers, count);
  designers = count;
  const measured = await measureStart(server);
  reportScale(`with ${count.toLocaleString("en")} designers`, measured, await afterTheChecks(server), empty);
  if (count === designerCounts[0]) {
    const admin = await server.signIn();
    await saveSite(server, admin, lookupSite, page(lookupSite));
    await admin.call("POST", "/api/publish", { project: lookupSite });
  }
  timings.push(await lookupTimes(count));
  await server.stop();
}
for (const ours of timings.slice(1)) reportLookups(ours, timings[0]);
if (process.env.QUENRO_BENCH_DESIGNERS_ONLY) process.exit(0);

// ---- Sites, on a server of their own

let visitors = 0;
/** The median time of a hit on each of `ids` in turn, `rounds` times over, each from a visitor of its own. */
async function hitTimes(ids, rounds) {
  const times = [];
  for (let round = 0; round < rounds; round++) {
    for (const id of ids) {
      const visitor = visitors++;
      const start = performance.now();
      const response = await fetch(`${server.url}/api/hit/${id}`, {
        method: "POST",
        headers: { "x-forwarded-for": `203.0.${Math.floor(visitor / 256) % 256}.${visitor % 256}` },
        body: '{"k":"view","l":"/"}',
      });
      await response.text();
      times.push(performance.now() - start);
    }
  }
  times.sort((a, b) => a - b);
  return times[times.length >> 1];
}

server = await freshServer();
await server.stop();
designers = 0;
let sites = [];
let siteIds = [];
for (const count of siteCounts) {
  const owners = Array.from({ length: (count - sites.length) / sitesPerDesigner }, (_, index) => {
    return `s${sites.length / sitesPerDesigner + index}`;
  });
  addDesigners(server, template, sites.length / sitesPerDesigner, count / sitesPerDesigner, "s");
  designers = count / sitesPerDesigner;
  await server.start();
  const clients = owners.map((name) => signedIn(server, name));
  const made = [];
  await eachAtOnce(owners.length, async (index) => {
    for (let site = 0; site < sitesPerDesigner; site++) {
      const id = `${owners[index]}p${site}`;
      await saveSite(server, clients[index], id, page(id));
      const { url } = await clients[index].call("POST", "/api/publish", { project: id });
      made.push(`${server.url}/${url}`);
    }
  });
  sites = sites.concat(made);
  siteIds = siteIds.concat(
    owners.flatMap((name) => Array.from({ length: sitesPerDesigner }, (_, site) => `${name}p${site}`)),
  );

  const measured = await measureStart(server);
  reportScale(
    `with ${designers.toLocaleString("en")} designers and ${count.toLocaleString("en")} sites`,
    measured,
    await afterTheChecks(server),
    empty,
  );

  // Every page is asked for again and again, from the first answer on, until each carries the new address.
  const newPublicUrl = `https://pages${count}.example.com`;
  process.env.QUENRO_PUBLIC_URL = newPublicUrl;
  await server.stop();
  const start = performance.now();
  await server.start();
  await (await fetch(`${server.url}/api/status`)).json();
  const firstAnswer = performance.now() - start;
  let waiting = sites;
  while (waiting.length > 0) {
    const still = [];
    await eachAtOnce(waiting.length, async (index) => {
      const body = await (await fetch(waiting[index])).text();
      if (!body.includes(`${newPublicUrl}/api/hit/`)) still.push(waiting[index]);
    });
    waiting = still;
  }
  const followed = (performance.now() - start) / 1000;
  while (!checksDone(server)) await sleep(20);
  const checks = server.log().match(/checks after the start are done \(([\d.]+) s\)/)[1];
  report({
    name: `From start to the first answer after the public address changed, with ${count.toLocaleString("en")} sites, against an empty server`,
    value: firstAnswer / empty.milliseconds,
    atMost: 2,
    detail: `${firstAnswer.toFixed(1)} ms against ${empty.milliseconds.toFixed(1)} ms`,
  });
  report({
    name: `From that start until every one of ${count.toLocaleString("en")} pages carries the new address`,
    value: followed,
    unit: "s",
    atMost: count <= 300 ? 120 : undefined,
    detail: `all the start's checks, the new address among them, took ${checks} s`,
  });
  await sleep(idleDatabasesClose);
  const spread = await hitTimes(siteIds, 1);
  const few = await hitTimes(siteIds.slice(0, 20), Math.ceil(siteIds.length / 20));
  report({
    name: `A visitor's request that needs a database, over ${count.toLocaleString("en")} sites in turn against over 20`,
    value: spread / few,
    atMost: 2,
    detail: `medians ${spread.toFixed(2)} ms against ${few.toFixed(2)} ms, once the databases nobody asked for had closed`,
  });
  delete process.env.QUENRO_PUBLIC_URL;
  await server.stop();
}

// ---- A shopper beside the busy owner

await server.start();
const owner = await server.signIn();
const goods = {
  id: "goods",
  fields: [{ key: "name" }, { key: "price", kind: "price" }, { key: "stock", kind: "stock" }],
  items: [{ id: "tea", name: "Tea", price: "4.50", stock: "100000000" }],
};
await saveSite(server, owner, "shop", { ...page("shop"), collections: [goods] });
await owner.call("POST", "/api/publish", { project: "shop" });

let shoppers = 0;
async function placeOrder() {
  const shopper = shoppers++;
  const response = await fetch(`${server.url}/api/order/shop`, {
    method: "POST",
    headers: {
      "content-type": "application/json",
      "x-forwarded-for": `198.51.${100 + (Math.floor(shopper / 256) % 100)}.${shopper % 256}`,
    },
    body: JSON.stringify({ name: "Ben", email: "ben@example.com", items: [{ c: "goods", i: "tea", q: 1 }] }),
  });
  const text = await response.text();
  assert.equal(response.status, 200, text);
}
await placeOrder();
await server.stop();
sql(
  join(server.data, "designers", "admin", "data.db"),
  `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${orderCount})
   INSERT INTO orders(site, time, customer, lines, cents, currency, status, track, staged)
   SELECT o.site, o.time - n.i, o.customer, o.lines, o.cents, o.currency, o.status, o.track, o.staged
   FROM orders o, n;`,
);
await server.start();
while (!checksDone(server)) await sleep(20);

/** The median and 90th percentile of orders placed one after another for `seconds`. */
async function orderTimes(seconds = 3) {
  const times = [];
  for (const end = performance.now() + seconds * 1000; performance.now() < end;) {
    const start = performance.now();
    await placeOrder();
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  return { median: times[times.length >> 1], p90: times[Math.floor(times.length * 0.9)], count: times.length };
}

await orderTimes(1);
const alone = await orderTimes();
let ownerReads = 0;
let ownerDone = false;
// Two tabs of the owner's, each asking again as soon as it has its answer.
const ownerTabs = ["/api/orders/shop", "/api/inbox"].map(async (path) => {
  while (!ownerDone) {
    await owner.call("GET", path);
    ownerReads++;
  }
});
await sleep(200);
const beside = await orderTimes();
ownerDone = true;
await Promise.all(ownerTabs);
report({
  name: `A shopper's order beside the owner's open orders list and inbox of ${orderCount.toLocaleString("en")} orders, against none open`,
  value: beside.median / alone.median,
  atMost: 2,
  detail: `median ${beside.median.toFixed(2)} ms (p90 ${beside.p90.toFixed(2)}) against ${alone.median.toFixed(2)} ms (p90 ${alone.p90.toFixed(2)}); ${ownerReads} of the owner's reads meanwhile`,
});
await server.stop();
// The many keep-alive connections of the rounds above would hold the process a while longer.
process.exit(0);
