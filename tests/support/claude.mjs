// A fake Messages API on loopback that streams real server-sent events.

import { json } from "node:stream/consumers";
import { setImmediate } from "node:timers/promises";
import { serve } from "./browser.mjs";

const chunkBytes = 61;

export const event = (type, payload) => `event: ${type}\ndata: ${JSON.stringify({ type, ...payload })}\n\n`;

/** The events of a whole message whose text is `answer` as JSON. */
export const messageEvents = (answer, stopReason = "end_turn") =>
  event("message_start", { message: { model: "fake-model", usage: { input_tokens: 1200 } } }) +
  event("content_block_delta", { delta: { type: "text_delta", text: JSON.stringify(answer) } }) +
  event("message_delta", { delta: { stop_reason: stopReason }, usage: { output_tokens: 800 } });

/**
 * `respond` is given each call's `{ text, content, schema }`, which `calls` keeps, and returns the `events` to send in
 * chunks that end anywhere, and whether the connection then `breaks`. `environment` points the program here.
 */
export async function fakeClaude(respond) {
  const calls = [];
  const service = await serve(async (request, response) => {
    const { messages, output_config } = await json(request);
    const [{ content }] = messages;
    calls.push({ text: content.at(-1).text, content, schema: output_config.format.schema });
    const { events, breaks } = respond(calls.at(-1));

    response.writeHead(200, { "content-type": "text/event-stream" });
    const bytes = Buffer.from(events);
    for (let at = 0; at < bytes.length; at += chunkBytes) {
      response.write(bytes.subarray(at, at + chunkBytes));
      await setImmediate();
    }
    if (breaks) response.destroy();
    else response.end();
  });
  return { ...service, calls, environment: { QUENRO_ANTHROPIC_URL: service.url, ANTHROPIC_API_KEY: "sk-ant-secret" } };
}

/** A small page as Claude would answer for its screenshot. */
export const teaHouse = {
  name: "Tea house",
  width: 1280,
  font: "Georgia",
  colors: [{ name: "Primary", value: "#166534" }],
  nodes: [
    { id: "page", parent: "", kind: "box", gap: 24, padding: "48 NaN 64", bg: "#f7f5ee" },
    { id: "title", parent: "page", kind: "heading", level: 1, text: "茶 Tea house", font_size: 40, line_height: 50 },
    { id: "cards", parent: "page", kind: "box", direction: "row", gap: 16, radius: 1e39 },
    { id: "green", parent: "cards", kind: "box", text: "Sencha", direction: "column", gap: 8, width: "fill" },
    { id: "photo", parent: "green", kind: "image", width: "fill", height: "160px", crop: [64, 150, 560, 160] },
    { id: "black", parent: "cards", kind: "box", text: "Assam", direction: "column", width: "fill" },
    { id: "order", parent: "page", kind: "button", text: "Order", padding: "12 24", bg: "$primary", color: "#fff" },
  ],
};
