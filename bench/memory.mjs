// The worst single requests that fit the body limit, each against a newly started server: how much memory the
// process takes at its peak, and how long it works. `node bench/memory.mjs WORD` runs the cases whose names hold WORD.
import { readFileSync, rmSync } from "node:fs";

import { startServer } from "../tests/support/server.mjs";
import { report } from "./support/report.mjs";

const mebibyte = 2 ** 20;
const room = 80 * mebibyte - 4096;
const mostMebibytes = { anonymous: 512, signedIn: 2048 };
// A server that runs away is ended before it takes the machine along.
const abortAt = { mebibytes: 4096, seconds: 120 };

// Bodies are put together as text: as objects they would not fit into this process.
const times = (count, piece) => `${piece},`.repeat(count - 1) + piece;
const filled = (piece, bytes = room) => times(Math.floor(bytes / (piece.length + 1)), piece);
const numbered = (count, piece) => Array.from({ length: count }, (_, number) => piece(number.toString(36))).join(",");
const members = (count, value) => numbered(count, (key) => `"${key}":${value}`);
const text = (piece, bytes) => `"${piece.repeat(bytes / piece.length)}"`;
const nested = "[".repeat(100) + "]".repeat(100);

const trees = {
  zeros: (bytes) => `[${filled("0", bytes)}]`,
  "empty objects": (bytes) => `[${filled("{}", bytes)}]`,
  "one-member objects": (bytes) => `[${filled('{"":0}', bytes)}]`,
  "nested arrays": (bytes) => `[${filled(nested, bytes)}]`,
  "one object's members": (bytes = room) => `{${members(Math.floor(bytes / 12), '"a"')}}`,
};

const page = (count, node = "{}") => {
  const root = `"_":{"children":[${numbered(count, (id) => `"${id}"`)}]}`;
  return `{"root":"_","nodes":{${root},${members(count, node)}}}`;
};
// Each node lies in the one before it, and the last holds all the leaves.
const deepPage = (depth, leaves) => {
  const chain = Array.from({ length: depth }, (_, level) => `"_${level}":{"children":["_${level + 1}"]}`);
  const last = `"_${depth}":{"children":[${numbered(leaves, (id) => `"${id}"`)}]}`;
  return `{"root":"_0","nodes":{${chain},${last},${members(leaves, "{}")}}}`;
};
const site = (pages, more = "") =>
  `{"name":"Big","forms_url":"http://localhost/api/form/a",${more}${more && ","}"pages":[${pages}]}`;
const onePage = (content, more) => site(`{"path":"/","page":${content}}`, more);
const table = (items) =>
  `"collections":[{"id":"t","fields":[{"key":"a"},{"key":"s","kind":"stock"}],"items":[${items}]}]`;
const noise = (bytes) =>
  Buffer.from(Uint32Array.from({ length: (bytes * 3) / 16 }, () => Math.random() * 2 ** 32).buffer);
const threeLanguages = '"langs":["fa","zh"]';
const repeated = (words) => `{"kind":"text","repeat":"t","text":${words}}`;

const documents = {
  "the most nodes": () => onePage(page(249_000, `{"kind":"text","text":${text("a", 30)}}`)),
  "the most nodes and exhibits": () => onePage(page(249_000, '{"kind":"scene","scene":{"exhibits":[{},{},{},{}]}}')),
  "the most nodes, translated": () => onePage(page(249_000, `{"i18n":{${members(3, text("a", 20))}}}`), threeLanguages),
  "the most nodes, repeated": () =>
    onePage(page(199_000, repeated(text("a", 30))), `"layout":${page(50_000)},${table("{}")}`),
  "deeply nested nodes": () => onePage(deepPage(500, 249_000)),
  "millions of translations": () => site(times(100, `{"page":${page(1, `{"i18n":{${members(80_000, '""')}}}`)}}`)),
  "the most pages": () => site(times(120_000, "{}"), threeLanguages),
  "a large layout on many pages": () => site(times(20_000, "{}"), `"layout":${page(100_000)}`),
  "many tables on many pages": () =>
    site(times(20_000, "{}"), `"layout":${page(1, repeated('"a"'))},"collections":[${times(900_000, "{}")}]`),
  "a card repeated on many pages": () =>
    site(times(2000, "{}"), `"layout":${page(1, repeated('"a"'))},${table(times(190_000, "{}"))},${threeLanguages}`),
  "repeated text that needs escaping": () => onePage(page(1, repeated(text("&", mebibyte))), table(times(250, "{}"))),
  "a title that needs escaping": () => site(`{"title":${text("&", room)}}`),
  "a page of ampersands": () => onePage(page(1, `{"kind":"text","text":${text("&", room)}}`), threeLanguages),
  "many pictures": () =>
    site("{}", `"assets":{${members(400_000, '",a"')}},${table(numbered(400_000, (name) => `{"a":"asset:${name}"}`))}`),
};

const tables = {
  "the most items": () => table(times(999_000, '{"s":"1"}')),
  "items with many cells": () => table(times(100_000, `{${members(100, '"a"')}}`)),
  "items with nearly too many cells": () => table(times(19_000, `{${members(100, text("a", 30))}}`)),
  "an item full of different words": () => table(`{"a":"${noise(room - 4096).toString("base64")}"}`),
};

