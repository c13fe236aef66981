// Different words each time, so that the search index can't fold them into a few: the same seed gives the same words.
export function words(bytes, seed) {
  const letters = "abcdefghijklmnopqrstuvwxyz";
  const parts = [];
  let state = seed;
  for (let length = 0; length < bytes;) {
    let word = "";
    for (let count = 3 + (state % 8); count > 0; count--) {
      state = (state * 1103515245 + 12345) % 2 ** 31;
      word += letters[state % 26];
    }
    parts.push(word);
    length += word.length + 1;
  }
  return parts.join(" ");
}
