import { element } from "../dom.js";
import { filled, texts } from "../language.js";
import { getJson, ignoreFailure } from "../requests.js";
import { shopAddress } from "./cart.js";
import { offeredItems } from "./items.js";

const fewLeft = 5;

function markSoldOut(cartButton) {
  cartButton.disabled = true;
  cartButton.dataset.sold = "1";
  cartButton.textContent = texts.soldOut;
  // Inline, to win over the button's own hover look.
  Object.assign(cartButton.style, { opacity: 0.45, cursor: "not-allowed" });
}

function markFewLeft(cartButton, count) {
  if (cartButton.nextElementSibling?.matches(".qel-left")) return;
  cartButton.after(element("div.qel-left", {}, filled(texts.left, count)));
}

/** Marks the items that are sold out or nearly so. An item that the shop doesn't count is never limited. */
export async function markStock() {
  if (!shopAddress()) return;
  const counts = await getJson(`${shopAddress()}/stock`).catch(ignoreFailure);

  for (const { cartButton, item } of offeredItems()) {
    const count = counts?.[`${item.collection}/${item.id}`];
    if (typeof count !== "number") continue;
    if (count <= 0) markSoldOut(cartButton);
    else if (count <= fewLeft) markFewLeft(cartButton, count);
  }
}
