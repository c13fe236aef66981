// What the site script does by itself, on exported pages. The server's answers are fixed ones.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { after, test } from "node:test";
import { Script } from "node:vm";
import { english } from "../../src/render/script/texts/en.js";
import { persian } from "../../src/render/script/texts/fa.js";
import { chinese } from "../../src/render/script/texts/zh.js";
import { launchBrowser, openPage, serveFolder } from "../support/browser.mjs";
import { box, cafeSite, column, exported, link, pageOf, text } from "../support/documents.mjs";

const api = "https://host.example/api";
const cartKey = `qel-cart:${api}/order/cafe`;

const home = box(
  "main",
  column,
  link("Chat", "#chat"),
  { kind: "input", name: "search", text: "Search", filter: "menu" },
  box("dish", { repeat: "menu" }, text("name", "{{name}}"), { kind: "button", text: "Buy {{name}}", cart: true }),
  box("cook", { repeat: "team" }, text("name", "{{name}}")),
  text("far below", "Goodbye", { animate: "up", style: { height: "50px" } }),
);
const details = box(
  "main",
  column,
  box("dish", { repeat: "menu", detail: true }, text("lead", "Our"), { kind: "heading", level: 2, text: "{{name}}" }),
  box("cook", { repeat: "team", detail: true }, text("name", "{{name}}")),
);
const menu = {
  id: "menu",
  fields: [
    { key: "name" },
    { key: "price", kind: "price" },
    { key: "size", label: "Size", kind: "options" },
    { key: "milk", label: "Milk", kind: "options" },
  ],
  items: [
    { id: "coffee", name: "Coffee", price: "4.50", size: "Small, Large +1.00", milk: "Whole, Oat +0.75" },
    { id: "cake", name: "Cake <img src=x>", price: "20" },
  ],
};
const team = { id: "team", fields: [{ key: "name" }], items: ["Anna", "Ben"].map((name) => ({ id: name, name })) };

const folder = exported(
  "html",
  cafeSite({
    forms_url: `${api}/form/cafe`,
    pages: [
      { title: "Home", path: "/", page: pageOf("p1_", home) },
      { title: "Dish", path: "/dish", page: pageOf("p2_", details) },
    ],
    collections: [menu, team],
  }),
);
const homeHtml = readFileSync(join(folder, "index.html"), "utf8");
const scriptTag =
  /<script>\(function\(\)\{\nvar W=window,D=document;if\(W\.__qelSite\).*\n([^]*?)\}\)\(\);\n<\/script>/;

const site = await serveFolder(folder);
const browser = await launchBrowser();
after(() => Promise.all([browser.close(), site.close()]));

// Hits are noted in the page as they are sent, so that a test can also tell that none was.
function noteHits() {
  window.hits = [];
  navigator.sendBeacon = (address, body) => window.hits.push(Object.values(JSON.parse(body)).join(" "));
}

/**
 * Opens a page of the site for one test, which fails on any console error. `html` replaces the page's markup, `prepare`
 * runs in the page before its scripts, and `answers` holds the server's answers under names like "shop/stock".
 */
async function visit(t, { path = "/index.html", html, prepare, answers = {}, referer } = {}) {
  const { page, context, errors } = await openPage(browser);
  t.after(() => context.close().then(() => assert.deepEqual(errors, [])));

  const requests = [];
  await page.route(`${api}/**`, (route) => {
    const name = new URL(route.request().url()).pathname.replace(/^\/api\/(\w+)\/cafe/, "$1");
    requests.push({ name, body: route.request().postDataJSON() });
    return route.fulfill({ json: answers[name] ?? {}, headers: { "access-control-allow-origin": "*" } });
  });
  if (html) await page.route(site.url + path, (route) => route.fulfill({ body: html, contentType: "text/html" }));
  await page.addInitScript(noteHits);
  if (prepare) await page.addInitScript(prepare);
  await page.goto(site.url + path, { referer });

  return {
    page,
    requests,
    takeHits: () => page.evaluate(() => window.hits.splice(0)),
    shown: async (selector) =>
      (await page.locator(`${selector}:visible`).allInnerTexts()).map((words) => words.replace(/\s+/g, " ")),
    press: (words) => page.getByRole("button", { name: words }).click(),
  };
}

