import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { dirname, join } from "node:path";
import { after, before, test } from "node:test";

import { launchBrowser, openPage, phone } from "../support/browser.mjs";
import { startMailServer } from "../support/mail.mjs";
import { program, quenro, scratchFolder } from "../support/program.mjs";
import { freePort, launch, password, startServer } from "../support/server.mjs";

let browser;
before(async () => (browser = await launchBrowser()));
after(() => browser.close());

const button = (page, name) => page.getByRole("button", { name, exact: true });
const says = (page, text) => page.getByRole("alert").filter({ hasText: text }).waitFor();
const showsSites = (page) => page.getByRole("heading", { name: "Your sites" }).waitFor();

async function submit(page, fields) {
  for (const [name, value] of Object.entries(fields)) await page.locator(`[name=${name}]`).fill(value);
  await page.keyboard.press("Enter");
}

test("a new user goes from the printed address to an order in a published café", async (t) => {
  // As installed, and started in a folder that has nothing, so that the program must find its front end.
  const prefix = scratchFolder();
  execFileSync("cmake", ["--install", dirname(program()), "--prefix", prefix]);
  const server = await launch(
    ["serve", String(await freePort())],
    {},
    { file: join(prefix, "bin/quenro"), cwd: prefix },
  );
  t.after(() => server.stop());

  const { page, context, errors } = await openPage(browser);
  await page.goto(server.log().match(/http:\S+/)[0]);
  await page
    .getByRole("button", { name: /Coffee shop/ })
    .first()
    .click();
  await button(page, "Publish").click();
  const [shop] = await Promise.all([context.waitForEvent("page"), page.getByRole("link", { name: "Open" }).click()]);

  for (const choice of [/^Medium/, /^Oat/]) await shop.getByRole("button", { name: choice }).first().click();
  await shop.getByText("Add to order").first().click();
  await shop.getByText("Your order").first().click();
  await shop.locator(".qel-order [name=name]").fill("Ida Lindqvist");
  await shop.locator(".qel-order [name=email]").fill("ida@example.com");
  await button(shop, "Pick-up").click();
  await button(shop, "Place order").click();
  await shop.getByText("Thank you! Your order number is").waitFor();

  await page.reload();
  await page.getByText("1 new order").waitFor();
  assert.deepEqual(errors, []);
});

test("a site file is published, taken off line and deleted, and refusals are shown", async (t) => {
  const server = await startServer();
  t.after(() => server.stop());
  const { page } = await openPage(browser, phone);
  const upload = (text) =>
    page.setInputFiles("[type=file]", { name: "mine.json", mimeType: "application/json", buffer: Buffer.from(text) });

  await page.goto(`${server.url}/sites/admin/app`);
  await submit(page, { name: "admin", password: "a guess" });
  await says(page, "That name or password isn't right.");
  await submit(page, { password });
  await showsSites(page);

  await upload("<html>");
  await says(page, "mine.json isn't a site file.");
  await upload('{"pages": 1}');
  await says(page, "not an Quenro project: ");
  await upload(quenro("json", "house3d"));
  await button(page, "Publish").click();
  const address = server.url + (await page.getByRole("link", { name: "Open" }).getAttribute("href"));

  const visitor = await openPage(browser);
  await visitor.page.goto(address);
  await visitor.page.waitForFunction(() => {
    const canvas = document.querySelector("canvas[data-qel3d]");
    return canvas.getContext("2d").getImageData(canvas.width / 2, canvas.height / 2, 1, 1).data[3] > 0;
  });
  assert.deepEqual(visitor.errors, []);

  await button(page, "Unpublish").click();
  await says(page, "is off line");
  assert.equal((await fetch(address)).status, 404);

  page.once("dialog", (dialog) => dialog.accept());
  await button(page, "Delete").click();
  await page.getByText("None yet").waitFor();
});

test("the mailed links activate an account and reset its password", async (t) => {
  const mail = await startMailServer();
  const server = await startServer({ environment: mail.environment });
  t.after(() => server.stop());
  const { page, errors } = await openPage(browser);

  async function followMailedLink(newPassword) {
    await page.getByRole("heading", { name: "Check your mail" }).waitFor();
    await page.goto((await mail.next()).body.match(/http:\S+/)[0]);
    await submit(page, { password: newPassword });
    await showsSites(page);
    assert.equal(new URL(page.url()).search, "", "the token has left the address");
    await button(page, "Sign out").click();
  }

  await page.goto(`${server.url}/app?signup`);
  await submit(page, { name: "anna", email: "anna@example.com" });
  await followMailedLink("the first password");

  await page.getByRole("link", { name: "Forgot password?" }).click();
  await submit(page, { who: "anna@example.com" });
  await followMailedLink(password);

  await server.signIn("anna");
  assert.deepEqual(errors, []);
});

test("the keyboard alone makes a site and publishes it, and the focus follows", async (t) => {
  const server = await startServer();
  t.after(() => server.stop());
  const { page, errors } = await openPage(browser);
  const focused = () => page.evaluate(() => document.activeElement.textContent.trim());

  await page.goto(`${server.url}/app`);
  await submit(page, { name: "admin", password });
  await showsSites(page);
  for (let tabs = 0; tabs < 100 && !(await focused()).startsWith("Coffee shop"); ++tabs)
    await page.keyboard.press("Tab");
  await page.keyboard.press("Enter");
  await says(page, "ready to publish");
  assert.equal(await focused(), "Publish");
  await page.keyboard.press("Enter");
  await says(page, "is live at");
  assert.equal(await focused(), "Open");
  assert.deepEqual(errors, []);
});
