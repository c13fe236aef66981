// Chromium for tests and screenshots, and small loopback servers to feed it.
//
//   const browser = await launchBrowser();
//   const site = await serveFolder(folder);
//   const { page, errors } = await openPage(browser, { ...phone, colorScheme: "dark" });
//   await page.goto(`${site.url}/index.html`);
//   await page.screenshot({ path: "home.png", fullPage: true });
//   await Promise.all([browser.close(), site.close()]);
import { once } from "node:events";
import { existsSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import path from "node:path";
import { chromium } from "playwright-core";

export const desktop = { viewport: { width: 1280, height: 800 } };
export const phone = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true };

const actionTimeout = 15_000;

const chromiumFlags = [
  "--disable-quic",
  // A synthetic camera and microphone, for pages opened with the permissions "camera" and "microphone".
  "--use-fake-device-for-media-stream",
  "--allow-loopback-in-peer-connection",
];

const mediaTypes = {
  ".css": "text/css; charset=utf-8",
  ".gif": "image/gif",
  ".html": "text/html; charset=utf-8",
  ".jpg": "image/jpeg",
  ".js": "text/javascript; charset=utf-8",
  ".json": "application/json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".webp": "image/webp",
};

function findChromium() {
  const folders = (process.env.PATH ?? "").split(path.delimiter);
  const program = folders.map((folder) => path.join(folder, "chromium")).find(existsSync);
  if (!program) throw new Error("chromium isn't on PATH");
  return program;
}

// Names that a browser of these tests finds on loopback, as if a DNS record pointed there.
const loopbackNames = new Set();

/** Starts a headless Chromium that can reach nothing but loopback, where it also finds `names`. The caller closes it. */
export function launchBrowser({ args = [], names = [] } = {}) {
  for (const name of names) loopbackNames.add(name);
  const mapped = names.map((name) => `MAP ${name} 127.0.0.1, `).join("");
  const resolving = `--host-resolver-rules=${mapped}MAP * ~NOTFOUND, EXCLUDE 127.0.0.1, EXCLUDE localhost, EXCLUDE *.localhost`;
  return chromium.launch({ executablePath: findChromium(), args: [...chromiumFlags, resolving, ...args] });
}

function isOutside({ protocol, hostname }) {
  return (
    protocol.startsWith("http") && !/^(127\.0\.0\.1|(.+\.)?localhost)$/.test(hostname) && !loopbackNames.has(hostname)
  );
}

/**
 * Opens a page with storage and cookies of its own; `options` are those of Playwright's `newContext`.
 * `errors` collects the page's console errors and uncaught exceptions. Requests for outside hosts (web fonts, video
 * players) get an empty answer, so that they count as no error; `outsideRequests` collects their addresses.
 */
export async function openPage(browser, options = {}) {
  const context = await browser.newContext({ ...desktop, locale: "en-US", ...options });
  context.setDefaultTimeout(actionTimeout);

  const outsideRequests = [];
  await context.route(isOutside, (route) => {
    outsideRequests.push(route.request().url());
    return route.fulfill({ body: "", contentType: route.request().isNavigationRequest() ? "text/html" : "text/css" });
  });

  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.stack ?? error.message));
  page.on("console", (message) => {
    const { url } = message.location();
    if (message.type() === "error" && !url.endsWith("/favicon.ico")) errors.push(`${message.text()} (${url})`);
  });
  return { page, context, errors, outsideRequests };
}

/** Runs a node:http request handler on a free loopback port. `url` has no trailing slash. */
export async function serve(handler) {
  const server = createServer(handler).listen(0, "127.0.0.1");
  await once(server, "listening");
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    async close() {
      server.close();
      server.closeAllConnections();
      await once(server, "close");
    },
  };
}

/** Serves a folder's files. `fallback` names the file for paths without an extension, as a single-page app needs. */
export function serveFolder(folder, { fallback } = {}) {
  return serve(async (request, response) => {
    try {
      let name = path.posix.normalize(decodeURIComponent(new URL(request.url, "http://localhost").pathname));
      if (name.endsWith("/")) name += "index.html";
      if (fallback && !path.extname(name)) name = fallback;

      const body = await readFile(path.join(folder, name));
      response.writeHead(200, { "content-type": mediaTypes[path.extname(name)] ?? "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
}
