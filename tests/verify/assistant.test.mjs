// The vision command, and the assistant's schemas against Python's jsonschema.

import assert from "node:assert/strict";
import { execFile, execFileSync } from "node:child_process";
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, test } from "node:test";
import { event, fakeClaude, messageEvents, teaHouse } from "../support/claude.mjs";
import { program, scratchFolder } from "../support/program.mjs";
import { startServer } from "../support/server.mjs";

let nextAnswer;
const claude = await fakeClaude(() => nextAnswer);
after(() => claude.close());

const onePixelPng = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";

/** Runs the command in a folder of its own that holds "shot.PNG". */
function vision(words, environment = {}) {
  const folder = scratchFolder();
  writeFileSync(join(folder, "shot.PNG"), onePixelPng, "base64");
  const env = { HOME: folder, ...claude.environment, ...environment };
  return new Promise((resolve) => {
    execFile(program(), ["vision", ...words], { cwd: folder, env }, (error, stdout, stderr) =>
      resolve({ folder, status: error?.code ?? 0, stdout, stderr }),
    );
  });
}

test("vision writes a site of one page", async () => {
  nextAnswer = { events: messageEvents(teaHouse) };
  const { folder, status, stdout } = await vision(["shot.PNG", "out.json", "in green"]);
  assert.equal(status, 0);
  assert.match(stdout, /^claude: fake-model, effort high, .*\nQuenro: 9 nodes written to out.json; .*"dollars":0.021/);

  const { text, content } = claude.calls.at(-1);
  assert.match(text, /\(1×1 pixels\).*\n\nFrom the person: in green$/);
  assert.deepEqual(content[0].source, { type: "base64", media_type: "image/png", data: onePixelPng });

  const written = readFileSync(join(folder, "out.json"), "utf8");
  assert.match(written, /^{\n {2}"name": "Tea house",/);
  const { pages, tokens } = JSON.parse(written);
  assert.deepEqual([pages.length, tokens.colors], [1, { primary: "#166534" }]);
});

test("vision writes no file when it fails", async () => {
  const cases = [
    { picture: "shot.svg", error: "a .png, .jpg, .webp or .gif, please" },
    { picture: "missing.png", error: "couldn't read missing.png: " },
    { environment: { ANTHROPIC_API_KEY: "" }, error: "no API key (ANTHROPIC_API_KEY or ~/.quenro/anthropic-key)" },
    { answer: { events: event("error", { error: { message: "Overloaded" } }) }, error: "Claude: Overloaded" },
    { answer: { events: messageEvents(teaHouse), breaks: true }, error: "The answer broke off: " },
    { answer: { events: messageEvents(teaHouse, "refusal") }, error: "Claude declined this." },
    { answer: { events: messageEvents({ nodes: [] }) }, error: "nothing was found in the picture" },
  ];
  for (const { picture = "shot.PNG", environment, answer, error } of cases) {
    nextAnswer = answer;
    const { folder, status, stderr } = await vision([picture, "out.json"], environment);
    assert.ok(stderr.startsWith(`quenro: ${error}`), stderr);
    assert.deepEqual([status, readdirSync(folder)], [1, ["shot.PNG"]]);
  }
});

test("the four schemas that are sent are valid and closed, and take the answers that are read", async (t) => {
  const server = await startServer({ environment: claude.environment });
  t.after(() => server.stop());
  const admin = await server.signIn();

  nextAnswer = { events: messageEvents({}) };
  claude.calls.length = 0;
  await admin.call("POST", "/api/generate", { prompt: "A bakery in Lisbon" });
  await admin.call("POST", "/api/edit", { instruction: "Make it blue" });
  await admin.call("POST", "/api/translate", { lang: "zh" });
  const schemas = claude.calls.map(({ schema }) => schema);
  assert.deepEqual(
    schemas.map(({ required }) => required.join()),
    ["template,name,why", "texts,tables,primary,currency", "name,width,font,colors,nodes", "texts"],
  );

  // Answers of the forms that the server reads must fit; a starter that isn't one, or a node kind it lacks, must not.
  const [pick, rewrite, page, translation] = schemas;
  const node = {
    ...{ id: "buy", parent: "", kind: "button", name: "buy", text: "Buy", level: 0, component: "", direction: "" },
    ...{ columns: 0, gap: 8, padding: "12 24", align: "", justify: "", wrap: false, width: "", height: "" },
    ...{ max_width: "", center: false, bg: "$primary", color: "#fff", font_size: 15, font_weight: 600 },
    ...{ line_height: 1.5, text_align: "", radius: 8, border: "", shadow: "sm", crop: [] },
  };
  const teaHousePage = { name: "Tea house", width: 1280, font: "Georgia", colors: [], nodes: [node] };
  const rows = [{ cells: [{ column: "name", value: "Box kite" }] }];
  const newWords = { texts: [{ id: "p1_a", text: "Kites" }], tables: [{ table: "toys", rows }] };
  const cases = [
    { schema: pick, answer: { template: "toys", name: "Kites of Lisbon", why: "It sells toys." } },
    { schema: pick, answer: { template: "kites", name: "Kites of Lisbon", why: "" }, fits: false },
    { schema: rewrite, answer: { ...newWords, primary: "#ffd400", currency: "EUR" } },
    { schema: rewrite, answer: { ...newWords, primary: "#ffd400" }, fits: false },
    { schema: page, answer: teaHousePage },
    { schema: page, answer: { ...teaHousePage, nodes: [{ ...node, kind: "video" }] }, fits: false },
    { schema: translation, answer: { texts: [{ id: "a", text: "سلام 🙂" }] } },
  ];

  const check = `
import json, jsonschema, sys
for case in json.load(sys.stdin):
    jsonschema.Draft202012Validator.check_schema(case["schema"])
    fits = jsonschema.Draft202012Validator(case["schema"]).is_valid(case["answer"])
    assert fits == case.get("fits", True), json.dumps(case["answer"], ensure_ascii=False)`;
  execFileSync("/usr/bin/python3", ["-c", check], { input: JSON.stringify(cases) });

  function assertClosed({ type, items, properties, required, additionalProperties }) {
    if (type === "array") assertClosed(items);
    if (type !== "object") return;
    assert.deepEqual([[...required].sort(), additionalProperties], [Object.keys(properties), false]);
    Object.values(properties).forEach(assertClosed);
  }
  schemas.forEach(assertClosed);
});
