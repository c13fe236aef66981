import { pageAddress } from "../addresses.js";
import { button, element, isolated, setChildren } from "../dom.js";
import { texts } from "../language.js";
import { Refusal } from "../requests.js";
import { toast } from "../toast.js";
import { backToCartButton } from "./controls.js";
import { fetchOrder, orderDate, orderLines, orderTotal, stageLabel } from "./orders.js";

const trackingRefreshMs = 15_000;
const stageRanks = { received: 0, preparing: 1, ready: 2, out: 2, done: 3 };

function orderSteps({ stage, how }) {
  const goesOut = how === "delivery" || (how !== "pickup" && stage === "out");
  const rank = stageRanks[stage] ?? 0;

  const steps = ["received", "preparing", goesOut ? "out" : "ready", "done"].map((name, index) => {
    const circle = element("i", {}, index < rank || rank === stageRanks.done ? "✓" : index + 1);
    const step = element("li.qel-step", {}, circle, element("span", {}, stageLabel(name, how)));
    step.classList.toggle("on", index <= rank);
    step.classList.toggle("now", index === rank);
    return step;
  });
  return element("ol.qel-steps", {}, steps);
}

/** The shop's note, in which web addresses, such as a parcel service's, become links. */
function shopNote(note) {
  // Splitting at a captured pattern puts the addresses at the odd places.
  const pieces = note
    .split(/(https?:\/\/\S+)/)
    .map((piece, index) =>
      index % 2 ? element("a", { href: piece, target: "_blank", rel: "noopener" }, piece) : piece,
    );
  return element("p.qel-tnote", { dir: "auto" }, pieces);
}

function orderProgress(order) {
  if (order.status === "cancelled") return [element("p.qel-msg", {}, texts.g_cancelled)];
  return [
    order.status === "awaiting payment" && element("p.qel-msg", {}, texts.g_unpaid),
    orderSteps(order),
    order.tnote && shopNote(order.tnote),
  ];
}

async function copyTrackingLink(trackingKey) {
  const link = `${pageAddress()}?qel_track=${trackingKey}`;
  try {
    await navigator.clipboard.writeText(link);
    toast(texts.copied);
  } catch {
    prompt(texts.copy, link);
  }
}

function trackedOrder(order, trackingKey) {
  return [
    element("h4", {}, `${texts.order} #${order.id}`),
    ...orderProgress(order),
    element("p.qel-ol", {}, orderLines(order)),
    element("b", {}, `${texts.total}: `, isolated(orderTotal(order))),
    element("p.qel-ol", {}, `${texts.upd} `, isolated(orderDate(order.staged || order.time)), `. ${texts.live}`),
    button("qel-back", { onclick: () => copyTrackingLink(trackingKey) }, texts.copy),
  ];
}

/** One order, refreshed for as long as it is shown. */
export function trackingView(drawer, trackingKey) {
  const box = element("div.qel-track");

  async function refresh() {
    try {
      setChildren(box, trackedOrder(await fetchOrder(trackingKey), trackingKey));
    } catch (error) {
      if (error instanceof Refusal) setChildren(box, element("p.qel-msg", {}, error.message));
    }
    setTimeout(() => box.isConnected && refresh(), trackingRefreshMs);
  }

  refresh();
  return [backToCartButton(drawer), box];
}
