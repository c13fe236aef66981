import { queryParameter } from "../addresses.js";
import { addStyles } from "../dom.js";
import { texts } from "../language.js";
import { toast } from "../toast.js";
import { cartChanged, emptyCart, orderAddress } from "./cart.js";
import { drawCartButton } from "./cart_button.js";
import { addCompareButton } from "./compare.js";
import { customerChanged, drawAccountLinks } from "./customer.js";
import { openNewPassword, openTracking } from "./drawer.js";
import drawerStyles from "./drawer.css?raw";
import { offeredItems } from "./items.js";
import { addOptionPicker } from "./options.js";
import { rememberTrackingKey } from "./orders.js";
import { followPayments, settlePayment } from "./payments.js";
import storefrontStyles from "./storefront.css?raw";
import { markStock } from "./stock.js";

// What this browser paid for here leaves the cart. For a payment started elsewhere, the whole cart goes.
function acknowledgePayment(trackingKey) {
  if (!settlePayment(trackingKey)) emptyCart();
  toast(texts.paid);

  // Otherwise a reload would empty the next cart too.
  const address = new URL(location.href);
  address.searchParams.delete("qel_paid");
  history.replaceState(history.state, "", address);
}

// The payment page and the shop's mails lead back here with these parameters.
function followReturnLink() {
  const trackingKey = queryParameter("qel_track") ?? "";
  if (queryParameter("qel_paid") === "1") acknowledgePayment(trackingKey);
  if (!orderAddress()) return;

  if (/^\d+\.[0-9a-f]+$/.test(trackingKey)) {
    rememberTrackingKey(trackingKey);
    openTracking(trackingKey);
  }

  const resetToken = queryParameter("qel_reset") ?? "";
  if (/^[0-9a-f]+$/.test(resetToken)) openNewPassword(resetToken);
}

/** Adds to the page's cart buttons and account links what they still lack. */
export function fitOutStorefront() {
  for (const offer of offeredItems()) {
    addOptionPicker(offer);
    addCompareButton(offer);
  }
  drawAccountLinks();
  markStock();
}

export function startShop() {
  fitOutStorefront();
  customerChanged.listen(drawAccountLinks);

  addStyles(storefrontStyles + drawerStyles);
  drawCartButton();
  cartChanged.listen(drawCartButton);

  followReturnLink();
  if (orderAddress()) followPayments();
}
