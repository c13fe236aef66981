// A site's way from the designer to a visitor's browser and back, at each of the places where it is served.

import assert from "node:assert/strict";
import { after, test } from "node:test";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import { launchBrowser, openPage, serveFolder } from "../support/browser.mjs";
import { box, cafeSite, column, exported, link, pageOf, text } from "../support/documents.mjs";
import { root } from "../support/program.mjs";
import { password, startServer } from "../support/server.mjs";
import { publishSite } from "../support/sites.mjs";

const server = await startServer({ environment: { QUENRO_SUBDOMAINS: "sites.localhost" } });
// A designer's own domains, whose DNS records point at this computer.
const domains = ["nour.test", "www.nour.test", "tea.test"];
const [admin, browser] = await Promise.all([server.signIn(), launchBrowser({ names: domains })]);
after(() => Promise.all([browser.close(), server.stop()]));

/** The café with a picture and a 3D room at home, and a form on a page of its own. */
function siteWithForm(name) {
  const site = cafeSite({ name });
  const home = box(
    "main",
    column,
    { kind: "image", name: "Bun", src: "asset:bun.svg", style: { width: "320px" } },
    { kind: "scene", name: "Room" },
  );
  const contact = box(
    "main",
    column,
    link("Write to us", "#contact"),
    box(
      "contact",
      { ...column, form: "Contact" },
      { kind: "input", name: "message", text: "Your message" },
      { kind: "button", text: "Send" },
    ),
  );
  site.pages[0].page = pageOf("p1_", home);
  site.pages.push({ title: "Contact", path: "/contact", page: pageOf("p3_", contact) });
  return site;
}

/**
 * Each makes the published site appear in its place, and gives the address of its home page there and that of the
 * folder of its other pages, where it differs.
 */
const places = {
  folder: ({ url }) => ({ home: url }),
  subdomain: () => ({ home: `http://subdomain-admin.sites.localhost:${server.port}/` }),
  async domain({ address }) {
    await admin.call("POST", "/api/domains", { domain: "nour.test", site: address });
    return { home: `http://www.nour.test:${server.port}/` };
  },
  async front({ address, url }) {
    await admin.call("PUT", "/api/config", { home: address });
    return { home: `${server.url}/`, pages: url };
  },
  // An export of the published document, on a server of its own.
  async export() {
    const document = await admin.call("GET", "/api/projects/export");
    const copy = await serveFolder(exported("html", document, { web: join(root, "web") }));
    after(copy.close);
    return { home: `${copy.url}/` };
  },
};

async function viewedPages(id) {
  const { pages } = await admin.call("GET", `/api/stats/${id}`);
  return pages.map(({ label }) => label);
}

for (const [id, place] of Object.entries(places)) {
  test(`a visitor reads the site and sends its form: ${id}`, { timeout: 120_000 }, async () => {
    const { home, pages = home } = await place(await publishSite(server, admin, id, siteWithForm(id)));
    const { page, errors } = await openPage(browser);

    await page.goto(home);
    assert.equal(await page.getByAltText("Bun").evaluate((picture) => picture.naturalWidth), 320);
    // The beacon arrives in its own time.
    while (!(await viewedPages(id)).includes(new URL(home).pathname)) await sleep(20);

    // The Persian page, whose address the browser doesn't tell another origin.
    const contact = `${pages}fa/contact.html?from=flyer`;
    await page.goto(contact);
    await page.getByText("Write to us").click();
    await page.waitForURL(`${contact}#contact`);
    await page.getByPlaceholder("Your message").fill(" ");
    await page.getByRole("button", { name: "Send" }).click();
    await page.getByText("Nothing was sent: the form was empty. Please fill it in first.").waitFor();
    await page.goBack();

    await page.getByPlaceholder("Your message").fill("A table for two, 谢谢");
    await page.getByRole("button", { name: "Send" }).click();
    await page.getByRole("heading", { name: "Thank you" }).waitFor();
    await page.getByRole("link", { name: "Back" }).click();
    await page.waitForURL(contact);
    await page.getByRole("link", { name: "Dishes" }).click();
    await page.waitForURL(`${pages}fa/dish.html`);
    assert.match(await page.title(), /Dish/);
    assert.deepEqual(
      errors.filter((error) => !error.includes(`400 (Bad Request) (${server.url}/api/form/${id}/contact)`)),
      [],
    );

    const { projects } = await admin.call("GET", "/api/inbox");
    assert.equal(projects.find((project) => project.id === id).entries, 1);
    const { entries } = await admin.call("GET", `/api/forms/${id}`);
    assert.deepEqual(
      entries.map(({ page, fields }) => [page, fields]),
      [[contact, [["message", "A table for two, 谢谢"]]]],
    );
  });
}

// The pages call the server at its own address, so here every request crosses origins.
test("a visitor at a custom domain orders and chats", { timeout: 120_000 }, async () => {
  const menu = {
    id: "menu",
    fields: [{ key: "name" }, { key: "price", kind: "price" }, { key: "left", kind: "stock" }],
    items: [{ id: "tea", name: "Tea", price: "3", left: "1" }],
  };
  const dish = box("dish", { repeat: "menu" }, text("name", "{{name}}"), { kind: "button", text: "Buy", cart: true });
  const pages = [{ title: "Home", path: "/", page: pageOf("p1_", box("main", column, dish)) }];
  const { address } = await publishSite(server, admin, "shop", cafeSite({ name: "Shop", pages, collections: [menu] }));
  await admin.call("POST", "/api/domains", { domain: "tea.test", site: address });
  await admin.call("POST", "/api/projects/shop/staff", { name: "Ben", password });

  const { page, errors } = await openPage(browser);
  const press = (name) => page.getByRole("button", { name, exact: true }).last().click();
  const fill = (label, value) => page.getByPlaceholder(label, { exact: true }).locator("visible=true").fill(value);

  await page.goto(`http://tea.test:${server.port}/`);
  await page.getByText("Only 1 left").waitFor();
  await press("Buy");
  await page.locator(".qel-cart-b").click();
  await press("Pick-up");
  await fill("Your name", "Zoe");
  await fill("Phone", "555");
  await Promise.all([page.waitForResponse("**/api/order/shop"), press("Place order")]);
  await page.reload();
  await page.getByRole("button", { name: "Sold out" }).waitFor();
  const { orders } = await admin.call("GET", "/api/orders/shop");
  assert.deepEqual([orders[0].cents, orders[0].customer.name], [300, "Zoe"]);

  await page.locator(".qel-chat-b").click();
  await fill("Your name", "Zoe");
  await press("Start chatting");
  await page.locator(".qel-cp", { hasText: "Ben" }).click();
  await fill("Write a message…", "Is it ready?");
  await page.keyboard.press("Enter");
  await page.locator(".qel-ctalk").getByText("Is it ready?").waitFor();
  assert.deepEqual(errors, []);
});
