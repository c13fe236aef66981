// What the owner's pages cost follows what they show, not how long her shop has been open: her list of projects, the
// inbox, the orders list, the customers, the chat's list and settings and the statistics of a year, at 1,000, 100,000
// and 1,000,000 orders, against a designer's whose shop opened today. Her history is written straight into her
// database before the server starts, as the server's own rows. And an export holds little more than its answer.

import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import { startServer } from "../tests/support/server.mjs";
import { saveSite } from "../tests/support/sites.mjs";
import { fastest, report } from "./support/report.mjs";

const sizes = [1_000, 100_000, 1_000_000];
const projects = ["shop", "blog", "home"];
const secondsPerDay = 86_400;
const now = Math.floor(Date.now() / 1000);

const shop = {
  pages: [{ title: "Home", path: "/", blocks: [] }],
  collections: [
    {
      id: "goods",
      fields: [{ key: "name" }, { key: "price", kind: "price" }],
      items: [{ id: "tea", name: "Tea", price: "4.50" }],
    },
  ],
};

const sqlText = (text) => `'${text.replaceAll("'", "''")}'`;

/**
 * A shop's history of `orders` orders over the last year, with the customers, form entries, chat and daily statistics
 * that come with it. Every list is at least as long as its page shows, so that each answer is as large at any size.
 */
function history(site, orders) {
  const customers = Math.max(2_000, orders / 10);
  const visitors = Math.max(600, orders / 50);
  const messages = visitors * 10;
  const labels = 220;
  const secondsApart = Math.floor((365 * secondsPerDay) / orders);
  const first = now - 365 * secondsPerDay;
  const site_ = sqlText(site);
  return `
    BEGIN;
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${customers})
    INSERT INTO shop_customers(site, email, name, hash, created)
      SELECT ${site_}, 'buyer' || i || '@example.com', 'Buyer ' || i, '!', ${first} + i FROM n;
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${orders})
    INSERT INTO orders(site, time, customer, lines, cents, currency, status, seen, cust, stage, track, staged)
      SELECT ${site_}, ${first} + i * ${secondsApart},
        '{"name":"Buyer ' || i || '","email":"buyer' || i || '@example.com","address":"12 High Street, Town"}',
        '[{"c":"goods","i":"tea","name":"Tea","q":2,"cents":450}]', 900 + i % 7, 'CAD',
        CASE i % 5 WHEN 0 THEN 'done' WHEN 1 THEN 'paid' WHEN 2 THEN 'cancelled' ELSE 'new' END,
        i <= ${orders - 20}, CASE WHEN i % 3 = 0 THEN 0 ELSE 1 + i % ${customers} END, 'received', 'x', 0 FROM n;
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${orders})
    INSERT INTO entries(site, form, time, page, fields, seen)
      SELECT ${site_}, 'contact', ${first} + i * ${secondsApart}, '/', '{"name":"Ada","message":"A table for two"}',
        i <= ${orders - 20} FROM n;
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${visitors})
    INSERT INTO chat_people(site, name, created, seen)
      SELECT ${site_}, 'Visitor ' || i, ${first} + i, ${first} + i FROM n;
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${messages}),
      owner(id) AS (SELECT id FROM chat_people WHERE site = ${site_} AND staff_id IS NOT NULL),
      visitor(first) AS (SELECT MIN(id) FROM chat_people WHERE site = ${site_} AND staff_id IS NULL)
    INSERT INTO chat_msgs(site, from_id, to_id, text, time, seen)
      SELECT ${site_}, IIF(i % 2, visitor.first + i % ${visitors}, owner.id),
        IIF(i % 2, owner.id, visitor.first + i % ${visitors}), 'Is the tea loose or in bags?', ${first} + i,
        i <= ${messages - 30} FROM n, owner, visitor;
    UPDATE chat_people SET
      wrote = staff_id IS NULL
        AND EXISTS (SELECT 1 FROM chat_msgs m WHERE m.site = chat_people.site AND m.from_id = chat_people.id),
      latest = IIF(staff_id IS NULL, IFNULL((SELECT MAX(id) FROM chat_msgs m
        WHERE m.site = chat_people.site AND chat_people.id IN (m.from_id, m.to_id)), 0), 0)
      WHERE site = ${site_};
    REPLACE INTO chat_writers(site, n) SELECT site, COUNT(*) FROM chat_people WHERE site = ${site_} AND wrote = 1;
    WITH RECURSIVE d(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM d WHERE i < 364),
      l(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM l WHERE j < ${labels - 1})
    INSERT INTO hits(site, day, kind, label, n)
      SELECT ${site_}, date(${first} + i * ${secondsPerDay}, 'unixepoch'),
        CASE j % 5 WHEN 0 THEN 'view' WHEN 1 THEN 'from' WHEN 2 THEN 'search' WHEN 3 THEN 'exhibit' ELSE 'cart' END,
        '/page-' || j, 1 + (i * j) % 17 FROM d, l;
    COMMIT;`;
}

