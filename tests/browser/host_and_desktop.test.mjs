import assert from "node:assert/strict";
import { execFileSync, spawn, spawnSync } from "node:child_process";
import { once } from "node:events";
import { request } from "node:http";
import { existsSync, readFileSync, rmSync, statSync, symlinkSync, writeFileSync } from "node:fs";
import { hostname } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { chromium } from "playwright-core";

import { launchBrowser, openPage, phone } from "../support/browser.mjs";
import { program, scratchFolder } from "../support/program.mjs";
import { apiClient, freePort, launch, password, startServer } from "../support/server.mjs";

/** A home folder whose PATH holds only the given shell scripts; those see the real PATH. */
function computer(scripts) {
  const home = scratchFolder();
  for (const [name, script] of Object.entries(scripts)) {
    writeFileSync(join(home, name), `#!/bin/sh\nPATH='${process.env.PATH}'\n${script}\n`, { mode: 0o700 });
  }
  return { home, data: join(home, ".local/share/quenro"), environment: { HOME: home, PATH: home, XDG_DATA_HOME: "" } };
}

const notingOpener = 'echo "$1" > "$HOME/opened"';

/** `quenro host` on a port of its own in such a home folder, stopped when the test ends. */
async function startHost(t, scripts, more = {}) {
  const { home, data, environment } = computer(scripts);
  const port = await freePort();
  Object.assign(environment, more, { QUENRO_HOST_PORT: port });
  const host = await launch(["host"], environment);
  t.after(() => host.stop());
  return { host, home, data, environment, port, url: `http://127.0.0.1:${port}` };
}

async function firstLineOf(file) {
  while (!existsSync(file) || !readFileSync(file, "utf8").includes("\n")) await sleep(20);
  return readFileSync(file, "utf8").split("\n")[0];
}

