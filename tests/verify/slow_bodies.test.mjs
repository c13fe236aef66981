// Bodies that are announced and never come, straight to the server's port, stop nobody, not even 10,000 parked chat
// polls beside them, and are given up in time.

import assert from "node:assert/strict";
import { connect } from "node:net";
import { test } from "node:test";

import { parkPolls } from "../support/chat_polls.mjs";
import { startServer } from "../support/server.mjs";

const kibibyte = 1024;
const mebibyte = 1024 * kibibyte;

/** Opens a connection for each size, which sends a request head announcing a body of that size and no more. */
async function announce(port, sizes) {
  const connections = [];
  for (let first = 0; first < sizes.length; first += 500) {
    const batch = sizes.slice(first, first + 500).map(
      (size) =>
        new Promise((resolve, reject) => {
          const connection = { answer: "", closed: false };
          connection.socket = connect({ port, host: "127.0.0.1" }, () => {
            connection.socket.write(
              `PUT /api/projects/held HTTP/1.1\r\nhost: 127.0.0.1\r\ncontent-type: application/json\r\n` +
                `content-length: ${size}\r\n\r\n{`,
            );
            resolve(connection);
          });
          connection.socket.on("data", (bytes) => (connection.answer += bytes));
          connection.socket.on("close", () => (connection.closed = true));
          connection.socket.on("error", reject);
        }),
    );
    connections.push(...(await Promise.all(batch)));
  }
  return connections;
}

test("announced bodies that never come take no memory from others, and are given up", async (t) => {
  const server = await startServer();
  t.after(() => server.stop());
  const designer = await server.signIn();
  const save = async (name) => {
    const site = { name, pages: [{ title: "Home", path: "/", description: "x".repeat(3 * mebibyte) }] };
    return (await designer.send("PUT", `/api/projects/${name}`, site)).status;
  };

  const polls = await parkPolls(server, 10_000);
  t.after(() => polls.stop());

  // From 8 MiB down to 64 KiB, 384 MiB in all: more than the budget leaves for large bodies.
  const large = [...Array(46).fill(8), 8, 4, 2, 1, 0.9375, 0.0625].map((size) => size * mebibyte);
  assert.equal(large.length, 52);
  const holding = await announce(server.port, large);
  assert.equal(await save("first"), 200);

  // 525 MiB in all, more than the whole budget.
  const small = await announce(server.port, Array(8400).fill(64 * kibibyte));
  const status = await fetch(`${server.url}/api/status`);
  assert.equal(status.status, 200);
  assert.equal(await save("second"), 200);
  assert.equal([...holding, ...small].filter(({ closed }) => closed).length, 0, "all were still there");
  assert.ok((await polls.timeMessage()) < 5000, "a message reached its poll");
  assert.equal(polls.failed, 0, polls.why);

  // A few seconds' grace, and then a body must keep coming.
  while (holding.some(({ closed }) => !closed)) await new Promise((resolve) => setTimeout(resolve, 200));
  assert.match(holding[0].answer, /^HTTP\/1.1 408 /);
  for (const { socket } of small) socket.destroy();
});
