// JSON requests. They set no headers, so that a page on any origin reaches the server without a preflight.

/** An answer with an `error` member. Any other failure means that the server wasn't reached or understood. */
export class Refusal extends Error {
  constructor(message, status) {
    super(message);
    this.status = status;
  }
}

async function requestJson(address, options) {
  const response = await fetch(address, options);
  const answer = await response.json();
  if (answer.error) throw new Refusal(answer.error, response.status);
  // A proxy in front of the server words its failures in its own way.
  if (!response.ok) throw new Error(`HTTP ${response.status}`);
  return answer;
}

export function getJson(address, query, abortSignal) {
  const search = query ? `?${new URLSearchParams(query)}` : "";
  return requestJson(address + search, { cache: "no-store", signal: abortSignal });
}

export function postJson(address, body) {
  return requestJson(address, { method: "POST", body: JSON.stringify(body) });
}

/** For the `catch` of a request whose failure leaves the page as it is. */
export function ignoreFailure() {}
