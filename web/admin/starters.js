// The build writes the starters into /starters/, with index.json to list them.
import { call } from "./api.js";
import { copyOf, on } from "./view.js";

function starterCard(starter, choose) {
  const { element, parts } = copyOf("starter");
  parts.name.textContent = starter.name;
  parts.description.textContent = starter.description;
  for (const [token, color] of Object.entries(starter.colors)) element.style.setProperty(`--site-${token}`, color);

  on(element, "click", async () => choose(await call("GET", `/starters/${starter.id}.json`)));
  return element;
}

/** A section for each category. `choose` is given the site document of the starter that is picked. */
export async function starterGallery(choose) {
  const starters = await call("GET", "/starters/index.json");
  return [...new Set(starters.map((starter) => starter.category))].map((category) => {
    const { element, parts } = copyOf("category");
    parts.name.textContent = category;
    parts.list.append(
      ...starters.filter((each) => each.category === category).map((each) => starterCard(each, choose)),
    );
    return element;
  });
}
