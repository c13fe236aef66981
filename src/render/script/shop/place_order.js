import { isWebAddress, pageAddress } from "../addresses.js";
import { element } from "../dom.js";
import { language, texts } from "../language.js";
import { postJson } from "../requests.js";
import { toast } from "../toast.js";
import { cart, emptyCart } from "./cart.js";
import { signedInCustomer } from "./customer.js";
import { rememberTrackingKey } from "./orders.js";
import { followPayments, rememberPayment } from "./payments.js";

/** Sends the cart with the buyer's details, then leads on to the payment or to the order. Throws when refused. */
export async function placeOrder(drawer, details) {
  const { number, track, pay } = await postJson(cart.u, {
    items: cart.items.map(({ c, i, q, o }) => (o ? { c, i, q, o } : { c, i, q })),
    ...details,
    lang: language,
    back: pageAddress(),
    ct: signedInCustomer()?.t ?? "",
  });
  if (track) rememberTrackingKey(track);

  // The cart stays until the buyer comes back paid. The browser's Back button may bring this page back as it was.
  if (isWebAddress(pay)) {
    if (track) rememberPayment(track, cart.items);
    window.addEventListener("pageshow", async ({ persisted }) => {
      if (!persisted) return;
      await followPayments();
      drawer.showCart();
    });
    location.assign(pay);
    return;
  }

  emptyCart();
  if (track) {
    drawer.showTracking(track);
    toast(texts.thanks + number, 3500);
  } else {
    drawer.show(element("p", {}, texts.thanks + number));
  }
}
