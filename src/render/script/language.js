import { english } from "./texts/en.js";
import { persian } from "./texts/fa.js";
import { chinese } from "./texts/zh.js";

export const language = document.documentElement.lang.slice(0, 2) || "en";

export const texts = { zh: chinese, fa: persian }[language] ?? english;

/** Fills a text's placeholder: {n}, a count or a name, or {x}, an amount. */
export function filled(text, value) {
  // A function, because "$" has a meaning in a replacement string.
  return text.replace(/\{[nx]\}/, () => value);
}
