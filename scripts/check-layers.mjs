// Fails when a source includes a header from a higher layer. src/CMakeLists.txt lists the layers, lowest first.

import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";

const layers = readFileSync("src/CMakeLists.txt", "utf8")
  .match(/quenro_add_folders\(([^)]*)\)/)[1]
  .trim()
  .split(/\s+/);
const layerOf = (path) => layers.findIndex((layer) => path.startsWith(`${layer}/`));

for (const file of execFileSync("git", ["ls-files", "src/*/*.h", "src/*/*.cpp"]).toString().trim().split("\n")) {
  for (const [, header] of readFileSync(file, "utf8").matchAll(/^#include "(.*)"/gm)) {
    if (layerOf(header) <= layerOf(file.slice("src/".length))) continue;
    console.error(`${file} includes ${header}, which lies above it`);
    process.exitCode = 1;
  }
}