/** From now on the page's timers run only when the test lets them. */
async function stopClock(page) {
  await page.clock.install({ time: 0 });
  await page.clock.pauseAt(3_600_000);
}

test("the joined modules are valid in strict mode, with no name declared twice", () => {
  const [, modules] = scriptTag.exec(homeHtml);
  // In a strict block, even two functions of one name are a syntax error.
  assert.doesNotThrow(() => new Script(`"use strict"; {${modules}}`));
});

test("every language has every text, with its placeholder, and the script names no other", () => {
  const placeholders = (texts) => Object.entries(texts).map(([key, words]) => [key, words.match(/\{\w\}/g)]);
  assert.deepEqual(placeholders(chinese), placeholders(english));
  assert.deepEqual(placeholders(persian), placeholders(english));

  const unknownKeys = homeHtml.match(/(?<=\btexts\.)\w+/g).filter((key) => !(key in english));
  assert.deepEqual(unknownKeys, []);
});

for (const [attribute, texts] of [
  ['lang="zh-CN"', chinese],
  ['lang="fa"', persian],
  ['lang="pt"', english],
  ["", english],
]) {
  test(`a page with <html ${attribute}> says "${texts.empty}"`, async (t) => {
    const { page, shown } = await visit(t, { html: homeHtml.replace('lang="en"', attribute) });
    await page.evaluate(() => window.qelCart());
    assert.deepEqual(await shown(".qel-empty"), [texts.empty]);
  });
}

test("views are counted once each, with the foreign site that they came from", async (t) => {
  const twice = homeHtml.replace(scriptTag, (tag) => tag + tag);
  const { page, takeHits } = await visit(t, { html: twice, referer: "http://search.example:8080/?q=cafe" });
  assert.deepEqual(await takeHits(), ["view /index.html", "from search.example:8080"]);

  await page.evaluate(() => history.pushState(null, "", "/elsewhere"));
  await page.waitForFunction(() => window.hits.includes("view /elsewhere"));
  await page.goBack();
  await page.waitForFunction(() => window.hits.includes("view /index.html"));

  await page.getByText("Dishes").click();
  await page.waitForURL("**/dish.html");
  assert.deepEqual(await takeHits(), ["view /dish.html"]);
});

test("a hit goes by fetch when the beacon is refused, with its label cut at a whole character", async (t) => {
  const { page } = await visit(t);
  const sent = page.waitForRequest(`${api}/hit/cafe`);
  await page.evaluate(() => {
    navigator.sendBeacon = () => false;
    window.qelHit("exhibit", `${"x".repeat(79)}🎨 and more`);
  });
  assert.deepEqual((await sent).postDataJSON(), { k: "exhibit", l: "x".repeat(79) });
});

test("a page without a hit address counts nothing and has no chat, but still sells", async (t) => {
  const html = homeHtml.replace(/<meta name="qel-hit".*/, "");
  const { page, requests, takeHits, shown, press } = await visit(t, {
    html,
    answers: { "shop/stock": { "menu/cake": 3 } },
  });
  await page.getByText("Only 3 left").waitFor();
  await press("Buy Cake");

  assert.deepEqual(await shown(".qel-cart-b"), ["Cart 1"]);
  assert.deepEqual(await takeHits(), []);
  assert.deepEqual(requests, [{ name: "shop/stock", body: null }]);
});

test("a filter box hides only its own collection's cards, and counts the query that the visitor rests on", async (t) => {
  const { page, takeHits, shown } = await visit(t);
  await stopClock(page);
  await takeHits();

  for (const { typed, restMs, names, hits } of [
    { typed: "k", restMs: 5000, names: ["Cake <img src=x>", "Anna", "Ben"], hits: [] },
    { typed: "zz", restMs: 1000, names: ["Anna", "Ben"], hits: [] },
    { typed: " COF ", restMs: 1200, names: ["Coffee", "Anna", "Ben"], hits: ["search cof"] },
    { typed: "", restMs: 5000, names: ["Coffee", "Cake <img src=x>", "Anna", "Ben"], hits: [] },
  ]) {
    await page.getByPlaceholder("Search").fill(typed);
    await page.clock.runFor(restMs);
    assert.deepEqual({ typed, names: await shown("[data-item] p"), hits: await takeHits() }, { typed, names, hits });
  }
});

