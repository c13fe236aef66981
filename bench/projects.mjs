// Listing projects reads what each save kept beside the document, never the document itself.

import { quenro } from "../tests/support/program.mjs";
import { startServer } from "../tests/support/server.mjs";
import { saveSite } from "../tests/support/sites.mjs";
import { fastest, report } from "./support/report.mjs";

const ids = ["a", "b", "c", "d", "e"];
const picturesEach = 40;
const picture = `data:image/jpeg;base64,${"A".repeat(500_000)}`;

const names = Array.from({ length: picturesEach }, (_, number) => `item-${number}.jpg`);
const site = {
  ...JSON.parse(quenro("json", "cafe")),
  assets: Object.fromEntries(names.map((name) => [name, picture])),
  collections: [{ id: "photos", items: names.map((name) => ({ photo: `asset:${name}` })) }],
};

const server = await startServer();
const admin = await server.signIn();
for (const id of ids) await saveSite(server, admin, id, site);

const listing = await fastest(() => admin.call("GET", "/api/projects"));
// The examples check reads a whole document and answers with next to nothing.
const reading = await fastest(async () => {
  for (const id of ids) await admin.call("GET", `/api/projects/${id}/examples`);
});
await server.stop();

report({
  name: "List five projects of 20 MB, against reading their documents",
  value: listing / reading,
  atMost: 0.05,
  detail: `${listing.toFixed(1)} ms against ${reading.toFixed(1)} ms`,
});
