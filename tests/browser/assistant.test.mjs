// What the assistant makes can be saved and published, and shows as it was meant.

import assert from "node:assert/strict";
import { after, test } from "node:test";
import { launchBrowser, openPage } from "../support/browser.mjs";
import { fakeClaude, messageEvents, teaHouse } from "../support/claude.mjs";
import { startServer } from "../support/server.mjs";
import { publishSite } from "../support/sites.mjs";

/** Renames the toy store wherever it is named, and gives it two products. */
function rewriteToyStore(prompt) {
  const offered = JSON.parse(prompt.match(/Its texts \(id -> words\):\n(.*)/)[1]);
  const row = (cells) => ({ cells: Object.entries(cells).map(([column, value]) => ({ column, value })) });
  return {
    texts: offered.map(({ id, text }) => ({ id, text: text.replace("Little Qel Toys", "Kites of Lisbon") })),
    tables: [{ table: "toys", rows: [row({ name: "Box kite", price: "31" }), row({ name: "Delta", price: "18" })] }],
    primary: "#ffd400",
    currency: "eur",
  };
}

function answerFor({ schema, text }) {
  if (schema.properties.template) return { template: "toys", name: "Kites of Lisbon", why: "It sells toys." };
  return schema.properties.tables ? rewriteToyStore(text) : teaHouse;
}

const claude = await fakeClaude((call) => ({ events: messageEvents(answerFor(call)) }));
const server = await startServer({ environment: claude.environment });
const browser = await launchBrowser();
const admin = await server.signIn();
after(() => Promise.all([browser.close(), server.stop(), claude.close()]));

async function show(id, site) {
  const { url } = await publishSite(server, admin, id, site);
  const opened = await openPage(browser);
  await opened.page.goto(url);
  return opened;
}

const stylesOf = (locator, ...names) =>
  locator.evaluate((element, wanted) => wanted.map((name) => getComputedStyle(element)[name]), names);

test("a generated site shows its new words, products and colour", async () => {
  const { site } = await admin.call("POST", "/api/generate", { prompt: "A kite shop in Lisbon" });
  const { page, errors } = await show("kites", site);

  const words = await page.locator("body").innerText();
  assert.match(words, /Kites of Lisbon[^]*Box kite[^]*Delta/);
  assert.doesNotMatch(words, /Little Qel Toys/);
  assert.deepEqual(await stylesOf(page.locator('[class*="header-button"]'), "backgroundColor", "color"), [
    "rgb(255, 212, 0)",
    "rgb(17, 17, 17)",
  ]);
  assert.deepEqual(errors, []);
});

test("a page from a screenshot shows with its layout and colours", async () => {
  const headers = { cookie: admin.cookie, "content-type": "image/png" };
  const response = await fetch(`${server.url}/api/vision`, { method: "POST", headers, body: "picture" });
  const { page, errors } = await show("tea", (await response.json()).page);

  assert.deepEqual(await stylesOf(page.getByRole("heading", { name: "茶 Tea house" }), "lineHeight"), ["50px"]);
  assert.deepEqual(await stylesOf(page.getByText("Order"), "backgroundColor", "padding"), [
    "rgb(22, 101, 52)",
    "12px 24px",
  ]);
  const [left, right] = await Promise.all(["Sencha", "Assam"].map((name) => page.getByText(name).boundingBox()));
  assert.deepEqual([left.x, right.x, right.y], [64, 648, left.y]);
  assert.deepEqual(errors, []);
});
