// Browser storage that never throws: when it refuses (private mode, full, disabled), values stay at their defaults.

/** The value of a JSON text, or null when there is none. */
export function parseJson(text) {
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}

// Merely naming `localStorage` can throw, so the storage area is looked up inside the guard.
function guardedStore(areaName) {
  function use(operation) {
    try {
      return operation(window[areaName]);
    } catch {
      return null;
    }
  }

  return {
    readText: (key) => use((area) => area.getItem(key)),
    readJson: (key) => use((area) => JSON.parse(area.getItem(key))),
    writeText: (key, text) => use((area) => area.setItem(key, text)),
    writeJson: (key, value) => use((area) => area.setItem(key, JSON.stringify(value))),
    remove: (key) => use((area) => area.removeItem(key)),
  };
}

export const localStore = guardedStore("localStorage");
export const sessionStore = guardedStore("sessionStorage");
