import { cart } from "./cart.js";

export function toCents(amount) {
  return Math.round(amount * 100);
}

/** An amount in the visitor's locale, with decimals only where it isn't whole: "20 CAD", "5.50 CAD". */
export function money(cents, currency = cart.cur) {
  const decimals = cents % 100 === 0 ? 0 : 2;
  const digits = { minimumFractionDigits: decimals, maximumFractionDigits: decimals };
  return `${(cents / 100).toLocaleString(undefined, digits)} ${currency}`.trimEnd();
}