for (const { query, views, itemHits } of [
  { query: "", views: ["Our Coffee", "Anna"], itemHits: [] },
  { query: "?item=gone", views: ["Our Coffee", "Anna"], itemHits: [] },
  { query: "?item=cake", views: ["Our Cake <img src=x>", "Anna"], itemHits: ["item Cake <img src=x>"] },
]) {
  test(`dish.html${query} shows one detail view of each collection`, async (t) => {
    const { takeHits, shown } = await visit(t, { path: `/dish.html${query}` });
    assert.deepEqual(await shown("[data-detail]"), views);
    assert.deepEqual(await takeHits(), ["view /dish.html", ...itemHits]);
  });
}

test("animated elements appear when scrolled to, or at once where the browser can't tell", async (t) => {
  const html = homeHtml.replace("</head>", "<style>[data-anim] { margin-top: 2000px }</style></head>");
  const isAt = (opacity) => getComputedStyle(document.querySelector("[data-anim]")).opacity === opacity;

  const { page } = await visit(t, { html });
  await page.waitForFunction(isAt, "0");
  await page.getByText("Goodbye").scrollIntoViewIfNeeded();
  await page.waitForFunction(isAt, "1");

  const old = await visit(t, { html, prepare: () => delete window.IntersectionObserver });
  assert.ok(await old.page.evaluate(isAt, "1"));
});

test("the same choices make one cart line, in whatever order they are picked, and outlive the page", async (t) => {
  const { page, shown, press } = await visit(t);
  await stopClock(page);
  await press("Buy Coffee");
  assert.deepEqual(await shown(".qel-toast"), ["Please choose: Size, Milk"]);

  for (const words of ["Oat", "Large", "Buy Coffee"]) await press(words);
  await page.reload();
  for (const words of ["Large", "Oat", "Buy Coffee", "Small", "Buy Coffee", "Buy Cake", "Cart"]) await press(words);
  assert.deepEqual(await shown(".qel-row"), [
    "Coffee (Large / Oat) - 2 + 12.50 CAD",
    "Coffee (Small / Oat) - 1 + 5.25 CAD",
    "Cake <img src=x> - 1 + 20 CAD",
  ]);
});

test("a page doesn't undo what another page of the shop did to the cart", async (t) => {
  const { page, shown, press } = await visit(t);
  const otherTab = await page.context().newPage();
  await otherTab.goto(page.url());
  const buyInOtherTab = async () => {
    const before = await page.evaluate((key) => localStorage[key], cartKey);
    await otherTab.getByText("Buy Cake").click();
    await page.waitForFunction(([key, text]) => localStorage[key] !== text, [cartKey, before]);
  };

  await buyInOtherTab();
  await press("Buy Cake");
  assert.deepEqual(await shown(".qel-cart-b"), ["Cart 2"]);

  await otherTab.waitForFunction((key) => localStorage[key].includes('"q":2'), cartKey);
  await buyInOtherTab();
  await press("Cart");
  assert.deepEqual(await shown(".qel-row"), ["Cake <img src=x> - 3 + 60 CAD"]);
});

test("an order that a proxy turns away is a failure, and the cart stays", async (t) => {
  const { page, shown, press } = await visit(t, { answers: { "shop/info": { delivery: false } } });
  for (const words of ["Buy Cake", "Cart"]) await press(words);
  await page.locator(".on[data-h=pickup]").waitFor();
  await page.getByPlaceholder("Your name").fill("Sara");
  await page.getByPlaceholder("Phone").fill("555");

  // A real 502 would also be an error in the console.
  await page.evaluate(() => (window.fetch = async () => Response.json({ message: "no upstream" }, { status: 502 })));
  await press("Place order");
  await page.getByText("Could not send the order: HTTP 502").waitFor();
  assert.deepEqual(await shown(".qel-cart-b"), ["Cart 1"]);
});

