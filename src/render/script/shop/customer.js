// The visitor's account with this shop, kept in local storage.
import { announcer } from "../announcer.js";
import { localStore } from "../storage.js";
import { shopAddress, shopKey } from "./cart.js";

export const customerChanged = announcer();

function customerKey() {
  return `qel-shop:${shopAddress()}`;
}

/** The signed-in customer, or null: `t` is the token, `me` holds `name`, `email` and `phone`. */
export function signedInCustomer() {
  const stored = shopAddress() && localStore.readJson(customerKey());
  return stored?.t && stored.me ? stored : null;
}

export function rememberCustomer({ t, me }) {
  localStore.writeJson(customerKey(), { t, me });
  customerChanged.announce();
}

export function forgetCustomer() {
  localStore.remove(customerKey());
  customerChanged.announce();
}

/** Whether the visitor last chose to order as a "guest" or with an account ("acct"). */
export function orderingMode() {
  return localStore.readText(shopKey("am")) === "acct" ? "acct" : "guest";
}

export function rememberOrderingMode(mode) {
  localStore.writeText(shopKey("am"), mode);
}

/** Links to "#account" show the signed-in customer's name in place of their own text. */
export function drawAccountLinks() {
  const customer = signedInCustomer();
  for (const link of document.querySelectorAll('a[href$="#account"]')) {
    link.dataset.t ??= link.textContent;
    const text = customer ? `👤 ${customer.me.name}` : link.dataset.t;
    if (link.textContent !== text) link.textContent = text;
  }
}
