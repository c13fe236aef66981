// The shop's price of an item beside the prices that it has noted at other stores.
import { isWebAddress } from "../addresses.js";
import { button, element, isolated } from "../dom.js";
import { sendHit } from "../hits.js";
import { filled, texts } from "../language.js";
import { money, toCents } from "./money.js";
import { openSidePanel } from "./side_panel.js";

function priceDifference(store, item) {
  const cents = toCents(store.price) - toCents(item.price);
  if (cents === 0) return "=";
  return filled(cents > 0 ? texts.more : texts.less, money(Math.abs(cents), item.currency));
}

function storeLink({ address }) {
  if (!isWebAddress(address)) return null;
  return element("a", { href: address, target: "_blank", rel: "noopener nofollow" }, `${texts.view} ↗`);
}

function priceRow(store, item, lowestPrice) {
  return element(
    store.isOwn ? "div.qel-crow.me" : "div.qel-crow",
    {},
    element("div", {}, element("b", {}, store.name), store.price === lowestPrice && element("i", {}, texts.best)),
    element("span", {}, isolated(money(toCents(store.price), item.currency))),
    !store.isOwn && [element("small", {}, priceDifference(store, item)), storeLink(store)],
  );
}

function openComparison(item) {
  const stores = [{ name: texts.here, price: item.price, isOwn: true }, ...item.otherStores];
  stores.sort((one, other) => one.price - other.price);
  const rows = stores.map((store) => priceRow(store, item, stores[0].price));

  const show = openSidePanel(texts.cmpT);
  show(element("b", {}, item.name), element("div", {}, rows), element("p.qel-ol", {}, texts.cmpNote));
  sendHit("cmp", item.name);
}

export function addCompareButton({ cartButton, item }) {
  if (item.otherStores.length === 0 || cartButton.nextElementSibling?.matches(".qel-cmpb")) return;

  function onclick(event) {
    // The card around the button may be a link.
    event.preventDefault();
    event.stopPropagation();
    openComparison(item);
  }
  cartButton.after(button("qel-cmpb", { onclick }, `${texts.cmp} (${item.otherStores.length})`));
}
