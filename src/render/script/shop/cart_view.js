import { button, element, isolated } from "../dom.js";
import { texts } from "../language.js";
import { getJson, ignoreFailure } from "../requests.js";
import { accountBox } from "./account_box.js";
import { cart, catchUpWithCart, largestQuantity, setQuantity, shopAddress } from "./cart.js";
import { signedInCustomer } from "./customer.js";
import { money } from "./money.js";
import { orderForm } from "./order_form.js";
import { recentOrders } from "./recent_orders.js";
import { lineCents } from "./sums.js";

function cartRow(line, onChange) {
  const less = button("", { onclick: () => changeBy(-1) }, "-");
  const more = button("", { onclick: () => changeBy(1) }, "+");
  const quantity = element("b");
  const amount = element("bdi");
  const name = element("span", {}, isolated(line.n));
  const row = element("div.qel-row", {}, name, less, quantity, more, element("span", {}, amount));

  function draw() {
    quantity.textContent = line.q;
    amount.textContent = money(lineCents(line));
    more.disabled = line.q >= largestQuantity;
  }

  function changeBy(step) {
    setQuantity(line, line.q + step);
    if (line.q > 0) draw();
    else row.remove();
    onChange();
  }

  draw();
  return row;
}

async function fetchShopRules() {
  const rules = shopAddress() && (await getJson(`${shopAddress()}/info`).catch(ignoreFailure));
  return rules || {};
}

// The view changes in place, so that what the visitor has typed into the form outlives a change of quantity.
function filledCartView(drawer) {
  const order = orderForm(drawer);
  drawer.rulesRequest ??= fetchShopRules();
  drawer.rulesRequest.then(order.applyRules);

  function followCart() {
    if (cart.items.length > 0) order.redraw();
    else drawer.showCart();
  }

  function followAccount() {
    const customer = signedInCustomer();
    order.fillContact(customer?.me);
    order.form.hidden = Boolean(shopAddress()) && drawer.orderingMode === "acct" && !customer;
  }

  followAccount();
  const rows = cart.items.map((line) => cartRow(line, followCart));
  return [element("div", {}, rows), order.sums, accountBox(drawer, followAccount), order.form];
}

export function cartView(drawer) {
  catchUpWithCart();
  if (cart.items.length > 0) return filledCartView(drawer);
  return [element("p.qel-empty", {}, texts.empty), recentOrders(drawer), accountBox(drawer)];
}