test(
  "host mode goes from an empty folder to a signed-in admin, and stops on request",
  { timeout: 120_000 },
  async (t) => {
    const { host, home, data, environment, port, url } = await startHost(t, {
      "xdg-open": notingOpener,
      tar: 'exec tar "$@"',
    });
    const opened = await firstLineOf(join(home, "opened"));
    const code = await firstLineOf(join(data, "connect-code"));
    assert.match(code, /^\d{6}$/);
    assert.equal(opened, `${url}/connect?code=${code}`);
    assert.equal(statSync(join(data, "password")).mode & 0o077, 0);

    while (!host.log().includes("make the first account")) await sleep(20);
    const lan = host.log().match(/local network at (http:\/\/[\d.]+:\d+)\//)[1];
    assert.match(
      host.log(),
      new RegExp(`make the first account at ${url}/connect, or from another device at ${lan}/connect\n`),
    );
    assert.match(host.log(), /once the first account is made, anyone who reaches this server can make an account/);

    const browser = await launchBrowser();
    t.after(() => browser.close());
    const { page } = await openPage(browser);
    // The editor's first page leads to the first account.
    await page.goto(`${url}/app`);
    await page.getByRole("link", { name: "Make the first account" }).click();
    await page.getByRole("heading", { name: "Start this Quenro anew" }).waitFor();
    assert.equal(page.url(), `${url}/connect`);
    await page.goto(opened);
    assert.equal(await page.locator("#f [name=code]").inputValue(), code);
    await page.getByLabel("Password (8 or more characters)").fill(password);
    await page.getByRole("button", { name: "Start" }).click();
    await page.getByRole("button", { name: "Sign out" }).waitFor();

    assert.equal((await apiClient(url).send("POST", "/api/host/stop")).status, 401);
    assert.equal((await page.request.post(`${url}/api/host/stop`)).status(), 200);
    assert.equal(await host.exited, 0);
    assert.match(host.log(), new RegExp(`setup code is ${code}\n(.*\n)*.*local network at http://[\\d.]+:${port}/\n`));

    rmSync(join(home, "opened"));
    symlinkSync(program(), join(home, "Quenro-Server"));
    const again = spawn(join(home, "Quenro-Server"), { env: environment, stdio: "ignore" });
    t.after(() => again.kill());
    assert.equal(await firstLineOf(join(home, "opened")), `${url}/app`);
    assert.equal(await firstLineOf(join(data, "connect-code")), code);
  },
);

/** Sends JSON as a device at `localAddress`, and answers `{status, json, cookie}`. */
function ask(url, method, path, { body, headers = {}, localAddress } = {}) {
  return new Promise((resolve, reject) => {
    const sent = { "content-type": "application/json", ...headers };
    const outgoing = request(`${url}${path}`, { method, headers: sent, localAddress }, (incoming) => {
      let text = "";
      incoming.on("data", (piece) => (text += piece));
      incoming.on("end", () =>
        resolve({
          status: incoming.statusCode,
          json: JSON.parse(text),
          cookie: incoming.headers["set-cookie"]?.[0].split(";")[0],
        }),
      );
    });
    outgoing.on("error", reject);
    outgoing.end(body === undefined ? undefined : JSON.stringify(body));
  });
}

/** Asks for the first account with `code`, as a device at `localAddress`, or on its behalf with `forwardedFor`. */
async function setUp(url, code, { localAddress, forwardedFor, headers = {} } = {}) {
  const through = forwardedFor ? { "x-forwarded-for": forwardedFor } : {};
  const body = { name: "admin", password, code };
  const { status, json, cookie } = await ask(url, "POST", "/api/cloud/fresh", {
    body,
    headers: { ...through, ...headers },
    localAddress,
  });
  return { status, error: json.error, json, cookie };
}

const wrongCode = (code) => String((Number(code) + 1) % 1_000_000).padStart(6, "0");

test("strangers on the network neither guess host mode's setup code nor keep its owner from it", async (t) => {
  const { host, data, url } = await startHost(t, { "xdg-open": "true" });
  const code = await firstLineOf(join(data, "connect-code"));
  while (!host.log().includes("local network at")) await sleep(20);
  const lan = host.log().match(/local network at (http:\/\/[\d.]+:\d+)\//)[1];
  assert.doesNotMatch(lan, /127\.0\.0\./, "this computer has an address on a network");

  // One device reaches the copy's network address, the other gives a new made-up address at each guess through a
  // process of this computer that speaks for it.
  const refusals = [];
  for (let guess = 1; guess <= 12; ++guess) {
    refusals.push((await setUp(lan, wrongCode(code))).error);
    refusals.push((await setUp(url, wrongCode(code), { forwardedFor: `198.51.100.${guess}` })).error);
  }
  assert.deepEqual(new Set(refusals), new Set(["The setup code isn't right (Quenro prints it each time it starts)."]));
  assert.ok(!refusals[0].includes(data));

  const fromTheNetwork = await setUp(lan, code);
  assert.equal(fromTheNetwork.status, 429);
  assert.match(fromTheNetwork.error, /^Too many setup codes were tried on the network within the hour/);
  assert.equal((await setUp(url, code)).status, 200);
});

test("host mode's computer is one device for the setup code, whose count starts anew with Quenro", async (t) => {
  const { data, environment, host, url } = await startHost(t, { "xdg-open": "true" });
  const code = await firstLineOf(join(data, "connect-code"));

  // A program that picks another loopback address for each guess.
  const statuses = [];
  for (let guess = 1; guess <= 21; ++guess)
    statuses.push((await setUp(url, wrongCode(code), { localAddress: `127.0.0.${guess + 1}` })).status);
  assert.deepEqual(statuses, [...Array(20).fill(403), 429]);
  assert.equal((await setUp(url, code)).status, 429);

  // Its owner, who can read the code's file, starts Quenro again.
  await host.stop();
  const again = await launch(["host"], environment);
  t.after(() => again.stop());
  assert.equal((await setUp(url, code)).status, 200);
});

test("no designer of host mode takes the names at which the household reaches it", async (t) => {
  const { data, url, port } = await startHost(t, { "xdg-open": "true" });
  const code = await firstLineOf(join(data, "connect-code"));
  // The household's router names the computer, and the admin sets it up there.
  const household = { host: `lanhost.test:${port}` };
  const admin = await setUp(url, code, { headers: household });
  assert.equal(admin.status, 200, admin.error);
  assert.equal(admin.json.admin, true);

  const joined = await ask(url, "POST", "/api/signup", {
    body: { name: "mallory", email: "m@example.com", password: "long enough" },
  });
  assert.equal(joined.status, 200, JSON.stringify(joined.json));
  const mallory = { cookie: joined.cookie };
  const site = { name: "Shop", pages: [{ title: "Home", path: "/" }] };
  assert.equal((await ask(url, "PUT", "/api/projects/shop", { body: site, headers: mallory })).status, 200);
  const { json: published } = await ask(url, "POST", "/api/publish", { body: { project: "shop" }, headers: mallory });

  const claim = async (domain) => {
    const body = { domain, site: published.name };
    const { status, json } = await ask(url, "POST", "/api/domains", { body, headers: mallory });
    return [domain, status, json.error ?? ""];
  };
  const own = "That domain is this server's own; give one of yours.";
  const machine = hostname();
  assert.deepEqual(
    [await claim("lanhost.test"), await claim(`www.lanhost.test:${port}`), await claim(`${machine}.local`)],
    [
      ["lanhost.test", 400, own],
      [`www.lanhost.test:${port}`, 400, own],
      [`${machine}.local`, 400, own],
    ],
  );
  // The names that the household's own network, or this computer alone, gives it.
  const local =
    "That name is known only on this computer or its local network, where it names the devices there; give a domain " +
    "of yours that works on the internet, such as shop.example.com.";
  const names = ["lan", "home.arpa", "fritz.box", "localdomain"].map((suffix) => `${machine}.${suffix}`);
  names.push(`${machine.toUpperCase()}.Lan.`, "localhost.localdomain", "app.localhost");
  const claims = [];
  for (const name of names) claims.push(await claim(name));
  assert.deepEqual(
    claims,
    names.map((name) => [name, 400, local]),
  );
  assert.deepEqual(await claim("mallory-shop.test"), ["mallory-shop.test", 200, ""]);
});

test("a fresh host-mode copy without a cloud of its own leads with starting anew, on a phone too", async (t) => {
  const { data, url } = await startHost(t, { "xdg-open": "true" });
  const code = await firstLineOf(join(data, "connect-code"));
  const browser = await launchBrowser();
  t.after(() => browser.close());
  const { page, errors } = await openPage(browser, phone);
  await page.goto(`${url}/connect?code=${code}`);

  const headings = await page.getByRole("heading").allInnerTexts();
  assert.deepEqual(headings, ["Start this Quenro anew", "Or: bring your sites from https://quenro.example"]);
  assert.ok(
    await page
      .getByLabel("Name")
      .first()
      .evaluate((field) => field === document.activeElement),
  );
  assert.equal(await page.getByText("Quenro prints it each time it starts").count(), 2);
  const width = await page.evaluate(() => document.documentElement.scrollWidth);
  assert.equal(width, 390, "nothing is wider than the phone");
  const screenshots = process.env.QUENRO_SCREENSHOTS;
  if (screenshots) await page.screenshot({ path: join(screenshots, "connect.png"), fullPage: true });

  await page.getByLabel("Password (8 or more characters)").fill(password);
  await page.getByRole("button", { name: "Start" }).click();
  await page.getByRole("button", { name: "Sign out" }).waitFor();
  assert.deepEqual(errors, []);
});

test("a cloud that doesn't answer is named, and leaves host mode free to start anew", async (t) => {
  const closed = await freePort();
  const { data, url } = await startHost(t, { "xdg-open": "true" }, { QUENRO_CLOUD: `http://127.0.0.1:${closed}` });
  const code = await firstLineOf(join(data, "connect-code"));
  const browser = await launchBrowser();
  t.after(() => browser.close());
  const { page } = await openPage(browser, phone);
  await page.goto(`${url}/connect?code=${code}`);

  assert.equal(await page.getByRole("heading").first().innerText(), "Bring your sites to this computer");
  const bring = page.locator("#f");
  await bring.getByLabel("Name").fill("anna");
  await bring.getByLabel("Password").fill(password);
  await bring.getByRole("button", { name: "Copy to this computer" }).click();
  await page.getByText(`The Quenro cloud at http://127.0.0.1:${closed} doesn't answer.`).waitFor();

  await page.getByLabel("Password (8 or more characters)").fill(password);
  await page.getByRole("button", { name: "Start" }).click();
  await page.getByRole("button", { name: "Sign out" }).waitFor();
});

test("no other server can be stopped from outside", async (t) => {
  const server = await startServer();
  t.after(() => server.stop());
  assert.equal((await (await server.signIn()).send("POST", "/api/host/stop")).status, 404);
});

test("desktop mode shows the cloud's editor in a window, and ends with it", { timeout: 120_000 }, async (t) => {
  const cloud = await startServer();
  t.after(() => cloud.stop());
  const { data, environment } = computer({
    "google-chrome": "exit 1",
    chromium: 'exec xvfb-run --auto-servernum chromium --no-sandbox --remote-debugging-port=0 "$@"',
  });

  const desktop = spawn(program(), {
    env: { ...environment, QUENRO_CLOUD: cloud.url },
    stdio: "ignore",
    detached: true,
  });
  const ended = once(desktop, "exit");
  t.after(() => desktop.exitCode === null && process.kill(-desktop.pid));

  const port = await firstLineOf(join(data, "browser/DevToolsActivePort"));
  const [context] = (await chromium.connectOverCDP(`http://127.0.0.1:${port}`)).contexts();
  const page = context.pages()[0] ?? (await context.waitForEvent("page"));
  await page.getByRole("heading", { name: "Sign in" }).waitFor();
  assert.equal(page.url(), `${cloud.url}/app`);
  assert.ok(await page.evaluate(() => matchMedia("(display-mode: standalone)").matches), "an application window");
  assert.equal(desktop.exitCode, null);

  await page.close();
  assert.deepEqual(await ended, [0, null]);
});

test("without such a browser desktop mode asks the system's opener, and else says what to do", () => {
  const { home, environment } = computer({ "xdg-open": notingOpener });
  execFileSync(program(), ["desktop"], { env: environment });
  assert.equal(readFileSync(join(home, "opened"), "utf8"), "https://quenro.example/app\n");

  const { status, stderr } = spawnSync(program(), ["desktop"], { env: computer({}).environment, encoding: "utf8" });
  assert.equal(status, 1);
  assert.match(stderr, /^quenro: couldn't start a browser; open https:\/\/quenro.example\/app in yours/);
});
