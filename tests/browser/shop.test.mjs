// A published shop in Chromium, with the real server, a real mail server and a stand-in for Stripe.
import assert from "node:assert/strict";
import { after, test } from "node:test";
import { persian } from "../../src/render/script/texts/fa.js";
import { launchBrowser, openPage, phone, serveFolder } from "../support/browser.mjs";
import { box, cafeSite, column, exported, link, pageOf, text } from "../support/documents.mjs";
import { startMailServer } from "../support/mail.mjs";
import { password, startServer } from "../support/server.mjs";
import { publishSite, saveSite } from "../support/sites.mjs";
import { startStripe } from "../support/stripe.mjs";

// As markup, this would leave an element behind and a console error.
const hostile = "<img src=x onerror=boom()>";

const home = box(
  "main",
  column,
  link("My account", "#account"),
  box("dish", { repeat: "menu" }, text("name", "{{name}}"), { kind: "button", text: "Buy {{name}}", cart: true }),
);
const menu = {
  id: "menu",
  fields: [
    { key: "name" },
    { key: "price", kind: "price" },
    { key: "size", label: "Size", kind: "options" },
    { key: "left", kind: "stock" },
  ],
  items: [
    { id: "coffee", name: "Coffee", price: "4.50", size: "Small, Large +1.00" },
    { id: "cake", name: "Cake", price: "20", left: "1" },
    { id: "pie", name: "Pie", price: "6", left: "0" },
  ],
};
const cafe = cafeSite({ pages: [{ title: "Home", path: "/", page: pageOf("p1_", home) }], collections: [menu] });

const [browser, stripe, mail] = await Promise.all([launchBrowser(), startStripe(), startMailServer()]);
const server = await startServer({ environment: { ...stripe.environment, ...mail.environment } });
const owner = await server.signIn();
after(() => Promise.all([browser.close(), stripe.close(), server.stop()]));

/** Publishes a café of the test's own and opens it. The test fails on any console error but a refused sign-in's. */
async function visitShop(t, id, { cards = false, device } = {}) {
  const { url } = await publishSite(server, owner, id, { ...cafe, name: id });
  await owner.call("PUT", `/api/projects/${id}/shop`, { fee: 300, free: 5000, taxes: [{ name: "GST", rate: 5 }] });
  await owner.call("PUT", "/api/me", { stripe: cards ? "sk_test_0123456789abcdefghij" : "" });

  const { page, context, errors } = await openPage(browser, device);
  t.after(async () => {
    await context.close();
    assert.deepEqual(
      errors.filter((error) => !/401.*\/login\)$/.test(error)),
      [],
    );
  });
  await page.goto(url);

  const drawer = page.getByRole("dialog");
  const press = (name, place = page) => place.getByRole("button", { name, exact: true }).last().click();
  const sees = (words, place = drawer) => place.getByText(words).first().waitFor();
  async function fill(values, place = drawer) {
    for (const [label, value] of Object.entries(values)) {
      await place.getByPlaceholder(label, { exact: true }).locator("visible=true").fill(value);
    }
  }
  const orders = async () => (await owner.call("GET", `/api/orders/${id}`)).orders;
  return { url, page, drawer, press, sees, fill, orders, openCart: () => page.locator(".qel-cart-b").click() };
}

/** The next mail with this subject; those that other tests caused are passed over. */
async function mailAbout(subject) {
  for (;;) {
    const next = await mail.next();
    if (subject.test(next.subject)) return next;
  }
}

const linkIn = ({ body }) => body.match(/http\S+/)[0];

