// Loads bridge.js into a fresh script context whose global is a fake window, and records what
// the script does to it: commands invoked, messages posted, addresses replaced.
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import vm from "node:vm";

const TOKEN = "@VEMSO_PLATFORM_DOMAIN@";

// The domain CTest passes from the build settings; any domain serves when run by hand.
export const DOMAIN = process.env.VEMSO_PLATFORM_DOMAIN || "maker.test";

const template = readFileSync(join(dirname(fileURLToPath(import.meta.url)), "..", "bridge.js"), "utf8");
if (!template.includes(TOKEN)) throw new Error("bridge.js lacks " + TOKEN);
export const BRIDGE = new vm.Script(template.split(TOKEN).join(DOMAIN), { filename: "bridge.js" });

// Session storage over a Map; `throwing` makes every use fail as unavailable storage does.
export function memoryStorage(entries = {}) {
  const map = new Map(Object.entries(entries));
  return {
    map,
    getItem: (key) => (map.has(key) ? map.get(key) : null),
    setItem: (key, value) => void map.set(key, String(value)),
  };
}

// replies: command name -> a function (args) => promise of the reply, or a value to resolve
// with. shell: false leaves the global script API out.
export function loadBridge({
  href = "https://own.test/app/panel-x",
  referrer = "",
  panelUrl,
  storage = memoryStorage(),
  storageThrows = false,
  replies = {},
  shell = true,
  subFrame = false,
  clock = { now: 1_700_000_000_000 },
  onReplace,
} = {}) {
  const calls = [];
  const posted = [];
  const replaced = [];
  const listeners = [];
  const url = new URL(href);

  const win = {
    URL,
    location: {
      href,
      origin: url.origin,
      replace(address) {
        replaced.push(String(address));
        if (onReplace) onReplace(address);
      },
    },
    document: { referrer },
    addEventListener(type, listener) {
      if (type === "message") listeners.push(listener);
    },
    postMessage(message, targetOrigin) {
      posted.push({ to: "window", message: JSON.stringify(message), targetOrigin });
    },
  };
  Object.defineProperty(win, "sessionStorage", {
    get() {
      if (storageThrows) throw new Error("SecurityError: storage is not available");
      return storage;
    },
  });
  win.window = win;
  win.self = win;
  win.top = subFrame ? {} : win;
  if (panelUrl !== undefined) win.__VS_PANEL_URL = panelUrl;
  if (shell) {
    win.__VEMSO_SHELL__ = {
      core: {
        invoke(name, args) {
          calls.push({ name, args: JSON.stringify(args) });
          const reply = replies[name];
          return typeof reply === "function" ? reply(args) : Promise.resolve(reply === undefined ? null : reply);
        },
      },
    };
  }

  const context = vm.createContext(win);
  vm.runInContext("Date.now = function () { return window.__clock.now; };", context);
  win.__clock = clock;
  const run = () => BRIDGE.runInContext(context);
  run();

  return {
    window: win,
    calls,
    posted,
    replaced,
    storage,
    run,
    // Delivers a message event to every listener the bridge added.
    send(data, { origin = url.origin, source } = {}) {
      const event = { data, origin, source: source === undefined ? win : source };
      for (const listener of listeners) listener(event);
    },
    listenerCount: () => listeners.length,
  };
}

// Lets every pending promise reaction run.
export const settle = () => new Promise((resolve) => setImmediate(resolve));

// A source window other than the page's own that records what is posted to it.
export function sourceWindow(posted) {
  return {
    postMessage(message, targetOrigin) {
      posted.push({ to: "source", message: JSON.stringify(message), targetOrigin });
    },
  };
}
