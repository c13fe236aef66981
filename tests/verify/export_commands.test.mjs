import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { box, cafeSite, column, documentFile, exported, link, pageOf } from "../support/documents.mjs";
import { program, quenro, scratchFolder } from "../support/program.mjs";

const showRoom = cafeSite({ share: "asset:../../escaped" });
showRoom.assets["../../escaped"] = "data:,gotcha";
showRoom.pages.push({ title: "Room", path: "/room", page: pageOf("p3_", { kind: "scene" }) });

const web = scratchFolder();
mkdirSync(join(web, "qel3d/sources"), { recursive: true });
writeFileSync(join(web, "qel3d/qel3d-run.js"), "// viewer");

for (const { command, top, media } of [
  { command: "html", top: "caf-nour-html", media: "" },
  { command: "react", top: "caf-nour", media: "public" },
]) {
  test(`unzip accepts the ${command} archive, which holds the same files as the folder`, () => {
    const archive = exported(command, showRoom, { name: "site.zip", web });
    const folder = exported(command, showRoom, { web });
    const unpacked = scratchFolder();
    execFileSync("unzip", ["-tq", archive]);
    execFileSync("unzip", ["-q", archive, "-d", unpacked]);

    execFileSync("diff", ["-r", join(unpacked, top), folder]);
    assert.deepEqual(readdirSync(unpacked), [top]);
    assert.deepEqual(readdirSync(join(folder, media, "images")), ["bun.svg"]);
    assert.deepEqual(readdirSync(join(folder, media, "qel3d")), ["qel3d-run.js"]);
    assert.equal(readFileSync(join(folder, media, "qel3d/qel3d-run.js"), "utf8"), "// viewer");
  });
}

test("a starter is exported by its key, and a scene even without the viewer's files", () => {
  const out = scratchFolder();
  quenro("html", "landing", out);
  assert.ok(readdirSync(out).includes("index.html"));
  assert.ok(readdirSync(exported("html", showRoom)).includes("room.html"));
});

test("an export says what of the site no server will answer, and succeeds", () => {
  const chat = cafeSite({ pages: [{ title: "Home", path: "/", page: pageOf("p1_", link("Talk to us", "#chat")) }] });
  const ownForm = box("form", { ...column, form: "@https://forms.example/nour" }, { kind: "input", name: "email" });
  const warning = (services) =>
    `quenro: nothing will answer this export's ${services}, as the site names no server for them (no forms_url); ` +
    "a published project's document, as GET /api/projects/ID gives it, names its server\n";
  const cases = [
    { name: "a starter with a shop and forms", words: ["optical"], says: warning("shop and forms") },
    { name: "a chat link", words: [documentFile(chat)], says: warning("chat") },
    {
      name: "a form to an address of its own",
      words: [documentFile(cafeSite({ pages: [{ path: "/", page: pageOf("p1_", ownForm) }] }))],
      says: "",
    },
    {
      name: "a published project's document",
      words: [documentFile({ ...chat, forms_url: "https://sites.example/api/form/nour" })],
      says: "",
    },
  ];
  for (const command of ["html", "react"]) {
    for (const { name, words, says } of cases) {
      const { status, stderr } = spawnSync(program(), [command, ...words, scratchFolder()], { encoding: "utf8" });
      assert.deepEqual([status, stderr], [0, says], `${command}: ${name}`);
    }
  }
});

test("a failure is one line and status 1", () => {
  const out = scratchFolder();
  const file = documentFile(cafeSite());
  for (const [words, message] of [
    [["no-such-starter", out], /^quenro: no-such-starter: no starter has that key.*No such file or directory\n$/],
    [[documentFile({ pages: 3 }), out], /^quenro: couldn't read .*site\.json: invalid type: .*\n$/],
    [[file, join(file, "below")], /^quenro: couldn't write .*below\/index\.html: .*\n$/],
    [[file, join(file, "below.zip")], /^quenro: couldn't write .*below\.zip: .*\n$/],
  ]) {
    const { status, stderr } = spawnSync(program(), ["html", ...words], { encoding: "utf8" });
    assert.equal(status, 1);
    assert.match(stderr, message);
  }
});

test("a site whose cards would grow past any page's room fails in both exports", () => {
  // Each dish repeats a card and its link: two copies an item, beyond what one page may hold.
  const crowded = cafeSite();
  crowded.collections[0].items = Array.from({ length: 100_001 }, () => ({}));
  const file = documentFile(crowded);
  for (const command of ["html", "react"]) {
    const { status, stderr } = spawnSync(program(), [command, file, scratchFolder()], { encoding: "utf8" });
    assert.equal(status, 1);
    assert.equal(stderr, "quenro: a page's repeated items make too many nodes\n");
  }
});
