import { sendHit } from "../hits.js";
import { texts } from "../language.js";
import { toast } from "../toast.js";
import { addPiece, catchUpWithCart, switchShop } from "./cart.js";
import { itemOf, splitChoice } from "./items.js";
import { toCents } from "./money.js";
import { picksOf, shakeOptionPicker } from "./options.js";

/** One piece of an item with the picked choices, in the form of a cart line. */
function pieceOf(item, picks) {
  const piece = { c: item.collection, i: item.id, n: item.name, p: item.price, o: null, ok: "" };
  if (item.options.length === 0) return piece;

  // In the item's order, so that the order of picking doesn't tell two lines apart.
  const pairs = item.options.map(({ key }) => [key, picks[key]]);
  const choices = pairs.map(([, choice]) => splitChoice(choice));
  return {
    ...piece,
    n: `${item.name} (${choices.map(({ name }) => name).join(" / ")})`,
    p: choices.reduce((cents, { surcharge }) => cents + toCents(surcharge), toCents(item.price)) / 100,
    o: pairs,
    ok: JSON.stringify(Object.fromEntries(pairs)),
  };
}

export function addToCart(cartButton) {
  const item = itemOf(cartButton);
  // A cart button may be a link, which can't be disabled.
  if (!item || cartButton.dataset.sold) return;

  const picks = picksOf(cartButton);
  const missing = item.options.filter(({ key }) => typeof picks[key] !== "string");
  if (missing.length > 0) {
    toast(`${texts.choose} ${missing.map(({ label }) => label).join(", ")}`, 2500);
    shakeOptionPicker({ cartButton, item });
    return;
  }

  catchUpWithCart();
  switchShop(item.orderAddress, item.currency);
  addPiece(pieceOf(item, picks));
  toast(texts.added);
  sendHit("cart", item.name);
}
