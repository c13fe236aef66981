// The visitor's cart, kept in local storage, and the addresses of the shop that it belongs to.
import { hitAddress } from "../addresses.js";
import { announcer } from "../announcer.js";
import { localStore } from "../storage.js";
import { itemOf } from "./items.js";

const cartKey = "qel-cart";

/** The server sells no more than this of one line. */
export const largestQuantity = 99;

function loadCart() {
  const stored = localStore.readJson(cartKey);
  if (!Array.isArray(stored?.items)) return { u: "", cur: "", items: [] };
  return { u: stored.u ?? "", cur: stored.cur ?? "", items: stored.items.filter((line) => line?.q > 0) };
}

/**
 * In its stored form: `u` is the shop's order address and `cur` its currency. A line of `items` has `c` (collection),
 * `i` (item), `n` (name), `p` (unit price), `q` (quantity), `o` (the chosen options as [key, choice] pairs, or null)
 * and `ok` (the same choices as one text, by which lines are told apart).
 */
export const cart = loadCart();

export const cartChanged = announcer();

function storeCart() {
  localStore.writeJson(cartKey, cart);
  cartChanged.announce();
}

/** A cart holds the items of one shop: those of another are dropped. */
export function switchShop(address, currency) {
  if (cart.u && cart.u !== address) cart.items = [];
  cart.u = address;
  cart.cur = currency;
  storeCart();
}

/** Adds one piece, to the line of the same item and choices where there is one. */
export function addPiece(piece) {
  let line = cart.items.find(({ c, i, ok }) => c === piece.c && i === piece.i && ok === piece.ok);
  if (!line) {
    line = { ...piece, q: 0 };
    cart.items.push(line);
  }
  setQuantity(line, line.q + 1);
}

/** At 0 the line leaves the cart. */
export function setQuantity(line, quantity) {
  line.q = Math.min(quantity, largestQuantity);
  cart.items = cart.items.filter(({ q }) => q > 0);
  storeCart();
}

export function emptyCart() {
  cart.items = [];
  storeCart();
}

/** The order address that this page names, through its first cart button or beside its hit address. */
export function pageOrderAddress() {
  const firstItem = itemOf(document.querySelector("[data-cart]"));
  if (firstItem) return firstItem.orderAddress;
  return hitAddress.indexOf("/api/hit/") > 0 ? hitAddress.replace("/api/hit/", "/api/order/") : "";
}

export function orderAddress() {
  return pageOrderAddress() || cart.u;
}

export function shopAddress() {
  return orderAddress().replace("/api/order/", "/api/shop/");
}
