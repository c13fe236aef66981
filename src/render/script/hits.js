// Page views and events for the site's statistics. The page never waits for a hit or learns what became of it.
import { hitAddress } from "./addresses.js";
import { navigated } from "./navigation.js";
import { ignoreFailure } from "./requests.js";

const longestHitLabel = 80;

export function sendHit(kind, label) {
  if (!hitAddress) return;

  // Half a surrogate pair would make the whole hit unreadable for the server.
  const cutLabel = String(label ?? "")
    .slice(0, longestHitLabel)
    .replace(/[\ud800-\udbff]$/, "");
  const body = JSON.stringify({ k: kind, l: cutLabel });
  try {
    if (navigator.sendBeacon?.(hitAddress, body)) return;
    fetch(hitAddress, { method: "POST", body, keepalive: true, mode: "no-cors" }).catch(ignoreFailure);
  } catch {
    // A beacon throws on an address that it can't use.
  }
}

function referrerHost() {
  try {
    return new URL(document.referrer).host;
  } catch {
    return "";
  }
}

function sendPageView() {
  sendHit("view", location.pathname);
  const host = referrerHost();
  if (host && host !== location.host) sendHit("from", host);
}

/** Counts this view, and each later one of a page that navigates without loading. */
export function countPageViews() {
  sendPageView();
  navigated.listen(sendPageView);
}
