// A server that has run out of room for connections gives up idle ones before an upload that keeps its pace.

import assert from "node:assert/strict";
import { chmodSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { connect } from "node:net";
import { join } from "node:path";
import { test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { program, scratchFolder } from "../support/program.mjs";
import { startServer } from "../support/server.mjs";

const mebibyte = 1 << 20;

/** Starts the server with room for only `files` open files, so that some 200 connections fill it. */
async function startWithFewFiles(files) {
  const folder = scratchFolder();
  writeFileSync(join(folder, "quenro"), `#!/bin/sh\nexec prlimit --nofile=${files}:${files} ${program()} "$@"\n`);
  chmodSync(join(folder, "quenro"), 0o755);
  const build = process.env.QUENRO_BUILD;
  process.env.QUENRO_BUILD = folder;
  try {
    return await startServer();
  } finally {
    if (build === undefined) delete process.env.QUENRO_BUILD;
    else process.env.QUENRO_BUILD = build;
  }
}

/** Sends `body` in pieces, a piece every 20 ms, and resolves to the answer's status. */
function uploadSteadily(url, cookie, path, body) {
  return new Promise((resolve) => {
    const call = request(`${url}${path}`, {
      method: "PUT",
      headers: { cookie, "content-type": "application/json", "content-length": body.length },
    });
    call.on("response", (response) => response.resume().on("end", () => resolve(response.statusCode)));
    call.on("error", () => resolve(0));
    (async () => {
      for (let sent = 0; sent < body.length; sent += 32 * 1024) {
        call.write(body.subarray(sent, sent + 32 * 1024));
        await sleep(20);
      }
      call.end();
    })();
  });
}

test("an upload in its pace keeps its place while 250 idle connections arrive at a full server", async (t) => {
  const server = await startWithFewFiles(400);
  t.after(() => server.stop());
  const designer = await server.signIn();
  const site = { name: "steady", pages: [{ title: "Home", path: "/", description: "x".repeat(3 * mebibyte) }] };

  const uploaded = uploadSteadily(
    server.url,
    designer.cookie,
    "/api/projects/steady",
    Buffer.from(JSON.stringify(site)),
  );
  await sleep(200);
  const idle = [];
  for (let count = 0; count < 250; count++) {
    const socket = connect({ port: server.port, host: "127.0.0.1" });
    socket.on("error", () => {});
    idle.push(socket);
  }
  t.after(() => idle.forEach((socket) => socket.destroy()));

  assert.equal(await uploaded, 200);
  assert.equal((await designer.send("GET", "/api/projects/steady")).status, 200);
});