test("a guest fills the cart, pays by card, comes back to an empty cart and follows the order", async (t) => {
  const { url, page, drawer, press, sees, fill, orders, openCart } = await visitShop(t, "cards", { cards: true });
  await page.goto(`${url}?from=flyer#menu`);
  await sees("Only 1 left", page);
  assert.ok(await page.getByRole("button", { name: "Sold out" }).isDisabled());

  await press("Buy Coffee");
  assert.equal(await page.locator(".qel-cart-b").count(), 0, "a size has to be chosen first");
  await page.getByRole("button", { name: "Large" }).click();
  await press("Buy Coffee");
  await press("Buy Coffee");
  await press("Buy Cake");

  await openCart();
  await press("Delivery");
  await sees("GST 5%");
  const sums = await drawer.locator(".qel-srow > *").allTextContents();
  assert.deepEqual(sums, ["Subtotal", "31 CAD", "Delivery", "3 CAD", "GST 5%", "1.70 CAD", "Total", "35.70 CAD"]);

  await fill({ "Your name": hostile, Email: "ben@example.com", "Delivery address": "1 Elm St" });
  await press("Place order");
  await page.getByRole("link", { name: "Pay" }).click();
  await sees("2 × Coffee (Large), 1 × Cake");
  await sees("35.70 CAD");
  assert.equal(await page.locator(".qel-cart-b").count(), 0);
  await page.getByRole("button", { name: "Sold out" }).nth(1).waitFor();

  const [order] = await orders();
  assert.deepEqual([order.status, order.cents, order.customer.name], ["paid", 3570, hostile]);

  // Loading the same page again mustn't count as having paid for the next cart.
  await page.keyboard.press("Escape");
  await press("Small");
  await press("Buy Coffee");
  await page.reload();
  await page.locator(".qel-cart-b").waitFor();

  await owner.call("POST", `/api/orders/cards/${order.id}`, { stage: "out", note: hostile });
  await page.goto(linkIn(await mailAbout(/on its way - cards/)));
  await sees(hostile);
  assert.match(await drawer.locator(".qel-step.now").textContent(), /On its way/);
  assert.equal(await drawer.locator("img").count(), 0);
});

test("a buyer who leaves the payment page keeps the cart, and hears when its piece is gone", async (t) => {
  const { page, press, sees, fill, orders, openCart } = await visitShop(t, "unpaid", { cards: true });
  const order = async () => {
    await openCart();
    await press("Pick-up");
    await fill({ "Your name": "Ben", Phone: "555" });
    await press("Place order");
  };

  await press("Buy Cake");
  await order();
  await page.getByRole("link", { name: "Cancel" }).click();
  await order();
  await sees('"Cake" is sold out; please remove it.');
  assert.deepEqual(
    (await orders()).map(({ status }) => status),
    ["awaiting payment"],
  );
});

test("a customer joins, orders, resets a forgotten password and signs in again", async (t) => {
  const { page, drawer, press, sees, fill, orders, openCart } = await visitShop(t, "members");
  const email = "cleo@example.com";

  await page.getByRole("link", { name: "My account" }).click();
  await press("Create account");
  await fill({ "Your name": hostile, Email: email, Password: "first secret", "Password again": "first secret" });
  await press("Create account");
  await sees(`Signed in as ${hostile}`);
  await page.keyboard.press("Escape");
  await sees(hostile, page.getByRole("link"));

  await press("Buy Cake");
  await openCart();
  await press("Pick-up");
  await press("Place order");
  await sees("Order received");
  const [{ customer }] = await orders();
  assert.deepEqual([customer.account, customer.email], [true, email]);

  await drawer.getByRole("button", { name: "Back" }).click();
  await press("Sign out");
  await fill({ Email: email });
  await press("Forgot your password?");
  await page.goto(linkIn(await mailAbout(/password/i)));
  await fill({ Password: "second secret", "Password again": "second secret" });
  await press("Set a new password");
  await press("Sign out");

  await fill({ Email: email, Password: "first secret" });
  await press("Sign in");
  await drawer.locator(".qel-msg:not(:empty)").waitFor();
  await fill({ Password: "second secret" });
  await press("Sign in");
  await press("My orders");
  await sees("1 × Cake");
  assert.equal(await page.locator("img[src=x]").count(), 0);
});

test("a copy of the shop on another host takes an order in Persian, on a phone", async (t) => {
  const { page, drawer, press, sees, fill, orders, openCart } = await visitShop(t, "abroad", { device: phone });
  const copy = await serveFolder(exported("html", { ...cafe, forms_url: `${server.url}/api/form/abroad` }));
  t.after(copy.close);
  await page.goto(`${copy.url}/fa/`);

  await press("Buy Cake");
  await openCart();
  await press(persian.pickup);
  await fill({ [persian.name]: "داریوش", [persian.phone]: "555" });
  assert.ok(await drawer.evaluate((panel) => panel.scrollWidth <= panel.clientWidth));
  await press(persian.send);
  await sees(persian.g_received);
  // Each line is set apart, or a name in one direction runs into the next line's.
  const lines = drawer.locator(".qel-track .qel-ol").first().locator("bdi");
  assert.deepEqual(await lines.allTextContents(), ["1 × Cake", "1 × GST 5%"]);

  const [{ customer, cents }] = await orders();
  assert.deepEqual([customer.name, customer.lang, cents], ["داریوش", "fa", 2100]);
});

