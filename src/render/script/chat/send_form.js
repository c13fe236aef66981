import { element, field, form, whileDisabled } from "../dom.js";
import { texts } from "../language.js";
import { scaledPicture } from "./pictures.js";
import { chatPost } from "./session.js";

/** The row under a conversation. `onSent` gets each message as the server stored it. */
export function sendForm(person, onSent) {
  const fileInput = element("input", { type: "file", accept: "image/*", hidden: true, onchange: sendPicture });
  const textArea = field("textarea", texts.write, { rows: 1, onkeydown: sendOnEnter });
  const send = element("button", {}, texts.sendMsg);

  async function post(content) {
    const { msg } = await chatPost("send", { to: person.id, ...content });
    onSent(msg);
  }

  function sendText() {
    const text = textArea.value.trim();
    if (!text) return;
    textArea.value = "";

    function giveTextBack(failure) {
      textArea.value = `${text}\n${textArea.value}`.trim();
      alert(failure);
    }
    whileDisabled(send, () => post({ text }), giveTextBack);
  }

  function sendOnEnter(event) {
    // While Chinese is being typed, Enter picks a word.
    if (event.key !== "Enter" || event.shiftKey || event.isComposing) return;
    event.preventDefault();
    sendText();
  }

  function sendPicture() {
    const [file] = fileInput.files;
    fileInput.value = "";
    if (file) whileDisabled(send, async () => post({ pic: await scaledPicture(file) }), alert);
  }

  return { form: form("qel-cin", sendText, element("label", {}, "📷", fileInput), textArea, send), textArea };
}