// The statistics of each period cost what the period holds, however long the site has counted hits: sites with one
// day, a year and three years of them, as many labels a day as the shops'.
const hitHistories = { "one day": 1, "a year": 365, "three years": 1095 };
const periods = { day: 1, week: 7, month: 30, year: 365 };
const hitsDesigner = (days) => `hits${days}`;

function hitHistory(site, days) {
  return `
    WITH RECURSIVE d(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM d WHERE i < ${days - 1}),
      l(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM l WHERE j < 219)
    INSERT INTO hits(site, day, kind, label, n)
      SELECT ${sqlText(site)}, date(${now} - i * ${secondsPerDay}, 'unixepoch'),
        CASE j % 5 WHEN 0 THEN 'view' WHEN 1 THEN 'from' WHEN 2 THEN 'search' WHEN 3 THEN 'exhibit' ELSE 'cart' END,
        '/page-' || j, 1 + (i * j) % 17 FROM d, l;`;
}

// A site of 40 items, of which 30 hold the word looked for, as each of 300 sites of a designer and the one of another.
const searchedSites = [1, 300];
const goods = {
  pages: [{ title: "Home", path: "/", blocks: [] }],
  collections: [
    {
      id: "goods",
      fields: [{ key: "name" }, { key: "price", kind: "price" }],
      items: Array.from({ length: 40 }, (_, i) => ({
        id: `item${i}`,
        name: i % 4 ? `Loose leaf tea number ${i}` : `Porcelain cup ${i}`,
        price: "4.50",
      })),
    },
  ],
};

const server = await startServer({ environment: { QUENRO_MAX_PROJECTS: "400" } });
const admin = await server.signIn();
const searchers = {};
for (const count of searchedSites) {
  const name = `sites${count}`;
  await admin.call("POST", "/api/users", { name, password: "a test password" });
  const owner = await server.signIn(name);
  for (let i = 0; i < count; ++i) await saveSite(server, owner, `${name}-${i}`, goods);
  searchers[count] = `${name}-${Math.floor(count / 2)}`;
}
const designers = ["fresh", ...sizes.map((size) => `shop${size}`)];
const hitsDesigners = Object.values(hitHistories).map(hitsDesigner);
const owners = {};
for (const name of [...designers, ...hitsDesigners]) {
  await admin.call("POST", "/api/users", { name, password: "a test password" });
  const owner = await server.signIn(name);
  for (const id of projects) await saveSite(server, owner, `${name}-${id}`, shop);
  const site = `${name}-shop`;
  await owner.call("PUT", `/api/projects/${site}/chat`, { on: true });
  const { t } = await owner.call("POST", `/api/chat/${site}/join`, { staff: true, name, password: "a test password" });
  owners[name] = { owner, site, chatToken: t };
}
await server.stop();

for (const size of sizes) {
  const name = `shop${size}`;
  const file = join(server.data, "designers", name, "data.db");
  const { site } = owners[name];
  execFileSync("sqlite3", [file], { input: history(site, size) });
}

for (const days of Object.values(hitHistories)) {
  const name = hitsDesigner(days);
  execFileSync("sqlite3", [join(server.data, "designers", name, "data.db")], {
    input: hitHistory(owners[name].site, days),
  });
}

const started = performance.now();
await server.start();
// Every database gets its indexes when it is first opened.
for (const name of [...designers, ...hitsDesigners]) await owners[name].owner.call("GET", "/api/projects");
const opening = performance.now() - started;

