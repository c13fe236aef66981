// What a cart button offers, from the JSON in its `data-cart`.
import { parseJson } from "../storage.js";

/** Only digits and points count: "$12.50" is 12.5, and nothing readable is 0. */
function readPrice(text) {
  return parseFloat(String(text).replace(/[^\d.]/g, "")) || 0;
}

/** The item of a cart button, or null when its data can't be read. */
export function itemOf(cartButton) {
  const data = parseJson(cartButton?.dataset.cart);
  if (!data) return null;
  return {
    orderAddress: data.u ?? "",
    currency: data.cur ?? "",
    collection: data.c,
    id: data.i,
    name: data.n ?? "",
    price: readPrice(data.p),
    options: (data.o ?? []).map(({ k, l, v }) => ({ key: k, label: l, choices: v })),
    otherStores: (data.s ?? []).map(({ n, p, u }) => ({ name: n, price: p, address: u })),
  };
}

/** Every readable cart button of the page, with its item. */
export function offeredItems() {
  return [...document.querySelectorAll("[data-cart]")]
    .map((cartButton) => ({ cartButton, item: itemOf(cartButton) }))
    .filter(({ item }) => item);
}

/** "Large +1.00" is the choice Large with a surcharge of 1. */
export function splitChoice(choice) {
  const [, name, surcharge] = /^(.*\S)\s*\+\s*\$?([\d.]+)$/.exec(choice) ?? [];
  return name ? { name, surcharge: readPrice(surcharge) } : { name: choice, surcharge: 0 };
}