test("the sums follow the way and the quantities, and what was typed stays", async (t) => {
  const rules = { fee: 500, free: 6000, min: 3000, taxes: [{ name: "GST", rate: 5 }] };
  const { page, shown, press } = await visit(t, { answers: { "shop/info": rules } });
  for (const words of ["Buy Cake", "Cart", "Delivery"]) await press(words);
  await page.getByPlaceholder("Your name").fill("Sara");
  await page.getByText("The smallest order here is 30 CAD.").waitFor();
  assert.ok(await page.getByText("Place order").isDisabled());

  const moreCake = page.locator(".qel-row").getByText("+");
  await moreCake.click();
  assert.deepEqual(await shown(".qel-sums"), [
    "Subtotal 40 CAD Delivery 5 CAD GST 5% 2.25 CAD Total 47.25 CAD Free delivery from 60 CAD",
  ]);
  await moreCake.click();
  assert.deepEqual(await shown(".qel-sums"), ["Subtotal 60 CAD Delivery free GST 5% 3 CAD Total 63 CAD"]);
  await press("Pick-up");
  assert.deepEqual(await shown(".qel-sums"), ["Subtotal 60 CAD GST 5% 3 CAD Total 63 CAD"]);
  assert.equal(await page.getByPlaceholder("Your name").inputValue(), "Sara");
});

test("an order names its page without query or fragment, and a payment address must be a web address", async (t) => {
  const answers = {
    "shop/info": { delivery: false },
    order: { number: 7, pay: "javascript:console.error('ran')" },
  };
  const { page, requests, press } = await visit(t, { path: "/index.html#top?from=mail", answers });
  for (const words of ["Buy Cake", "Cart"]) await press(words);
  await page.locator(".on[data-h=pickup]").waitFor();
  await page.getByPlaceholder("Your name").fill("Sara");
  await page.getByPlaceholder("Phone").fill("555");
  await press("Place order");

  await page.getByText("Your order number is 7").waitFor();
  assert.equal(requests.find(({ name }) => name === "order").body.back, `${site.url}/index.html`);
});

test("a stored cart that is broken or another shop's is dropped, and storage that refuses stops nothing", async (t) => {
  const otherShops = { u: "https://host.example/api/order/other", cur: "EUR", items: [{ n: "Hat", p: 9, q: 2 }] };
  for (const prepare of [
    `localStorage.setItem("qel-cart", '${JSON.stringify(otherShops)}')`,
    `localStorage.setItem("${cartKey}", '{"items":5}')`,
    `Object.defineProperty(window, "localStorage", { get() { throw new Error("refused") } })`,
  ]) {
    const { shown, press } = await visit(t, { prepare });
    assert.deepEqual(await shown(".qel-cart-b"), []);
    for (const words of ["Buy Cake", "Cart"]) await press(words);
    assert.deepEqual(await shown(".qel-row"), ["Cake <img src=x> - 1 + 20 CAD"]);
  }
});

test("the cart that all shops shared is taken over by its own shop only", async (t) => {
  const stored = (shop) =>
    JSON.stringify({
      u: `${api}/order/${shop}`,
      cur: "CAD",
      items: [{ c: "menu", i: "cake", n: "Cake", p: 20, q: 2 }],
    });
  const { page, shown } = await visit(t, { prepare: `localStorage.setItem("qel-cart", '${stored("cafe")}')` });
  assert.deepEqual(await shown(".qel-cart-b"), ["Cart 2"]);
  assert.deepEqual(await page.evaluate(() => Object.keys(localStorage)), [cartKey]);
});

test("a tab asks only once whether the chat is on, and a chat link opens it only then", async (t) => {
  const on = await visit(t, { answers: { "chat/info": { on: true } } });
  await on.page.locator(".qel-chat-b").waitFor();
  await on.page.reload();
  await on.page.getByRole("link", { name: "Chat" }).click();
  await on.page.getByText("Chat with us").waitFor();
  assert.equal(on.requests.filter(({ name }) => name === "chat/info").length, 1);

  const off = await visit(t, { answers: { "chat/info": { on: false } } });
  await off.page.waitForFunction(() => sessionStorage.length > 0);
  await off.page.getByRole("link", { name: "Chat" }).click();
  assert.deepEqual(await off.shown(":is(.qel-chat-b, .qel-chatp)"), []);
});
