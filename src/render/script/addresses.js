// Every server address comes from the page. An empty one switches off what depends on it.

export const hitAddress = document.querySelector('meta[name="qel-hit"]')?.content ?? window.QEL_HIT ?? "";

export const chatAddress = hitAddress.replace("/api/hit/", "/api/chat/");

/** This page's own address, without query and fragment, to which payments and mailed links lead back. */
export function pageAddress() {
  return location.href.split(/[?#]/)[0];
}

export function queryParameter(name) {
  return new URLSearchParams(location.search).get(name);
}

/** Whether it is safe to send the visitor there. */
export function isWebAddress(address) {
  return /^https?:\/\//i.test(address ?? "");
}
