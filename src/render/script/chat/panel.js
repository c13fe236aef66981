// The chat panel and the ways between its views. A view is a function from the panel to an object with
//   content          the elements to show
//   focus            the element that takes the focus, if any
//   refresh()        called every now and then
//   showMessage(m)   shows an incoming message and gives true, if it belongs to this view
//   onMessages()     called after messages came
// of which only `content` is required.
import { element, setChildren } from "../dom.js";
import { texts } from "../language.js";
import { joinView } from "./join_view.js";
import { listView } from "./list_view.js";
import { chatIdentity } from "./session.js";
import { talkView } from "./talk_view.js";

const chatWindow = element("div.qel-chatp", {
  role: "dialog",
  ariaLabel: texts.chat,
  tabIndex: -1,
  onkeydown(event) {
    if (event.key === "Escape" && !event.isComposing) chatPanel.close();
  },
});

function showChatView(view) {
  chatPanel.view = view;
  setChildren(chatWindow, view.content);
  (view.focus ?? chatWindow).focus({ preventScroll: true });
}

export const chatPanel = {
  view: null,
  // A signed-in shop customer joins without a form, but only once per page and never after signing out.
  mayJoinAsCustomer: true,

  isOpen: () => chatWindow.isConnected,
  showHome: () => showChatView(chatIdentity() ? listView(chatPanel) : joinView(chatPanel)),
  showTalk: (person) => showChatView(talkView(chatPanel, person)),

  close() {
    chatWindow.remove();
    chatPanel.view = null;
  },

  toggle() {
    if (chatPanel.isOpen()) {
      chatPanel.close();
    } else {
      document.body.append(chatWindow);
      chatPanel.showHome();
    }
  },
};
