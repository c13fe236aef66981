// The visitor's cart, kept in local storage, and the addresses of the shop that it belongs to.
import { hitAddress } from "../addresses.js";
import { announcer } from "../announcer.js";
import { localStore, parseJson } from "../storage.js";
import { itemOf } from "./items.js";

// Sites at path addresses share one origin, and so one storage, so each shop keeps what it stores under its address.
const pageShop = pageOrderAddress();

/** The storage key under which this page's shop keeps what `name` stands for. */
export function shopKey(name) {
  return `qel-${name}:${pageShop}`;
}

const cartKey = shopKey("cart");

/** The server sells no more than this of one line. */
export const largestQuantity = 99;

function parseCart(text) {
  const stored = parseJson(text);
  if (!Array.isArray(stored?.items)) return { u: "", cur: "", items: [] };
  return { u: stored.u ?? "", cur: stored.cur ?? "", items: stored.items.filter((line) => line?.q > 0) };
}

// Earlier, all shops shared one cart. Each shop takes it over from there when it is its own.
function takeOverSharedCart() {
  const sharedKey = "qel-cart";
  const shared = localStore.readText(sharedKey);
  if (!pageShop || localStore.readText(cartKey) !== null || parseCart(shared).u !== pageShop) return;
  localStore.writeText(cartKey, shared);
  localStore.remove(sharedKey);
}

takeOverSharedCart();

// What storage held when this page last read or wrote it.
let knownCartText = localStore.readText(cartKey);

/**
 * In its stored form: `u` is the shop's order address and `cur` its currency. A line of `items` has `c` (collection),
 * `i` (item), `n` (name), `p` (unit price), `q` (quantity), `o` (the chosen options as [key, choice] pairs, or null)
 * and `ok` (the same choices as one text, by which lines are told apart).
 */
export const cart = parseCart(knownCartText);

export const cartChanged = announcer();

function storeCart() {
  localStore.writeJson(cartKey, cart);
  knownCartText = localStore.readText(cartKey);
  cartChanged.announce();
}

/**
 * Takes over what other pages of this shop did to the cart, which this page would otherwise overwrite: those in other
 * tabs, and those visited before the Back button brought this one back as it was. Lines held so far are void after it.
 */
export function catchUpWithCart() {
  const text = localStore.readText(cartKey);
  if (text === knownCartText) return;
  knownCartText = text;

  const stored = parseCart(text);
  if (stored.u !== orderAddress()) return;
  Object.assign(cart, stored);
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

/** Takes these quantities out of the lines of the same item and choices. */
export function takeOutOfCart(lines) {
  catchUpWithCart();
  for (const { c, i, ok, q } of lines) {
    const line = cart.items.find((held) => held.c === c && held.i === i && held.ok === ok);
    if (line) line.q -= q;
  }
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
