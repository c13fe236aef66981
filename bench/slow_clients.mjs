// One address with many slow connections keeps nobody else out, and parked chat polls keep working beside it.
//
// Run as `node bench/slow_clients.mjs`. With the words `drip PORT COUNT SECONDS` it is the slow client instead: a
// process of its own, since each process may open only so many files.

import { spawn } from "node:child_process";
import { once } from "node:events";
import { get } from "node:http";
import { connect } from "node:net";
import { createInterface } from "node:readline";
import { setTimeout as sleep } from "node:timers/promises";

import { startServer } from "../tests/support/server.mjs";
import { parkPolls } from "../tests/support/chat_polls.mjs";
import { report } from "./support/report.mjs";

const dripCount = 19_500;
const pollCount = 10_000;
const dripSeconds = 45;
// From the moment all dripping connections have been opened once.
const measureSeconds = 30;
const answerLimit = 2000;

/** Holds `count` connections that each send a request head a byte every 10 s, and opens a new one for each closed. */
async function drip(port, count, seconds) {
  const end = Date.now() + seconds * 1000;
  const sockets = new Set();
  let opened = 0;
  let closed = 0;

  const open = () =>
    new Promise((resolve) => {
      const socket = connect({ port, host: "127.0.0.1" });
      sockets.add(socket);
      socket.on("connect", () => {
        opened++;
        socket.write("GET /api/status HTTP/1.1\r\nhost: cafe\r\nx-slow: ");
        resolve();
      });
      socket.on("error", () => resolve());
      socket.on("data", () => {});
      socket.on("close", () => {
        sockets.delete(socket);
        closed++;
        if (Date.now() < end) open();
      });
    });

  for (let first = 0; first < count; first += 500) {
    await Promise.all(Array.from({ length: Math.min(500, count - first) }, open));
  }
  console.log(JSON.stringify({ ready: true, opened, closed }));

  const dripping = setInterval(() => {
    for (const socket of sockets) if (socket.writable) socket.write("a");
  }, 10_000);
  while (Date.now() < end) {
    await sleep(1000);
    console.log(JSON.stringify({ opened, closed, open: sockets.size }));
  }
  clearInterval(dripping);
  for (const socket of sockets) socket.destroy();
}

/** The times of `GET /api/status` on a new connection each, one after another for `seconds`, in milliseconds. */
async function probe(url, seconds) {
  const times = [];
  const end = performance.now() + seconds * 1000;
  while (performance.now() < end) {
    const start = performance.now();
    const status = await new Promise((resolve) => {
      const request = get(
        `${url}/api/status`,
        { agent: false, localAddress: "127.0.0.3", timeout: 20_000 },
        (response) => response.resume().on("end", () => resolve(response.statusCode)),
      );
      request.on("timeout", () => request.destroy());
      request.on("error", () => resolve(0));
    });
    times.push(status === 200 ? performance.now() - start : Infinity);
    await sleep(100);
  }
  times.sort((a, b) => a - b);
  return { longest: times.at(-1), median: times[times.length >> 1], count: times.length };
}

/** Starts the slow client, and resolves once it has opened all its connections. */
async function startDripping(port) {
  const words = [import.meta.filename, "drip", String(port), String(dripCount), String(dripSeconds)];
  const child = spawn(process.execPath, words, { stdio: ["ignore", "pipe", "inherit"] });
  const lines = createInterface({ input: child.stdout });
  let last = {};
  const ready = new Promise((resolve) =>
    lines.on("line", (line) => {
      last = JSON.parse(line);
      if (last.ready) resolve();
    }),
  );
  await ready;
  return { figures: () => last, ended: once(child, "exit") };
}

async function measure() {
  const server = await startServer();
  const idle = await probe(server.url, 5);

  const polls = await parkPolls(server, pollCount);
  const dripping = await startDripping(server.port);
  const crowded = await probe(server.url, measureSeconds);

  const arrival = await polls.timeMessage();
  const { opened, closed } = dripping.figures();

  await dripping.ended;
  await polls.stop();
  await server.stop();

  report({
    name: `Longest wait for \`GET /api/status\` while one address drips ${dripCount.toLocaleString("en")} request heads`,
    value: crowded.longest,
    unit: "ms",
    atMost: answerLimit,
    detail:
      `median ${crowded.median.toFixed(1)} ms of ${crowded.count}; idle server: longest ${idle.longest.toFixed(1)} ms, ` +
      `median ${idle.median.toFixed(1)} ms; ${closed.toLocaleString("en")} of ${opened.toLocaleString("en")} ` +
      `dripping connections closed to make room`,
  });
  report({
    name: `Chat polls that failed among ${pollCount.toLocaleString("en")} parked beside them`,
    value: polls.failed,
    unit: "",
    atMost: 0,
    detail: `${polls.why ?? "none failed"}; ${polls.answered.toLocaleString("en")} answered; a message reached its poll in ${arrival.toFixed(1)} ms`,
  });
}

if (process.argv[2] === "drip") {
  await drip(Number(process.argv[3]), Number(process.argv[4]), Number(process.argv[5]));
} else {
  await measure();
}
