// Reading a site document into its records and writing it again, beside Node's own JSON.

import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";

import { scratchFolder } from "../tests/support/program.mjs";
import { fastest, program, report } from "./support/report.mjs";

const NODES = 10_000;
const RUNS = 15;

const bench = (...words) => execFileSync(program("json_bench"), words, { encoding: "utf8", maxBuffer: 1 << 28 });

const shown = (milliseconds) => `${milliseconds.toFixed(1)} ms`;

function makeDocument(nodes) {
  const text = bench("make", String(nodes));
  const file = join(scratchFolder(), "site.json");
  writeFileSync(file, text);
  return { text, file };
}

const site = makeDocument(NODES);
const ours = Number(bench("time", site.file, String(RUNS)));
const inNode = await fastest(() => JSON.stringify(JSON.parse(site.text)), RUNS);
report({
  name: `Read and write a ${(Buffer.byteLength(site.text) / 1e6).toFixed(1)} MB site, against Node's JSON`,
  value: ours / inNode,
  atMost: 1.5,
  detail: `${shown(ours)} against ${shown(inNode)}`,
});

// A process keeps enough freed memory for the smaller document but not for the larger. To compare like with like,
// each run here is the first of a new process.
const firstRun = ({ file }) => Math.min(...Array.from({ length: 5 }, () => Number(bench("time", file, "1"))));
const smaller = firstRun(site);
const larger = firstRun(makeDocument(10 * NODES));
report({
  name: "Read and write ten times the nodes, in a new process",
  value: larger / smaller,
  atMost: 12,
  detail: `${shown(larger)} against ${shown(smaller)}`,
});
