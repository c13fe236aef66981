// A small stand-in for the editor: it signs people in and gets a site on line.
import { enter, showForgot, showNewPassword, showSignIn, showSignUp } from "./account.js";
import { call } from "./api.js";
import { showProjects } from "./projects.js";
import { on, sayFailure } from "./view.js";

function showAccount(name) {
  document.querySelector("#account").hidden = false;
  document.querySelector("#account-name").textContent = name;
  on(document.querySelector("#sign-out"), "click", () => call("POST", "/api/logout").then(enter));
}

async function start() {
  const query = new URLSearchParams(location.search);
  if (query.has("activate")) {
    return showNewPassword({ title: "Activate your account", path: "/api/activate", token: query.get("activate") });
  }
  if (query.has("reset")) {
    return showNewPassword({ title: "Choose a new password", path: "/api/reset", token: query.get("reset") });
  }

  const status = await call("GET", "/api/status");
  if (status.signed) {
    if (status.accounts) showAccount(status.user);
    return showProjects();
  }
  if (query.has("signup")) return showSignUp(status);
  if (query.has("forgot")) return showForgot();
  return showSignIn(status);
}

start().catch(sayFailure);
