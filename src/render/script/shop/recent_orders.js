import { button, element } from "../dom.js";
import { texts } from "../language.js";
import { Refusal } from "../requests.js";
import { orderAddress } from "./cart.js";
import { fetchOrder, orderState, rememberedTrackingKeys } from "./orders.js";

const shownRecentOrders = 5;

function recentOrderButton(drawer, trackingKey) {
  const number = `#${trackingKey.split(".")[0]}`;
  const opener = button("qel-back", { onclick: () => drawer.showTracking(trackingKey) }, number);
  fetchOrder(trackingKey).then(
    (order) => (opener.textContent = `${number} · ${orderState(order)} ›`),
    (error) => error instanceof Refusal && opener.remove(),
  );
  return opener;
}

/** The orders last placed from this browser, with or without an account; null when there are none. */
export function recentOrders(drawer) {
  const keys = orderAddress() ? rememberedTrackingKeys().slice(0, shownRecentOrders) : [];
  if (keys.length === 0) return null;

  const buttons = keys.map((trackingKey) => recentOrderButton(drawer, trackingKey));
  return element("div.qel-acct.qel-recent", {}, element("b", {}, texts.recent), buttons);
}
