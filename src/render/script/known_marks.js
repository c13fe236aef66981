// The marks by which the server knows that this browser signed in to an account before, kept by the page: a page on
// a domain of its own never gets the server's cookie back, and a browser that it knows gets in while strangers who
// guess that account's password are kept out.
import { localStore } from "./storage.js";

const marksKept = 8;

const marksKey = (address) => `qel-known:${address}`;

const accountLabel = (account) => (account ?? "").trim().toLowerCase();

function readMarks(address) {
  const marks = localStore.readJson(marksKey(address));
  return marks && typeof marks === "object" ? marks : {};
}

/** The mark that this browser keeps for an account at that server address, or "". */
export function keptMark(address, account) {
  const mark = readMarks(address)[accountLabel(account)];
  return typeof mark === "string" ? mark : "";
}

/** Keeps the mark of an answer to a sign-in, the latest few accounts' only. */
export function keepMark(address, account, mark) {
  if (typeof mark !== "string" || !mark || !accountLabel(account)) return;
  const marks = readMarks(address);
  delete marks[accountLabel(account)];
  const others = Object.entries(marks).slice(1 - marksKept);
  localStore.writeJson(marksKey(address), Object.fromEntries([...others, [accountLabel(account), mark]]));
}
