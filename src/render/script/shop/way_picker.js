import { button, element, field, markChosen } from "../dom.js";
import { texts } from "../language.js";
import { localStore } from "../storage.js";
import { shopKey } from "./cart.js";

const allWays = ["pickup", "delivery"];

/** The choice between pick-up and delivery, with the address field. It starts as the shop's last order left it. */
export function wayPicker(onChange) {
  const buttons = allWays.map((way) => {
    const choice = button("", { onclick: () => choose(way) }, texts[way]);
    choice.dataset.h = way;
    return choice;
  });

  const picker = {
    way: allWays.find((way) => way === localStore.readText(shopKey("how"))) ?? null,
    row: element("div.qel-how", { role: "group", ariaLabel: texts.how }, element("b", {}, texts.how), buttons),
    address: field("input", texts.address, {
      name: "address",
      autocomplete: "street-address",
      value: localStore.readText(shopKey("addr")) ?? "",
    }),
    offerOnly,
    remember,
  };

  function draw() {
    markChosen(buttons, buttons[allWays.indexOf(picker.way)]);
    picker.address.hidden = picker.way !== "delivery";
  }

  function choose(way) {
    picker.way = way;
    draw();
    onChange();
  }

  /** Takes away the ways that the shop's rules switch off. */
  function offerOnly(rules) {
    const offered = allWays.filter((way) => rules[way] !== false);
    for (const choice of buttons) choice.hidden = !offered.includes(choice.dataset.h);
    picker.row.hidden = offered.length === 0;
    choose(offered.length > 1 ? picker.way : (offered[0] ?? null));
  }

  function remember() {
    if (picker.way) localStore.writeText(shopKey("how"), picker.way);
    if (picker.way === "delivery") localStore.writeText(shopKey("addr"), picker.address.value.trim());
  }

  draw();
  return picker;
}
