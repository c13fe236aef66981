import { element, form } from "../dom.js";
import { texts } from "../language.js";
import { requestSignIn } from "./account_forms.js";
import { messageLine, newPasswordFields, submitButton } from "./controls.js";

/** Where the link in a password-reset mail leads. */
export function newPasswordView(drawer, resetToken) {
  const message = messageLine();
  const { password, repeated, confirm } = newPasswordFields(message);
  const send = submitButton(texts.newPw);

  function onSignedIn() {
    // The token is spent: a reload mustn't ask again.
    history.replaceState(history.state, "", location.pathname);
    drawer.showCart();
  }

  function submit() {
    if (!confirm()) return;
    const body = { token: resetToken, password: password.value };
    requestSignIn({ route: "reset", body, send, message, onSignedIn });
  }
  return [element("h4", {}, texts.newPw), form("", submit, password, repeated, message.line, send)];
}
