// The picker above a cart button whose item has options. The picks are kept in the button's `data-pick`.
import { button, element, markChosen } from "../dom.js";
import { parseJson } from "../storage.js";
import { splitChoice } from "./items.js";
import { money, toCents } from "./money.js";

const shakeMs = 1200;

/** The choices made so far, by option key. */
export function picksOf(cartButton) {
  return parseJson(cartButton.dataset.pick) ?? {};
}

function choiceLabel(choice) {
  const { name, surcharge } = splitChoice(choice);
  return surcharge ? `${name} +${money(toCents(surcharge))}` : name;
}

function optionRow(cartButton, { key, label, choices }) {
  const pills = choices.map((choice) => {
    function onclick(event) {
      // The card around the picker may be a link.
      event.preventDefault();
      event.stopPropagation();
      cartButton.dataset.pick = JSON.stringify({ ...picksOf(cartButton), [key]: choice });
      markChosen(pills, event.currentTarget);
    }
    return button("", { dir: "auto", onclick }, choiceLabel(choice));
  });
  return element("div.qel-orow", { role: "group", ariaLabel: label }, element("b", {}, label), pills);
}

export function addOptionPicker({ cartButton, item }) {
  if (item.options.length === 0 || cartButton.previousElementSibling?.matches(".qel-opts")) return;
  const rows = item.options.map((option) => optionRow(cartButton, option));
  cartButton.before(element("div.qel-opts", {}, rows));
}

/** Draws the eye to the picker. A button that another script added to the page gets its picker now. */
export function shakeOptionPicker(offer) {
  addOptionPicker(offer);
  const picker = offer.cartButton.previousElementSibling;
  picker.classList.add("qel-need");
  setTimeout(() => picker.classList.remove("qel-need"), shakeMs);
}
