import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { once } from "node:events";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

import { program, quenro, root, scratchFolder } from "../support/program.mjs";
import { freePort, launch } from "../support/server.mjs";

// A data folder on a small file system of its own, which `script` mounts there, in a mount namespace that a sleeping
// process holds. Nothing where it couldn't mount one.
async function smallDisk(t, { script, inUserNamespace }) {
  const folder = join(scratchFolder(), "data");
  mkdirSync(folder);
  const holder = spawn(
    "unshare",
    [inUserNamespace ? "-rm" : "-m", "sh", "-c", `${script(folder)} && echo ready && exec sleep 600`],
    {
      stdio: ["ignore", "pipe", "ignore"],
    },
  );
  t.after(() => holder.kill("SIGKILL"));
  const [ready] = await Promise.race([once(holder.stdout, "data"), once(holder, "exit").then(() => [null])]);
  if (!ready) return null;
  const inside = ["-t", String(holder.pid), ...(inUserNamespace ? ["-U"] : []), "-m", "--preserve-credentials"];
  return {
    folder,
    run: (...words) => execFileSync("nsenter", [...inside, ...words], { encoding: "utf8" }),
    launch: (words, environment) => launch([...inside, program(), ...words], environment, { file: "nsenter" }),
  };
}

const tmpfs = (size) => ({
  script: (folder) => `mount -t tmpfs -o size=${size} tmpfs ${folder}`,
  inUserNamespace: true,
});
// As mkfs.ext4 makes a file system below 512 MB: blocks of 1 KiB, smaller than a page of memory. Mounting an image
// takes root.
const smallBlocks = (size) => ({
  script: (folder) => {
    const image = join(folder, "..", "disk.img");
    return `truncate -s ${size} ${image} && mkfs.ext4 -q -F -b 1024 -m 0 ${image} && mount -o loop ${image} ${folder}`;
  },
  inUserNamespace: false,
});

test("on a full disk, writes fail out loud and what was acknowledged stays", async (t) => {
  await fillUnderTheServer(t, await smallDisk(t, tmpfs("3m")));
});

test("on a full disk of blocks smaller than a page, the server lives and keeps what it acknowledged", async (t) => {
  const disk = await smallDisk(t, smallBlocks("4m"));
  if (!disk) return t.skip("this machine can't mount a disk image");
  await fillUnderTheServer(t, disk);
});

async function fillUnderTheServer(t, disk) {
  const port = await freePort();
  const url = `http://127.0.0.1:${port}`;
  const start = () =>
    disk.launch(["serve", String(port), join(root, "web")], { QUENRO_DATA: disk.folder, HOME: disk.folder });
  let server = await start();
  t.after(() => server.stop("SIGKILL"));

  const cafe = JSON.parse(quenro("json", "cafe"));
  const send = async (method, path, body, headers = {}) => {
    const response = await fetch(url + path, {
      method,
      headers: { "content-type": "application/json", ...headers },
      body: JSON.stringify(body),
    });
    // A body that the disk has no room to hold is refused before any route reads it, in the server's plain words.
    if (response.status === 503 && !response.headers.get("content-type")?.includes("json"))
      return { status: response.status, answer: { error: await response.text() } };
    return { status: response.status, answer: await response.json() };
  };
  const order = {
    name: "Ida",
    email: "ida@example.com",
    how: "pickup",
    items: [{ c: "menu", i: "m1", q: 1, o: { size: "Small", milk: "Oat +0.75" } }],
  };

  const acknowledged = { edition: 0, published: 0, orders: [] };
  let refusals = 0;
  for (let edition = 1; refusals < 20 && edition < 500; ++edition) {
    const site = { ...cafe, name: `Ember ${edition}`, publish: "ember", forms_url: `${url}/api/form/ember` };
    const saved = await send("PUT", "/api/projects/ember", site);
    if (saved.status === 200) acknowledged.edition = edition;
    else assert.equal(typeof saved.answer.error, "string", JSON.stringify(saved));

    const published = await send("POST", "/api/publish", { project: "ember" });
    if (published.status === 200) acknowledged.published = acknowledged.edition;
    else assert.equal(typeof published.answer.error, "string", JSON.stringify(published));

    // Each from a buyer of their own, as a proxy tells it: one address may place only a few orders.
    const buyer = { "x-forwarded-for": `198.51.${100 + Math.floor(edition / 256)}.${edition % 256}` };
    const placed = await send("POST", "/api/order/ember", order, buyer);
    if (placed.answer.number) acknowledged.orders.push(placed.answer.number);
    else assert.equal(typeof placed.answer.error, "string", JSON.stringify(placed));

    refusals += [saved, published].filter(({ status }) => status !== 200).length + (placed.answer.number ? 0 : 1);
  }
  assert.ok(refusals >= 20, "the disk never filled");
  assert.ok(acknowledged.edition > 0 && acknowledged.orders.length > 0, "nothing fitted on the disk");
  assert.match(disk.run("df", "--output=avail", disk.folder), /\n\s*\d{1,3}\n/, "the disk is nearly full");

  await server.stop("SIGKILL");
  server = await start();
  const stored = await send("GET", "/api/projects/ember");
  assert.ok(Number(stored.answer.name.replace("Ember ", "")) >= acknowledged.edition, stored.answer.name);
  const page = await (await fetch(`${url}/sites/admin/ember/`)).text();
  assert.ok(Number(page.match(/Ember (\d+)/)?.[1]) >= acknowledged.published, "the published site");
  assert.match(page, /<\/html>\n$/);
  const { answer } = await send("GET", "/api/orders/ember");
  const kept = new Set(answer.orders.map(({ id }) => id));
  assert.deepEqual(
    acknowledged.orders.filter((number) => !kept.has(number)),
    [],
  );
  for (const file of ["quenro.db", "designers/admin/data.db"])
    assert.equal(disk.run("sqlite3", join(disk.folder, file), "PRAGMA integrity_check").trim(), "ok", file);
}
