import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { test } from "node:test";

import { program } from "../support/program.mjs";
import { startServer } from "../support/server.mjs";

test("curl reaches the server over HTTP/1.1 and HTTP/2 on one port", async (t) => {
  const server = await startServer();
  t.after(() => server.stop());

  for (const [flag, version] of [
    ["--http1.1", "1.1"],
    ["--http2-prior-knowledge", "2"],
  ]) {
    const output = execFileSync("curl", ["-sf", flag, "-w", "\n%{http_version}", `${server.url}/api/status`]);
    const [body, spoken] = output.toString().split("\n");
    assert.equal(JSON.parse(body).accounts, true);
    assert.equal(spoken, version);
  }
});

test("wrong use prints the usage line and ends with status 2", () => {
  for (const words of [["nonsense"], ["json"], ["serve", "1", "web", "more"]]) {
    const { status, stdout, stderr } = spawnSync(program(), words, { encoding: "utf8" });
    assert.deepEqual({ status, stdout }, { status: 2, stdout: "" });
    assert.match(stderr, /^(quenro: .*\n)?usage: quenro .*serve \[PORT\] \[WEB\].*\n$/);
  }
});

test("asked for help, it prints the usage line on standard output and ends with status 0", () => {
  const { status, stdout, stderr } = spawnSync(program(), ["--help"], { encoding: "utf8" });
  assert.deepEqual({ status, stderr }, { status: 0, stderr: "" });
  assert.match(stdout, /^usage: quenro .*serve \[PORT\] \[WEB\].*\n$/);
});
