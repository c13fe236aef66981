// Published pages share the editor's host, so their forms post with the cookie of whoever is signed in there. Only
// the routes for visitors may take what a form sends; the editor's own calls must work as before. Pages of the same
// site on other hosts, such as subdomains, get the cookie too: whatever they send is refused.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { text } from "node:stream/consumers";
import { after, test } from "node:test";

import { launchBrowser, openPage, serve } from "../support/browser.mjs";
import { cafeSite } from "../support/documents.mjs";
import { root } from "../support/program.mjs";
import { password, startServer } from "../support/server.mjs";
import { publishSite, saveSite } from "../support/sites.mjs";

// Where published pages send what their visitors do, with no account behind it.
const visitorRoutes = /^POST \/api\/(form|social|hit|order|shop|chat)\//;
const formTypes = ["application/x-www-form-urlencoded", "multipart/form-data", "text/plain"];

// Every POST of the route list that isn't a visitor's, with signing out last, so that the others find a session.
const coveredRoutes = [...readFileSync(join(root, "docs/routes.md"), "utf8").matchAll(/^\| `(POST [^`?]+)/gm)]
  .map(([, route]) => route)
  .filter((route) => !visitorRoutes.test(route))
  .sort((a, b) => (a === "POST /api/logout") - (b === "POST /api/logout"));

/** Stands for Stripe's connected accounts: one account, which takes cards. */
function startStripe() {
  return serve(async (request, response) => {
    await text(request);
    const answer = (body) => response.end(JSON.stringify(body));
    if (request.url === "/v2/core/accounts") return answer({ id: "acct_1" });
    if (request.url === "/v2/core/account_links") return answer({ url: "http://127.0.0.1:9/onboarding" });
    answer({
      display_name: "Vera's",
      configuration: { merchant: { capabilities: { card_payments: { status: "active" } } } },
    });
  });
}

const [browser, stripe] = await Promise.all([launchBrowser(), startStripe()]);
// In host mode, so that a form could also stop the server.
const server = await startServer({
  environment: { QUENRO_STRIPE_URL: stripe.url, QUENRO_HOST_MODE: "1" },
  secretFiles: { QUENRO_STRIPE_PLATFORM_FILE: "sk_test_platform" },
});
after(() => Promise.all([browser.close(), stripe.close(), server.stop()]));

// The admin, who is signed in at the editor, and Eve, whose published page the admin opens.
const admin = await server.signIn();
await admin.call("POST", "/api/users", { name: "eve", password, admin: false });
const eve = await server.signIn("eve");
const eveId = (await admin.call("GET", "/api/users")).users.find(({ name }) => name === "eve").id;

function routePath(route) {
  const path = route.slice("POST ".length);
  if (path.startsWith("/api/users/")) return path.replace("{id}", eveId);
  if (path.startsWith("/api/projects/")) return path.replace("{id}", "tea").replace("{sid}", "1");
  return path.replace("{site}", "tea").replace(/\{\w+\}/g, "1");
}

// What an account has, as the editor reads it.
const readings = ["/api/status", "/api/me", "/api/projects", "/api/stripe", "/api/domains", "/api/inbox"];
const belongings = (account, more = []) => Promise.all([...readings, ...more].map((path) => account.call("GET", path)));

test("forms on a published page that post to the editor's routes change nothing", { timeout: 120_000 }, async () => {
  assert.ok(coveredRoutes.length > 25, coveredRoutes.join(", "));
  await saveSite(server, admin, "tea", cafeSite({ name: "tea" }));
  await admin.call("POST", "/api/stripe/connect", { country: "ca", base: `${server.url}/app` });
  const { url } = await publishSite(server, eve, "board", cafeSite({ name: "board" }));
  const adminOnly = ["/api/users", "/api/config"];
  const [before, eveBefore] = await Promise.all([belongings(admin, adminOnly), belongings(eve)]);
  assert.equal(before[3].acct, "acct_1");

  const { page, context, errors } = await openPage(browser);
  await context.addCookies([{ name: "quenro", value: admin.cookie.split("=")[1], url: server.url }]);
  await page.goto(url);

  const answers = [];
  for (const route of coveredRoutes) {
    for (const type of formTypes) {
      const action = server.url + routePath(route);
      const answered = page.waitForResponse((response) => response.url() === action);
      // As text/plain, this field makes the body {"project": "tea", ..., "x": "="}: JSON that names a project.
      await page.evaluate(
        ({ action, type }) => {
          const frame = document.body.appendChild(Object.assign(document.createElement("iframe"), { name: "out" }));
          const form = Object.assign(document.createElement("form"), { method: "post", action, enctype: type });
          form.target = frame.name;
          const field = '{"project": "tea", "name": "newcomer", "password": "a wrong guess", "x": "';
          form.append(Object.assign(document.createElement("input"), { name: field, value: '"}' }));
          document.body.append(form);
          form.submit();
        },
        { action, type },
      );
      const response = await answered;
      answers.push(`${route} as ${type}: ${response.status()} ${await response.text()}`);
      await page.evaluate(() => document.querySelectorAll("iframe, form").forEach((element) => element.remove()));
    }
  }

  // The route that reads a picture refuses anything else with its own sentence.
  const refusal = (answer) =>
    answer.startsWith("POST /api/vision ")
      ? '415 {"error":"A PNG, JPEG, WebP or GIF picture, please."}'
      : "415 Expected request with `Content-Type: application/json`";
  assert.deepEqual(
    answers.filter((answer) => !answer.endsWith(`: ${refusal(answer)}`)),
    [],
  );
  assert.deepEqual(await belongings(admin, adminOnly), before);
  assert.deepEqual(await belongings(eve), eveBefore);
  assert.deepEqual(
    errors.filter((error) => !error.includes("status of 415")),
    [],
  );
});

