// Controls that several views of the drawer share.
import { backArrow, button, element, field } from "../dom.js";
import { texts } from "../language.js";

export function backToCartButton(drawer) {
  return button("qel-back", { onclick: drawer.showCart }, backArrow(), ` ${texts.back2}`);
}

export function submitButton(label) {
  return element("button.qel-go", {}, label);
}

/** A line for a form's errors and notices, which takes no room while it is empty. */
export function messageLine() {
  const line = element("p.qel-msg", { role: "alert" });

  function say(text, className) {
    line.textContent = text;
    line.className = className;
  }
  return { line, showError: (text) => say(text, "qel-msg"), showNotice: (text) => say(text, "qel-msg ok") };
}

export function contactFields() {
  return {
    name: field("input", texts.name, { name: "name", autocomplete: "name", required: true }),
    email: field("input", texts.email, { name: "email", type: "email", autocomplete: "email" }),
    phone: field("input", texts.phone, { name: "phone", type: "tel", autocomplete: "tel" }),
  };
}

export function passwordField(label, autocomplete) {
  return field("input", label, { type: "password", autocomplete, required: true });
}

/** A new password, typed twice. `confirm` says so in the message line and gives false when the two differ. */
export function newPasswordFields(message) {
  const password = passwordField(texts.pw, "new-password");
  const repeated = passwordField(texts.pw2, "new-password");

  function confirm() {
    if (password.value === repeated.value) return true;
    message.showError(texts.pwDiff);
    repeated.focus();
    return false;
  }
  return { password, repeated, confirm };
}
