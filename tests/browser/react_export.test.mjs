import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, symlinkSync } from "node:fs";
import { join } from "node:path";
import { after, test } from "node:test";
import { launchBrowser, openPage, serveFolder } from "../support/browser.mjs";
import { box, cafeSite, column, exported, link, pageOf, text } from "../support/documents.mjs";
import { hitCounter } from "../support/hit_counter.mjs";
import { root } from "../support/program.mjs";

const modules = join(root, "node_modules");
const manifestIn = (folder) => JSON.parse(readFileSync(join(folder, "package.json")));

// Every name here would break the build if it were used as it stands.
const awkwardPart = (component) =>
  box(
    "part",
    { component },
    ...["new", "await", "key", "title 2", "title", "title"].map((name) => text(name, `${name} in <${component} />`)),
    link("Back home", "/"),
  );
const awkwardPage = box("main", column, ...["Link", "Outlet", "Layout", "Odd page"].map(awkwardPart));
// The export below has no viewer files to go with this.
awkwardPage.children.push({ kind: "scene" });

const counter = await hitCounter();
const cafe = cafeSite({ forms_url: counter.formsUrl });
cafe.pages.push({ title: "Odd", path: "/odd", page: pageOf('p"{3}_', awkwardPage) });

const teaPage = box(
  "main",
  column,
  box("view", { repeat: "teas", detail: true }, text("name", "{{name}}"), { kind: "button", text: "Buy", cart: true }),
  box("other", { repeat: "teas" }, link("See {{name}}", "/tea?item={{id}}")),
);
cafe.pages.push({ title: "Tea", path: "/tea", page: pageOf("p4_", teaPage) });
cafe.collections.push({
  id: "teas",
  fields: [
    { key: "name" },
    { key: "price", kind: "price" },
    { key: "size", kind: "options" },
    { key: "elsewhere", kind: "stores" },
  ],
  items: [
    { id: "assam", name: "Assam", price: "4" },
    { id: "sencha", name: "Sencha", price: "5", size: "Tin", elsewhere: "Big Mart 6" },
  ],
});

const project = exported("react", cafe);
symlinkSync(modules, join(project, "node_modules"));
execFileSync(process.execPath, [join(modules, "vite/bin/vite.js"), "build"], { cwd: project });

const site = await serveFolder(join(project, "dist"), { fallback: "index.html" });
const browser = await launchBrowser();
after(() => Promise.all([browser.close(), site.close(), counter.close()]));

test("the project was built with the versions that it asks for", () => {
  const { dependencies, devDependencies } = manifestIn(project);
  for (const [name, range] of Object.entries({ ...dependencies, ...devDependencies })) {
    const { version } = manifestIn(join(modules, name));
    const [lowest, major] = range.match(/(\d+)\..*/);
    const inRange = version.startsWith(`${major}.`) && version.localeCompare(lowest, "en", { numeric: true }) >= 0;
    assert.ok(inRange, `${name} ${version} isn't in ${range}`);
  }
});

test("its pages show, with both visitor scripts running", async () => {
  const { page, errors } = await openPage(browser);
  await page.goto(`${site.url}/odd`);
  await page.getByText("await in <Odd page />").waitFor();

  await page.getByText("Back home").first().click();
  await counter.received("view /");
  await page.locator("[data-anim].qel-in").waitFor();
  await page.waitForFunction(() => document.title === "Home · Café Nour" && document.images[0].naturalWidth === 320);

  await page.getByPlaceholder("Search the menu").fill("cake");
  assert.deepEqual(await page.locator("[data-item]:visible").allInnerTexts(), ["Saffron cake"]);
  assert.deepEqual(errors, []);
});

test("a detail page shows the item that the address names, ready to buy, however the visitor got there", async () => {
  const { page, errors } = await openPage(browser);
  async function expectOnly(name) {
    await page.locator("[data-detail]", { hasText: name }).waitFor();
    assert.equal(await page.locator("[data-detail]:visible").count(), 1);
  }

  await page.goto(`${site.url}/tea?item=sencha`);
  await expectOnly("Sencha");
  await page.getByText("See Assam").click();
  await expectOnly("Assam");
  await page.goBack();
  await expectOnly("Sencha");

  await page.getByText("Home").click();
  await page.getByText("Mint tea").click();
  await counter.received("item Mint tea");
  await expectOnly("Mint tea");

  await page.evaluate(() => history.go(-2));
  await expectOnly("Sencha");
  assert.deepEqual(await page.getByRole("button").allInnerTexts(), ["Tin", "Buy", "Compare prices (1)"]);
  assert.deepEqual(errors, []);
});
