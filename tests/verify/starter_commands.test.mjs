import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { closeSync, openSync } from "node:fs";
import { test } from "node:test";
import { program, quenro } from "../support/program.mjs";

/** How many terminal columns a text takes: Chinese characters take two. */
const columns = (text) => text.length + (text.match(/\p{Script=Han}/gu)?.length ?? 0);

test("templates lists every starter in aligned columns", () => {
  const lines = quenro("templates").trimEnd().split("\n");
  assert.equal(lines.length, 51);
  assert.match(lines[3], /^toys +Toy store +6 pages +Toys by age group/);
  assert.match(lines[50], /^blog +Article +1 page +A blog post/);

  const starts = lines.map((line) => {
    const [, ...beginnings] = line.match(/^(((\S+ +).+? +)\d pages? +)/);
    return beginnings.map(columns).join();
  });
  assert.equal(new Set(starts).size, 1);
});

test("json prints a starter as one line", () => {
  const text = quenro("json", "toys");
  assert.equal(text.indexOf("\n"), text.length - 1);
  assert.equal(JSON.parse(text).name, "Little Qel Toys");
});

test("json fails for an unknown key", () => {
  const { status, stdout, stderr } = spawnSync(program(), ["json", "Toys"], { encoding: "utf8" });
  assert.deepEqual({ status, stdout, stderr }, { status: 1, stdout: "", stderr: "quenro: no template Toys\n" });
});

test("json fails when its output can't be written", () => {
  const full = openSync("/dev/full", "w");
  const { status } = spawnSync(program(), ["json", "blank"], { stdio: ["ignore", full, "ignore"] });
  closeSync(full);
  assert.equal(status, 1);
});
