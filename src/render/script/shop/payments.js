// Card payments that this browser started. The buyer pays on the card service's page, which leads back to the shop's
// published site: a copy of the site elsewhere learns how the payment went by asking when the buyer comes back.
import { texts } from "../language.js";
import { Refusal } from "../requests.js";
import { localStore } from "../storage.js";
import { toast } from "../toast.js";
import { shopKey, takeOutOfCart } from "./cart.js";
import { fetchOrder } from "./orders.js";

const paymentsKey = shopKey("pay");
const keptPayments = 8;
// Long after the card service has let the payment's session expire.
const followedMs = 3 * 24 * 3600 * 1000;

function startedPayments() {
  const stored = localStore.readJson(paymentsKey);
  return Array.isArray(stored) ? stored.filter((payment) => typeof payment?.k === "string") : [];
}

function forgetPayment(trackingKey) {
  localStore.writeJson(
    paymentsKey,
    startedPayments().filter(({ k }) => k !== trackingKey),
  );
}

/** Notes the lines that the order of `trackingKey` pays for, as the buyer leaves for the card service. */
export function rememberPayment(trackingKey, lines) {
  const payment = { k: trackingKey, at: Date.now(), lines: lines.map(({ c, i, ok, q }) => ({ c, i, ok, q })) };
  const others = startedPayments().filter(({ k }) => k !== trackingKey);
  localStore.writeJson(paymentsKey, [payment, ...others].slice(0, keptPayments));
}

/** Takes what the order paid for out of the cart. False when this browser didn't start its payment. */
export function settlePayment(trackingKey) {
  const payment = startedPayments().find(({ k }) => k === trackingKey);
  if (!payment) return false;
  takeOutOfCart(payment.lines ?? []);
  forgetPayment(trackingKey);
  return true;
}

async function paymentOutcome({ k, at }) {
  try {
    const { status } = await fetchOrder(k);
    if (status === "paid" || status === "done") return "paid";
    return status === "cancelled" || Date.now() - at > followedMs ? "over" : "open";
  } catch (error) {
    // The order is gone, or the server wasn't reached and may be asked again next time.
    return error instanceof Refusal ? "over" : "open";
  }
}

/** Asks how the payments that this browser started went; what was paid leaves the cart. */
export async function followPayments() {
  for (const payment of startedPayments()) {
    const outcome = await paymentOutcome(payment);
    if (outcome === "over") forgetPayment(payment.k);
    if (outcome === "paid" && settlePayment(payment.k)) toast(texts.paid);
  }
}
