// Hit beacons, committed in groups, outrun SQLite committing each on its own, and a custom domain costs a page nothing.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { join } from "node:path";

import { cafeSite } from "../tests/support/documents.mjs";
import { startServer } from "../tests/support/server.mjs";
import { publishSite } from "../tests/support/sites.mjs";
import { program, report } from "./support/report.mjs";
import { compareRates, seconds, wrk } from "./support/wrk.mjs";

const server = await startServer();
const admin = await server.signIn();
const site = await publishSite(server, admin, "cafe", cafeSite());

async function measureHits() {
  let answered = 0;
  async function beacons() {
    const run = await wrk(`${server.url}/api/hit/cafe`, { threads: 1, connections: 32, body: '{"k":"view","l":"/"}' });
    answered += run.requests;
    return run.perSecond;
  }
  const upserts = () => Number(execFileSync(program("hits_bench"), [join(server.data, "bare.db"), String(seconds)]));

  const compared = await compareRates(beacons, upserts);
  const { pages } = await admin.call("GET", "/api/stats/cafe");
  assert.ok(pages[0].n >= answered, "every beacon that was answered was counted");
  report({
    name: "Hit beacons per second at 32 connections, against a bare SQLite loop of one durable upsert a commit",
    atLeast: 2,
    ...compared,
  });
}

async function measureCustomDomain() {
  const host = "cafe.example";
  await admin.call("POST", "/api/domains", { domain: host, site: site.address });

  const load = { threads: 4, connections: 64 };
  const compared = await compareRates(
    async () => (await wrk(`${server.url}/dish.html`, { ...load, host })).perSecond,
    async () => (await wrk(`${site.url}dish.html`, load)).perSecond,
  );
  report({ name: "Requests per second under a custom domain, against /sites/", atLeast: 0.95, ...compared });
}

/** What committing in groups can give at best: the bare loop, 16 upserts to a commit, against one to a commit. */
function measureBareGroups() {
  const upserts = (perCommit) =>
    Number(execFileSync(program("hits_bench"), [join(server.data, "bare.db"), String(seconds), String(perCommit)]));
  const one = upserts(1);
  const sixteen = upserts(16);
  report({
    name: "A bare SQLite loop of durable upserts, 16 to a commit, against one a commit",
    value: sixteen / one,
    detail: `${sixteen.toFixed(0)} against ${one.toFixed(0)} a second`,
  });
}

await measureHits();
measureBareGroups();
await measureCustomDomain();
await server.stop();
