import { backArrow, button, closeButton, element } from "../dom.js";
import { texts } from "../language.js";
import { chatIcon } from "./icons.js";

/** The head of a view: a back button or else the chat icon, the title, the view's own buttons and the close button. */
export function chatHead(panel, { title, onBack, buttons }) {
  return element(
    "header",
    {},
    onBack ? button("qel-x", { title: texts.back, ariaLabel: texts.back, onclick: onBack }, backArrow()) : chatIcon(),
    element("div.qel-ctitle", {}, title),
    buttons,
    closeButton(panel.close),
  );
}