const save = (body) => ["PUT", "/api/projects/a", body];
const saveSmall = save(() => site("{}"));
const publish = ["POST", "/api/publish", () => '{"project":"a"}'];
const putTables = (content) => ["PUT", "/api/projects/a/tables", () => `{${content()}}`];
const synced = (document) => JSON.stringify({ id: "a", name: "Big", body: document });
const sync = (projects) => ["POST", "/api/sync", () => `{"projects":[${projects()}]}`];
const form = (body) => ["POST", "/api/form/a/contact", body, "application/x-www-form-urlencoded"];
const each = (inputs, cases) => Object.entries(inputs).flatMap(([what, input]) => cases(what, input));

// `before` is sent to the same data folder by an earlier run of the server.
const anonymous = [
  ...each(trees, (what, tree) => [
    { name: `sign in with ${what}`, request: ["POST", "/api/login", tree] },
    { name: `sign in with 10 MiB of ${what}`, request: ["POST", "/api/login", () => tree(10 * mebibyte)] },
    { name: `sync ${what}`, request: ["POST", "/api/sync", () => tree(10 * mebibyte)] },
    { name: `count a hit of ${what}`, request: ["POST", "/api/hit/a", () => tree(10 * mebibyte)] },
  ]),
  { name: "sign in with a long name", request: ["POST", "/api/login", () => `{"name":${text("a", room)}}`] },
  { name: "sign up with a long name", request: ["POST", "/api/signup", () => `{"name":${text("A", room)}}`] },
  { name: "count a long label", request: ["POST", "/api/hit/a", () => `{"k":"view","l":${text("a", room)}}`] },
  { name: "post a form of empty fields", request: form(() => "a&".repeat(room / 2)) },
  { name: "post a form of broken text", request: form(() => Buffer.alloc(room, 0xff)) },
].map((one) => ({ before: [saveSmall], ...one }));

const signedIn = [
  ...each(trees, (what, tree) => [
    { name: `save ${what}`, request: save(tree) },
    { name: `publish ${what}`, request: ["POST", "/api/publish", tree] },
    { name: `sync ${what}`, request: sync(() => tree(18 * mebibyte)) },
  ]),
  { name: "save broken text", request: save(() => Buffer.from(site(`{"title":${text("\xff", room)}}`), "latin1")) },
  ...each(documents, (what, document) => [
    { name: `save ${what} again`, before: [save(document)], request: save(() => document().replace("Big", "New")) },
    { name: `publish ${what}`, before: [save(document)], request: publish },
  ]),
  ...each(tables, (what, content) => [
    { name: `replace ${what}`, before: [save(() => site("{}", content()))], request: putTables(content) },
  ]),
  {
    name: "put the most items beside the most nodes",
    before: [save(documents["the most nodes"])],
    request: putTables(tables["the most items"]),
  },
  {
    name: "sync the most nodes over themselves",
    before: [save(documents["the most nodes"]), publish],
    request: sync(() => synced(documents["the most nodes"]().replace("{", '{"publish":"admin/big",'))),
  },
  {
    name: "sync one project many times",
    request: sync(() =>
      filled([1, 2].map((width) => synced(`{"publish":"admin/big","width":${width},"pages":[]}`)).join()),
    ),
  },
];

const peakMebibytes = (pid) => Number(/VmHWM:\s*(\d+)/.exec(readFileSync(`/proc/${pid}/status`, "utf8"))[1]) / 1024;

async function attempt(server, cookie, [method, path, makeBody, type = "application/json"]) {
  const body = Buffer.from(makeBody());
  const started = performance.now();
  const seconds = () => (performance.now() - started) / 1000;
  const abort = new AbortController();
  const watch = setInterval(() => {
    if (peakMebibytes(server.pid) > abortAt.mebibytes || seconds() > abortAt.seconds) abort.abort();
  }, 50);

  let outcome = "given up";
  try {
    const headers = { cookie, "content-type": type };
    const response = await fetch(server.url + path, { method, headers, body, signal: abort.signal });
    const answer = await response.text();
    outcome = response.ok ? "200" : `${response.status} ${answer.slice(0, 90)}`;
  } catch (error) {
    if (!abort.signal.aborted) throw error;
  } finally {
    clearInterval(watch);
  }
  return { peak: peakMebibytes(server.pid), seconds: seconds(), outcome };
}

async function measure(caller, { before = [], request }) {
  const server = await startServer();
  const { cookie } = await server.signIn();
  for (const step of before) await attempt(server, cookie, step);
  await server.stop("SIGKILL");

  await server.start();
  const cost = await attempt(server, caller === "anonymous" ? "" : cookie, request);
  await server.stop("SIGKILL");
  rmSync(server.data, { recursive: true });
  return cost;
}

for (const [caller, cases] of Object.entries({ anonymous, signedIn })) {
  const who = caller === "anonymous" ? "an anonymous request" : "a designer's request";
  const costs = [];
  for (const one of cases.filter(({ name }) => `${caller}: ${name}`.match(process.argv[2] ?? ""))) {
    const cost = await measure(caller, one);
    console.error(`${one.name}: ${cost.peak.toFixed(0)} MiB, ${cost.seconds.toFixed(1)} s, ${cost.outcome}`);
    costs.push({ name: one.name, ...cost });
  }
  if (costs.length === 0) continue;

  const worst = (figure) => costs.reduce((most, cost) => (cost[figure] > most[figure] ? cost : most));
  const [largest, longest] = [worst("peak"), worst("seconds")];
  report({
    name: `Peak memory during ${who}, the worst of ${costs.length}`,
    value: largest.peak,
    unit: "MiB",
    atMost: mostMebibytes[caller],
    detail: `${largest.name}; the longest took ${longest.seconds.toFixed(1)} s (${longest.name})`,
  });
}
