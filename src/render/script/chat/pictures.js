import { element } from "../dom.js";
import { texts } from "../language.js";

const longestPictureSide = 1600;
const pictureQuality = 0.85;
const longestPictureData = 11_000_000;

async function decodedPicture(file) {
  const image = element("img", { src: URL.createObjectURL(file) });
  await image.decode().finally(() => URL.revokeObjectURL(image.src));
  return image;
}

/** A picture file as a JPEG data URL that is small enough to send. Throws with a message for the visitor. */
export async function scaledPicture(file) {
  const image = await decodedPicture(file);
  const scale = Math.min(1, longestPictureSide / Math.max(image.width, image.height));
  const [width, height] = [image.width, image.height].map((side) => Math.max(1, Math.round(side * scale)));

  const canvas = element("canvas", { width, height });
  const context = canvas.getContext("2d");
  // JPEG has no transparency: what is see-through would turn black.
  context.fillStyle = "#fff";
  context.fillRect(0, 0, width, height);
  context.drawImage(image, 0, 0, width, height);

  const data = canvas.toDataURL("image/jpeg", pictureQuality);
  if (data.length > longestPictureData) throw new Error(texts.picBig);
  return data;
}
