// The cart's totals, worked out as the server will work them out for the order. All amounts are whole cents.
import { element, isolated } from "../dom.js";
import { filled, texts } from "../language.js";
import { cart } from "./cart.js";
import { money, toCents } from "./money.js";

export function lineCents(line) {
  return toCents(line.p) * line.q;
}

/** `rules` are the shop's; `way` is "pickup", "delivery" or null. */
export function cartSums({ fee = 0, free = 0, min = 0, taxes = [] }, way) {
  const subtotal = cart.items.reduce((sum, line) => sum + lineCents(line), 0);

  const hasFeeRow = way === "delivery" && fee > 0;
  const deliveryCents = hasFeeRow && !(free > 0 && subtotal >= free) ? fee : 0;
  const taxCharges = taxes
    .map(({ name, rate }) => ({
      label: `${name} ${rate}%`,
      cents: Math.round(((subtotal + deliveryCents) * rate) / 100),
    }))
    .filter(({ cents }) => cents > 0);
  const charges = hasFeeRow ? [{ label: texts.dfee, cents: deliveryCents }, ...taxCharges] : taxCharges;

  return {
    subtotal,
    charges,
    total: charges.reduce((sum, { cents }) => sum + cents, subtotal),
    unreachedFreeDelivery: hasFeeRow && free > subtotal ? free : null,
    unreachedMinimum: min > subtotal ? min : null,
  };
}

function sumRow(label, amount) {
  return element("div.qel-srow", {}, isolated(label), isolated(amount));
}

export function sumRows({ subtotal, charges, total, unreachedFreeDelivery, unreachedMinimum }) {
  return [
    charges.length > 0 && sumRow(texts.sub, money(subtotal)),
    ...charges.map(({ label, cents }) => sumRow(label, cents > 0 ? money(cents) : texts.free0)),
    element("div.qel-srow.qel-stot", {}, element("b", {}, texts.total), element("b", {}, isolated(money(total)))),
    unreachedFreeDelivery && element("p.qel-ol", {}, filled(texts.freeOver, money(unreachedFreeDelivery))),
    unreachedMinimum && element("p.qel-msg", {}, filled(texts.minIs, money(unreachedMinimum))),
  ];
}
