import { queryParameter } from "./addresses.js";
import { sendHit } from "./hits.js";

/** A detail page holds a view of every item. Shows, per collection, the one that `?item=` names, else the first. */
export function chooseDetailViews() {
  const wantedId = queryParameter("item");
  const allViews = [...document.querySelectorAll("[data-detail]")];

  for (const collection of new Set(allViews.map((view) => view.dataset.coll))) {
    const views = allViews.filter((view) => view.dataset.coll === collection);
    const wanted = views.find((view) => view.dataset.detail === wantedId);
    for (const view of views) view.classList.toggle("qel-on", view === (wanted ?? views[0]));
    if (wanted) sendHit("item", (wanted.querySelector("h1, h2") ?? wanted).textContent);
  }
}
