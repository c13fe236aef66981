import { element } from "./dom.js";

/** Shows a short notice above every other widget, in place of the one before. */
export function toast(text, milliseconds = 1800) {
  document.querySelector(".qel-toast")?.remove();

  const notice = element("div.qel-toast", { role: "status" }, text);
  document.body.append(notice);
  setTimeout(() => notice.remove(), milliseconds);
}
