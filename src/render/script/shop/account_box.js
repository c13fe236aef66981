import { button, element, isolated, markChosen, setChildren } from "../dom.js";
import { texts } from "../language.js";
import { ignoreFailure, postJson } from "../requests.js";
import { toast } from "../toast.js";
import { signInForm, signUpForm } from "./account_forms.js";
import { shopAddress } from "./cart.js";
import { forgetCustomer, rememberOrderingMode, signedInCustomer } from "./customer.js";

function signOutCustomer(customer, redraw) {
  postJson(`${shopAddress()}/logout`, { t: customer.t }).catch(ignoreFailure);
  forgetCustomer();
  redraw();
}

async function deleteAccount(customer, redraw) {
  const password = prompt(texts.delSure);
  if (!password) return;
  try {
    await postJson(`${shopAddress()}/delete`, { t: customer.t, password });
    forgetCustomer();
    toast(texts.delDone, 2500);
    redraw();
  } catch (error) {
    alert(error.message);
  }
}

function signedInContent(drawer, customer, redraw) {
  return [
    element("p", {}, `${texts.signedAs} `, element("b", {}, isolated(customer.me.name))),
    element(
      "div.qel-arow",
      {},
      button("qel-back", { onclick: drawer.showOwnOrders }, texts.myOrders),
      button("qel-back", { onclick: () => signOutCustomer(customer, redraw) }, texts.sOut),
    ),
    button("qel-link", { onclick: () => deleteAccount(customer, redraw) }, texts.delAcct),
  ];
}

function orderingModeSwitch(drawer, redraw) {
  function choose(mode) {
    drawer.orderingMode = mode;
    rememberOrderingMode(mode);
    redraw();
  }

  const guest = button("", { onclick: () => choose("guest") }, texts.walk);
  const account = button("", { onclick: () => choose("acct") }, texts.mine);
  markChosen([guest, account], drawer.orderingMode === "guest" ? guest : account);
  return element("div.qel-seg", {}, guest, account);
}

function accountFormTabs(redraw) {
  const signIn = button("qel-back", { onclick: () => showForm(signIn, signInForm) }, texts.sIn);
  const signUp = button("qel-back", { onclick: () => showForm(signUp, signUpForm) }, texts.sUp);
  const place = element("div");

  function showForm(tab, makeForm) {
    markChosen([signIn, signUp], tab);
    setChildren(place, makeForm(redraw));
    // The box may not be in the page yet.
    queueMicrotask(() => place.querySelector("input").focus());
  }

  showForm(signIn, signInForm);
  return [element("div.qel-arow", {}, signIn, signUp), place];
}

function signedOutContent(drawer, redraw) {
  const modeSwitch = orderingModeSwitch(drawer, redraw);
  if (drawer.orderingMode === "guest") return [modeSwitch, element("p.qel-ol", {}, texts.walkHint)];
  return [modeSwitch, element("p.qel-ol", {}, texts.acctHint), ...accountFormTabs(redraw)];
}

/** Guest or account, signing in and out; null without a shop. `onChange` hears when any of that changes. */
export function accountBox(drawer, onChange) {
  if (!shopAddress()) return null;
  const box = element("div.qel-acct");

  function draw() {
    const customer = signedInCustomer();
    setChildren(box, customer ? signedInContent(drawer, customer, redraw) : signedOutContent(drawer, redraw));
  }

  function redraw() {
    draw();
    onChange?.();
  }

  draw();
  return box;
}
