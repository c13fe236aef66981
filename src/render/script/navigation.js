// Pages that change without loading, as those of an exported React project do.
import { announcer } from "./announcer.js";

export const navigated = announcer();

export function watchNavigation() {
  const { pushState } = history;
  history.pushState = (...parameters) => {
    pushState.apply(history, parameters);
    setTimeout(navigated.announce);
  };
  window.addEventListener("popstate", navigated.announce);
}

/**
 * React draws its first page only after this script has started. Calls `onPage` for that page and each later one,
 * and when only the query changes, for which React draws nothing. Does nothing outside a React project.
 */
export function followReactPages(onPage) {
  const root = document.getElementById("root");
  if (!root) return;
  let shown = null;

  function showPage() {
    shown = new URL(location.href);
    onPage();
  }

  // A new path counts only once it is drawn. Any other change in the page is this script's own, or the 3D viewer's.
  const observer = new MutationObserver(() => location.pathname !== shown?.pathname && showPage());
  observer.observe(root, { childList: true, subtree: true });
  navigated.listen(() => location.pathname === shown?.pathname && location.search !== shown.search && showPage());
}
