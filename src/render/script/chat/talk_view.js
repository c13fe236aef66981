import { button, element, isolated } from "../dom.js";
import { filled, texts } from "../language.js";
import { ignoreFailure } from "../requests.js";
import { toast } from "../toast.js";
import { addBubbles } from "./bubbles.js";
import { placeCall } from "./call.js";
import { chatHead } from "./head.js";
import { glyph } from "./icons.js";
import { markRead, seenLine } from "./people.js";
import { sendForm } from "./send_form.js";
import { chatGet } from "./session.js";

const callKinds = [
  { title: texts.call, glyphName: "handset", video: false },
  { title: texts.vcall, glyphName: "camera", video: true },
];

function callButtons(person) {
  if (!window.RTCPeerConnection) return [];

  return callKinds.map(({ title, glyphName, video }) => {
    function onclick() {
      if (person.online) placeCall({ peer: person, video });
      else toast(filled(texts.offline, person.name), 3500);
    }
    return button("qel-x qel-cc", { title, ariaLabel: title, onclick }, glyph(glyphName));
  });
}

/** The conversation with one person. */
export function talkView(panel, person) {
  const status = element("div.sub");
  const buttons = callButtons(person);
  const body = element("div.qel-cbody.qel-ctalk", { role: "log" });
  const { form, textArea } = sendForm(person, (message) => addBubbles(body, [message]));

  // Fetching a conversation also marks it read on the server.
  const fetchConversation = () => chatGet("msgs", { with: person.id });

  function drawPresence() {
    status.textContent = seenLine(person);
    status.classList.toggle("on", person.online);
    for (const callButton of buttons) callButton.hidden = !person.online;
  }

  async function refresh() {
    const answer = await chatGet("people").catch(ignoreFailure);
    const fresh = answer?.people.find(({ id }) => id === person.id);
    Object.assign(person, fresh);
    drawPresence();
  }

  function showMessage(message) {
    if (message.from !== person.id) return false;
    addBubbles(body, [message]);
    fetchConversation().catch(ignoreFailure);
    return true;
  }

  markRead(person.id);
  drawPresence();
  fetchConversation().then(({ msgs }) => addBubbles(body, msgs), ignoreFailure);

  const head = chatHead(panel, { title: [isolated(person.name), status], onBack: panel.showHome, buttons });
  return { content: [head, body, form], focus: textArea, refresh, showMessage };
}
