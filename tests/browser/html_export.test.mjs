import assert from "node:assert/strict";
import { after, test } from "node:test";
import { launchBrowser, openPage, phone, serveFolder } from "../support/browser.mjs";
import { cafeSite, exported } from "../support/documents.mjs";
import { hitCounter } from "../support/hit_counter.mjs";

const counter = await hitCounter();
const site = await serveFolder(exported("html", cafeSite({ forms_url: counter.formsUrl })));
const browser = await launchBrowser();
after(() => Promise.all([browser.close(), site.close(), counter.close()]));

async function visit(options, work) {
  const { page, context, errors } = await openPage(browser, options);
  await page.goto(`${site.url}/index.html`);
  await work(page);
  await context.close();
  assert.deepEqual(errors, []);
}

const styleOf = (locator, property) => locator.evaluate((element, name) => getComputedStyle(element)[name], property);
const shown = (page, selector) => page.locator(`${selector}:visible`).allInnerTexts();
const cardColumns = (page) =>
  page.$$eval("[data-item]", (cards) => new Set(cards.map((card) => card.getBoundingClientRect().x)).size);

test("a visitor filters the menu and opens a dish, and each step is counted", () =>
  visit({}, async (page) => {
    await counter.received("view /index.html");

    await page.getByPlaceholder("Search the menu").fill("TEA");
    assert.deepEqual(await shown(page, "[data-item]"), ["Green tea", "Mint tea"]);
    await counter.received("search tea");

    await page.getByText("Mint tea").click();
    await counter.received("item Mint tea");
    assert.deepEqual(await shown(page, "[data-detail]"), ["Mint tea"]);
  }));

test("the switcher leads to a right-to-left page whose links and pictures work", () =>
  visit({}, async (page) => {
    await page.getByText("فارسی").click();
    await page.getByText("خوش آمدید").waitFor();
    assert.ok((await page.getByText("Home").boundingBox()).x > (await page.getByText("Dishes").boundingBox()).x);
    await page.waitForFunction(() => document.images[0].naturalWidth === 320);

    await page.getByText("Dishes").click();
    await page.waitForURL(`${site.url}/fa/dish.html`);
    await page.getByText("English").click();
    await page.waitForURL(`${site.url}/dish.html`);
  }));

test("the colours follow the visitor's scheme", () =>
  visit({}, async (page) => {
    const root = page.locator(".page-s1");
    assert.equal(await styleOf(root, "backgroundColor"), "rgb(255, 255, 255)");
    await page.emulateMedia({ colorScheme: "dark" });
    assert.equal(await styleOf(root, "backgroundColor"), "rgb(11, 16, 32)");
  }));

test("a node whose name begins with a digit has its style", () =>
  visit({}, async (page) => assert.equal(await styleOf(page.getByText("Fresh, warm"), "color"), "rgb(180, 83, 9)")));

test("the layout narrows from desktop to tablet to phone", async () => {
  await visit({}, async (page) => {
    assert.equal(await cardColumns(page), 3);
    await page.setViewportSize({ width: 800, height: 1000 });
    assert.equal(await cardColumns(page), 2);
  });
  await visit(phone, async (page) => {
    assert.equal(await cardColumns(page), 1);
    assert.equal(await styleOf(page.getByText("Welcome"), "fontSize"), "28px");
    assert.equal(await page.getByText("Fresh, warm").isVisible(), false);
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), phone.viewport.width);
  });
});
