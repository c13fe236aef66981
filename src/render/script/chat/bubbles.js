import { chatAddress } from "../addresses.js";
import { element } from "../dom.js";
import { chatIdentity } from "./session.js";

function bubble(message, onPictureLoad) {
  const picture = message.pic && `${chatAddress}/pic/${encodeURIComponent(message.pic)}`;
  const time = new Date(message.time * 1000).toLocaleTimeString(undefined, { hour: "2-digit", minute: "2-digit" });

  const made = element(
    message.from === chatIdentity()?.id ? "div.qel-cm.me" : "div.qel-cm",
    {},
    picture &&
      element(
        "a",
        { href: picture, target: "_blank", rel: "noopener" },
        element("img", { src: picture, alt: "📷", onload: onPictureLoad }),
      ),
    message.text && element("p", { dir: "auto" }, message.text),
    element("small", { dir: "auto" }, time),
  );
  made.dataset.m = message.id;
  return made;
}

/** Shows each message once and in its place, whichever request brought it first, and scrolls to the end. */
export function addBubbles(body, messages) {
  const scrollToEnd = () => (body.scrollTop = body.scrollHeight);

  for (const message of messages) {
    const next = [...body.children].find((shown) => Number(shown.dataset.m) >= message.id) ?? null;
    if (Number(next?.dataset.m) !== message.id) body.insertBefore(bubble(message, scrollToEnd), next);
  }
  scrollToEnd();
}
