// The one request that waits for messages and call signals.
import { chatGet, chatIdentity } from "./session.js";

const pollRetryMs = 5000;

let runningPoll = null;

async function pollUntilAborted(abortSignal, { handleSignal, handleMessages }) {
  // The newest message and signal seen; null until the server has said where "now" is.
  let cursor = null;
  // A poll without `sig` is answered at once, with the server's newest ids.
  let isInStep = false;

  function takeAnswer({ last = 0, sig = 0, msgs = [], sigs = [] }) {
    if (!cursor) {
      cursor = { after: last, sig };
      return;
    }

    // Signal ids begin again when the server restarts: then every signal that it holds is new.
    if (isInStep) cursor.sig = sig;
    else if (sig < cursor.sig) cursor.sig = 0;

    for (const signal of sigs) {
      cursor.sig = Math.max(cursor.sig, signal.id);
      handleSignal(signal);
    }
    if (msgs.length === 0) return;
    cursor.after = msgs.at(-1).id;
    handleMessages(msgs);
  }

  while (!abortSignal.aborted) {
    try {
      takeAnswer(await chatGet("wait", isInStep ? cursor : { after: cursor?.after ?? 0 }, abortSignal));
      isInStep = true;
    } catch {
      isInStep = false;
      await new Promise((resolve) => setTimeout(resolve, pollRetryMs));
    }
  }
}

/** Ends the poll of the person before, and starts one for whoever has joined now. */
export function followNews(handlers) {
  runningPoll?.abort();
  if (!chatIdentity()) return;
  runningPoll = new AbortController();
  pollUntilAborted(runningPoll.signal, handlers);
}
