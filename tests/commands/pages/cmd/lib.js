// Helpers of the command-channel test pages. Load /harness/report.js first.

// Settles with {name, ok: true, value} or {name, ok: false, error}, never rejects.
function settle(name, promise) {
  return promise.then((value) => ({name, ok: true, value}),
                      (error) => ({name, ok: false, error: String(error)}));
}

// One call through the shell's own API.
window.callCommand = function (name, args) {
  if (!window.__VEMSO_SHELL__) return Promise.resolve({name, ok: false, error: "no shell API"});
  return settle(name, window.__VEMSO_SHELL__.core.invoke(name, args));
};

// [[name, args], ...] one after the other, as a list of results.
window.callCommands = async function (calls) {
  const results = [];
  for (const [name, args] of calls) results.push(await callCommand(name, args));
  return results;
};

// The invoke key, taken from the address of the API's own request: the API script calls
// window.fetch when invoked, so a wrapper sees it.
window.captureKey = async function () {
  const real = window.fetch;
  let key = null;
  window.fetch = function (url, init) {
    const found = /[?&]key=([^&]*)/.exec(String(url));
    if (found) key = decodeURIComponent(found[1]);
    return real.call(window, url, init);
  };
  try {
    await callCommand("plugin:app|name");
  } finally {
    window.fetch = real;
  }
  return key;
};

// A request made by hand on the channel. path: "<command>?key=..."; settles with
// {status, text} or {error} when no reply came.
window.rawRequest = function (path, init) {
  return fetch("shell-ipc://localhost/" + path, Object.assign({method: "POST", cache: "no-store"}, init))
      .then((reply) => reply.text().then((text) => ({status: reply.status, text})),
            (error) => ({error: String(error)}));
};

// One command over a raw request with the given key, read as the API reads its replies.
window.rawCall = async function (key, name, args) {
  const reply = await rawRequest(encodeURIComponent(name) + "?key=" + encodeURIComponent(key),
                                 {body: JSON.stringify(args === undefined ? {} : args),
                                  headers: {"Content-Type": "text/plain"}});
  if (reply.error !== undefined) return {name, ok: false, error: reply.error};
  if (reply.status !== 200) return {name, ok: false, error: reply.text};
  return {name, ok: true, value: reply.text.length ? JSON.parse(reply.text) : null};
};

window.pageParams = new URLSearchParams(location.search);
