// The site script's entry. join.cmake puts this module and all that it imports into one function.
import { openChat, refreshChatRegularly, startChat } from "./chat/start.js";
import { unlockSound } from "./chat/tones.js";
import { chooseDetailViews } from "./detail_views.js";
import { addStyles } from "./dom.js";
import { filterCards } from "./filter_boxes.js";
import { nameSendingPages } from "./forms.js";
import { countPageViews, sendHit } from "./hits.js";
import { followReactPages, watchNavigation } from "./navigation.js";
import { addToCart } from "./shop/add_to_cart.js";
import { openAccount, openCart } from "./shop/drawer.js";
import { fitOutStorefront, startShop } from "./shop/start.js";
import widgetStyles from "./widgets.css?raw";

// The first match wins. One listener on the document also serves elements that are added later.
const clickActions = [
  { selector: 'a[href$="#chat"]', act: openChat },
  { selector: 'a[href$="#cart"]', act: openCart },
  { selector: 'a[href$="#account"]', act: openAccount },
  { selector: "[data-cart]", act: addToCart },
];

function handleClick(event) {
  for (const { selector, act } of clickActions) {
    const clicked = event.target.closest?.(selector);
    if (!clicked) continue;
    event.preventDefault();
    act(clicked);
    return;
  }
}

function startPage() {
  chooseDetailViews();
  addStyles(widgetStyles);
  startShop();
  startChat();

  followReactPages(() => {
    chooseDetailViews();
    fitOutStorefront();
  });
}

window.qelHit = sendHit;
window.qelCart = openCart;

watchNavigation();
countPageViews();
nameSendingPages();
document.addEventListener("input", filterCards);
document.addEventListener("click", handleClick);
document.addEventListener("pointerdown", unlockSound, { capture: true });
refreshChatRegularly();

if (document.body) startPage();
else document.addEventListener("DOMContentLoaded", startPage);
