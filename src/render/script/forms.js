// A browser tells a server of another origin only its own origin as the page that a form was sent from, so each form
// that posts to the site's server names its page itself: the thank-you page leads back there, and the owner reads
// which page, in which language, an entry came from.

// A field named "action" or "method" would stand in for the form's own property, so the attributes are read.
function postsToSiteServer(form) {
  return form.getAttribute("method") === "post" && (form.getAttribute("action") ?? "").includes("/api/form/");
}

function namePage({ target: form, formData }) {
  if (!postsToSiteServer(form)) return;
  formData.set("_page", location.href.split("#")[0]);
}

export function nameSendingPages() {
  // The event doesn't bubble, so it is caught on its way down.
  document.addEventListener("formdata", namePage, { capture: true });
}
