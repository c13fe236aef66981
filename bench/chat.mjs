// Open chat pages cost the server little memory and no thread, and don't slow down a message to someone else.

import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { Agent, get } from "node:http";

import { cafeSite } from "../tests/support/documents.mjs";
import { password, startServer } from "../tests/support/server.mjs";
import { saveSite } from "../tests/support/sites.mjs";
import { report } from "./support/report.mjs";

const pollCount = 10_000;
const batchSize = 100;
const messageCount = 50;

const server = await startServer();
await saveSite(server, await server.signIn(), "cafe", cafeSite());
const chat = `${server.url}/api/chat/cafe`;
const agent = new Agent({ keepAlive: true });

let clientCount = 0;

// Each request claims an address of its own, as behind a proxy, since one client may join only so often.
async function post(route, body) {
  const headers = { "x-forwarded-for": `client-${clientCount++}` };
  const response = await fetch(`${chat}/${route}`, { method: "POST", headers, body: JSON.stringify(body) });
  const answer = await response.json();
  assert.equal(response.status, 200, answer.error);
  return answer;
}

/** `sent` resolves when the request has left, and `answer` with its JSON. */
function poll(person, query) {
  const request = get(`${chat}/wait?t=${person.t}&${query}`, { agent });
  const sent = new Promise((resolve) => request.on("finish", resolve));
  const answer = new Promise((resolve, reject) => {
    request.on("error", reject);
    request.on("response", async (response) => resolve(JSON.parse((await response.toArray()).join(""))));
  });
  return { sent, answer };
}

async function inBatches(count, start) {
  const results = [];
  for (let first = 0; first < count; first += batchSize) {
    const size = Math.min(batchSize, count - first);
    results.push(...(await Promise.all(Array.from({ length: size }, (_, index) => start(first + index)))));
  }
  return results;
}

const owner = await post("join", { name: "admin", staff: true, password });
const visitors = await inBatches(pollCount + 2 * messageCount, (index) => post("join", { name: `Visitor ${index}` }));
const senders = visitors.splice(pollCount);

// Workers take requests in order, so those sent before this one have been taken up when it is answered.
const catchUp = async () => (await poll(owner, `after=${Number.MAX_SAFE_INTEGER}`).answer).last;

/** The median time from sending a message to its arrival at the owner's waiting poll. */
async function deliveryTime() {
  const times = [];
  for (const sender of senders.splice(0, messageCount)) {
    const waiting = poll(owner, `sig=0&after=${await catchUp()}`);
    await waiting.sent;
    await catchUp();

    const start = performance.now();
    const sending = post("send", { t: sender.t, to: owner.me.id, text: "Hello" });
    const { msgs } = await waiting.answer;
    times.push(performance.now() - start);
    assert.deepEqual(msgs, [(await sending).msg]);
  }
  return times.sort((a, b) => a - b)[messageCount >> 1];
}

function usage() {
  const status = readFileSync(`/proc/${server.pid}/status`, "utf8");
  const figure = (name) => Number(status.match(new RegExp(`${name}:\\s+(\\d+)`))[1]);
  return {
    kibibytes: figure("VmRSS"),
    threads: figure("Threads"),
    files: readdirSync(`/proc/${server.pid}/fd`).length,
  };
}

const aloneTime = await deliveryTime();
const before = usage();

let endedCount = 0;
const countEnd = () => endedCount++;
await inBatches(pollCount, async (index) => {
  const { sent, answer } = poll(visitors[index], "sig=0");
  answer.then(countEnd, countEnd);
  await sent;
  if (index % batchSize === batchSize - 1) await catchUp();
});
const parked = usage();
const crowdedTime = await deliveryTime();
assert.equal(endedCount, 0, "polls ended before the measuring did");
assert.ok(parked.files >= pollCount, "the limit on open files is too low");

const among = `${pollCount.toLocaleString("en")} waiting chat polls`;
report({
  name: `Memory for each of ${among}`,
  value: ((parked.kibibytes - before.kibibytes) * 1024) / 1000 / pollCount,
  unit: "KB",
  atMost: 16,
});
report({ name: `Threads for ${among}`, value: parked.threads - before.threads, unit: "more", atMost: 0 });
report({
  name: `From sending a message to its arrival, among ${among}`,
  value: crowdedTime,
  unit: "ms",
  atMost: 20,
  detail: `${(crowdedTime / aloneTime).toFixed(2)} × the ${aloneTime.toFixed(1)} ms without them`,
});

await server.stop();
agent.destroy();
