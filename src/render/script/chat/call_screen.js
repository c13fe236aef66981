import { addStyles, button, element, isolated, setChildren } from "../dom.js";
import { texts } from "../language.js";
import { ignoreFailure } from "../requests.js";
import callStyles from "./call.css?raw";
import { glyph } from "./icons.js";

const callStylesId = "qel-callcss";

function roundButton({ label, glyphName, colour = "", onclick }) {
  return element("label", {}, button(colour, { onclick }, glyph(glyphName)), element("span", {}, label));
}

/** A round button that switches something off and on again. `onSwitch` is told whether it is on now. */
function deviceSwitch({ label, offLabel = label, glyphName, onSwitch }) {
  function onclick({ currentTarget: pressed }) {
    const isOff = pressed.classList.toggle("off");
    pressed.nextElementSibling.textContent = isOff ? offLabel : label;
    onSwitch(!isOff);
  }
  return roundButton({ label, glyphName, onclick });
}

function elapsedTime(startMs) {
  const seconds = Math.round((Date.now() - startMs) / 1000);
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, "0")}`;
}

/** The layer that covers the page during a call. */
export class CallScreen {
  #video;
  #stream = null;
  #switchedOn = { audio: true, video: true };
  #clock = null;
  #remote = element("video.r", { autoplay: true, playsInline: true });
  #preview = element("video.l", { autoplay: true, playsInline: true, muted: true, hidden: true });
  #status = element("div.st");
  #buttons = element("div.btns");
  #layer;

  constructor({ peer, video }) {
    if (!document.getElementById(callStylesId)) addStyles(callStyles, { id: callStylesId });

    this.#video = video;
    const who = element("div.who", {}, element("b", {}, isolated(peer.name)), this.#status);
    const parts = [this.#remote, this.#preview, who, this.#buttons];
    this.#layer = element("div.qel-call", { role: "dialog", ariaLabel: video ? texts.vcall : texts.call }, parts);
    document.body.append(this.#layer);
  }

  showStatus(text) {
    this.#status.textContent = text;
  }

  showIncoming({ onDecline, onAnswer }) {
    this.showStatus(this.#video ? `${texts.incomingV} - ${texts.incoming}` : texts.incoming);
    const glyphName = this.#video ? "camera" : "handset";
    setChildren(
      this.#buttons,
      roundButton({ label: texts.decline, glyphName: "hangUp", colour: "red", onclick: onDecline }),
      roundButton({ label: texts.answer, glyphName, colour: "green", onclick: onAnswer }),
    );
  }

  showControls(onHangUp) {
    const switchFor = (kind) => (isOn) => {
      this.#switchedOn[kind] = isOn;
      this.#applySwitches();
    };
    setChildren(
      this.#buttons,
      deviceSwitch({
        label: texts.mute,
        offLabel: texts.unmute,
        glyphName: "microphone",
        onSwitch: switchFor("audio"),
      }),
      this.#video && deviceSwitch({ label: texts.cam, glyphName: "camera", onSwitch: switchFor("video") }),
      roundButton({ label: texts.hang, glyphName: "hangUp", colour: "red", onclick: onHangUp }),
    );
  }

  /** The switches hold for the stream even if they were pressed before it came. */
  showLocal(stream) {
    this.#stream = stream;
    this.#preview.srcObject = stream;
    this.#preview.hidden = stream.getVideoTracks().length === 0;
    this.#applySwitches();
  }

  showRemote(stream) {
    this.#remote.srcObject = stream;
    this.#remote.play().catch(ignoreFailure);
  }

  /** Starts the clock, which runs on when a connection drops and comes back. */
  showConnected() {
    if (this.#clock) return;
    const startMs = Date.now();
    this.#layer.classList.toggle("on", this.#video);
    this.showStatus(elapsedTime(startMs));
    this.#clock = setInterval(() => this.showStatus(elapsedTime(startMs)), 1000);
  }

  remove() {
    clearInterval(this.#clock);
    this.#layer.remove();
  }

  #applySwitches() {
    for (const track of this.#stream?.getTracks() ?? []) track.enabled = this.#switchedOn[track.kind];
    this.#preview.classList.toggle("off", !this.#switchedOn.video);
  }
}
