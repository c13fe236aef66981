// The real program, serving a temporary data folder on loopback, for browser tests and benchmarks.

import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { once } from "node:events";
import { writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { join } from "node:path";

import { program, root, scratchFolder } from "./program.mjs";

export const password = "a test password";

export async function freePort() {
  const probe = createServer().listen(0, "127.0.0.1");
  await once(probe, "listening");
  const { port } = probe.address();
  await once(probe.close(), "close");
  return port;
}

/** Starts the program and resolves, once it serves, to its `pid`, its `log()` and `stop(signal)`. */
export async function launch(words, environment, { file = program(), cwd } = {}) {
  const child = spawn(file, words, { cwd, env: { ...process.env, ...environment }, stdio: ["ignore", "pipe", "pipe"] });
  const exited = once(child, "close");
  const kill = () => child.kill("SIGKILL");
  process.on("exit", kill);
  exited.then(() => process.off("exit", kill));

  let log = "";
  await new Promise((resolve, reject) => {
    for (const stream of [child.stdout, child.stderr]) {
      stream.on("data", (text) => (log += text).includes("serving on") && resolve());
    }
    exited.then(() => reject(new Error(`the server didn't start:\n${log}`)), reject);
  });

  return {
    pid: child.pid,
    log: () => log,
    exited: exited.then(([status]) => status),
    async stop(signal = "SIGTERM") {
      child.kill(signal);
      const [status] = await exited;
      if (signal === "SIGTERM") assert.equal(status, 0, log);
    },
  };
}

/** Calls the API at `url`: `call(method, path, body)` gives the JSON answer and throws unless the status is 200. */
export function apiClient(url, cookie = "") {
  const send = (method, path, body) =>
    fetch(url + path, {
      method,
      headers: { cookie, "content-type": "application/json" },
      body: typeof body === "object" ? JSON.stringify(body) : body,
    });

  async function call(method, path, body) {
    const response = await send(method, path, body);
    const text = await response.text();
    assert.equal(response.status, 200, `${method} ${path}: ${text}`);
    return JSON.parse(text);
  }
  return { cookie, send, call };
}

/**
 * `secretFiles` maps variables that name a file to the text to put in it. Accounts are on, with `password`. `file` is
 * another build of the program; `port` one that QUENRO_LISTEN may name.
 */
export async function startServer({ environment = {}, secretFiles = {}, web = join(root, "web"), file, port } = {}) {
  const folder = scratchFolder();
  port ??= await freePort();
  const url = `http://127.0.0.1:${port}`;

  const variables = {
    QUENRO_DATA: join(folder, "data"),
    HOME: folder,
    ANTHROPIC_API_KEY: "",
    QUENRO_KEY_FILE: "",
    ...environment,
  };
  for (const [name, text] of Object.entries({ QUENRO_PASSWORD_FILE: password, ...secretFiles })) {
    variables[name] = join(folder, name);
    writeFileSync(variables[name], text);
  }

  async function signIn(name = "admin") {
    const response = await apiClient(url).send("POST", "/api/login", { name, password });
    assert.equal(response.status, 200, await response.text());
    return apiClient(url, response.headers.get("set-cookie").split(";")[0]);
  }

  const server = { url, port, data: variables.QUENRO_DATA, signIn };
  // After `stop`, this brings it back on the same port and data.
  server.start = async () => Object.assign(server, await launch(["serve", String(port), web], variables, { file }));
  return server.start();
}
