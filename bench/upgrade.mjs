// The first start of a new version over 20 designers whose shops of 300,000 orders each lack the daily totals that it
// keeps answers as soon as an empty server does, and brings their databases up to date while it serves.
//
// The orders are written straight into one designer's database, as the server's own rows, and that database is copied
// for the others. Before each start the daily totals are taken away again, as the last version left them, and the core
// forgets what its databases were brought up to.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createHash, randomBytes } from "node:crypto";
import { copyFileSync, mkdirSync } from "node:fs";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import { apiClient, startServer } from "../tests/support/server.mjs";
import { saveSite } from "../tests/support/sites.mjs";
import { report } from "./support/report.mjs";

const designerCount = 20;
const orderCount = 300_000;
const rounds = 3;

const sql = (file, statements) => execFileSync("sqlite3", [file], { input: statements, encoding: "utf8" });
const designerFile = (server, name) => join(server.data, "designers", name, "data.db");
const names = Array.from({ length: designerCount }, (_, index) => `shop${index}`);
// The last one's site, which the work reaches last.
const lastShop = "tea";

/**
 * From a start to the first answer and, over the large databases, to the answer of a visitor's hit on the last shop
 * sent right after it, and to the log's word that every large database is up to date.
 */
async function start(server, { upgrading = false } = {}) {
  const began = performance.now();
  await server.start();
  await (await fetch(`${server.url}/api/status`)).json();
  const firstAnswer = performance.now() - began;
  if (!upgrading) return { firstAnswer };
  const hitSent = performance.now();
  // From a visitor, as the proxy in front passes it on: this computer's own visits aren't counted.
  const hit = await fetch(`${server.url}/api/hit/${lastShop}`, {
    method: "POST",
    headers: { "x-forwarded-for": "203.0.113.7" },
    body: '{"k": "view", "l": "/"}',
  });
  assert.equal(hit.status, 200, await hit.text());
  const hitAnswer = performance.now() - hitSent;
  const done = `brought ${designerCount} large databases up to date while serving`;
  while (!server.log().includes(done)) await sleep(10);
  return { firstAnswer, hitAnswer, upToDate: performance.now() - began };
}

/** The fastest of the rounds in each measure. */
async function fastestOf(measure) {
  const all = [];
  for (let round = 0; round < rounds; round++) all.push(await measure());
  return Object.fromEntries(Object.keys(all[0]).map((key) => [key, Math.min(...all.map((one) => one[key]))]));
}

// The shops as the last version left them.
function fromBeforeTheDailyTotals(server) {
  for (const name of names) {
    sql(
      designerFile(server, name),
      `DROP TRIGGER order_placed; DROP TRIGGER order_changed; DROP TRIGGER order_deleted; DROP TABLE order_days;`,
    );
  }
  sql(join(server.data, "quenro.db"), "DELETE FROM designer_schemas;");
}

const empty = await startServer();
const emptyStart = await fastestOf(async () => {
  await empty.stop();
  return start(empty);
});
await empty.stop();

// One shop's history, written as the server writes it, with the daily totals that its triggers keep, and copied.
const shops = await startServer();
await shops.stop();
const template = join(shops.data, "template.db");
copyFileSync(designerFile(shops, "admin"), template);
sql(
  template,
  `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${orderCount})
   INSERT INTO orders(site, time, customer, lines, cents, currency, status)
     SELECT 'tea', strftime('%s', 'now') - 365 * 86400 + i * 100, '{"name":"Buyer ' || i || '"}',
       '[{"c":"goods","i":"tea","name":"Tea","q":2,"cents":450}]', 900 + i % 7, 'CAD',
       CASE i % 5 WHEN 0 THEN 'done' WHEN 1 THEN 'paid' WHEN 2 THEN 'cancelled' ELSE 'new' END FROM n;`,
);
sql(
  join(shops.data, "quenro.db"),
  `INSERT INTO users(name, hash, created) VALUES ${names.map((name) => `('${name}', 'none', 0)`).join(", ")};`,
);
for (const name of names) {
  mkdirSync(join(shops.data, "designers", name), { recursive: true });
  copyFileSync(template, designerFile(shops, name));
}
// The last designer's shop, saved as she would, with a session of hers as the server stores it.
const token = randomBytes(16).toString("hex");
sql(
  join(shops.data, "quenro.db"),
  `INSERT INTO sessions(token, user_id, created)
     SELECT '${createHash("sha256").update(token).digest("hex")}', id, 0 FROM users WHERE name = '${names.at(-1)}';`,
);
await shops.start();
await saveSite(shops, apiClient(shops.url, `quenro=${token}`), lastShop, {
  pages: [{ title: "Home", path: "/", blocks: [] }],
});
await shops.stop();

const upgradeStart = await fastestOf(async () => {
  fromBeforeTheDailyTotals(shops);
  const measured = await start(shops, { upgrading: true });
  await shops.stop();

  return measured;
});
const hits = sql(designerFile(shops, names.at(-1)), `SELECT SUM(n) FROM hits WHERE site = '${lastShop}';`).trim();
assert.equal(Number(hits), rounds, "every hit was counted");
const orders = sql(designerFile(shops, names[0]), "SELECT SUM(n) FROM order_days;").trim();
assert.equal(Number(orders), (orderCount * 4) / 5, "the daily totals count every order that the statistics count");

const what = `${designerCount} large databases of ${orderCount.toLocaleString("en")} orders`;
report({
  name: `From start to the first answer while it brings ${what} up to date, against an empty server`,
  value: upgradeStart.firstAnswer / emptyStart.firstAnswer,
  atMost: 2,
  detail: `${upgradeStart.firstAnswer.toFixed(1)} ms against ${emptyStart.firstAnswer.toFixed(1)} ms, the fastest of ${rounds} starts`,
});
report({
  name: `A visitor's hit on the last of ${what} as the start answers, against the time until all are up to date`,
  value: upgradeStart.hitAnswer / upgradeStart.upToDate,
  atMost: 0.25,
  detail: `${upgradeStart.hitAnswer.toFixed(0)} ms against ${(upgradeStart.upToDate / 1000).toFixed(2)} s`,
});
report({
  name: `From start until ${what} are up to date, against an empty server's first answer`,
  value: upgradeStart.upToDate / emptyStart.firstAnswer,
  detail: `${(upgradeStart.upToDate / 1000).toFixed(2)} s against ${emptyStart.firstAnswer.toFixed(1)} ms; serving all the while`,
});