test("at path addresses each shop keeps its own cart and buyer details, whatever else the visitor opens", async (t) => {
  const corner = await visitShop(t, "corner");
  const { page, press, fill, openCart } = corner;
  await owner.call("POST", "/api/users", { name: "dana", password, admin: false });
  const dana = await server.signIn("dana");
  const bistro = await publishSite(server, dana, "bistro", { ...cafe, name: "bistro" });
  const plain = await publishSite(server, owner, "plain", cafeSite({ name: "plain" }));
  const chosenWay = () => corner.drawer.locator(".qel-how .on").textContent();
  const cartShows = async (rows) => {
    await openCart();
    assert.deepEqual(await corner.drawer.locator(".qel-row > span:first-child").allTextContents(), rows);
  };

  const buyCoffee = async (size) => {
    await press("Buy Coffee");
    await page.getByRole("button", { name: size }).click();
    await press("Buy Coffee");
  };
  await buyCoffee("Large");
  await openCart();
  await press("Delivery");
  await fill({ "Your name": "Ben", Email: "ben@example.com", "Delivery address": "1 Elm St" });
  await press("Place order");
  await corner.sees("Order received");
  await page.keyboard.press("Escape");
  await press("Buy Coffee");

  for (const { url } of [plain, bistro]) await page.goto(url);
  assert.equal(await page.locator(".qel-cart-b").count(), 0);
  await buyCoffee("Small");
  await cartShows(["Coffee (Small)"]);
  assert.equal(await corner.drawer.locator(".qel-how .on").count(), 0);
  assert.equal(await corner.drawer.getByPlaceholder("Delivery address").inputValue(), "");

  await page.goto(corner.url);
  await cartShows(["Coffee (Large)"]);
  assert.equal(await chosenWay(), "Delivery");
  assert.equal(await corner.drawer.getByPlaceholder("Delivery address").inputValue(), "1 Elm St");
});

test("a buyer who pays from a copy elsewhere finds its cart without what was paid on coming back", async (t) => {
  const { url, page, press, sees, fill, orders, openCart } = await visitShop(t, "copied", { cards: true });
  const copy = await serveFolder(exported("html", { ...cafe, forms_url: `${server.url}/api/form/copied` }));
  t.after(copy.close);
  const payForCart = async (link) => {
    await openCart();
    await press("Pick-up");
    await fill({ "Your name": "Ben", Phone: "555" });
    await press("Place order");
    await page.getByRole("link", { name: link }).click();
    await page.waitForURL(`${url}**`);
    await page.goto(`${copy.url}/`);
  };

  await page.goto(`${copy.url}/`);
  await press("Buy Coffee");
  await page.getByRole("button", { name: "Large" }).click();
  await press("Buy Coffee");
  await payForCart("Cancel");
  assert.match(await page.locator(".qel-cart-b").innerText(), /^Cart\s+1$/);

  await payForCart("Pay");
  await sees("Paid - thank you! We will be in touch.", page);
  assert.equal(await page.locator(".qel-cart-b").count(), 0);
  assert.deepEqual(
    (await orders()).map(({ status }) => status),
    ["paid", "awaiting payment"],
  );
});

test("a customer of a copy that isn't published here is told to ask the shop for a new password", async (t) => {
  // Anyone could ask for the mail and say where its link leads, and where such a copy lives only its pages know.
  await saveSite(server, owner, "elsewhere", { ...cafe, name: "elsewhere" });
  const copy = await serveFolder(exported("html", { ...cafe, forms_url: `${server.url}/api/form/elsewhere` }));
  t.after(copy.close);
  const { page, context } = await openPage(browser);
  t.after(() => context.close());
  await page.goto(`${copy.url}/`);

  const drawer = page.getByRole("dialog");
  await page.getByRole("link", { name: "My account" }).click();
  await drawer.getByPlaceholder("Email", { exact: true }).locator("visible=true").fill("dora@example.com");
  await drawer.getByRole("button", { name: "Forgot your password?", exact: true }).click();
  await drawer.getByText("This shop can't mail a link to set a new password: please ask the shop.").waitFor();
});
