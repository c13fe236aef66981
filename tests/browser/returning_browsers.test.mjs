// A shop's customer and a site's staff member sign in on the site's own domain or subdomain, whose pages call the
// server at another origin, so that its cookie never comes back there. After a stranger's guesses from everywhere,
// their own browser still gets in, and no other does.
import assert from "node:assert/strict";
import { after, test } from "node:test";

import { launchBrowser, openPage } from "../support/browser.mjs";
import { box, cafeSite, column, dishCard, link, pageOf, teaMenu } from "../support/documents.mjs";
import { apiClient, password, startServer } from "../support/server.mjs";
import { publishSite } from "../support/sites.mjs";

const server = await startServer({ environment: { QUENRO_SUBDOMAINS: "sites.localhost" } });
const domain = "nour-cafe.test";
const [owner, browser] = await Promise.all([server.signIn(), launchBrowser({ names: [domain] })]);
after(() => Promise.all([browser.close(), server.stop()]));

const home = box("main", column, link("My account", "#account"), dishCard());
const cafe = cafeSite({ pages: [{ title: "Home", path: "/", page: pageOf("p1_", home) }], collections: [teaMenu] });

const places = {
  async "a domain of its own"(id, address) {
    await owner.call("POST", "/api/domains", { domain, site: address });
    return `http://${domain}:${server.port}/`;
  },
  subdomain: (id) => `http://${id}-admin.sites.localhost:${server.port}/`,
};

/** A browser of its own at that address. Only refused sign-ins may fail in it. */
async function visit(t, address) {
  const { page, context, errors } = await openPage(browser);
  t.after(async () => {
    await context.close();
    assert.deepEqual(
      errors.filter((error) => !/40[13]|429/.test(error)),
      [],
    );
  });
  await page.goto(address);
  const drawer = page.getByRole("dialog");
  const chat = page.locator(".qel-chatp");

  async function signInToTheShop() {
    await page.getByRole("link", { name: /My account|Zoe/ }).click();
    await drawer.getByPlaceholder("Email", { exact: true }).fill("zoe@example.com");
    await drawer.getByPlaceholder("Password", { exact: true }).fill(password);
    await drawer.getByRole("button", { name: "Sign in", exact: true }).last().click();
  }
  async function joinAsStaff() {
    await page.locator(".qel-chat-b").click();
    await chat.getByPlaceholder("Your name").fill("Ben");
    await chat.getByLabel("I work here").check();
    await chat.getByPlaceholder("Staff password").fill(password);
    await chat.getByRole("button", { name: "Start chatting", exact: true }).click();
  }
  /** Signs in as Zoe at the shop and out again, then joins the chat as Ben: each gets in, or is told how long to wait. */
  async function signInToBoth(expected) {
    await signInToTheShop();
    await drawer.getByText(expected ?? "Signed in as Zoe").waitFor();
    // A signed-in customer would join the chat as herself.
    if (!expected) await drawer.getByRole("button", { name: "Sign out", exact: true }).click();
    await page.keyboard.press("Escape");
    await joinAsStaff();
    await chat
      .getByText(expected ?? "Staff", { exact: false })
      .first()
      .waitFor();
  }
  return { page, chat, signInToBoth };
}

/** Wrong passwords from as many networks, sent at once, as many as the account takes from everywhere and more. */
function guessEverywhere(route, body) {
  const guesses = Array.from({ length: 110 }, (_, network) =>
    fetch(`${server.url}${route}`, {
      method: "POST",
      headers: { "x-forwarded-for": `2001:db8:${network.toString(16)}::1` },
      body: JSON.stringify({ ...body, password: "a guess" }),
    }).then(({ status }) => status),
  );
  return Promise.all(guesses);
}

const tooMany = /too many wrong passwords; try again in \d+ minutes, or from a browser that has signed in to it before/;

for (const [place, addressOf] of Object.entries(places)) {
  test(`at ${place}, a customer's and a staff member's own browser get in after a stranger's guesses`, async (t) => {
    const id = place === "subdomain" ? "sub" : "own";
    const { address: published } = await publishSite(server, owner, id, { ...cafe, name: id });
    await owner.call("POST", `/api/projects/${id}/staff`, { name: "Ben", password });
    await apiClient(`${server.url}/api/shop/${id}`).call("POST", "/join", {
      email: "zoe@example.com",
      name: "Zoe",
      password,
    });
    const address = await addressOf(id, published);

    const theirs = await visit(t, address);
    await theirs.signInToBoth();
    await theirs.chat.getByRole("button", { name: "Sign out", exact: true }).click();

    const statuses = await Promise.all([
      guessEverywhere(`/api/shop/${id}/login`, { email: "zoe@example.com" }),
      guessEverywhere(`/api/chat/${id}/join`, { name: "Ben", staff: true }),
    ]);
    for (const each of statuses) assert.equal(each.filter((status) => status === 401).length, 100);

    await (await visit(t, address)).signInToBoth(tooMany);
    await theirs.page.reload();
    await theirs.signInToBoth();
  });
}
