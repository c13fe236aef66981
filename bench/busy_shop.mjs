// A year of one designer's business holds up no site. While the hourly backup copies her database, the visitors' writes
// on two shops take about what they take beside an idle server; while her shop is deleted, those on her other site
// and on another designer's each wait for one of the delete's short steps at most, not for the delete.

import { execFileSync } from "node:child_process";
import { existsSync, readdirSync, rmSync, statSync } from "node:fs";
import { join } from "node:path";

import { cafeSite } from "../tests/support/documents.mjs";
import { password, startServer } from "../tests/support/server.mjs";
import { saveSite } from "../tests/support/sites.mjs";
import { report } from "./support/report.mjs";
import { goods, longestWritesDuring, sleep } from "./support/visitor_writes.mjs";

const orders = 100_000;
// The shop's notes to its buyers make her database about as large as that of a shop of that many orders after a year.
const noteChars = 1500;
const entries = 100_000;
const days = 365;
const labelsADay = 220;
const deletes = 3;
const backups = 3;

// A year of her business, written straight into her database while the server is stopped, as the API would take hours.
function fillShop(server) {
  const numbers = (count) => `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${count})`;
  const script = `
    BEGIN;
    ${numbers(orders)} INSERT INTO orders(site, time, customer, lines, cents, currency, status, tnote)
      SELECT 'big', 1700000000 + i * 300, '{"name":"Ben","email":"ben@example.com"}',
             '[{"c":"goods","i":"tea","q":1,"name":"Tea","cents":450}]', 450, 'EUR', 'paid',
             printf('%.${noteChars}c', 'x') FROM n;
    ${numbers(entries)} INSERT INTO entries(site, form, time, page, fields)
      SELECT 'big', 'contact', 1700000000 + i * 300, '/', '[["name","Ada"],["message","A table for two"]]' FROM n;
    ${numbers(days * labelsADay)} INSERT INTO hits(site, day, kind, label, n)
      SELECT 'big', date(1700000000 + (i % ${days}) * 86400, 'unixepoch'), 'view', '/page' || (i / ${days}), i % 50 + 1
      FROM n;
    COMMIT;`;
  execFileSync("sqlite3", [join(server.data, "designers", "admin", "data.db")], { input: script });
}

const server = await startServer();
const admin = await server.signIn();
await admin.call("POST", "/api/users", { name: "eve", password, admin: false });
const eve = await server.signIn("eve");
await saveSite(server, admin, "other", cafeSite({ collections: [goods] }));
await saveSite(server, eve, "elsewhere", cafeSite({ collections: [goods] }));

const backupsFolder = join(server.data, "backups");
const isBackedUp = () =>
  existsSync(backupsFolder) && readdirSync(backupsFolder).some((name) => name.endsWith(".tar.gz"));

// Each start backs the data up at once; the least disturbed of the backups counts.
await saveSite(server, admin, "big", cafeSite({ collections: [goods] }));
await server.stop();
fillShop(server);
let backup = { longest: Infinity };
for (let round = 0; round < backups; round++) {
  rmSync(backupsFolder, { recursive: true, force: true });
  await server.start();
  const start = performance.now();
  const longest = Math.max(
    ...(await longestWritesDuring(server, ["other", "elsewhere"], async () => {
      while (!isBackedUp()) await sleep(5);
    })),
  );
  const takes = performance.now() - start;
  if (longest < backup.longest) backup = { longest, takes };
  await server.stop();
}
await server.start();
let idleBackup = Infinity;
for (let round = 0; round < backups; round++) {
  const longest = await longestWritesDuring(server, ["other", "elsewhere"], () => sleep(backup.takes));
  idleBackup = Math.min(idleBackup, Math.max(...longest));
}
const databaseBytes = statSync(join(server.data, "designers", "admin", "data.db")).size;
await admin.call("DELETE", "/api/projects/big");

// Of each delete, the longest waits against the delete's own time; the least disturbed of the deletes by the rest of
// the machine counts, and so for the idle twin.
let best = { ratio: Infinity };
for (let round = 0; round < deletes; round++) {
  await saveSite(server, admin, "big", cafeSite({ collections: [goods] }));
  await server.stop();
  fillShop(server);
  await server.start();

  const start = performance.now();
  const [own, others] = await longestWritesDuring(server, ["other", "elsewhere"], () =>
    admin.call("DELETE", "/api/projects/big"),
  );
  const takes = performance.now() - start;
  if (own / takes < best.ratio) best = { ratio: own / takes, own, others, takes };
}
let idle = [Infinity, Infinity];
for (let round = 0; round < deletes; round++) {
  const longest = await longestWritesDuring(server, ["other", "elsewhere"], () => sleep(best.takes));
  idle = idle.map((least, index) => Math.min(least, longest[index]));
}
await server.stop();

report({
  name: `Longest wait of a visitor's hit, order or form entry on two shops while the backup copies a database of ${(databaseBytes / 1e6).toFixed(0)} MB, against idle`,
  value: backup.longest / idleBackup,
  atMost: 2,
  detail: `${backup.longest.toFixed(1)} ms against ${idleBackup.toFixed(1)} ms, the best of ${backups} backups of ${(backup.takes / 1000).toFixed(1)} s`,
});

const shop = `${orders / 1000}k orders, ${entries / 1000}k form entries and a year of hits`;
report({
  name: `Longest wait of a visitor's hit, order or form entry on another site of the designer while her shop of ${shop} is deleted, against the delete`,
  value: best.ratio,
  atMost: 0.1,
  detail: `${best.own.toFixed(0)} ms against ${best.takes.toFixed(0)} ms, the best of ${deletes} deletes; ${idle[0].toFixed(1)} ms beside an idle database`,
});
report({
  name: "The same on another designer's site, against the delete",
  value: best.others / best.takes,
  atMost: 0.1,
  detail: `${best.others.toFixed(0)} ms against ${best.takes.toFixed(0)} ms; ${idle[1].toFixed(1)} ms beside an idle server`,
});
