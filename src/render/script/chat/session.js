// Who this browser is in the site's chat, kept in local storage, and the requests made in that person's name.
import { chatAddress } from "../addresses.js";
import { announcer } from "../announcer.js";
import { keepMark, keptMark } from "../known_marks.js";
import { getJson, ignoreFailure, postJson } from "../requests.js";
import { localStore } from "../storage.js";

const identityKey = `qel-chat:${chatAddress}`;

let identity = null;

export const identityChanged = announcer();

/** Null before joining; else `t` (the token), `id`, `name` and `staff`. */
export function chatIdentity() {
  return identity;
}

function setIdentity(next) {
  identity = next;
  if (identity) localStore.writeJson(identityKey, identity);
  else localStore.remove(identityKey);
  identityChanged.announce();
}

export function loadIdentity() {
  const stored = localStore.readJson(identityKey);
  if (stored?.t) setIdentity(stored);
}

/** `credentials` hold a name with `staff` and `password`, or with a shop customer's token `ct`. */
export async function joinChat(credentials) {
  const staffAccount = credentials.staff ? `staff ${credentials.name}` : "";
  const mark = staffAccount ? keptMark(chatAddress, staffAccount) : "";
  const { t, me, mark: newMark } = await postJson(`${chatAddress}/join`, { ...credentials, ...(mark && { mark }) });
  if (me.staff) keepMark(chatAddress, `staff ${me.name}`, newMark);
  setIdentity({ t, id: me.id, name: me.name, staff: me.staff });
}

export function leaveChat() {
  chatPost("leave").catch(ignoreFailure);
  setIdentity(null);
}

// A token that the server no longer knows is forgotten, unless someone else has joined meanwhile.
async function withToken(request) {
  const token = identity?.t ?? "";
  try {
    return await request(token);
  } catch (error) {
    if (error.status === 401 && token === identity?.t) setIdentity(null);
    throw error;
  }
}

export function chatGet(route, query, abortSignal) {
  return withToken((t) => getJson(`${chatAddress}/${route}`, { ...query, t }, abortSignal));
}

export function chatPost(route, body) {
  return withToken((t) => postJson(`${chatAddress}/${route}`, { t, ...body }));
}
