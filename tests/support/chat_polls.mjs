// Visitors of a chat who keep a poll parked on the server, for tests and benchmarks that load it otherwise meanwhile.

import assert from "node:assert/strict";
import { Agent, get } from "node:http";
import { setTimeout as sleep } from "node:timers/promises";

import { cafeSite } from "./documents.mjs";
import { password } from "./server.mjs";
import { saveSite } from "./sites.mjs";

async function inBatches(count, start) {
  const results = [];
  for (let first = 0; first < count; first += 100) {
    const size = Math.min(100, count - first);
    results.push(...(await Promise.all(Array.from({ length: size }, (_, index) => start(first + index)))));
  }
  return results;
}

/** Visitors of a chat whose polls are answered, and asked again, until `stop`. */
export async function parkPolls(server, pollCount) {
  await saveSite(server, await server.signIn(), "cafe", cafeSite());
  const chat = `${server.url}/api/chat/cafe`;
  let clientCount = 0;
  const post = async (route, body) => {
    const headers = { "x-forwarded-for": `client-${clientCount++}` };
    const response = await fetch(`${chat}/${route}`, { method: "POST", headers, body: JSON.stringify(body) });
    const answer = await response.json();
    assert.equal(response.status, 200, answer.error);
    return answer;
  };
  const owner = await post("join", { name: "admin", staff: true, password });
  const visitors = await inBatches(pollCount, (index) => post("join", { name: `Visitor ${index}` }));

  // Their own address, so that they and the slow client don't share one range of ports.
  const agent = new Agent({ keepAlive: true, localAddress: "127.0.0.2" });
  const polls = { sent: 0, answered: 0, failed: 0, messages: [], polling: true };
  const pollOnce = (visitor, query) =>
    new Promise((resolve, reject) => {
      const request = get(`${chat}/wait?t=${visitor.t}&${query}`, { agent }, async (response) => {
        const text = (await response.toArray()).join("");
        if (response.statusCode === 200) resolve(JSON.parse(text));
        else reject(new Error(`${response.statusCode} ${text}`));
      });
      if (query) request.on("finish", () => polls.sent++);
      request.on("error", reject);
    });
  const keepPolling = async (visitor) => {
    // The first poll has no cursors, and is answered at once with them.
    let query = "";
    while (polls.polling) {
      try {
        const answer = await pollOnce(visitor, query);
        polls.answered++;
        polls.messages.push(...answer.msgs);
        query = `sig=${answer.sig}&after=${answer.last ?? 0}`;
      } catch (error) {
        if (!polls.polling) break;
        polls.failed++;
        polls.why ??= error.message;
        await sleep(1000);
      }
    }
  };
  const ended = Promise.all(visitors.map(keepPolling));
  while (polls.sent < pollCount) await sleep(100);
  polls.stop = async () => {
    polls.polling = false;
    agent.destroy();
    await ended;
  };
  /** How many milliseconds a message from the owner takes to reach the first visitor's poll, up to 5 s. */
  polls.timeMessage = async () => {
    const sentAt = performance.now();
    const { msg } = await post("send", { t: owner.t, to: visitors[0].me.id, text: "Still there?" });
    while (!polls.messages.some(({ id }) => id === msg.id) && performance.now() - sentAt < 5000) await sleep(10);
    return performance.now() - sentAt;
  };
  return polls;
}
