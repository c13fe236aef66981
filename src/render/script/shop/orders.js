// Placed orders: the keys by which the visitor follows them, and the words for them.
// A tracking key is an order's id, a point and its secret.
import { isolated } from "../dom.js";
import { texts } from "../language.js";
import { getJson } from "../requests.js";
import { localStore } from "../storage.js";
import { orderAddress } from "./cart.js";

const keptTrackingKeys = 8;

function trackingKeysKey() {
  return `qel-track:${orderAddress()}`;
}

/** Newest first. */
export function rememberedTrackingKeys() {
  const stored = localStore.readJson(trackingKeysKey());
  return Array.isArray(stored) ? stored.map(String) : [];
}

export function rememberTrackingKey(trackingKey) {
  const keys = new Set([trackingKey, ...rememberedTrackingKeys()]);
  localStore.writeJson(trackingKeysKey(), [...keys].slice(0, keptTrackingKeys));
}

export function fetchOrder(trackingKey) {
  const [id, secret] = trackingKey.split(".");
  return getJson(`${orderAddress()}/track`, { o: id, k: secret });
}

/** `how` is the order's way of being handed over. */
export function stageLabel(stage, how) {
  if (stage === "done" && how === "pickup") return texts.g_done_p;
  if (stage === "done" && how === "delivery") return texts.g_done_d;
  return texts[`g_${stage}`] ?? stage;
}

export function orderState({ status, stage, how }) {
  if (stage && status !== "cancelled") return stageLabel(stage, how);
  return texts[`st_${status}`] ?? status;
}

/** Each line apart, so that names written right to left and left to right don't run into one another. */
export function orderLines({ lines }) {
  return (lines ?? []).flatMap(({ q, name }, index) => [index > 0 && ", ", isolated(`${q} × ${name}`)]);
}

export function orderTotal({ cents, currency }) {
  return `${(cents / 100).toFixed(2)} ${currency}`;
}

export function orderDate(seconds) {
  return new Date(seconds * 1000).toLocaleString(undefined, { dateStyle: "medium", timeStyle: "short" });
}