test("the editor still signs in, publishes, disconnects Stripe and signs out", { timeout: 60_000 }, async () => {
  const { page, errors } = await openPage(browser);
  const button = (name) => page.getByRole("button", { name, exact: true });
  const says = (words) => page.getByRole("alert").filter({ hasText: words }).waitFor();
  const call = (method, path) =>
    page.evaluate(({ method, path }) => import("/admin/api.js").then(({ call }) => call(method, path)), {
      method,
      path,
    });

  await page.goto(`${server.url}/app`);
  await page.locator("[name=name]").fill("admin");
  await page.locator("[name=password]").fill(password);
  await page.keyboard.press("Enter");
  await page.getByRole("heading", { name: "Your sites" }).waitFor();

  await page
    .getByRole("button", { name: /Coffee shop/ })
    .first()
    .click();
  await says("ready to publish");
  await page.keyboard.press("Enter");
  await says("is live at");

  await admin.call("POST", "/api/stripe/connect", { country: "ca", base: `${server.url}/app` });
  assert.equal((await call("GET", "/api/stripe")).acct, "acct_1");
  assert.deepEqual(await call("POST", "/api/stripe/disconnect"), { ok: true });
  assert.equal((await call("GET", "/api/stripe")).acct, "");

  await button("Sign out").click();
  await page.getByRole("heading", { name: "Sign in" }).waitFor();
  assert.equal((await call("GET", "/api/status")).signed, false);
  assert.deepEqual(errors, []);
});

/** A page on a subdomain of the editor's host, which the browser sends the editor's cookie from. */
function startNeighbour() {
  return serve((request, response) => {
    response.setHeader("content-type", "text/html; charset=utf-8");
    response.end("<!doctype html><title>A neighbour</title>");
  });
}

test("pages of other hosts on the same site act for nobody", { timeout: 60_000 }, async () => {
  const neighbour = await startNeighbour();
  after(() => neighbour.close());
  // Both names resolve to loopback, and are of one site, as "sites.example.com" and its subdomains are.
  const editor = server.url.replace("127.0.0.1", "sites.localhost");
  const elsewhere = neighbour.url.replace("127.0.0.1", "evil.sites.localhost");

  await saveSite(server, admin, "draft", cafeSite({ name: "draft" }));
  await admin.call("POST", "/api/stripe/connect", { country: "ca", base: `${server.url}/app` });
  const before = await belongings(admin);
  assert.equal(before[3].acct, "acct_1");

  const { page, context } = await openPage(browser);
  await context.addCookies([{ name: "quenro", value: admin.cookie.split("=")[1], url: editor }]);
  const answers = [];
  page.on("response", (response) => {
    if (response.url().startsWith(editor)) answers.push(`${response.url().slice(editor.length)} ${response.status()}`);
  });
  await page.goto(elsewhere);

  const attempts = [
    ["/api/publish", { project: "draft" }],
    ["/api/stripe/disconnect", {}],
    ["/api/login", { name: "eve", password }],
    ["/api/host/stop", {}],
    ["/api/logout", {}],
  ];
  // Neither needs the browser's leave: a body of no type, and no answer to read.
  await page.evaluate(
    async ({ editor, attempts }) => {
      for (const [path, body] of attempts) {
        const blob = () => new Blob([JSON.stringify(body)]);
        navigator.sendBeacon(editor + path, blob());
        await fetch(editor + path, { method: "POST", mode: "no-cors", credentials: "include", body: blob() });
      }
    },
    { editor, attempts },
  );
  await waitUntil(() => answers.length === 2 * attempts.length);
  assert.deepEqual(answers.sort(), attempts.flatMap(([path]) => [`${path} 403`, `${path} 403`]).sort());

  // Had it stopped, the server would be gone half a second after it answered.
  await new Promise((resolve) => setTimeout(resolve, 1000));
  assert.deepEqual(await belongings(admin), before);
  assert.deepEqual(
    (await context.cookies(editor)).map(({ value }) => value),
    [admin.cookie.split("=")[1]],
  );
});

/** Waits for `condition` to hold, for a few seconds at most. */
async function waitUntil(condition) {
  for (let tries = 0; tries < 100 && !condition(); ++tries) await new Promise((resolve) => setTimeout(resolve, 50));
}