const pages = {
  "The list of projects": () => "/api/projects",
  "The inbox": () => "/api/inbox",
  "The orders list": ({ site }) => `/api/orders/${site}`,
  "The customers": ({ site }) => `/api/projects/${site}/customers`,
  "The chat's list of people": ({ site, chatToken }) => `/api/chat/${site}/people?t=${chatToken}`,
  "The chat's settings": ({ site }) => `/api/projects/${site}/chat`,
  "The statistics of a year": ({ site }) => `/api/stats/${site}?days=365`,
};

const timeOf = (name, path) => fastest(() => owners[name].owner.call("GET", path(owners[name])), 7);
for (const [page, path] of Object.entries(pages)) {
  const times = {};
  for (const name of designers) times[name] = await timeOf(name, path);
  const base = times[`shop${sizes[0]}`];
  const figures = designers.map((name) => times[name].toFixed(2)).join(", ");
  for (const size of sizes.slice(1)) {
    report({
      name: `${page} at ${size.toLocaleString("en")} orders, against ${sizes[0].toLocaleString("en")}`,
      value: times[`shop${size}`] / base,
      atMost: 1.5,
      detail: `ms for a new shop, ${sizes.map((each) => each.toLocaleString("en")).join(", ")}: ${figures}`,
    });
  }
}

// Each period against the same period of a site whose hits it holds whole: one day of hits for a day, a year for the
// others.
for (const [period, days] of Object.entries(periods)) {
  const path = ({ site }) => `/api/stats/${site}?days=${days}`;
  const times = {};
  for (const [history, historyDays] of Object.entries(hitHistories)) {
    times[history] = await timeOf(hitsDesigner(historyDays), path);
  }
  const base = days === 1 ? "one day" : "a year";
  const figures = Object.entries(times).map(([history, time]) => `${history} ${time.toFixed(2)}`);
  for (const history of Object.keys(hitHistories).filter((each) => hitHistories[each] > hitHistories[base])) {
    report({
      name: `The statistics of a ${period} with ${history} of hits, against ${base} of hits`,
      value: times[history] / times[base],
      atMost: 1.5,
      detail: `ms with ${figures.join(", ")} of hits`,
    });
  }
}

const searchTimes = {};
for (const count of searchedSites) {
  const path = `/api/search/${searchers[count]}?q=leaf%20tea`;
  const { items } = await admin.call("GET", path);
  if (items.length !== 30) throw new Error(`the search found ${items.length} items`);
  searchTimes[count] = await fastest(() => admin.call("GET", path), 15);
}
report({
  name: `A visitor's search on one of ${searchedSites[1]} sites of a designer, against a designer's only site`,
  value: searchTimes[searchedSites[1]] / searchTimes[searchedSites[0]],
  atMost: 1.5,
  detail: `${searchTimes[searchedSites[1]].toFixed(2)} ms against ${searchTimes[searchedSites[0]].toFixed(2)} ms, 30 of 40 items found`,
});

// The chat's list and settings at the history's 20,000 messages among 2,000 visitors, against a new designer's.
for (const page of ["The chat's list of people", "The chat's settings"]) {
  const times = {};
  for (const name of ["fresh", "shop100000"]) times[name] = await timeOf(name, pages[page]);
  report({
    name: `${page} at 20,000 messages among 2,000 visitors, against a new designer's`,
    value: times.shop100000 / times.fresh,
    atMost: 1.5,
    detail: `${times.shop100000.toFixed(2)} ms against ${times.fresh.toFixed(2)} ms`,
  });
}

// ---- A shopper beside a crowd of the owner's pages

