// Calls between two browsers, one at a time per page. The server only relays their signals.
//
// A call is "out" (placed) or "in" (ringing), then "answering" (connecting), then "on". It can end at any moment,
// so every step that follows an `await` first checks that its call is still the current one.
import { filled, texts } from "../language.js";
import { ignoreFailure } from "../requests.js";
import { toast } from "../toast.js";
import { CallScreen } from "./call_screen.js";
import { requestMedia, stopMedia } from "./media.js";
import { chatGet, chatIdentity, chatPost } from "./session.js";
import { playTone, ringbackTone, ringTone } from "./tones.js";

const callerPatienceMs = 40_000;
const longestRingMs = 45_000;

let currentCall = null;
let lastSignalSent = Promise.resolve();

// Signals leave one after the other: a candidate that overtook its ring would be dropped by the other side.
function sendSignal(to, kind, data = null) {
  const sent = lastSignalSent.then(() => chatPost("signal", { to, k: kind, data }));
  lastSignalSent = sent.catch(ignoreFailure);
  return sent;
}

function beginCall({ peer, video, state }) {
  const screen = new CallScreen({ peer, video });
  currentCall = { peer, video, state, screen, stream: null, connection: null, earlyCandidates: [], stopRinging: null };
  return currentCall;
}

/** Ends the current call, if there is one, without telling the other side. */
export function endCall(message) {
  const call = currentCall;
  if (!call) return;
  currentCall = null;

  call.stopRinging?.();
  call.connection?.close();
  stopMedia(call.stream);
  call.screen.remove();
  if (message) toast(message, 4000);
}

function endAndSignal(call, kind, message) {
  if (call !== currentCall) return;
  sendSignal(call.peer.id, kind);
  endCall(message);
}

function failCall(call, error) {
  endAndSignal(call, "hangup", `${texts.failed} (${error.message})`);
}

function startRinging(call, { tone, timeoutMs, onTimeout }) {
  const stopTone = playTone(tone);
  const timeout = setTimeout(onTimeout, timeoutMs);
  call.stopRinging = () => {
    stopTone();
    clearTimeout(timeout);
  };
}

function startConnecting(call) {
  call.stopRinging?.();
  call.state = "answering";
  call.screen.showStatus(texts.connecting);
}

function watchConnection(call) {
  const { connection } = call;
  const remoteStream = new MediaStream();

  connection.onicecandidate = ({ candidate }) => {
    if (candidate && call === currentCall) sendSignal(call.peer.id, "ice", candidate.toJSON());
  };
  connection.ontrack = ({ track }) => {
    remoteStream.addTrack(track);
    call.screen.showRemote(remoteStream);
  };
  connection.onconnectionstatechange = () => {
    if (call !== currentCall) return;
    if (connection.connectionState === "failed") endCall(texts.failed);
    if (connection.connectionState !== "connected") return;
    call.state = "on";
    call.screen.showConnected();
  };
}

/** Gives the call its devices and its peer connection; false when it has ended meanwhile. */
async function prepareCall(call) {
  call.screen.showControls(() => endAndSignal(call, "hangup", texts.ended));

  const { stream, note } = await requestMedia(call);
  if (call !== currentCall) {
    stopMedia(stream);
    return false;
  }
  call.stream = stream;
  if (stream) call.screen.showLocal(stream);
  if (note) toast(note, 9000);

  const { ice } = await chatGet("ice");
  if (call !== currentCall) return false;
  call.connection = new RTCPeerConnection({ iceServers: ice });
  watchConnection(call);
  stream?.getTracks().forEach((track) => call.connection.addTrack(track, stream));
  return true;
}

function addCandidate(call, candidate) {
  if (call.connection?.remoteDescription) call.connection.addIceCandidate(candidate).catch(ignoreFailure);
  else call.earlyCandidates.push(candidate);
}

async function acceptDescription(call, description) {
  await call.connection.setRemoteDescription(description);
  for (const candidate of call.earlyCandidates.splice(0)) addCandidate(call, candidate);
}

async function ringPeer(call) {
  if (!(await prepareCall(call))) return;
  const { connection, peer, video } = call;

  // An offer without a track of some kind wouldn't let the other side send that kind.
  for (const kind of video ? ["audio", "video"] : ["audio"]) {
    const isSent = call.stream?.getTracks().some((track) => track.kind === kind);
    if (!isSent) connection.addTransceiver(kind, { direction: "recvonly" });
  }
  await connection.setLocalDescription(await connection.createOffer());
  if (call !== currentCall) return;

  const onTimeout = () => endAndSignal(call, "hangup", texts.noAnswer);
  startRinging(call, { tone: ringbackTone, timeoutMs: callerPatienceMs, onTimeout });
  sendSignal(peer.id, "ring", { video, sdp: connection.localDescription }).catch(() => {
    if (call === currentCall) endCall(filled(texts.offline, peer.name));
  });
}

export function placeCall({ peer, video }) {
  if (currentCall) return;
  const call = beginCall({ peer, video, state: "out" });
  call.screen.showStatus(texts.calling);
  ringPeer(call).catch((error) => failCall(call, error));
}

function stopRingingOnOtherPages() {
  sendSignal(chatIdentity().id, "taken");
}

function declineCall(call) {
  stopRingingOnOtherPages();
  endAndSignal(call, "decline");
}

async function answerCall(call, offer) {
  startConnecting(call);
  stopRingingOnOtherPages();
  if (!(await prepareCall(call))) return;

  const { connection } = call;
  await acceptDescription(call, offer);
  await connection.setLocalDescription(await connection.createAnswer());
  if (call === currentCall) await sendSignal(call.peer.id, "answer", { sdp: connection.localDescription });
}

function receiveCall({ from, name, data }) {
  if (currentCall) {
    // While this page rings, the others ring for the same caller, and must go on.
    if (currentCall.state !== "in") stopRingingOnOtherPages();
    sendSignal(from, "busy");
    return;
  }

  const call = beginCall({ peer: { id: from, name }, video: Boolean(data?.video), state: "in" });
  call.screen.showIncoming({
    onDecline: () => declineCall(call),
    onAnswer: () => answerCall(call, data?.sdp).catch((error) => failCall(call, error)),
  });
  startRinging(call, { tone: ringTone, timeoutMs: longestRingMs, onTimeout: () => endCall() });
}

function receiveAnswer(call, data) {
  if (call.state !== "out" || !call.connection) return;
  startConnecting(call);
  acceptDescription(call, data?.sdp).catch((error) => failCall(call, error));
}

// What the other side of the current call may signal.
const peerSignals = {
  answer: receiveAnswer,
  ice: addCandidate,
  hangup: (call) => endCall(call.state === "in" ? "" : texts.ended),
  decline: () => endCall(texts.declined),
  busy: () => endCall(texts.busy),
};

export function handleSignal(signal) {
  if (signal.k === "ring") receiveCall(signal);
  else if (signal.k === "taken" && currentCall?.state === "in") endCall();
  else if (signal.from === currentCall?.peer.id) peerSignals[signal.k]?.(currentCall, signal.data);
}
