import { closeButton, element, setChildren } from "../dom.js";

const focusableControls = ":is(a[href], button, input, textarea):not(:disabled)";

// The page behind the backdrop is out of reach for the keyboard too.
function keepFocusInside(panel, event) {
  const controls = [...panel.querySelectorAll(focusableControls)].filter((control) => control.offsetParent);
  const [edge, next] = event.shiftKey ? [controls[0], controls.at(-1)] : [controls.at(-1), controls[0]];
  if (event.target !== edge && event.target !== panel) return;
  event.preventDefault();
  next.focus();
}

/**
 * Slides a panel in over the page, in place of one that is open. Its close button, Escape and a click beside it
 * close it. Gives the function that replaces what stands below the panel's head.
 */
export function openSidePanel(title) {
  document.querySelector(".qel-cart")?.remove();

  const opener = document.activeElement;
  const panel = element("div", { role: "dialog", ariaModal: "true", ariaLabel: title, tabIndex: -1 });
  const backdrop = element("div.qel-cart", {}, panel);
  const head = element("h3", {}, title, closeButton(close));

  function close() {
    backdrop.remove();
    opener?.focus({ preventScroll: true });
  }

  backdrop.onclick = (event) => {
    if (event.target === backdrop) close();
  };
  backdrop.onkeydown = (event) => {
    if (event.key === "Escape") close();
    if (event.key === "Tab") keepFocusInside(panel, event);
  };
  document.body.append(backdrop);

  return (...content) => {
    setChildren(panel, head, ...content);
    panel.scrollTop = 0;
    panel.focus({ preventScroll: true });
  };
}
