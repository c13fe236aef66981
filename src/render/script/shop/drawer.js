// The cart drawer and the ways between its views. A view is a function from the drawer to the elements it shows.
import { texts } from "../language.js";
import { cartView } from "./cart_view.js";
import { orderingMode, rememberOrderingMode } from "./customer.js";
import { newPasswordView } from "./new_password_view.js";
import { ownOrdersView } from "./own_orders_view.js";
import { openSidePanel } from "./side_panel.js";
import { trackingView } from "./tracking_view.js";

function openDrawer(mode = orderingMode()) {
  const show = openSidePanel(texts.cart);
  const drawer = {
    orderingMode: mode,
    // The request for the shop's delivery rules and taxes, made once per drawer.
    rulesRequest: null,
    show,
    showCart: () => show(cartView(drawer)),
    showTracking: (trackingKey) => show(trackingView(drawer, trackingKey)),
    showOwnOrders: () => show(ownOrdersView(drawer)),
  };
  return drawer;
}

export function openCart() {
  openDrawer().showCart();
}

export function openAccount() {
  rememberOrderingMode("acct");
  openDrawer("acct").showCart();
}

export function openTracking(trackingKey) {
  openDrawer().showTracking(trackingKey);
}

export function openNewPassword(resetToken) {
  const drawer = openDrawer();
  drawer.show(newPasswordView(drawer, resetToken));
}
