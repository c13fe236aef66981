import { sendHit } from "./hits.js";

const shortestCountedQuery = 2;
const queryRestMs = 1200;

/** Handles typing in an input with `data-filter`: hides the cards of its collection that don't match. */
export function filterCards({ target: box }) {
  const collection = box.dataset?.filter;
  if (collection === undefined) return;

  const query = box.value.trim().toLowerCase();
  for (const card of document.querySelectorAll("[data-coll]:not([data-detail])")) {
    if (card.dataset.coll === collection) card.style.display = (card.dataset.item ?? "").includes(query) ? "" : "none";
  }

  if (query.length < shortestCountedQuery) return;
  clearTimeout(window.__qelQ);
  window.__qelQ = setTimeout(() => sendHit("search", query), queryRestMs);
}
