// What the benchmarks share. Each measures ours beside a reference in one run and reports the ratio.

export { program } from "../../tests/support/program.mjs";

/** The shortest of several runs, in milliseconds: the one least disturbed by the rest of the machine. */
export async function fastest(work, runs = 5) {
  let best = Infinity;
  for (let run = 0; run < runs; run++) {
    const start = performance.now();
    await work();
    best = Math.min(best, performance.now() - start);
  }
  return best;
}

/**
 * Prints one row of the table that scripts/bench puts together.
 * `value` is a ratio unless it has a `unit`; the target is `atMost` or `atLeast`; `detail` gives the raw figures.
 */
export function report({ name, value, unit = "×", atMost, atLeast, detail = "" }) {
  const shown = (number) => `${Number(number.toPrecision(3))} ${unit}`;
  const target = atMost !== undefined ? `≤ ${shown(atMost)}` : atLeast !== undefined ? `≥ ${shown(atLeast)}` : "";
  const missed = value > atMost || value < atLeast;
  console.log(`| ${name} | ${shown(value)}${missed ? " (missed)" : ""} | ${target} | ${detail} |`);
}
