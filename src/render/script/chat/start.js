import { chatAddress } from "../addresses.js";
import { addStyles, button, element, setChildren } from "../dom.js";
import { texts } from "../language.js";
import { getJson, ignoreFailure } from "../requests.js";
import { sessionStore } from "../storage.js";
import { endCall, handleSignal } from "./call.js";
import chatStyles from "./chat.css?raw";
import { chatIcon } from "./icons.js";
import { followNews } from "./long_poll.js";
import { chatPanel } from "./panel.js";
import { countUnread, fetchPeople, forgetUnread, totalUnread, unreadChanged } from "./people.js";
import { chatIdentity, identityChanged, loadIdentity } from "./session.js";

const chatSwitchCacheMs = 300_000;
const chatRefreshMs = 20_000;

const chatButton = button("qel-chat-b", { title: texts.chat, onclick: chatPanel.toggle });

/** Whether the site's chat is switched on. A tab asks the server only every few minutes. */
async function isChatOn() {
  const key = `qel-chat-on:${chatAddress}`;
  const cached = sessionStore.readJson(key);
  if (cached && Date.now() - cached.at < chatSwitchCacheMs) return cached.on;

  const { on } = await getJson(`${chatAddress}/info`);
  sessionStore.writeJson(key, { on, at: Date.now() });
  return on;
}

function drawChatButton() {
  const unread = totalUnread();
  setChildren(chatButton, chatIcon(), unread > 0 && element("b", {}, unread));
}

function handleMessages(messages) {
  for (const message of messages) {
    if (message.from === chatIdentity().id) continue;
    if (!chatPanel.view?.showMessage?.(message)) countUnread(message.from);
  }
  chatPanel.view?.onMessages?.();
}

function followIdentity() {
  endCall();
  forgetUnread();
  followNews({ handleSignal, handleMessages });
  if (chatPanel.isOpen()) chatPanel.showHome();
}

export async function startChat() {
  if (!chatAddress || !(await isChatOn().catch(ignoreFailure))) return;

  addStyles(chatStyles);
  drawChatButton();
  unreadChanged.listen(drawChatButton);
  document.body.append(chatButton);

  identityChanged.listen(followIdentity);
  loadIdentity();
  if (chatIdentity()) fetchPeople().catch(ignoreFailure);
}

/** What a link to "#chat" does: nothing while the chat is off. */
export function openChat() {
  if (chatButton.isConnected && !chatPanel.isOpen()) chatPanel.toggle();
}

/** Keeps the open view's picture of who is online fresh. */
export function refreshChatRegularly() {
  setInterval(() => chatPanel.view?.refresh?.(), chatRefreshMs);
}
