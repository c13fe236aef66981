// Bodies that are announced and never come stop no save, no request and no parked chat poll; and asking a body to keep
// a pace costs an honest upload nothing that shows.
//
// Run as `node bench/uploads.mjs`. With the words `announce PORT SECONDS` it is the announcing client instead: a
// process of its own, since each process may open only so many files.

import { execFileSync, spawn } from "node:child_process";
import { once } from "node:events";
import { connect } from "node:net";
import { createInterface } from "node:readline";
import { setTimeout as sleep } from "node:timers/promises";

import { startServer } from "../tests/support/server.mjs";
import { parkPolls } from "../tests/support/chat_polls.mjs";
import { program, report } from "./support/report.mjs";

const mebibyte = 1 << 20;
const pollCount = 10_000;
const announceSeconds = 30;
const measureSeconds = 20;
// 52 from 8 MiB down to 64 KiB, 384 MiB in all; then 8,400 of 64 KiB, 525 MiB in all.
const announced = [
  ...[...Array(46).fill(8), 8, 4, 2, 1, 0.9375, 0.0625].map((size) => size * mebibyte),
  ...Array(8400).fill(64 << 10),
];
const announcedMebibytes = Math.round(announced.reduce((sum, size) => sum + size) / mebibyte);
const uploadMebibytes = 80;
const uploadRounds = 12;

/** Holds a connection for each announced size, which sends a head and never its body, and opens another for each closed. */
async function announce(port, seconds) {
  const end = Date.now() + seconds * 1000;
  let opened = 0;
  let closed = 0;
  const open = (size) =>
    new Promise((resolve) => {
      const socket = connect({ port, host: "127.0.0.1" }, () => {
        opened++;
        socket.write(`PUT /api/projects/held HTTP/1.1\r\nhost: cafe\r\ncontent-length: ${size}\r\n\r\n{`);
        resolve();
      });
      socket.on("error", () => resolve());
      socket.on("data", () => {});
      socket.on("close", () => {
        closed++;
        if (Date.now() < end) open(size);
      });
      setTimeout(() => socket.destroy(), end - Date.now()).unref();
    });

  for (let first = 0; first < announced.length; first += 500)
    await Promise.all(announced.slice(first, first + 500).map(open));
  console.log(JSON.stringify({ ready: true, opened, closed }));
  while (Date.now() < end) {
    await sleep(1000);
    console.log(JSON.stringify({ opened, closed }));
  }
}

async function startAnnouncing(port) {
  const words = [import.meta.filename, "announce", String(port), String(announceSeconds)];
  const child = spawn(process.execPath, words, { stdio: ["ignore", "pipe", "inherit"] });
  let last = {};
  await new Promise((resolve) =>
    createInterface({ input: child.stdout }).on("line", (line) => {
      last = JSON.parse(line);
      if (last.ready) resolve();
    }),
  );
  return { figures: () => last, ended: once(child, "exit") };
}

/** Saves a 3 MB site and asks `GET /api/status` in turn for `seconds`; gives how many of each were answered otherwise than 200. */
async function probe(server, seconds) {
  const designer = await server.signIn();
  const site = { name: "Big", pages: [{ title: "Home", path: "/", description: "x".repeat(3 * mebibyte) }] };
  const refused = { saves: 0, requests: 0, tries: 0, why: undefined };
  const end = performance.now() + seconds * 1000;
  while (performance.now() < end) {
    const save = await designer.send("PUT", "/api/projects/big", site).catch(() => ({ status: 0 }));
    const status = await fetch(`${server.url}/api/status`).catch(() => ({ status: 0 }));
    refused.tries++;
    if (save.status !== 200) refused.saves++;
    if (status.status !== 200) refused.requests++;
    if (save.status !== 200 || status.status !== 200) refused.why ??= `${save.status} and ${status.status}`;
    await sleep(200);
  }
  return refused;
}

async function measureAnnouncements() {
  const server = await startServer();
  const polls = await parkPolls(server, pollCount);
  const announcing = await startAnnouncing(server.port);
  const refused = await probe(server, measureSeconds);

  const arrival = await polls.timeMessage();
  const { opened, closed } = announcing.figures();

  await announcing.ended;
  await polls.stop();
  await server.stop();

  report({
    name: `Saves and status requests refused while ${announced.length.toLocaleString("en")} connections announce ${announcedMebibytes} MiB of bodies that never come`,
    value: refused.saves + refused.requests,
    unit: "",
    atMost: 0,
    detail:
      `${refused.why ?? "none refused"}; ${refused.tries} saves of 3 MB and as many requests; ` +
      `${closed.toLocaleString("en")} of ${opened.toLocaleString("en")} announcing connections given up for their pace`,
  });
  report({
    name: `Chat polls that failed among ${pollCount.toLocaleString("en")} parked beside those connections`,
    value: polls.failed,
    unit: "",
    atMost: 0,
    detail: `${polls.why ?? "none failed"}; ${polls.answered.toLocaleString("en")} answered; a message reached its poll in ${arrival.toFixed(1)} ms`,
  });
}

function measurePace() {
  const output = execFileSync(program("uploads_bench"), [String(uploadMebibytes), String(uploadRounds)], {
    encoding: "utf8",
  });
  const [paced, unpaced] = output.split(" ").map(Number);
  report({
    name: `An honest ${uploadMebibytes} MiB upload with its pace checked, against the same upload unchecked`,
    value: paced / unpaced,
    atMost: 1.05,
    detail: `fastest of ${uploadRounds} each over loopback: ${paced.toFixed(2)} ms against ${unpaced.toFixed(2)} ms`,
  });
}

if (process.argv[2] === "announce") {
  await announce(Number(process.argv[3]), Number(process.argv[4]));
} else {
  measurePace();
  await measureAnnouncements();
}
