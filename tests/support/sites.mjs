// Saving and publishing on the real server. `designer` is what the server's `signIn` gives.

/** Saves as the editor does, with the forms address of this server. */
export function saveSite(server, designer, id, site) {
  return designer.call("PUT", `/api/projects/${id}`, { ...site, forms_url: `${server.url}/api/form/${id}` });
}

/** Saves and publishes, and gives the site's `address` ("owner/name") and its `url`, which ends in "/". */
export async function publishSite(server, designer, id, site) {
  await saveSite(server, designer, id, site);
  const { name, url } = await designer.call("POST", "/api/publish", { project: id });
  return { address: name, url: `${server.url}/${url}` };
}
