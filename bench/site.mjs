// Reading a site and preparing its pages costs about the same for each page and each item, however many there are.

import { execFileSync } from "node:child_process";

import { program, report } from "./support/report.mjs";

const milliseconds = (work, count) =>
  Number(execFileSync(program("site_bench"), [work, String(count)], { encoding: "utf8" }));

for (const { work, count, name } of [
  { work: "paths", count: 2000, name: "Prepare 2,000 pages that share one path" },
  { work: "cards", count: 5000, name: "Prepare a card repeated over 5,000 items" },
]) {
  const whole = milliseconds(work, count);
  const tenth = milliseconds(work, count / 10);
  report({ name, value: whole, unit: "ms", atMost: 500 });
  report({
    name: `${name}, against a tenth as many`,
    value: whole / tenth,
    atMost: 20,
    detail: `${whole.toFixed(1)} ms against ${tenth.toFixed(1)} ms`,
  });
}
