// A real SMTP server on loopback that keeps what it is sent.

import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import { root, scratchFolder } from "./program.mjs";

async function readOnceWritten(file) {
  for (const deadline = Date.now() + 60_000; !existsSync(file); await sleep(10)) {
    assert.ok(Date.now() < deadline, `the mail server never wrote ${file}`);
  }
  return readFileSync(file, "utf8");
}

/**
 * Gives the `environment` that makes a server send here, and `next()`, which waits for the oldest mail not yet taken:
 * `{ from, from_name, to, reply_to, subject, body }`, decoded. It ends by itself when this process does.
 */
export async function startMailServer() {
  const folder = scratchFolder();
  spawn("/usr/bin/python3", [join(root, "tests/support/mail_server.py"), folder, "none"], { stdio: "ignore" }).unref();
  const port = await readOnceWritten(join(folder, "port"));

  let taken = 0;
  return {
    environment: { QUENRO_SMTP: `smtp://127.0.0.1:${port}`, QUENRO_MAIL_FROM: "Quenro Mail <mail@quenro.example>" },
    next: async () => JSON.parse(await readOnceWritten(join(folder, "inbox", `${taken++}.json`))),
  };
}
