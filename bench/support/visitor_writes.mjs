// The writes that visitors make on a designer's site, timed while some work of hers runs.

import assert from "node:assert/strict";

/**
 * The visitors' writes to the site `site`, which sells the tea of `goods`, each from a visitor of their own, as the
 * proxy in front tells it: one address may place only a few orders. Each must be kept.
 */
let visitors = 0;
export function visitorWrites(server, site) {
  const send = async (path, body, type = "application/json") => {
    const visitor = visitors++;
    const address = `198.51.${100 + (Math.floor(visitor / 256) % 100)}.${visitor % 256}`;
    const headers = { "content-type": type, "x-forwarded-for": address };
    const response = await fetch(`${server.url}${path}`, { method: "POST", headers, body });
    const text = await response.text();
    assert.ok(response.status === 200 && !text.includes('"error"'), `${path}: ${response.status} ${text}`);
  };
  return {
    hit: () => send(`/api/hit/${site}`, '{"k":"view","l":"/"}'),
    order: () =>
      send(
        `/api/order/${site}`,
        JSON.stringify({ name: "Ben", email: "ben@example.com", items: [{ c: "goods", i: "tea", q: 1 }] }),
      ),
    entry: () =>
      send(
        `/api/form/${site}/contact`,
        new URLSearchParams({ name: "Ada", message: "A table for two" }),
        "application/x-www-form-urlencoded",
      ),
  };
}

export const goods = {
  id: "goods",
  fields: [{ key: "name" }, { key: "price", kind: "price" }],
  items: [{ id: "tea", name: "Tea", price: "4.50" }],
};

/** Each kind of write on each site, one after another for as long as `work` runs: how long each took, by site. */
export async function timeWritesDuring(server, sites, work) {
  let done = false;
  const times = sites.map(() => []);
  const writers = sites.flatMap((site, index) =>
    Object.values(visitorWrites(server, site)).map(async (write) => {
      while (!done) {
        const start = performance.now();
        await write();
        times[index].push(performance.now() - start);
      }
    }),
  );
  await work();
  done = true;
  await Promise.all(writers);
  return times;
}

/** The longest that a write on each site waited while `work` ran. */
export async function longestWritesDuring(server, sites, work) {
  return (await timeWritesDuring(server, sites, work)).map((times) => Math.max(0, ...times));
}

export const sleep = (milliseconds) => new Promise((done) => setTimeout(done, milliseconds));
