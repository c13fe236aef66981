// The search index takes only the start of a long text, in short transactions: a table with one huge cell saves in
// about the time that storing it takes, and the designer's other sites go on counting hits meanwhile, the first large
// save into a fresh database included. A hit's longest wait beside an idle database is the reference.

import { cafeSite } from "../tests/support/documents.mjs";
import { startServer } from "../tests/support/server.mjs";
import { saveSite } from "../tests/support/sites.mjs";
import { fastest, report } from "./support/report.mjs";
import { words } from "./support/words.mjs";

// A cell of 20 MB, and one that makes the request as large as the server takes one.
const largeCell = 20 << 20;
const largestBody = 80 << 20;
const ordinaryItems = 200;

function table(extra = []) {
  const items = Array.from({ length: ordinaryItems }, (_, number) => ({
    id: `tea${number}`,
    name: `Tea ${number}`,
    price: `${4 + (number % 9)}.50`,
    notes: words(120, number + 1),
  }));
  const fields = [
    { key: "name", label: "Name" },
    { key: "price", label: "Price", kind: "price" },
    { key: "notes", label: "Notes" },
  ];
  return { collections: [{ id: "teas", name: "Teas", fields, items: [...items, ...extra] }] };
}

/** A server whose designer has two sites and nothing else. */
async function freshServer() {
  const server = await startServer();
  const admin = await server.signIn();
  await saveSite(server, admin, "shop", cafeSite());
  await saveSite(server, admin, "other", cafeSite());
  return { server, save: (tables) => admin.call("PUT", "/api/projects/shop/tables", tables) };
}

const ordinary = table();
const plain = JSON.stringify(ordinary).length;
const withCell = (bytes) => table([{ id: "tome", name: "Tome", price: "9", notes: words(bytes, 7) }]);
const cases = [
  { label: "20 MB", tables: withCell(largeCell), atMost: 100 },
  // What the item adds around its words, and room for the request's own text.
  { label: "80 MiB", tables: withCell(largestBody - plain - 4096), atMost: 400 },
];

// Hits on the other site, one after another for as long as `work` runs: the longest that one of them waited.
async function longestHitDuring(server, work) {
  let done = false;
  let longest = 0;
  const hits = (async () => {
    while (!done) {
      const start = performance.now();
      await fetch(`${server.url}/api/hit/other`, { method: "POST", body: '{"k":"view","l":"/"}' });
      longest = Math.max(longest, performance.now() - start);
    }
  })();
  await work();
  done = true;
  await hits;
  return longest;
}

// The first large save into a fresh database, which grows the file as it goes, and the hits beside an idle one for as
// long as that save took.
const first = await freshServer();
const firstStart = performance.now();
const firstLongestHit = await longestHitDuring(first.server, () => first.save(cases[1].tables));
const firstSave = performance.now() - firstStart;
const idleLongestHit = await longestHitDuring(first.server, () => new Promise((done) => setTimeout(done, firstSave)));
await first.server.stop();

// Each large save follows an ordinary one, so that it replaces a small body and adds a version: the longest write.
const { server, save } = await freshServer();
const runs = 2;
const savesPerRun = 2;
let ordinarySave = Infinity;
for (const each of cases) Object.assign(each, { save: Infinity, longestHit: 0 });
for (let run = 0; run < runs; run++) {
  ordinarySave = Math.min(ordinarySave, await fastest(() => save(ordinary), 3));
  for (const each of cases) {
    for (let count = 0; count < savesPerRun; count++) {
      await save(ordinary);
      const start = performance.now();
      each.longestHit = Math.max(each.longestHit, await longestHitDuring(server, () => save(each.tables)));
      each.save = Math.min(each.save, performance.now() - start);
    }
  }
}
await server.stop();

for (const each of cases) {
  report({
    name: `Save a table with ${each.label} of different words in one cell, against one of ${ordinaryItems} ordinary items`,
    value: each.save / ordinarySave,
    atMost: each.atMost,
    detail: `${each.save.toFixed(0)} ms against ${ordinarySave.toFixed(1)} ms`,
  });
  report({
    name: `Longest wait of a hit on another site of the designer during the saves with ${each.label}`,
    value: each.longestHit,
    unit: "ms",
    atMost: 1000,
    detail: `over ${runs * savesPerRun} saves of the large table; ${idleLongestHit.toFixed(1)} ms beside an idle database`,
  });
}
report({
  name: "Longest wait of a hit on another site of the designer during the first save with 80 MiB into a fresh database",
  value: firstLongestHit,
  unit: "ms",
  atMost: 1000,
  detail: `the save took ${firstSave.toFixed(0)} ms; ${idleLongestHit.toFixed(1)} ms beside an idle database`,
});
