// The first start of a new version over 20 designers whose shops of 300,000 orders each lack the daily totals that it
// keeps answers as soon as an empty server does, and brings their databases up to date while it serves.
//
// The orders are written straight into one designer's database, as the server's own rows, and that database is copied
// for the others. Before each start the daily totals are taken away again, as the last version left them, and the core
// forgets what its databases were brought up to.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdirSync } from "node:fs";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import { startServer } from "../tests/support/server.mjs";
import { report } from "./support/report.mjs";

const designerCount = 20;
const orderCount = 300_000;
const rounds = 3;

const sql = (file, statements) => execFileSync("sqlite3", [file], { input: statements, encoding: "utf8" });
const designerFile = (server, name) => join(server.data, "designers", name, "data.db");
const names = Array.from({ length: designerCount }, (_, index) => `shop${index}`);

/** From a start to the first answer, and to the log's word that every large database is up to date, if asked. */
async function start(server, { untilUpToDate = false } = {}) {
  const began = performance.now();
  await server.start();
  await (await fetch(`${server.url}/api/status`)).json();
  const firstAnswer = performance.now() - began;
  if (!untilUpToDate) return { firstAnswer };
  const done = `brought ${designerCount} large databases up to date while serving`;
  while (!server.log().includes(done)) await sleep(10);
  return { firstAnswer, upToDate: performance.now() - began };
}

async function fastestOf(measure) {
  const all = [];
  for (let round = 0; round < rounds; round++) all.push(await measure());
  return all.reduce((best, next) => (next.firstAnswer < best.firstAnswer ? next : best));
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

const upgradeStart = await fastestOf(async () => {
  fromBeforeTheDailyTotals(shops);
  const measured = await start(shops, { untilUpToDate: true });
  await shops.stop();
  return measured;
});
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
  name: `From start until ${what} are up to date, against an empty server's first answer`,
  value: upgradeStart.upToDate / emptyStart.firstAnswer,
  detail: `${(upgradeStart.upToDate / 1000).toFixed(2)} s against ${emptyStart.firstAnswer.toFixed(1)} ms; serving all the while`,
});
