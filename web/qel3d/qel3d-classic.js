// Stands in for the 3D viewer: draws a calm picture with the scene's name on each of a page's 3D canvases.
(() => {
  "use strict";

  function drawCube(pen, x, y, size) {
    const corners = [0, 1, 2, 3, 4, 5].map((corner) => {
      const angle = (corner * Math.PI) / 3;
      return [x + size * Math.sin(angle), y + size * Math.cos(angle)];
    });
    pen.beginPath();
    for (const corner of corners) pen.lineTo(...corner);
    pen.closePath();
    for (const corner of [corners[0], corners[2], corners[4]]) {
      pen.moveTo(x, y);
      pen.lineTo(...corner);
    }
    pen.stroke();
  }

  // It is drawn in the colour of the text around it, so it suits light and dark pages alike.
  function draw(canvas) {
    const { clientWidth: width, clientHeight: height } = canvas;
    const { color, fontFamily } = getComputedStyle(canvas);
    canvas.width = width * devicePixelRatio;
    canvas.height = height * devicePixelRatio;

    const pen = canvas.getContext("2d");
    pen.scale(devicePixelRatio, devicePixelRatio);
    Object.assign(pen, { fillStyle: color, strokeStyle: color, globalAlpha: 0.06 });
    pen.roundRect(0, 0, width, height, 16);
    pen.fill();

    const size = Math.min(width, height, 360) / 6;
    Object.assign(pen, { globalAlpha: 0.4, lineWidth: 2, lineJoin: "round" });
    drawCube(pen, width / 2, height / 2 - 16, size);

    Object.assign(pen, { globalAlpha: 0.7, font: `15px ${fontFamily}`, textAlign: "center" });
    pen.fillText(canvas.getAttribute("aria-label") ?? "", width / 2, height / 2 + size + 16, width - 24);
  }

  const sizes = new ResizeObserver((changes) => changes.forEach(({ target }) => draw(target)));
  function watchCanvases() {
    for (const canvas of document.querySelectorAll("canvas[data-qel3d]:not([data-qel3d-watched])")) {
      canvas.setAttribute("data-qel3d-watched", "");
      // Otherwise the size that drawing sets could change the layout, and so the size again.
      canvas.style.contain = "size";
      sizes.observe(canvas);
    }
  }

  // A React export adds its canvases later, and again on every page.
  new MutationObserver(watchCanvases).observe(document.documentElement, { childList: true, subtree: true });
  watchCanvases();
})();
