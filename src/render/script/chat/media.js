// The microphone and the camera. A call goes on without them, receiving only.
import { texts } from "../language.js";

const frontCamera = { facingMode: "user", width: { ideal: 1280 }, height: { ideal: 720 } };

function mediaNote(reason) {
  return /NotAllowed|Permission/i.test(reason) ? texts.allow : `${texts.noMedia} (${reason})`;
}

/** Gives the best `stream` to be had, if any, and a `note` for the visitor when it is less than was asked for. */
export async function requestMedia({ video }) {
  if (!navigator.mediaDevices?.getUserMedia) {
    return { note: mediaNote(window.isSecureContext ? "this browser has no camera/microphone access" : "not https") };
  }

  let note;
  for (const wanted of video ? [{ audio: true, video: frontCamera }, { audio: true }] : [{ audio: true }]) {
    try {
      return { stream: await navigator.mediaDevices.getUserMedia(wanted), note };
    } catch ({ name, message }) {
      note = mediaNote(message ? `${name}: ${message}` : name);
    }
  }
  return { note };
}

export function stopMedia(stream) {
  stream?.getTracks().forEach((track) => track.stop());
}
