// Ring tones, made with oscillators so that a page needs no sound files.
import { ignoreFailure } from "../requests.js";

export const ringbackTone = { frequencies: [440, 480], beepSeconds: 1, periodMs: 4000 };
export const ringTone = { frequencies: [440, 480], beepSeconds: 1.2, periodMs: 3000 };

const silentGain = 0.0001;
const toneGain = 0.2;
const fadeSeconds = 0.05;

let audioContext = null;

/** Browsers let a page make sound only after a press, so every press readies it for a call that may come. */
export function unlockSound() {
  if (!window.AudioContext) return;
  audioContext ??= new AudioContext();
  if (audioContext.state === "suspended") audioContext.resume().catch(ignoreFailure);
}

function beep({ frequencies, beepSeconds }) {
  // A suspended context would save the beeps up and play them all at the next press.
  if (audioContext?.state !== "running") return;
  const start = audioContext.currentTime;
  const end = start + beepSeconds;

  const volume = audioContext.createGain();
  volume.gain.setValueAtTime(silentGain, start);
  volume.gain.exponentialRampToValueAtTime(toneGain, start + fadeSeconds);
  volume.gain.setValueAtTime(toneGain, end - fadeSeconds);
  volume.gain.exponentialRampToValueAtTime(silentGain, end);
  volume.connect(audioContext.destination);

  for (const frequency of frequencies) {
    const oscillator = new OscillatorNode(audioContext, { frequency });
    oscillator.connect(volume);
    oscillator.start(start);
    oscillator.stop(end);
  }
}

/** Repeats a tone until the function that it gives is called. */
export function playTone(tone) {
  unlockSound();
  beep(tone);
  const timer = setInterval(beep, tone.periodMs, tone);
  return () => clearInterval(timer);
}
