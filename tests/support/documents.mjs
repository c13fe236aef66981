// Site documents written as nested nodes, and one small site that uses most of what an export can do.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { quenro, scratchFolder } from "./program.mjs";

/** A page in its stored, flat form, from a node whose `children` are nodes. */
export function pageOf(prefix, tree) {
  const nodes = {};
  let next = 1;
  const add = ({ children = [], ...node }) => {
    const id = `${prefix}${next++}`;
    nodes[id] = { id, ...node, children: children.map(add) };
    return id;
  };
  return { root: add(tree), nodes, next, prefix };
}

export const box = (name, more, ...children) => ({ kind: "box", name, ...more, children });
export const text = (name, words, more) => ({ kind: "text", name, text: words, ...more });
export const link = (words, href) => ({ kind: "link", name: "link", text: words, href });

export const column = { layout: { direction: "column", gap: 16, padding: [16, 16, 16, 16] } };

/** A menu of one dish, and a card of it to repeat over the menu with a button that puts it in the cart. */
export const teaMenu = {
  id: "menu",
  fields: [{ key: "name" }, { key: "price", kind: "price" }],
  items: [{ id: "tea", name: "Tea", price: "3" }],
};
export const dishCard = () =>
  box("dish", { repeat: "menu" }, text("name", "{{name}}"), { kind: "button", text: "Buy", cart: true });

const picture = `<svg xmlns="http://www.w3.org/2000/svg" width="320" height="120"><circle cx="60" cy="60" r="50" fill="tan"/></svg>`;

/** A café in English and Persian: a home page with a menu that can be filtered, and a detail page for its dishes. */
export function cafeSite(more = {}) {
  const layout = box(
    "page",
    { ...column, style: { bg: "$bg", color: "$ink" } },
    box("nav", { layout: { direction: "row", gap: 16 } }, link("Home", "/"), link("Dishes", "/dish")),
    { kind: "slot" },
  );
  const home = box(
    "main",
    column,
    { kind: "heading", level: 1, text: "Welcome", i18n: { fa: "خوش آمدید" }, style: { font_size: 40 } },
    { kind: "image", name: "Bun", src: "asset:bun.svg", style: { width: "320px" } },
    text("3 reasons", "Fresh, warm and near", { style: { color: "#b45309" }, animate: "up", phone: { hide: true } }),
    { kind: "input", name: "search", text: "Search the menu", filter: "menu" },
    box(
      "dishes",
      { layout: { direction: "grid", columns: 3, gap: 16 } },
      box("card", { repeat: "menu" }, link("{{name}}", "/dish?item={{id}}")),
    ),
  );
  const dish = box(
    "main",
    column,
    box("view", { repeat: "menu", detail: true }, { kind: "heading", text: "{{name}}" }),
  );

  return {
    name: "Café Nour",
    tokens: { colors: { bg: "#ffffff", ink: "#111827" }, dark: { bg: "#0b1020", ink: "#f9fafb" }, font: "Inter" },
    layout: pageOf("s", layout),
    pages: [
      { title: "Home", path: "/", page: pageOf("p1_", home) },
      { title: "Dish", path: "/dish", page: pageOf("p2_", dish) },
    ],
    lang: "en",
    langs: ["fa"],
    assets: { "bun.svg": `data:image/svg+xml;base64,${btoa(picture)}` },
    collections: [
      {
        id: "menu",
        fields: [{ key: "name" }],
        items: ["Green tea", "Mint tea", "Saffron cake"].map((name, index) => ({ id: `d${index}`, name })),
      },
    ],
    ...more,
  };
}

/** Stores a document in a scratch file and gives its path. */
export function documentFile(site) {
  const file = join(scratchFolder(), "site.json");
  writeFileSync(file, JSON.stringify(site));
  return file;
}

/** Runs `quenro html` or `quenro react` on a document and gives the path of what it wrote. */
export function exported(command, site, { name = "out", web = scratchFolder() } = {}) {
  const out = join(scratchFolder(), name);
  quenro(command, documentFile(site), out, web);
  return out;
}
