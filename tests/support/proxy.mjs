// nginx in front of a test server, set up with blocks taken from the running guide.
import { execFileSync, spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";

/** A certificate for `host` and its `www.` name, valid for a day, as `cert.pem` and `key.pem` in `folder`. */
export function makeCertificate(folder, host) {
  const names = ["-subj", `/CN=${host}`, "-addext", `subjectAltName=DNS:${host},DNS:www.${host}`];
  const files = ["-keyout", join(folder, "key.pem"), "-out", join(folder, "cert.pem")];
  execFileSync("openssl", ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", ...names, ...files], {
    stdio: "ignore",
  });
}

/** Starts nginx with `servers` (its `server` blocks) and everything it writes in `folder`; it stops after `t`. */
export function startNginx(t, folder, servers) {
  const file = (name) => join(folder, name);
  const temporary = ["client_body", "proxy", "fastcgi", "uwsgi", "scgi"].map((kind) => `${kind}_temp_path ${folder};`);
  writeFileSync(
    file("nginx.conf"),
    `daemon off; pid ${file("pid")}; error_log stderr; ${process.getuid() === 0 ? "user root;" : ""}
     events {} http { access_log off; ${temporary.join(" ")} ${servers} }`,
  );
  const proxy = spawn("/usr/sbin/nginx", ["-p", folder, "-c", file("nginx.conf")], { stdio: "inherit" });
  t.after(() => proxy.kill());
}
