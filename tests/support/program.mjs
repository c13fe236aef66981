import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

export const root = fileURLToPath(new URL("../..", import.meta.url));

/** The path of a built program. QUENRO_BUILD names another build folder than the optimised one. */
export const program = (name = "quenro") => resolve(root, process.env.QUENRO_BUILD ?? "build", name);

/** Runs a command of quenro to its end and gives what it printed. */
export const quenro = (...words) => execFileSync(program(), words, { cwd: root, encoding: "utf8", maxBuffer: 1 << 28 });

let scratchRoot;

/** An empty folder that goes when the process ends. */
export function scratchFolder() {
  if (!scratchRoot) {
    scratchRoot = mkdtempSync(join(tmpdir(), "quenro-"));
    process.on("exit", () => rmSync(scratchRoot, { recursive: true, force: true, maxRetries: 3 }));
  }
  return mkdtempSync(join(scratchRoot, "scratch-"));
}
