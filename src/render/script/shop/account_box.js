import { button, element, isolated, markChosen, setChildren } from "../dom.js";
import { texts } from "../language.js";
import { ignoreFailure, postJson } from "../requests.js";
import { toast } from "../toast.js";
import { deleteAccountForm, signInForm, signUpForm } from "./account_forms.js";
import { shopAddress } from "./cart.js";
import { forgetCustomer, rememberOrderingMode, signedInCustomer } from "./customer.js";

function signOutCustomer(customer, redraw) {
  postJson(`${shopAddress()}/logout`, { t: customer.t }).catch(ignoreFailure);
  forgetCustomer();
  redraw();
}

function deleteAccountButton(customer, redraw) {
  function onDeleted() {
    forgetCustomer();
    toast(texts.delDone, 2500);
    redraw();
  }

  function onclick({ currentTarget }) {
    const confirmation = deleteAccountForm(customer, onDeleted);
    currentTarget.replaceWith(confirmation);
    confirmation.querySelector("input").focus();
  }
  return button("qel-link", { onclick }, texts.delAcct);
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
    deleteAccountButton(customer, redraw),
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
