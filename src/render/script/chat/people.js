// The people one can talk to: how many of their messages are unread, and when they were last seen.
import { announcer } from "../announcer.js";
import { filled, texts } from "../language.js";
import { chatGet, chatIdentity } from "./session.js";

let unreadByPerson = new Map();

export const unreadChanged = announcer();

export function totalUnread() {
  return [...unreadByPerson.values()].reduce((sum, count) => sum + count, 0);
}

export function countUnread(personId) {
  unreadByPerson.set(personId, (unreadByPerson.get(personId) ?? 0) + 1);
  unreadChanged.announce();
}

export function markRead(personId) {
  unreadByPerson.delete(personId);
  unreadChanged.announce();
}

export function forgetUnread() {
  unreadByPerson.clear();
  unreadChanged.announce();
}

/** Gives `people` and `me`, and takes the server's unread counts. */
export async function fetchPeople() {
  const asker = chatIdentity();
  const answer = await chatGet("people");
  if (asker === chatIdentity()) {
    unreadByPerson = new Map(answer.people.map(({ id, unread }) => [id, unread]));
    unreadChanged.announce();
  }
  return answer;
}

export function seenLine({ online, away, ago }) {
  if (online) return texts.online;
  if (away) return texts.isOff;
  if (typeof ago !== "number") return texts.neverSeen;

  const minutes = Math.round(ago / 60);
  if (minutes < 60) return filled(texts.agoM, Math.max(minutes, 1));
  if (minutes < 1440) return filled(texts.agoH, Math.round(minutes / 60));
  return filled(texts.agoD, Math.round(minutes / 1440));
}
