import { call } from "./api.js";
import { starterGallery } from "./starters.js";
import { copyOf, on, say, show } from "./view.js";

const dates = new Intl.DateTimeFormat("en", { dateStyle: "medium", timeStyle: "short" });

const counted = (count, thing) => `${count} ${thing}${count === 1 ? "" : "s"}`;

function factsOf(project) {
  return [
    `id ${project.id}`,
    counted(project.pages, "page"),
    `saved ${dates.format(project.saved * 1000)}`,
    project.new_orders > 0 && counted(project.new_orders, "new order"),
    project.new_entries > 0 && counted(project.new_entries, "new message"),
  ]
    .filter(Boolean)
    .join(" · ");
}

function projectRow(project, refresh) {
  const { element, parts } = copyOf("project");
  element.dataset.id = project.id;
  parts.name.textContent = project.name;
  parts.facts.textContent = factsOf(project);
  parts.open.href = `/sites/${project.publish}/`;
  for (const part of project.live ? [parts.publish] : [parts.live, parts.open, parts.unpublish]) part.remove();

  const path = `/api/projects/${project.id}`;
  on(parts.publish, "click", async () => {
    const { url } = await call("POST", "/api/publish", { project: project.id });
    await refresh(project.id, `“${project.name}” is live at ${location.origin}/${url}`);
  });
  on(parts.unpublish, "click", async () => {
    await call("DELETE", `${path}/publish`);
    await refresh(project.id, `“${project.name}” is off line.`);
  });
  on(parts.delete, "click", async () => {
    if (!confirm(`Delete “${project.name}” with its orders and messages? This can't be undone.`)) return;
    await call("DELETE", path);
    await refresh(project.id, `“${project.name}” is deleted.`);
  });
  return element;
}

// randomUUID is missing on plain http, which is how a local network is served.
function newProjectId() {
  return Array.from(crypto.getRandomValues(new Uint8Array(8)), (byte) => byte.toString(16).padStart(2, "0")).join("");
}

async function readSiteFile(file) {
  try {
    return JSON.parse(await file.text());
  } catch {
    throw new Error(`${file.name} isn't a site file.`);
  }
}

export async function showProjects() {
  const { element, parts } = copyOf("projects");

  // Rebuilding the list drops the focus, so it goes to the project that was just acted on.
  async function refresh(id, news = "") {
    const { projects } = await call("GET", "/api/projects");
    parts.list.replaceChildren(...projects.map((project) => projectRow(project, refresh)));
    parts.none.hidden = projects.length > 0;
    (parts.list.querySelector(`[data-id="${id}"] .actions > *`) ?? element.parentElement)?.focus();
    say(news);
  }

  // Publishing gives a site the server's address for its forms, shop and chat; a site file's own `forms_url` would
  // name the server and project that it came from.
  async function create(site) {
    const id = newProjectId();
    await call("PUT", `/api/projects/${id}`, { ...site, publish: "", forms_url: "" });
    await refresh(id, "Your site is ready to publish.");
  }

  parts["choose-file"].addEventListener("click", () => parts.file.click());
  on(parts.file, "change", async () => {
    const [file] = parts.file.files;
    parts.file.value = "";
    if (file) await create(await readSiteFile(file));
  });

  await refresh();
  show(element);
  parts.starters.append(...(await starterGallery(create)));
}
