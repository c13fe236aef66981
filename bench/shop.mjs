// Orders, committed in groups, outrun SQLite committing each on its own, and stock costs the same for each item, however
// many there are.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";

import { cafeSite } from "../tests/support/documents.mjs";
import { scratchFolder } from "../tests/support/program.mjs";
import { startServer } from "../tests/support/server.mjs";
import { saveSite } from "../tests/support/sites.mjs";
import { program, report } from "./support/report.mjs";

const buyersAtOnce = 32;
const seconds = 3;
const pieces = 100_000_000;

const milliseconds = (work, place, count, ...more) =>
  Number(execFileSync(program("shop_bench"), [work, place, String(count), ...more.map(String)], { encoding: "utf8" }));

// Each buyer at an address of their own, as the proxy in front tells it: one address may place only a few orders.
const buyerAddresses = `
  local buyer = 0
  request = function()
    buyer = buyer + 1
    local address = string.format("198.51.%d.%d", 100 + math.floor(buyer / 256) % 100, buyer % 256)
    return wrk.format(nil, nil, { ["Host"] = wrk.headers["Host"], ["X-Forwarded-For"] = address })
  end`;

/** Orders are counted by the stock that they took, since a refusal is answered with 200 too. */
async function ordersTaken(server) {
  const order = { name: "Ben", email: "ben@example.com", items: [{ c: "goods", i: "tea", q: 1 }] };
  const script = join(scratchFolder(), "order.lua");
  writeFileSync(script, `wrk.method = "POST"; wrk.body = [[${JSON.stringify(order)}]]${buyerAddresses}`);
  execFileSync("wrk", ["-t1", `-c${buyersAtOnce}`, `-d${seconds}s`, "-s", script, `${server.url}/api/order/shop`]);

  const stock = await (await fetch(`${server.url}/api/shop/shop/stock`)).json();
  return pieces - stock["goods/tea"];
}

async function measureOrders() {
  const goods = {
    id: "goods",
    fields: [{ key: "name" }, { key: "price", kind: "price" }, { key: "left", kind: "stock" }],
    items: [{ id: "tea", name: "Tea", price: "12.50", left: String(pieces) }],
  };
  const server = await startServer();
  await saveSite(server, await server.signIn(), "shop", cafeSite({ collections: [goods] }));
  const count = await ordersTaken(server);
  await server.stop();
  assert.ok(count > 0, server.log());

  const ours = count / seconds;
  const database = join(server.data, "designers/admin/data.db");
  const bare = (1000 * count) / milliseconds("orders", database, count);
  report({
    name: "Orders per second at 32 connections, against a bare SQLite loop of the same transactions, one a commit",
    value: ours / bare,
    atLeast: 1.5,
    detail: `${ours.toFixed(0)} against ${bare.toFixed(0)}`,
  });
  const grouped = (1000 * count) / milliseconds("orders", database, count, 16);
  report({
    name: "A bare SQLite loop of those orders, 16 to a commit, against one a commit",
    value: grouped / bare,
    detail: `${grouped.toFixed(0)} against ${bare.toFixed(0)} a second`,
  });
}

function measureStock(work, name) {
  const whole = milliseconds(work, scratchFolder(), 20_000);
  const tenth = milliseconds(work, scratchFolder(), 2_000);
  report({
    name: `${name} of 20,000 items, against a tenth as many`,
    value: whole / tenth,
    atMost: 20,
    detail: `${whole.toFixed(1)} ms against ${tenth.toFixed(1)} ms`,
  });
}

await measureOrders();
measureStock("map", "Show the live stock");
measureStock("sync", "Store the edited stock");
