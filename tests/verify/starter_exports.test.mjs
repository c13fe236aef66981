import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { quenro, root, scratchFolder } from "../support/program.mjs";

const listed = quenro("templates").match(/^\S+/gm);
const keys = ["blank", "designer", ...listed];

const checker = join(root, "node_modules/vnu-jar/build/dist/vnu.jar");

const toleratedErrors = [
  // Placeholder pictures keep the spaces of their SVG text, which every browser takes.
  ({ message, extract }) => message.includes("Space is not allowed") && extract.includes("data:image/svg+xml,"),
  // A card's title is of level 3 also where its band has no title of its own.
  ({ message }) => /^The heading “h3”.* follows the heading “h1”/.test(message),
];

test("every starter exports as HTML that the W3C checker accepts", () => {
  const folder = scratchFolder();
  for (const key of keys) quenro("html", key, join(folder, key));

  const options = ["--skip-non-html", "--errors-only", "--format", "json", "--stdout"];
  const run = spawnSync("java", ["-jar", checker, ...options, folder], { encoding: "utf8", maxBuffer: 1 << 28 });
  assert.ifError(run.error);

  const errors = JSON.parse(run.stdout).messages.filter((error) => !toleratedErrors.some((rule) => rule(error)));
  assert.deepEqual(
    errors.map(({ url, message }) => `${url}: ${message}`),
    [],
  );
});

test("every starter exports as a React project", () => {
  const folder = scratchFolder();
  for (const key of keys) {
    quenro("react", key, join(folder, key));
    assert.ok(existsSync(join(folder, key, "package.json")), key);
  }
});
