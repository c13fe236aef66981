// Building blocks of the widgets. Nothing here parses markup: whatever a visitor or a server wrote stays text.
import { texts } from "./language.js";

/** Replaces an element's children. Strings become text nodes; null, undefined, false and "" are left out. */
export function setChildren(parent, ...children) {
  parent.replaceChildren(...children.flat().filter((child) => child || child === 0));
}

/** Makes an element from its tag with any classes ("div.qel-row"), its properties and its children. */
export function element(tagAndClasses, properties, ...children) {
  const [tag, ...classes] = tagAndClasses.split(".");
  const made = Object.assign(document.createElement(tag), properties);
  if (classes.length > 0) made.classList.add(...classes);
  setChildren(made, ...children);
  return made;
}

/** A button that submits no form. */
export function button(className, properties, ...children) {
  return element("button", { type: "button", className, ...properties }, ...children);
}

export function closeButton(onclick) {
  return button("qel-x", { title: texts.close, ariaLabel: texts.close, onclick }, "✕");
}

/** An input or text area that is named by its placeholder. */
export function field(tag, placeholder, properties) {
  return element(tag, { placeholder, ariaLabel: placeholder, ...properties });
}

/** A form that calls `submit` instead of leaving the page. */
export function form(className, submit, ...children) {
  function onsubmit(event) {
    event.preventDefault();
    submit();
  }
  return element("form", { className, onsubmit }, ...children);
}

/** A text whose writing direction may differ from the page's: a name, an amount, a message. */
export function isolated(text) {
  return element("bdi", {}, text);
}

/** Points the other way on a right-to-left page. */
export function backArrow() {
  return element("span.qel-arrow", {}, "←");
}

/** Marks one of a group of buttons as the chosen one, or none. */
export function markChosen(buttons, chosen) {
  for (const each of buttons) {
    each.classList.toggle("on", each === chosen);
    each.ariaPressed = String(each === chosen);
  }
}

/** Runs a button's request. The button is disabled meanwhile; `onFailure` gets the failure's message. */
export async function whileDisabled(pressed, request, onFailure) {
  pressed.disabled = true;
  try {
    await request();
  } catch (error) {
    onFailure(error.message);
  } finally {
    pressed.disabled = false;
  }
}

export function addStyles(css, properties) {
  document.head.append(element("style", properties, css));
}