// A shopper's order on the busy designer's shop, beside 2, 8 and 16 of her pages loading at once over and over (several
// people of her staff, or tabs), against another designer's shopper in the same moment. Each shopper comes from an
// address of her own, as the shop counts orders by address.
const crowdSizes = [2, 8, 16];
const busy = owners[`shop${sizes[1]}`];
const other = owners[`shop${sizes[0]}`];
const crowdPages = Object.values(pages).map((path) => path(busy));
let crowdShoppers = 0;
async function timedOrder(site) {
  const shopper = crowdShoppers++;
  const start = performance.now();
  const response = await fetch(`${server.url}/api/order/${site}`, {
    method: "POST",
    headers: {
      "content-type": "application/json",
      "x-forwarded-for": `198.18.${Math.floor(shopper / 250) % 250}.${1 + (shopper % 250)}`,
    },
    body: JSON.stringify({ name: "Ben", email: "ben@example.com", items: [{ c: "goods", i: "tea", q: 1 }] }),
  });
  const text = await response.text();
  if (response.status !== 200) throw new Error(`an order failed: ${response.status} ${text}`);
  return performance.now() - start;
}
const median = (times) => times.toSorted((a, b) => a - b)[times.length >> 1];
const longest = (times) => Math.max(...times);
for (const crowd of crowdSizes) {
  let crowdDone = false;
  let crowdReads = 0;
  const tabs = Array.from({ length: crowd }, async (_, tab) => {
    for (let next = tab; !crowdDone; next++) {
      await busy.owner.call("GET", crowdPages[next % crowdPages.length]);
      crowdReads++;
    }
  });
  await sleep(300);
  const times = { busy: [], other: [] };
  for (const end = performance.now() + 4000; performance.now() < end;) {
    const [ours, theirs] = await Promise.all([timedOrder(busy.site), timedOrder(other.site)]);
    times.busy.push(ours);
    times.other.push(theirs);
  }
  crowdDone = true;
  await Promise.all(tabs);
  report({
    name: `A shopper's order beside ${crowd} of the owner's pages loading at once, against another designer's shopper in the same moment`,
    value: median(times.busy) / median(times.other),
    atMost: 1.5,
    detail: `median ${median(times.busy).toFixed(2)} ms (longest ${longest(times.busy).toFixed(1)}) against ${median(times.other).toFixed(2)} ms (longest ${longest(times.other).toFixed(1)}), ${times.busy.length} orders each; ${crowdReads} of the owner's pages meanwhile`,
  });
}

// A shopper's first order after an upgrade, when the largest shop's database lacks indexes that the new version makes,
// against her next. The core forgets which schema its databases were brought up to, as a new version finds it.
const largest = owners[`shop${sizes[2]}`];
await server.stop();
execFileSync("sqlite3", [join(server.data, "designers", `shop${sizes[2]}`, "data.db")], {
  input: "DROP INDEX orders_by_time; DROP INDEX orders_by_customer_totals; DROP INDEX orders_by_number;",
});
execFileSync("sqlite3", [join(server.data, "quenro.db")], {
  input: "DELETE FROM designer_schemas;",
});
const upgradeStarted = performance.now();
await server.start();
const upgradeStart = performance.now() - upgradeStarted;
// The server serves as it brings the large databases up to date; the order comes once that is done.
while (!/brought \d+ large databases? up to date/.test(server.log())) await sleep(20);
const upgraded = performance.now() - upgradeStarted;
const firstOrder = await timedOrder(largest.site);
const nextOrder = await timedOrder(largest.site);
report({
  name: `A shopper's first order after an upgrade that gives a shop of ${sizes[2].toLocaleString("en")} orders new indexes, against her next`,
  value: firstOrder / nextOrder,
  atMost: 3,
  detail: `${firstOrder.toFixed(1)} ms against ${nextOrder.toFixed(1)} ms; the start served after ${upgradeStart.toFixed(0)} ms and had brought the large databases up to date after ${upgraded.toFixed(0)} ms`,
});
await server.stop();

// The export of the largest, on a server that has done nothing else, so that its peak is the export's.
await server.start();
const status = () => readFileSync(`/proc/${server.pid}/status`, "utf8");
const mebibytes = (field) => Number(new RegExp(`${field}:\\s*(\\d+)`).exec(status())[1]) / 1024;
const exporter = await server.signIn(`shop${sizes[1]}`);
await exporter.call("GET", "/api/projects");
const before = mebibytes("VmRSS");
const response = await exporter.send("GET", "/api/export");
const answer = (await response.arrayBuffer()).byteLength / 2 ** 20;
const beyond = mebibytes("VmHWM") - before;
await server.stop();

report({
  name: `Memory an export holds beyond the server's at its peak, against its answer, at ${sizes[1].toLocaleString("en")} orders`,
  value: beyond / answer,
  atMost: 1.25,
  detail: `${beyond.toFixed(0)} MiB beyond ${before.toFixed(0)} MiB, for an answer of ${answer.toFixed(0)} MiB`,
});
console.error(`opening the four databases after the history was written: ${opening.toFixed(0)} ms`);
