// Loading a server with wrk.

import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";

import { scratchFolder } from "../../tests/support/program.mjs";

export const seconds = 3;

function postingScript(body) {
  const file = join(scratchFolder(), "post.lua");
  writeFileSync(file, `wrk.method = "POST"\nwrk.body = [[${body}]]\n`);
  return file;
}

/** Gets `url`, or posts `body` to it, for some seconds. Every request has to succeed; `p99` and `mean` are in milliseconds. */
export async function wrk(url, { threads, connections, host, body }) {
  const words = ["--latency", `-t${threads}`, `-c${connections}`, `-d${seconds}s`];
  if (host) words.push("--header", `Host: ${host}`);
  if (body) words.push("--script", postingScript(body));
  const { stdout } = await promisify(execFile)("wrk", [...words, url]);
  assert.doesNotMatch(stdout, /Non-2xx|Socket errors/);

  const milliseconds = ([, figure, unit]) => figure * { us: 0.001, ms: 1, s: 1000 }[unit];
  return {
    requests: Number(stdout.match(/(\d+) requests in/)[1]),
    perSecond: Number(stdout.match(/Requests\/sec:\s+([\d.]+)/)[1]),
    p99: milliseconds(stdout.match(/99%\s+([\d.]+)(us|ms|s)/)),
    mean: milliseconds(stdout.match(/Latency\s+([\d.]+)(us|ms|s)/)),
  };
}

/** Measures two rates in turn, three times, and gives the `value` and `detail` of a row that compares their medians. */
export async function compareRates(measureOurs, measureReference) {
  const rates = [[], []];
  for (let round = 0; round < 3; round++) {
    rates[0].push(await measureOurs());
    rates[1].push(await measureReference());
  }
  const [ours, reference] = rates.map((measured) => measured.toSorted((a, b) => a - b)[1]);
  return { value: ours / reference, detail: `${ours.toFixed(0)} against ${reference.toFixed(0)}` };
}
