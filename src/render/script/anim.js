// Reveals the elements marked data-anim as they are scrolled to. The page's stylesheet hides them only under
// "qel-live", so nothing stays hidden in a browser that can't tell when they come into view.
(() => {
  if (!window.IntersectionObserver) return;
  document.documentElement.classList.add("qel-live");

  const observer = new IntersectionObserver(
    (entries) => {
      for (const { target } of entries.filter((entry) => entry.isIntersecting)) {
        target.classList.add("qel-in");
        observer.unobserve(target);
      }
    },
    { threshold: 0.12 },
  );

  const observeHidden = () => {
    for (const hidden of document.querySelectorAll("[data-anim]:not(.qel-in)")) observer.observe(hidden);
  };
  observeHidden();
  new MutationObserver(observeHidden).observe(document.body, { childList: true, subtree: true });
})();
