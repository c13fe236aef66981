// Reading a site document into its records and writing it again, beside Node's own JSON and beside simdjson.

import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";

import { scratchFolder } from "../tests/support/program.mjs";
import { fastest, program, report } from "./support/report.mjs";

const NODES = 10_000;

const bench = (...words) => execFileSync(program("json_bench"), words, { encoding: "utf8", maxBuffer: 1 << 28 });

const shown = (milliseconds) => `${milliseconds.toFixed(1)} ms`;

function makeDocument(nodes) {
  const text = bench("make", String(nodes));
  const file = join(scratchFolder(), `site-${nodes}.json`);
  writeFileSync(file, text);
  return { text, file, size: `${(Buffer.byteLength(text) / 1e6).toFixed(1)} MB` };
}

const smaller = makeDocument(NODES);
const larger = makeDocument(10 * NODES);

for (const [site, runs] of [
  [smaller, 15],
  [larger, 5],
]) {
  const ours = Number(bench("time", site.file, String(runs)));
  const inNode = await fastest(() => JSON.stringify(JSON.parse(site.text)), runs);
  report({
    name: `Read and write a ${site.size} site, against Node's JSON`,
    value: ours / inNode,
    atMost: 1,
    detail: `${shown(ours)} against ${shown(inNode)}`,
  });

  const withSimdjson = Number(bench("simdjson", site.file, String(runs)));
  report({
    name: `Read and write a ${site.size} site, against simdjson's DOM parser and printer`,
    value: ours / withSimdjson,
    detail: `${shown(ours)} against ${shown(withSimdjson)}`,
  });
}

// A process keeps enough freed memory for the smaller document but not for the larger. To compare like with like,
// each run here is the first of a new process.
const firstRun = ({ file }) => Math.min(...Array.from({ length: 5 }, () => Number(bench("time", file, "1"))));
const first = firstRun(smaller);
const tenTimes = firstRun(larger);
report({
  name: "Read and write ten times the nodes, in a new process",
  value: tenTimes / first,
  atMost: 12,
  detail: `${shown(tenTimes)} against ${shown(first)}`,
});
