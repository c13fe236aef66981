import { closeButton, element, setChildren } from "../dom.js";

const focusableControls = ":is(a[href], button, input, textarea):not(:disabled)";

let closeOpenPanel = null;

// The page behind the backdrop is out of reach for the keyboard too.
function keepFocusInside(panel, event) {
  const controls = [...panel.querySelectorAll(focusableControls)].filter((control) => control.offsetParent);
  const [edge, next] = event.shiftKey ? [controls[0], controls.at(-1)] : [controls.at(-1), controls[0]];
  if (event.target !== edge && controls.includes(event.target)) return;
  event.preventDefault();
  next.focus();
}

/**
 * Slides a panel in over the page, in place of one that is open. Its close button, Escape and a click beside it
 * close it. Gives the function that replaces what stands below the panel's head.
 */
export function openSidePanel(title) {
  closeOpenPanel?.();

  const opener = document.activeElement;
  const panel = element("div", { role: "dialog", ariaModal: "true", ariaLabel: title, tabIndex: -1 });
  const backdrop = element("div.qel-cart", {}, panel);
  const head = element("h3", {}, title, closeButton(close));

  function close() {
    closeOpenPanel = null;
    document.removeEventListener("keydown", handleKey);
    backdrop.remove();
    opener?.focus({ preventScroll: true });
  }

  function handleKey(event) {
    if (event.key === "Escape" && !event.isComposing) close();
    if (event.key === "Tab") keepFocusInside(panel, event);
  }

  closeOpenPanel = close;
  backdrop.onclick = (event) => {
    if (event.target === backdrop) close();
  };
  // On the document, because a view that redraws may take the focused control away.
  document.addEventListener("keydown", handleKey);
  document.body.append(backdrop);

  return (...content) => {
    setChildren(panel, head, ...content);
    panel.scrollTop = 0;
    panel.focus({ preventScroll: true });
  };
}
