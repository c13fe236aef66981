import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

import { program, root, scratchFolder } from "../support/program.mjs";
import { makeCertificate, startNginx } from "../support/proxy.mjs";
import { freePort, launch, password, startServer } from "../support/server.mjs";

const document = (name) => readFileSync(join(root, "docs", name), "utf8");

test("the examples of the routes run as they are written", async (t) => {
  const port = await freePort();
  const server = await launch(["serve", String(port)], { QUENRO_DATA: scratchFolder() });
  t.after(() => server.stop());

  const script = Array.from(document("routes.md").matchAll(/```sh\n(.*?)```/gs), ([, block]) => block)
    .join("")
    .replace("8793", port)
    .replace("build/quenro", program());
  const output = execFileSync("bash", ["-e", "-o", "pipefail", "-c", script], { encoding: "utf8" });

  assert.match(output, /"url":"sites\/admin\/ember-coffee\/"/);
  assert.match(output, /"orders":\[\{.*"cents":1050/);
});

test("every variable that the program reads is described", () => {
  const found = execFileSync("grep", ["-rhoE", '"QUENRO_[A-Z_]+"', join(root, "src")], { encoding: "utf8" });
  const described = document("configuration.md");
  const missing = found.match(/\w+/g).filter((variable) => !described.includes(`\`${variable}\``));
  assert.deepEqual(missing, []);
});

test("behind the proxy of running.md, cookies are secure and large bodies pass", async (t) => {
  const server = await startServer();
  t.after(() => server.stop());
  const folder = scratchFolder();
  const [secure, plain] = [await freePort(), await freePort()];
  const file = (name) => join(folder, name);

  makeCertificate(folder, "sites.example.com");
  const block = document("running.md")
    .match(/```nginx\n(.*?)```/s)[1]
    .replace(/^.*listen \[::\].*\n/gm, "")
    .replace("listen 443", `listen 127.0.0.1:${secure}`)
    .replace("listen 80", `listen 127.0.0.1:${plain}`)
    .replace(/\/etc\/letsencrypt\/\S+\/fullchain.pem/, file("cert.pem"))
    .replace(/\/etc\/letsencrypt\/\S+\/privkey.pem/, file("key.pem"))
    .replace("127.0.0.1:8793", `127.0.0.1:${server.port}`);
  startNginx(t, folder, block);

  const curl = (path, ...words) =>
    execFileSync("curl", [
      ...["-sS", "-i", "--retry", "20", "--retry-connrefused", "--cacert", file("cert.pem")],
      ...["--resolve", `sites.example.com:${secure}:127.0.0.1`, ...words, `https://sites.example.com:${secure}${path}`],
    ]).toString();

  const login = curl("/api/login", "--json", JSON.stringify({ name: "admin", password }));
  assert.match(login, /^set-cookie: quenro=\w+;.*; Secure/im);
  const cookie = login.match(/^set-cookie: (quenro=\w+)/im)[1];
  const description = "x".repeat(3 << 20);
  writeFileSync(
    file("site.json"),
    JSON.stringify({ name: "Large", pages: [{ title: "Home", path: "/", description }] }),
  );
  assert.match(
    curl("/api/projects/large", "-X", "PUT", "-b", cookie, "--json", `@${file("site.json")}`),
    /^HTTP\/2 200/,
  );
  assert.match(curl("/api/status", "-b", cookie), /"user":"admin"/);
  assert.match(execFileSync("curl", ["-sS", "-i", `http://127.0.0.1:${plain}/app`]).toString(), /^HTTP\/1.1 301/);
});
