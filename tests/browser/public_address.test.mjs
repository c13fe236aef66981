// A site published on a server behind the TLS proxy of running.md answers its visitors at the server's public address,
// whichever address the designer published it from.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { after, test } from "node:test";

import { launchBrowser, openPage } from "../support/browser.mjs";
import { quenro, root, scratchFolder } from "../support/program.mjs";
import { makeCertificate, startNginx } from "../support/proxy.mjs";
import { freePort, password, startServer } from "../support/server.mjs";

const browser = await launchBrowser();
after(() => browser.close());

const screenshots = process.env.QUENRO_SCREENSHOTS;

const guide = readFileSync(join(root, "docs/running.md"), "utf8");

/** The fenced blocks of code in a section of the guide. */
function blocksOf(heading, language) {
  const section = guide.split(/^## /m).find((part) => part.startsWith(`${heading}\n`));
  return Array.from(section.matchAll(new RegExp(`\`\`\`${language}\n(.*?)\`\`\``, "gs")), ([, block]) => block);
}

/**
 * nginx with a server block of the guide, for `host` on `port` or a free one, in front of `server`: that for TLS, or
 * that for a designer's own domain.
 */
async function startProxy(t, server, host, { port, section = "Behind a TLS proxy" } = {}) {
  const folder = scratchFolder();
  const file = (name) => join(folder, name);
  port ??= await freePort();
  makeCertificate(folder, host);

  const block = blocksOf(section, "nginx")[0]
    .split(/\n(?=server \{)/)[0]
    .replace(/^.*listen \[::\].*\n/gm, "")
    .replace("listen 443", `listen 127.0.0.1:${port}`)
    .replace(/server_name .*;/, `server_name ${host} www.${host};`)
    .replace(/\/etc\/letsencrypt\/\S+\/fullchain.pem/, file("cert.pem"))
    .replace(/\/etc\/letsencrypt\/\S+\/privkey.pem/, file("key.pem"))
    .replace("127.0.0.1:8793", `127.0.0.1:${server.port}`)
    // The guide's proxy listens on 443, which a browser leaves out of the host it names.
    .replace("Host $host", "Host $http_host");
  startNginx(t, folder, block);

  const url = `https://${host}:${port}`;
  /** curl through the proxy; `words` come before the address. */
  const curl = (path, ...words) =>
    execFileSync("curl", [
      ...["-fsS", "--retry", "20", "--retry-connrefused", "--cacert", file("cert.pem")],
      ...["--resolve", `${host}:${port}:127.0.0.1`, ...words, url + path],
    ]).toString();
  curl("/api/status");
  return { url, curl, certificate: file("cert.pem") };
}

/** What the owner reads of the project `id`. */
function ownersView(owner, id) {
  const get = (path) => owner.call("GET", path);
  return {
    entries: async () => (await get(`/api/forms/${id}`)).entries,
    orders: async () => (await get(`/api/orders/${id}`)).orders,
    chat: () => get(`/api/projects/${id}/chat`),
  };
}

/** A visitor at `home` books an exam, orders a frame and writes in the chat. */
async function visit(t, home, owner, shot) {
  const { page, context, errors } = await openPage(browser, { ignoreHTTPSErrors: true });
  t.after(() => context.close());
  // Such as the address the editor was opened at. Web fonts come from outside.
  const otherServers = [];
  page.on("request", (request) => {
    const { origin, hostname } = new URL(request.url());
    const isOurs = hostname === "127.0.0.1" || hostname.endsWith("localhost");
    if (isOurs && origin !== new URL(home).origin) otherServers.push(request.url());
  });
  const press = (name) => page.getByRole("button", { name, exact: true }).click();

  await page.goto(`${home}exam.html`);
  await page.getByPlaceholder("Your name").fill("Ida Lindqvist");
  await page.getByPlaceholder("Email or phone").fill("ida@example.com");
  await page.getByPlaceholder("Preferred day and time").fill("Friday at ten");
  await press("Book the exam");
  await page.getByRole("heading", { name: "Thank you" }).waitFor();

  await page.goto(home);
  await page.getByText("Choose →").first().click();
  for (const choice of ["Tortoise", "Single vision", "Standard", "Medium"]) await press(choice);
  await page.getByText("Add to cart").first().click();
  await page.locator('a[href$="#cart"]').first().click();
  await page.locator(".qel-order [name=name]").fill("Ida Lindqvist");
  await page.locator(".qel-order [name=email]").fill("ida@example.com");
  await press("Pick-up");
  await press("Place order");
  await page.getByText("Thank you! Your order number is").waitFor();
  await page.keyboard.press("Escape");

  await page.locator(".qel-chat-b").click();
  await page.getByPlaceholder("Your name").fill("Ida");
  await press("Start chatting");
  await page.locator(".qel-cp").first().click();
  await page.getByPlaceholder("Write a message…").fill("Do you have these in blue?");
  await page.keyboard.press("Enter");
  await page.locator(".qel-ctalk").getByText("Do you have these in blue?").waitFor();
  if (screenshots) await page.screenshot({ path: join(screenshots, shot) });

  assert.deepEqual(errors, []);
  assert.deepEqual(otherServers, []);
  const [entry] = await owner.entries();
  assert.deepEqual(entry.fields.slice(0, 2), [
    ["your-name", "Ida Lindqvist"],
    ["email-or-phone", "ida@example.com"],
  ]);
  assert.equal((await owner.orders()).length, 1);
  assert.equal((await owner.chat()).customers, 1);
}

test("a site published from the editor at the loopback address answers at QUENRO_PUBLIC_URL", async (t) => {
  const port = await freePort();
  const host = "sites.localhost";
  const server = await startServer({ environment: { QUENRO_PUBLIC_URL: `https://${host}:${port}/` } });
  t.after(() => server.stop());
  const { url } = await startProxy(t, server, host, { port });

  const { page, context } = await openPage(browser);
  t.after(() => context.close());
  await page.goto(`${server.url}/app`);
  await page.locator("[name=name]").fill("admin");
  await page.locator("[name=password]").fill(password);
  await page.keyboard.press("Enter");
  await page.getByRole("button", { name: /Eyeglasses shop/ }).click();
  await page.getByRole("button", { name: "Publish", exact: true }).click();
  await page.getByText("is live at").waitFor();

  const admin = await server.signIn();
  const [project] = (await admin.call("GET", "/api/projects")).projects;
  await visit(t, `${url}/sites/${project.publish}/`, ownersView(admin, project.id), "public-address.png");
});

test("a document without a forms address, published through the proxy, answers there", async (t) => {
  const server = await startServer();
  t.after(() => server.stop());
  const { url, curl } = await startProxy(t, server, "shop.localhost");

  const jar = join(scratchFolder(), "cookies");
  curl("/api/login", "-c", jar, "--json", JSON.stringify({ name: "admin", password }));
  curl("/api/projects/specs", "-b", jar, "-X", "PUT", "--json", quenro("json", "optical"));
  const { name } = JSON.parse(curl("/api/publish", "-b", jar, "--json", '{"project": "specs"}'));

  const admin = await server.signIn();
  await visit(t, `${url}/sites/${name}/`, ownersView(admin, "specs"), "request-origin.png");
});

test("the guide's commands read the orders and entries, and show the site at a domain of its own", async (t) => {
  const server = await startServer();
  t.after(() => server.stop());
  const { url, curl, certificate } = await startProxy(t, server, "sites.localhost");
  const domain = await startProxy(t, server, "nour.test", { section: "A designer's own domain" });

  const admin = await server.signIn();
  await admin.call("PUT", "/api/projects/specs", JSON.parse(quenro("json", "optical")));
  const { name } = await admin.call("POST", "/api/publish", { project: "specs" });
  await fetch(`${server.url}/api/form/specs/booking`, { method: "POST", body: new URLSearchParams({ day: "Friday" }) });

  const script = [...blocksOf("Orders, entries and chat", "sh"), ...blocksOf("A designer's own domain", "sh")]
    .join("")
    .replaceAll("https://sites.example.com", url)
    .replaceAll("PROJECT", "specs")
    .replace('"anna"', '"admin"')
    .replace("…", password)
    .replace("nour-cafe.com", "nour.test")
    .replace("anna/nour", name);
  const folder = scratchFolder();
  const output = execFileSync("bash", ["-e", "-o", "pipefail", "-c", script], {
    cwd: folder,
    encoding: "utf8",
    env: { ...process.env, CURL_CA_BUNDLE: certificate },
  });
  assert.match(output, /"entries":\[\{.*"fields":\[\["day","Friday"\]\]/);
  assert.match(output, /"orders":\[\]/);
  assert.match(output, /"domain":"nour.test"/);

  const { port } = new URL(domain.url);
  const withWww = ["--resolve", `www.nour.test:${port}:127.0.0.1`, `https://www.nour.test:${port}/`];
  const home = execFileSync("curl", ["-fsS", "--cacert", domain.certificate, ...withWww]);
  assert.match(home.toString(), /<title>Frames · Clearview Optical<\/title>/);
  assert.match(curl(`/sites/${name}/`), /Clearview Optical/);

  // As routes.md warns.
  const byName = await admin.send("GET", `/api/orders/${name.split("/")[1]}`);
  assert.deepEqual(
    [byName.status, await byName.json()],
    [403, { error: "That project isn't yours (ask its owner to share it)." }],
  );
});
