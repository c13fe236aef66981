// A designer's large table save holds up no visitor of her other sites: a hit, an order and a form entry each wait
// for one of the save's short transactions at most, not for the save. And a start after a crash during such a save
// serves at once, making the search index whole afterwards.

import { cafeSite } from "../tests/support/documents.mjs";
import { startServer } from "../tests/support/server.mjs";
import { saveSite } from "../tests/support/sites.mjs";
import { report } from "./support/report.mjs";
import { goods, longestWritesDuring, sleep } from "./support/visitor_writes.mjs";
import { words } from "./support/words.mjs";

// Each item's one long cell gives the index the 64 K characters that it takes of a cell: 6.5 MB in all.
const items = 100;
const cellBytes = 120_000;
const saves = 3;
const starts = 3;

// Each edition has other words, so that a save takes the old index away and writes a new one.
function largeTable(edition) {
  const rows = Array.from({ length: items }, (_, number) => ({
    id: `book${number}`,
    name: `Book ${number}`,
    notes: words(cellBytes, edition * items + number + 1),
  }));
  const fields = [{ key: "name" }, { key: "notes" }];
  return { collections: [{ id: "books", name: "Books", fields, items: rows }] };
}

const server = await startServer();
const admin = await server.signIn();
await saveSite(server, admin, "big", cafeSite());
await saveSite(server, admin, "other", cafeSite({ collections: [goods] }));
// Written beforehand, so that making them holds up none of the visitors' requests.
const editions = Array.from({ length: saves + starts + 2 }, (_, edition) => JSON.stringify(largeTable(edition)));
const save = (edition) => admin.call("PUT", "/api/projects/big/tables", editions[edition]);
await save(0);

// Of each save, the longest wait against the save's own time; the least disturbed of the saves by the rest of the
// machine counts, and so for the idle twin.
let best = { ratio: Infinity };
for (let edition = 1; edition <= saves; edition++) {
  const start = performance.now();
  const [longest] = await longestWritesDuring(server, ["other"], () => save(edition));
  const takes = performance.now() - start;
  if (longest / takes < best.ratio) best = { ratio: longest / takes, longest, takes };
}
let idleLongestWrite = Infinity;
for (let round = 0; round < saves; round++) {
  const [longest] = await longestWritesDuring(server, ["other"], () => sleep(best.takes));
  idleLongestWrite = Math.min(idleLongestWrite, longest);
}
const saveTakes = best.takes;

// From a start to the first answer, once stopped cleanly and once killed half way through a large save.
const firstAnswer = async () => {
  const start = performance.now();
  await server.start();
  await (await fetch(`${server.url}/api/status`)).json();
  return performance.now() - start;
};
let cleanStart = Infinity;
for (let round = 0; round < starts; round++) {
  await server.stop();
  cleanStart = Math.min(cleanStart, await firstAnswer());
}
let crashStart = Infinity;
let healed = 0;
for (let round = 0; round < starts; round++) {
  const saving = save(saves + 1 + round).catch(() => {});
  await sleep(saveTakes / 2);
  await server.stop("SIGKILL");
  await saving;
  crashStart = Math.min(crashStart, await firstAnswer());
  // The index is made whole behind the server's back; the next round begins from a whole one.
  const madeWhole = () => /made the search index of 1 site\(s\) whole/.test(server.log());
  for (const deadline = performance.now() + 10 * saveTakes; !madeWhole() && performance.now() < deadline;)
    await sleep(50);
  healed += madeWhole() ? 1 : 0;
}
await server.stop();

report({
  name: `Longest wait of a visitor's hit, order or form entry on another site of the designer during a save of ${items} items of ${cellBytes / 1000} KB, against the save`,
  value: best.ratio,
  atMost: 0.1,
  detail: `${best.longest.toFixed(0)} ms against ${best.takes.toFixed(0)} ms, the best of ${saves} saves; ${idleLongestWrite.toFixed(1)} ms beside an idle database`,
});
report({
  name: "From start to the first answer after a kill during that save, against a clean start",
  value: crashStart / cleanStart,
  atMost: 2,
  detail: `${crashStart.toFixed(1)} ms against ${cleanStart.toFixed(1)} ms; the index was made whole after ${healed} of ${starts} kills`,
});
