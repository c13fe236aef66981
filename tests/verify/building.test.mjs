// The building library against the Khronos glTF validator, and against ezdxf as another program that speaks DXF.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import validator from "gltf-validator";
import { program, root, scratchFolder } from "../support/program.mjs";

const probe = (job, input) => execFileSync(program("building_probe"), [job], { input });
const python = (words, input) => execFileSync("/usr/bin/python3", words, { input });
const cottage = python([join(root, "tests/verify/cottage_plan.py")]);

async function validate(glb) {
  const { issues, info } = await validator.validateBytes(new Uint8Array(glb));
  assert.deepEqual(issues.messages, []);
  return info;
}

test("the sample's model is valid glTF", async () => {
  const info = await validate(probe("sample-glb"));
  const boxes = 76;
  assert.equal(info.totalVertexCount, boxes * 24);
  assert.equal(info.totalTriangleCount, boxes * 12);
});

test("the sample's drawing, read back, is valid glTF", async () => {
  assert.equal((await validate(probe("import-glb", probe("sample-dxf")))).materialCount, 5);
});

test("a drawing without walls becomes a model that glTF readers take", async () => {
  const notes = `
import ezdxf, sys
doc = ezdxf.new("R2018")
doc.modelspace().add_text("Site plan", dxfattribs={"layer": "NOTES"})
doc.modelspace().add_circle((0, 0), 500)
doc.write(sys.stdout)`;
  const glb = probe("import-glb", python(["-c", notes]));
  const info = await validate(glb);
  assert.equal(info.totalVertexCount, 0);

  const file = join(scratchFolder(), "empty.glb");
  writeFileSync(file, glb);
  // Raw, since assimp's clean-up refuses any scene without meshes: it drops the default material that nothing uses.
  const read = execFileSync("assimp", ["info", file, "-r"], { encoding: "utf8" });
  assert.match(read, /^Meshes: +0$/m);
});

test("ezdxf reads the sample's drawing", () => {
  const countEntities = `
import collections, ezdxf, json, sys
plan = ezdxf.read(sys.stdin).modelspace()
print(json.dumps(collections.Counter(f"{entity.dxf.layer} {entity.dxftype()}" for entity in plan)))`;
  assert.deepEqual(JSON.parse(python(["-c", countEntities], probe("sample-dxf"))), {
    "WALL LINE": 50,
    "WINDOW LINE": 10,
    "DOOR LINE": 4,
    "DOOR ARC": 4,
    "TEXT TEXT": 5,
    "DIM LINE": 1,
    "DIM TEXT": 1,
  });
});

test("a plan that ezdxf drew is recognised and becomes valid glTF", async () => {
  const rounded = (_key, value) => (typeof value === "number" ? Math.round(value) + 0 : value);
  const { walls, rooms } = JSON.parse(probe("import-json", cottage), rounded);

  assert.deepEqual(
    new Set(walls),
    new Set([
      { line: [0, 120, 8000, 120], thickness: 240, openings: [["door", 1000, 900]] },
      { line: [0, 4880, 8000, 4880], thickness: 240, openings: [["window", 5000, 1500]] },
      { line: [120, 0, 120, 5000], thickness: 240, openings: [] },
      { line: [7880, 0, 7880, 5000], thickness: 240, openings: [["window", 2000, 1200]] },
      { line: [4060, 0, 4060, 5000], thickness: 120, openings: [["passage", 2000, 1000]] },
    ]),
  );
  assert.deepEqual(rooms, [
    ["Living room", 2000, 2500],
    ["厨房", 6000, 2500],
  ]);
  assert.equal((await validate(probe("import-glb", cottage))).materialCount, 5);
});
