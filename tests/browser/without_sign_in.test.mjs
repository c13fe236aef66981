// A server without sign-in, as scripts/run starts it, and a page of another site whose name was made to point at this
// computer (DNS rebinding): this computer's browser then brings the page's requests here, under the page's name.
import assert from "node:assert/strict";
import { request } from "node:http";
import { networkInterfaces } from "node:os";
import { join } from "node:path";
import { test } from "node:test";

import { launchBrowser, openPage, serve } from "../support/browser.mjs";
import { cafeSite } from "../support/documents.mjs";
import { root, scratchFolder } from "../support/program.mjs";
import { apiClient, freePort, launch } from "../support/server.mjs";
import { publishSite } from "../support/sites.mjs";

async function startWithoutSignIn(t, more = () => ({})) {
  const folder = scratchFolder();
  const port = await freePort();
  const environment = {
    QUENRO_DATA: join(folder, "data"),
    HOME: folder,
    ANTHROPIC_API_KEY: "",
    QUENRO_KEY_FILE: "",
    ...more(port),
  };
  const server = await launch(["serve", String(port), join(root, "web")], environment);
  t.after(() => server.stop());
  return { ...server, port, url: `http://127.0.0.1:${port}` };
}

/** What a page at `origin` gets from its own server for each `[method, path]`, by status. */
async function askFrom(context, origin, requests) {
  const page = await context.newPage();
  await page.goto(`${origin}/sites/admin/cafe/`);
  return page.evaluate(
    (sent) =>
      Promise.all(
        sent.map(async ([method, path]) => {
          const answer = await fetch(path, { method });
          return [method, path, answer.status, (await answer.json()).error ?? ""];
        }),
      ),
    requests,
  );
}

test("without sign-in, a page whose name points at this computer acts as nobody", async (t) => {
  const server = await startWithoutSignIn(t);
  const admin = apiClient(server.url);
  await publishSite(server, admin, "cafe", cafeSite());

  const browser = await launchBrowser({ names: ["rebound.test"] });
  t.after(() => browser.close());
  const context = await browser.newContext();

  const requests = [
    ["GET", "/api/projects"],
    ["DELETE", "/api/projects/cafe"],
    ["POST", "/api/social/cafe/like/1"],
  ];
  const refused = "This Quenro has no sign-in, so it takes that only at this computer's own names, such as localhost.";
  assert.deepEqual(await askFrom(context, `http://rebound.test:${server.port}`, requests), [
    ["GET", "/api/projects", 401, "Sign in to see your projects."],
    ["DELETE", "/api/projects/cafe", 403, refused],
    ["POST", "/api/social/cafe/like/1", 200, ""],
  ]);
  // The same page at this computer's own name, beside it.
  const [listed, liked] = await askFrom(context, `http://localhost:${server.port}`, [requests[0], requests[2]]);
  assert.deepEqual([listed[2], liked[2]], [200, 200]);

  const { projects } = await admin.call("GET", "/api/projects");
  assert.deepEqual(
    projects.map(({ id }) => id),
    ["cafe"],
  );
});

/** This computer's address on its network, from which its own requests come as a device's would. */
const networkAddress = Object.values(networkInterfaces())
  .flat()
  .find(({ family, internal }) => family === "IPv4" && !internal)?.address;

/** Sends `method path` to `address`, under the `host` given, and answers `[status, error]`. */
function askAt(address, port, host, method, path, body) {
  return new Promise((resolve, reject) => {
    const headers = { host, "content-type": "application/json" };
    const sent = request({ host: address, port, method, path, headers, localAddress: address }, (answer) => {
      let text = "";
      answer.on("data", (piece) => (text += piece));
      answer.on("end", () => resolve([answer.statusCode, JSON.parse(text).error ?? ""]));
    });
    sent.on("error", reject);
    sent.end(body && JSON.stringify(body));
  });
}

test(
  "without sign-in on every address, a device of the network is nobody, whichever name of this computer it writes",
  { skip: !networkAddress && "this computer has no address on a network" },
  async (t) => {
    const server = await startWithoutSignIn(t, (port) => ({
      QUENRO_LISTEN: `0.0.0.0:${port}`,
      QUENRO_PUBLIC_URL: `http://${networkAddress}:${port}`,
    }));
    const admin = apiClient(server.url);
    await publishSite(server, admin, "cafe", cafeSite());

    // The device here is this computer at its own network address, and is told so.
    const elsewhere =
      "This Quenro has no sign-in, so its editor opens only at this computer's own names: go to " +
      `http://127.0.0.1:${server.port}/app.`;
    const device = (host, method, path, body) => askAt(networkAddress, server.port, host, method, path, body);
    const names = [`localhost:${server.port}`, `127.0.0.1:${server.port}`, `0.0.0.0:${server.port}`];
    const deletes = await Promise.all(names.map((host) => device(host, "DELETE", "/api/projects/cafe")));
    assert.deepEqual(deletes, Array(3).fill([403, elsewhere]));
    const signIn = { name: "admin", password: "a guess" };
    assert.deepEqual(await device(names[0], "POST", "/api/login", signIn), [403, elsewhere]);
    // What the device may do, as any visitor may.
    assert.deepEqual(await device(names[0], "POST", "/api/social/cafe/like/1"), [200, ""]);

    // This computer, beside it, at the same names.
    const here = (host, method, path, body) => askAt("127.0.0.1", server.port, host, method, path, body);
    assert.deepEqual(await here(names[2], "POST", "/api/login", signIn), [200, ""]);
    const { projects } = await admin.call("GET", "/api/projects");
    assert.deepEqual(
      projects.map(({ id }) => id),
      ["cafe"],
    );
    assert.deepEqual(await here(names[0], "DELETE", "/api/projects/cafe"), [200, ""]);
  },
);

