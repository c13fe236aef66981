/** Lets the module that owns some state tell the widgets that show it, without knowing them. */
export function announcer() {
  const listeners = [];
  return {
    listen: (listener) => listeners.push(listener),
    announce: () => listeners.forEach((listener) => listener()),
  };
}
