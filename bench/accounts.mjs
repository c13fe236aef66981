// A signed-in request takes as long as ever while sign-ins fail in bulk, or while the mail server and a push address hang.

import { once } from "node:events";
import { createServer } from "node:net";
import { setTimeout as sleep } from "node:timers/promises";

import { apiClient, startServer } from "../tests/support/server.mjs";
import { report } from "./support/report.mjs";

const silent = createServer((socket) => socket.unref().on("error", () => {})).listen(0, "127.0.0.1");
await once(silent.unref(), "listening");
const silentAddress = `127.0.0.1:${silent.address().port}`;

const server = await startServer({
  environment: { QUENRO_SMTP: `smtp://${silentAddress}`, QUENRO_MAIL_FROM: "mail@quenro.example" },
});
const admin = await server.signIn();

/** The median time of a request, over less than the second for which a failed sign-in is held. */
async function typicalMilliseconds() {
  const times = [];
  for (const end = performance.now() + 800; performance.now() < end; await sleep(1)) {
    const start = performance.now();
    await admin.call("GET", "/api/me");
    times.push(performance.now() - start);
  }
  return times.sort((a, b) => a - b)[times.length >> 1];
}

const fiftyTimes = (send) => Promise.allSettled(Array.from({ length: 50 }, send));
const testNotifications = () => fiftyTimes(() => admin.send("POST", "/api/me/test"));

await typicalMilliseconds();
const idle = await typicalMilliseconds();

async function reportUnder(load) {
  const loaded = await typicalMilliseconds();
  report({
    name: `A signed-in request beside ${load}, against an idle server`,
    value: loaded / idle,
    atMost: 2,
    detail: `${loaded.toFixed(2)} ms against ${idle.toFixed(2)} ms`,
  });
}

const signIns = fiftyTimes(() => apiClient(server.url).send("POST", "/api/login", { password: "a wrong password" }));
await reportUnder("50 failing sign-ins");
await signIns;

await admin.call("PUT", "/api/me", { notify: "desk@example.com" });
await testNotifications();
await admin.call("PUT", "/api/me", { notify: `http://${silentAddress}` });
const pushes = testNotifications();
await reportUnder("50 mails and 50 pushes that hang");

await server.stop();
await pushes;
