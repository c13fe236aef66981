/** Calls the server and gives its JSON answer. A failure throws the server's own sentence. */
export async function call(method, path, body) {
  const response = await fetch(path, {
    method,
    headers: { "content-type": "application/json" },
    body: body && JSON.stringify(body),
  }).catch(() => {
    throw new Error("The server can't be reached.");
  });

  const text = await response.text();
  const answer = response.headers.get("content-type")?.includes("json") ? JSON.parse(text) : undefined;
  if (!response.ok) throw new Error(answer?.error ?? (text || `The server answered ${response.status}.`));
  return answer;
}
