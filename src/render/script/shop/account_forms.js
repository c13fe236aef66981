import { pageAddress } from "../addresses.js";
import { button, element, form, whileDisabled } from "../dom.js";
import { language, texts } from "../language.js";
import { keepMark, keptMark } from "../known_marks.js";
import { postJson } from "../requests.js";
import { shopAddress } from "./cart.js";
import { contactFields, messageLine, newPasswordFields, passwordField, submitButton } from "./controls.js";
import { rememberCustomer } from "./customer.js";

/** Posts to one of the routes that answer with a signed-in customer: "login", "join" or "reset". */
export function requestSignIn({ route, body, send, message, onSignedIn }) {
  async function request() {
    const answer = await postJson(`${shopAddress()}/${route}`, body);
    keepMark(shopAddress(), answer.me?.email, answer.mark);
    rememberCustomer(answer);
    onSignedIn();
  }
  whileDisabled(send, request, message.showError);
}

function forgotPasswordButton(email, message) {
  async function request() {
    await postJson(`${shopAddress()}/forgot`, { email: email.value.trim(), back: pageAddress(), lang: language });
    message.showNotice(texts.sentReset);
  }

  function onclick({ currentTarget }) {
    if (email.value.trim()) {
      whileDisabled(currentTarget, request, message.showError);
    } else {
      message.showError(texts.needEmail);
      email.focus();
    }
  }
  return button("qel-link", { onclick }, texts.forgot);
}

export function signInForm(onSignedIn) {
  const { email } = contactFields();
  const password = passwordField(texts.pw, "current-password");
  const message = messageLine();
  const send = submitButton(texts.sIn);
  email.required = true;

  function submit() {
    const mark = keptMark(shopAddress(), email.value);
    const body = { email: email.value, password: password.value, name: "", phone: "", mark };
    requestSignIn({ route: "login", body, send, message, onSignedIn });
  }
  return form("", submit, email, password, message.line, send, forgotPasswordButton(email, message));
}

export function signUpForm(onSignedIn) {
  const { name, email, phone } = contactFields();
  const message = messageLine();
  const { password, repeated, confirm } = newPasswordFields(message);
  const send = submitButton(texts.sUp);
  email.required = true;

  function submit() {
    if (!confirm()) return;
    const body = { email: email.value, password: password.value, name: name.value, phone: phone.value };
    requestSignIn({ route: "join", body, send, message, onSignedIn });
  }
  return form("", submit, name, email, phone, password, repeated, message.line, send);
}

/** Asks for the password in a field of its own, since a prompt would show it to anyone looking on. */
export function deleteAccountForm(customer, onDeleted) {
  const password = passwordField(texts.pw, "current-password");
  const message = messageLine();
  const send = submitButton(texts.delAcct);

  async function request() {
    await postJson(`${shopAddress()}/delete`, { t: customer.t, password: password.value });
    onDeleted();
  }

  const submit = () => whileDisabled(send, request, message.showError);
  return form("", submit, element("p.qel-ol", {}, texts.delSure), password, message.line, send);
}
