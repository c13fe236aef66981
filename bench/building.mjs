// Importing a floor plan of 2,000 walls, beside ezdxf only loading the same file. Both times include starting up.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { fastest, program, report } from "./support/report.mjs";

const run = (file, words, input) => execFileSync(file, words, { input, encoding: "utf8", maxBuffer: 1 << 26 });
const plan = run(program("building_bench"), ["draw"]);

const ours = await fastest(() => assert.equal(run(program("building_bench"), ["import"], plan), "2000 1000 1000"));
const ezdxf = await fastest(() => run("/usr/bin/python3", ["-c", "import ezdxf, sys; ezdxf.read(sys.stdin)"], plan), 3);

report({
  name: "Importing a DXF plan of 2,000 walls",
  value: ours / 1000,
  unit: "s",
  atMost: 1,
  detail: `${(plan.length / 1e6).toFixed(1)} MB, with 2,000 openings`,
});
report({
  name: "That import, against ezdxf loading the file",
  value: ours / ezdxf,
  detail: `${ours.toFixed(0)} ms against ${ezdxf.toFixed(0)} ms`,
});
