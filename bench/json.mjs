// Reading a site document into its records and writing it again, beside Node's own JSON.

import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";

import { scratchFolder } from "../tests/support/program.mjs";
import { fastest, program, report } from "./support/report.mjs";

const NODES = 10_000;

const bench = (...words) => execFileSync(program("json_bench"), words, { encoding: "utf8", maxBuffer: 1 << 28 });

function measure(nodes) {
  const text = bench("make", String(nodes));
  const file = join(scratchFolder(), "site.json");
  writeFileSync(file, text);
  return { text, milliseconds: Number(bench("time", file)) };
}

const shown = (milliseconds) => `${milliseconds.toFixed(1)} ms`;

const site = measure(NODES);
const inNode = await fastest(() => JSON.stringify(JSON.parse(site.text)), 15);
report({
  name: `Read and write a ${(Buffer.byteLength(site.text) / 1e6).toFixed(1)} MB site, against Node's JSON`,
  value: site.milliseconds / inNode,
  atMost: 1.5,
  detail: `${shown(site.milliseconds)} against ${shown(inNode)}`,
});

const larger = measure(10 * NODES);
report({
  name: "Read and write ten times the nodes",
  value: larger.milliseconds / site.milliseconds,
  atMost: 12,
  detail: `${shown(larger.milliseconds)} against ${shown(site.milliseconds)}`,
});
