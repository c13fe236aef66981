import { call } from "./api.js";
import { copyOf, on, show } from "./view.js";

// Where a mailed link should lead back to.
const base = location.origin + location.pathname;

// Replacing the address takes a link's token out of the history too.
export const enter = () => location.replace(location.pathname);

/** Shows a form that posts its fields, with `extra`, and hands the answer to `then`. Gives the form's parts. */
function showForm(template, { path, extra, then = enter }) {
  const { element, parts } = copyOf(template);
  on(element, "submit", async () => {
    then(await call("POST", path, { ...Object.fromEntries(new FormData(element)), ...extra }));
  });
  show(element);
  return parts;
}

/** Shows the server's sentence, with the editor's address in it as a link. */
function showNoSignIn(text) {
  const { element, parts } = copyOf("no-sign-in");
  const [before, address, after = ""] = text.split(/(https?:\/\/\S+?\/app)/);
  parts.text.append(before);
  if (address) {
    const link = document.createElement("a");
    link.href = link.textContent = address;
    parts.text.append(link, after);
  }
  show(element);
}

function showNotice(text) {
  const { element, parts } = copyOf("notice");
  parts.text.textContent = text;
  show(element);
}

export function showSignIn(status) {
  // No one could sign in yet.
  if (status.needs_first_account) return show(copyOf("first-account").element);
  // Nor anywhere, on a server without sign-in: it says where its editor is instead.
  if (status.no_sign_in) return showNoSignIn(status.no_sign_in);
  const parts = showForm("sign-in", { path: "/api/login" });
  parts["sign-up"].hidden = status.signup === "off";
}

export function showSignUp(status) {
  const parts = showForm("sign-up", {
    path: "/api/signup",
    extra: { base, lang: navigator.language },
    then: ({ sent, email }) => (sent ? showNotice(`We sent a link to ${email}. It is good for 24 hours.`) : enter()),
  });
  // Where mail works, the password is chosen after the address has been confirmed.
  if (status.mail) parts.password.remove();
  if (status.signup !== "code") parts.code.remove();
}

export function showForgot() {
  showForm("forgot", {
    path: "/api/forgot",
    extra: { base },
    then: () => showNotice("If that account has an email address, a link is on its way. It is good for an hour."),
  });
}

export function showNewPassword({ title, path, token }) {
  showForm("new-password", { path, extra: { token } }).title.textContent = title;
}