test("without sign-in, the editor at another name of this computer says at once where it is", async (t) => {
  const server = await startWithoutSignIn(t);
  const browser = await launchBrowser({ names: ["mybox.lan"] });
  t.after(() => browser.close());
  const { page, errors } = await openPage(browser);

  await page.goto(`http://mybox.lan:${server.port}/app`);
  const editor = `http://127.0.0.1:${server.port}/app`;
  const said = `This Quenro has no sign-in, so its editor opens only at this computer's own names: go to ${editor}.`;
  await page.getByText(said).waitFor();
  assert.equal(await page.getByLabel("Password").count(), 0);
  const screenshots = process.env.QUENRO_SCREENSHOTS;
  if (screenshots) await page.screenshot({ path: join(screenshots, "no-sign-in-here.png") });

  // There the editor opens without one.
  await page.getByRole("link", { name: editor }).click();
  await page.getByRole("heading", { name: "Your sites" }).waitFor();
  assert.deepEqual(errors, []);
});

test(
  "without sign-in on one network address alone, the start says that nobody can edit it, and how to",
  { skip: !networkAddress && "this computer has no address on a network" },
  async (t) => {
    const server = await startWithoutSignIn(t, (port) => ({ QUENRO_LISTEN: `${networkAddress}:${port}` }));
    const nobody =
      `This Quenro has no sign-in and listens only on ${networkAddress}, where no request counts as this computer's, ` +
      `so nobody can edit it. To edit it on this computer, start it with QUENRO_LISTEN=127.0.0.1:${server.port} ` +
      `(or 0.0.0.0:${server.port}, with QUENRO_PUBLIC_URL set to the address at which the network reaches it); for ` +
      `sign-ins, with QUENRO_PASSWORD_FILE.`;
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.match(server.log(), new RegExp(`Quenro: serving on http://${networkAddress}:${server.port}/\n`));
    assert.ok(server.log().includes(`Quenro: ${nobody}\n`), server.log());
    assert.ok(!server.log().includes("the editor is at"), server.log());

    const host = `${networkAddress}:${server.port}`;
    assert.deepEqual(await askAt(networkAddress, server.port, host, "DELETE", "/api/projects/cafe"), [403, nobody]);
    // The editor's page says the same at once.
    const status = await (await fetch(`http://${host}/api/status`)).json();
    assert.deepEqual([status.signed, status.no_sign_in], [false, nobody]);
  },
);

test("a page of another site that lays the editor, unseen, under its own button changes nothing", async (t) => {
  const server = await startWithoutSignIn(t);
  const admin = apiClient(server.url);
  const { url: siteUrl } = await publishSite(server, admin, "cafe", cafeSite());
  const browser = await launchBrowser();
  t.after(() => browser.close());

  // Where the editor shows its button to take the site off line.
  const { page } = await openPage(browser);
  await page.goto(`${server.url}/app`);
  const box = await page.getByRole("button", { name: "Unpublish" }).boundingBox();
  const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];

  const trap = await serve((_, answer) => {
    answer.writeHead(200, { "content-type": "text/html; charset=utf-8" });
    answer.end(`<!doctype html><body style="margin:0">
      <button style="position:absolute; left:${x - 60}px; top:${y - 20}px; width:120px; height:40px">Win a prize</button>
      <iframe src="${server.url}/app" style="position:absolute; inset:0; width:100%; height:100%; border:0;
        opacity:0.01; z-index:2"></iframe></body>`);
  });
  t.after(() => trap.close());
  const { page: visitor } = await openPage(browser);
  await visitor.goto(trap.url);
  await visitor.waitForTimeout(1000);
  await visitor.mouse.click(x, y);
  await visitor.waitForTimeout(1000);

  const { projects } = await admin.call("GET", "/api/projects");
  assert.equal(projects.find(({ id }) => id === "cafe").live, true);
  assert.equal((await fetch(siteUrl)).status, 200);

  // What each page says of frames: the editor's and the setup pages only at their own origin, a site's as before.
  const framing = async (path) => {
    const { headers } = await fetch(`${server.url}${path}`);
    return [path, headers.get("x-frame-options"), headers.get("content-security-policy")];
  };
  const own = ["SAMEORIGIN", "frame-ancestors 'self'"];
  assert.deepEqual(
    await Promise.all(
      ["/app", "/sites/admin/app", "/admin/main.js", "/", "/connect", "/sites/admin/cafe/"].map(framing),
    ),
    [
      ["/app", ...own],
      ["/sites/admin/app", ...own],
      ["/admin/main.js", ...own],
      ["/", ...own],
      ["/connect", ...own],
      ["/sites/admin/cafe/", null, null],
    ],
  );
});
