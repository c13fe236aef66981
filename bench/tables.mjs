// The search index takes only the start of a long text, in short transactions: a table with one huge cell saves in
// about the time that storing it takes, and the designer's other sites go on counting hits meanwhile.

import { cafeSite } from "../tests/support/documents.mjs";
import { startServer } from "../tests/support/server.mjs";
import { saveSite } from "../tests/support/sites.mjs";
import { fastest, report } from "./support/report.mjs";

const hugeCell = 20 << 20;
const ordinaryItems = 200;

// Different words each time, so that the index can't fold them into a few: the same seed gives the same words.
function words(bytes, seed) {
  const letters = "abcdefghijklmnopqrstuvwxyz";
  const parts = [];
  let state = seed;
  for (let length = 0; length < bytes;) {
    let word = "";
    for (let count = 3 + (state % 8); count > 0; count--) {
      state = (state * 1103515245 + 12345) % 2 ** 31;
      word += letters[state % 26];
    }
    parts.push(word);
    length += word.length + 1;
  }
  return parts.join(" ");
}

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

const server = await startServer();
const admin = await server.signIn();
await saveSite(server, admin, "shop", cafeSite());
await saveSite(server, admin, "other", cafeSite());

const ordinary = table();
const huge = table([{ id: "tome", name: "Tome", price: "9", notes: words(hugeCell, 7) }]);
const save = (tables) => admin.call("PUT", "/api/projects/shop/tables", tables);

// Hits on the other site, one after another for as long as `work` runs: the longest that one of them waited.
async function longestHitDuring(work) {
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

let longestHit = 0;
const saving = {};
for (let run = 0; run < 2; run++) {
  saving.ordinary = Math.min(saving.ordinary ?? Infinity, await fastest(() => save(ordinary), 3));
  saving.huge = Math.min(
    saving.huge ?? Infinity,
    await fastest(async () => {
      longestHit = Math.max(longestHit, await longestHitDuring(() => save(huge)));
    }, 2),
  );
}
await server.stop();

report({
  name: "Save a table with 20 MB of different words in one cell, against one of 200 ordinary items",
  value: saving.huge / saving.ordinary,
  atMost: 100,
  detail: `${saving.huge.toFixed(0)} ms against ${saving.ordinary.toFixed(1)} ms`,
});
report({
  name: "Longest wait of a hit on another site of the designer during those saves",
  value: longestHit,
  unit: "ms",
  atMost: 1000,
  detail: `over ${2 * 2} saves of the large table`,
});
