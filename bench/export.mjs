// `quenro html` on generated sites: against Hugo making the same pages from the same texts, against Node reading and
// writing the same document, and as pages and pictures grow.
import { execFileSync } from "node:child_process";
import { randomBytes } from "node:crypto";
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { box, column, documentFile, link, pageOf, text } from "../tests/support/documents.mjs";
import { quenro, scratchFolder } from "../tests/support/program.mjs";
import { fastest, report } from "./support/report.mjs";

const runs = 5;
const pictureCount = 50;
const pictureBytes = 1_000_000;

const times = (count, make) => Array.from({ length: count }, (_, index) => make(index));

// What a card says, for both makers of pages.
const dish = (number) => ({
  picture: `${number % pictureCount}.jpg`,
  title: `Dish ${number}`,
  about: "Baked every morning & served warm until the last one is gone.",
  link: "Read more",
});

const card = (number) =>
  box(
    "card",
    { ...column, style: { bg: "$surface", radius: 12, border: "1px solid $line" }, hover: { lift: true } },
    { kind: "image", name: "photo", src: `asset:${dish(number).picture}`, style: { width: "fill" } },
    { kind: "heading", name: "title", level: 3, text: dish(number).title, style: { font_size: 20, font_weight: 600 } },
    text("about", dish(number).about, { style: { color: "$muted" } }),
    link(dish(number).link, "/page-1"),
  );

// 101 nodes. Pages made apart from each other all number their nodes alike, and reading such a site renumbers them.
const page = (number, prefix = `p${number + 1}_`) => ({
  title: `Page ${number}`,
  path: number === 0 ? "/" : `/page-${number}`,
  page: pageOf(prefix, box("main", { layout: { direction: "grid", columns: 3 } }, ...times(20, card))),
});

const siteFile = (pageCount, more, makePage = page) =>
  documentFile({
    name: "Bench",
    tokens: { colors: { surface: "#ffffff", line: "#e5e7eb", muted: "#6b7280" }, font: "Inter" },
    layout: pageOf("s", box("page", column, box("nav", column, link("Home", "/")), { kind: "slot" })),
    pages: times(pageCount, (number) => makePage(number)),
    forms_url: "https://example.com/api/form/bench",
    ...more,
  });

// Processor time of the child processes that have ended so far, in milliseconds: Linux counts it in hundredths of a
// second, after the name in /proc/self/stat, as its 16th and 17th fields.
function childTime() {
  const fields = readFileSync("/proc/self/stat", "utf8").split(") ")[1].split(" ");
  return (Number(fields[13]) + Number(fields[14])) * 10;
}

// The shortest time from start to end of several runs, and the least processor time, in milliseconds.
function timeRuns(run, out) {
  let best = { time: Infinity, processor: Infinity };
  for (let round = 0; round < runs; round++) {
    const [start, processor] = [performance.now(), childTime()];
    run();
    best = {
      time: Math.min(best.time, performance.now() - start),
      processor: Math.min(best.processor, childTime() - processor),
    };
    rmSync(out, { recursive: true });
  }
  return best;
}

function exportRuns(file) {
  const out = join(scratchFolder(), "out");
  return timeRuns(() => quenro("html", file, out), out);
}

const exportTime = async (file) => exportRuns(file).time;

// A Hugo site of the same pages, with each document carrying the stylesheet and the site script of `exported`, as
// ours do.
function hugoSite(pageCount, exported) {
  const folder = scratchFolder();
  const write = (path, text) => {
    mkdirSync(join(folder, path, ".."), { recursive: true });
    writeFileSync(join(folder, path), text);
  };
  const html = readFileSync(join(exported, "index.html"), "utf8");
  const style = html.slice(html.indexOf('<style id="qel-css">') + 20, html.indexOf("</style>"));
  write("layouts/partials/style.css", style);
  write("layouts/partials/script.js", html.slice(html.lastIndexOf("<script>") + 8, html.lastIndexOf("</script>")));

  write(
    "config.toml",
    'baseURL = "https://example.com/"\ntitle = "Bench"\nuglyURLs = true\n' +
      'disableKinds = ["taxonomy", "term", "RSS", "sitemap", "robotsTXT", "404"]\n',
  );
  write(
    "layouts/_default/baseof.html",
    `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{{ .Title }} · {{ .Site.Title }}</title>
<meta property="og:title" content="{{ .Title }} · {{ .Site.Title }}">
<style>{{ partialCached "style.css" . | safeCSS }}</style>
</head>
<body>
<div class="page"><nav><a href="index.html">Home</a></nav>
{{ block "main" . }}{{ end }}
</div>
<script>{{ partialCached "script.js" . | safeJS }}</script>
</body>
</html>
`,
  );
  const main = `{{ define "main" }}<main class="grid">
{{ range .Params.cards }}<div class="card"><img src="images/{{ .picture }}" alt="photo" loading="lazy">\
<h3>{{ .title }}</h3><p>{{ .about }}</p><a href="page-1.html">{{ .link }}</a></div>
{{ end }}</main>{{ end }}
`;
  write("layouts/_default/single.html", main);
  write("layouts/index.html", main);
  for (let number = 0; number < pageCount; number++) {
    const front = { title: `Page ${number}`, cards: times(20, dish) };
    write(`content/${number === 0 ? "_index" : `page-${number}`}.md`, `${JSON.stringify(front, null, 1)}\n`);
  }
  return folder;
}

const figures = (ours, reference) => `${ours.toFixed(0)} ms against ${reference.toFixed(0)} ms`;

const apartFile = siteFile(1000, {}, (number) => page(number, "n"));
const apartOut = join(scratchFolder(), "out");
quenro("html", apartFile, apartOut);
const hugoFolder = hugoSite(1000, apartOut);
const hugoOut = join(scratchFolder(), "public");
const hugo = timeRuns(
  () => execFileSync("hugo", ["--quiet", "--source", hugoFolder, "--destination", hugoOut]),
  hugoOut,
);
const ours = exportRuns(apartFile);
report({
  name: "Exporting 1,000 pages made apart, against Hugo making them from the same texts",
  value: ours.time / hugo.time,
  atMost: 1,
  detail: figures(ours.time, hugo.time),
});
report({
  name: "The processor time of that export, against Hugo's",
  value: ours.processor / hugo.processor,
  atMost: 0.25,
  detail: figures(ours.processor, hugo.processor),
});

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
