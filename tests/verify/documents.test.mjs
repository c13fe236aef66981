import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

import { program, root, scratchFolder } from "../support/program.mjs";
import { freePort, launch } from "../support/server.mjs";

const document = (name) => readFileSync(join(root, "docs", name), "utf8");

test("the examples of the routes run as they are written", async (t) => {
  const port = await freePort();
  const server = await launch(["serve", String(port)], { QUENRO_DATA: scratchFolder() });
  t.after(() => server.stop());

  const script = Array.from(document("routes.md").matchAll(/```sh\n(.*?)```/gs), ([, block]) => block)
    .join("")
    .replace("8793", port)
    .replace("build/quenro", program());
  const output = execFileSync("bash", ["-e", "-o", "pipefail", "-c", script], { encoding: "utf8" });

  assert.match(output, /"url":"sites\/admin\/ember-coffee\/"/);
  assert.match(output, /"orders":\[\{.*"cents":1050/);
});

test("every variable that the program reads is described", () => {
  const found = execFileSync("grep", ["-rhoE", '"QUENRO_[A-Z_]+"', join(root, "src")], { encoding: "utf8" });
  const described = document("configuration.md");
  const missing = found.match(/\w+/g).filter((variable) => !described.includes(`\`${variable}\``));
  assert.deepEqual(missing, []);
});
