// The server's QR codes, drawn by librsvg and read back by zbar.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, test } from "node:test";

import { scratchFolder } from "../support/program.mjs";
import { startServer } from "../support/server.mjs";

const server = await startServer();
const admin = await server.signIn();
after(() => server.stop());

const qr = (text) => admin.send("GET", `/api/qr?text=${encodeURIComponent(text)}`);

function scan(svg) {
  const picture = join(scratchFolder(), "code.png");
  writeFileSync(picture, execFileSync("rsvg-convert", ["--zoom=2"], { input: svg }));
  return execFileSync("zbarimg", ["--quiet", "--nodbus", "--raw", "--oneshot", "-Sbinary", picture], {
    encoding: "utf8",
  });
}

test("a scanner reads the text back, up to its 800th character", async () => {
  const texts = [
    "https://example.com/sites/anna/Menu/?table=12345678",
    "欢迎光临，请扫码点餐 🍜",
    "a\0b",
    "茶".repeat(770),
  ];
  for (const text of texts) assert.equal(scan(await (await qr(text)).text()), text);
  assert.equal(scan(await (await qr("é".repeat(801))).text()), "é".repeat(800));
});

test("the empty text gives the smallest code", async () => {
  const response = await qr("");
  assert.equal(response.headers.get("content-type"), "image/svg+xml");
  assert.equal(response.headers.get("cache-control"), "private, max-age=3600");
  assert.match(await response.text(), /width="348" height="348".* d="M48 48h12v12H48V48M60 48/);
});

test("refusals are plain text", async () => {
  const shown = async (response) => [response.status, await response.text()];
  assert.deepEqual(await shown(await qr("茶".repeat(800))), [400, "Too long for a QR code."]);
  assert.deepEqual(await shown(await fetch(`${server.url}/api/qr?text=a`)), [401, "Sign in first."]);
});
