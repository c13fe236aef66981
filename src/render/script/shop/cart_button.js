import { button, element, setChildren } from "../dom.js";
import { texts } from "../language.js";
import { cart } from "./cart.js";
import { openCart } from "./drawer.js";

const floatingCartButton = button("qel-cart-b", { onclick: openCart });

/** The floating button shows only while the cart holds something. */
export function drawCartButton() {
  const count = cart.items.reduce((sum, line) => sum + line.q, 0);
  setChildren(floatingCartButton, texts.cart, element("b", {}, count));

  if (count === 0) floatingCartButton.remove();
  else if (!floatingCartButton.isConnected) document.body.append(floatingCartButton);
}
