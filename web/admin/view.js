const main = document.querySelector("main");
const message = document.querySelector("#message");

/** A copy of one of the page's templates: its `element`, and each `data-part` in it by name. */
export function copyOf(template) {
  const element = document.importNode(document.getElementById(template).content.firstElementChild, true);
  const parts = [...element.querySelectorAll("[data-part]")].map((part) => [part.dataset.part, part]);
  return { element, parts: Object.fromEntries(parts) };
}

export function show(element) {
  main.replaceChildren(element);
  (element.querySelector("label input") ?? main).focus();
}

export function say(text, tone = "news") {
  message.textContent = text;
  message.className = tone;
}

export const sayFailure = (error) => say(error.message, "failure");

/** Runs `work` on an event, one at a time, and shows its failure. The element keeps the keyboard's focus meanwhile. */
export function on(element, type, work) {
  element.addEventListener(type, async (event) => {
    event.preventDefault();
    if (element.hasAttribute("aria-busy")) return;

    say("");
    element.setAttribute("aria-busy", "true");
    await work().catch(sayFailure);
    element.removeAttribute("aria-busy");
  });
}
