import { button, element, isolated, setChildren } from "../dom.js";
import { texts } from "../language.js";
import { getJson, Refusal } from "../requests.js";
import { shopAddress } from "./cart.js";
import { backToCartButton } from "./controls.js";
import { forgetCustomer, signedInCustomer } from "./customer.js";
import { orderDate, orderLines, orderState, orderTotal } from "./orders.js";

function ownOrder(drawer, order) {
  const number = element("b", {}, `#${order.id}`);
  const content = [
    element("span", {}, number, " ", isolated(orderDate(order.time)), ` · ${orderState(order)}`),
    element("span.qel-ol", {}, orderLines(order)),
    element("b", {}, isolated(orderTotal(order))),
  ];
  if (!order.track) return element("div.qel-ord", {}, content);
  return button("qel-ord", { onclick: () => drawer.showTracking(`${order.id}.${order.track}`) }, content);
}

async function loadOwnOrders(drawer, list) {
  try {
    const { orders } = await getJson(`${shopAddress()}/me`, { t: signedInCustomer()?.t ?? "" });
    const rows = orders.map((order) => ownOrder(drawer, order));
    setChildren(list, rows.length > 0 ? rows : element("p.qel-empty", {}, texts.noOrders));
  } catch (error) {
    if (!(error instanceof Refusal)) return;
    forgetCustomer();
    if (list.isConnected) drawer.showCart();
  }
}

/** The signed-in customer's orders. A token that the shop no longer knows signs the customer out. */
export function ownOrdersView(drawer) {
  const list = element("div");
  loadOwnOrders(drawer, list);
  return [backToCartButton(drawer), element("h4", {}, texts.myOrders), list];
}
