const chatGreen = "#00a884";

const handsetPath =
  "M7 3l-2.5.9C3.6 4.2 3.1 5.1 3.3 6 4.8 13.4 10.6 19.2 18 20.7c.9.2 1.8-.3 2.1-1.2L21 17l-4.8-2.8-2.1 2.1a13.5 13.5 0 0 1-6.4-6.4l2.1-2.1z";

// Drawn in a square of 24.
const glyphPaths = {
  handset: { d: handsetPath },
  hangUp: { d: handsetPath, transform: "translate(0 2) rotate(135 12 12)" },
  camera: { d: "M4 6h10a2 2 0 0 1 2 2v2.5L22 7v10l-6-3.5V16a2 2 0 0 1-2 2H4a2 2 0 0 1-2-2V8a2 2 0 0 1 2-2z" },
  microphone: {
    d: "M9 5a3 3 0 0 1 6 0v6a3 3 0 0 1-6 0zM5 11h2a5 5 0 0 0 10 0h2a7 7 0 0 1-6 6.9V22h-2v-4.1A7 7 0 0 1 5 11z",
  },
};

function svgElement(tag, attributes, ...children) {
  const made = document.createElementNS("http://www.w3.org/2000/svg", tag);
  for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, value);
  made.append(...children);
  return made;
}

/** A glyph in the current text colour. */
export function glyph(name) {
  const attributes = { viewBox: "0 0 24 24", fill: "currentColor", "aria-hidden": true };
  return svgElement("svg", attributes, svgElement("path", glyphPaths[name]));
}

/** A speech bubble that holds a handset. */
export function chatIcon() {
  const speechBubble = "M21 14h22a9 9 0 0 1 9 9v14a9 9 0 0 1-9 9H30l-10 8v-8a9 9 0 0 1-8-9V23a9 9 0 0 1 9-9z";
  return svgElement(
    "svg",
    { viewBox: "0 0 64 64", "aria-hidden": true },
    svgElement("rect", { width: 64, height: 64, rx: 14, fill: chatGreen }),
    svgElement("path", { d: speechBubble, fill: "#fff" }),
    svgElement("path", { d: handsetPath, fill: chatGreen, transform: "translate(20 18)" }),
  );
}
