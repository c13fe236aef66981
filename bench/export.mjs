// `quenro html` on generated sites: against Node reading and writing the same document, and as pages and pictures grow.
import { randomBytes } from "node:crypto";
import { readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { box, column, documentFile, link, pageOf, text } from "../tests/support/documents.mjs";
import { quenro, scratchFolder } from "../tests/support/program.mjs";
import { fastest, report } from "./support/report.mjs";

const runs = 5;
const pictureCount = 50;
const pictureBytes = 1_000_000;

const times = (count, make) => Array.from({ length: count }, (_, index) => make(index));

const card = (number) =>
  box(
    "card",
    { ...column, style: { bg: "$surface", radius: 12, border: "1px solid $line" }, hover: { lift: true } },
    { kind: "image", name: "photo", src: `asset:${number % pictureCount}.jpg`, style: { width: "fill" } },
    { kind: "heading", name: "title", level: 3, text: `Dish ${number}`, style: { font_size: 20, font_weight: 600 } },
    text("about", "Baked every morning & served warm until the last one is gone.", { style: { color: "$muted" } }),
    link("Read more", "/page-1"),
  );

// 101 nodes.
const page = (number) => ({
  title: `Page ${number}`,
  path: number === 0 ? "/" : `/page-${number}`,
  page: pageOf(`p${number + 1}_`, box("main", { layout: { direction: "grid", columns: 3 } }, ...times(20, card))),
});

const siteFile = (pageCount, more) =>
  documentFile({
    name: "Bench",
    tokens: { colors: { surface: "#ffffff", line: "#e5e7eb", muted: "#6b7280" }, font: "Inter" },
    layout: pageOf("s", box("page", column, box("nav", column, link("Home", "/")), { kind: "slot" })),
    pages: times(pageCount, page),
    forms_url: "https://example.com/api/form/bench",
    ...more,
  });

async function exportTime(file) {
  const out = join(scratchFolder(), "out");
  let best = Infinity;
  for (let run = 0; run < runs; run++) {
    best = Math.min(best, await fastest(() => quenro("html", file, out), 1));
    rmSync(out, { recursive: true });
  }
  return best;
}

const figures = (ours, reference) => `${ours.toFixed(0)} ms against ${reference.toFixed(0)} ms`;

const large = siteFile(1000);
const largeText = readFileSync(large, "utf8");
const largeTime = await exportTime(large);
const nodeTime = await fastest(() => JSON.stringify(JSON.parse(largeText)), runs);
report({
  name: "Exporting 1,000 pages, to Node's JSON.parse and JSON.stringify",
  value: largeTime / nodeTime,
  atMost: 3,
  detail: `${figures(largeTime, nodeTime)}; ${(largeText.length / 1e6).toFixed(0)} MB`,
});

const smallTime = await exportTime(siteFile(100));
report({
  name: "Exporting 1,000 pages, to 100",
  value: largeTime / smallTime,
  atMost: 12,
  detail: figures(largeTime, smallTime),
});

// Were the pictures copied for every document, the 300 documents together would cost many times the two parts.
const picture = `data:image/jpeg;base64,${randomBytes(pictureBytes).toString("base64")}`;
const assets = Object.fromEntries(times(pictureCount, (number) => [`${number}.jpg`, picture]));
const shown = { collections: [{ items: Object.keys(assets).map((name) => ({ photo: `asset:${name}` })) }] };
const langs = ["fa", "zh"];
const apart = (await exportTime(siteFile(100, { langs }))) + (await exportTime(siteFile(1, { assets, ...shown })));
const together = await exportTime(siteFile(100, { langs, assets, ...shown }));
report({
  name: "Exporting 50 MB of pictures with 100 pages in 3 languages, to each alone",
  value: together / apart,
  atMost: 1.25,
  detail: figures(together, apart),
});
