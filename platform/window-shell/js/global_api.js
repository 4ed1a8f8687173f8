// The window shell's global script API. Injected at document start into the main frame of
// every web view, before any other script. The invoke key lives only in this closure.
(function () {
  "use strict";
  if (Object.prototype.hasOwnProperty.call(window, "__VEMSO_SHELL_IPC__")) return;

  var KEY = "__SHELL_INVOKE_KEY__";
  var ENDPOINT = "shell-ipc://localhost/";

  function isBytes(v) {
    return v instanceof ArrayBuffer || ArrayBuffer.isView(v);
  }

  // Resolves with the JSON reply, rejects with the error text.
  function invoke(cmd, args) {
    var raw = isBytes(args);
    var url = ENDPOINT + encodeURIComponent(String(cmd)) + "?key=" + KEY + (raw ? "&body=raw" : "");
    var body = raw ? args : JSON.stringify(args === undefined ? {} : args);
    // text/plain keeps this a simple request: no preflight.
    return window
      .fetch(url, { method: "POST", body: body, headers: { "Content-Type": "text/plain" }, cache: "no-store" })
      .then(
        function (response) {
          return response.text().then(function (text) {
            if (!response.ok) throw text;
            return text.length ? JSON.parse(text) : null;
          });
        },
        function (error) {
          throw "command " + cmd + " could not reach the shell: " + String(error && error.message || error);
        }
      );
  }

  var handlers = new Map();
  var nextHandler = 1;

  function listen(event, handler) {
    var id = nextHandler++;
    handlers.set(id, handler);
    return invoke("plugin:event|listen", { event: String(event), handler: id }).then(
      function () {
        return function unlisten() {
          if (!handlers.delete(id)) return Promise.resolve();
          return invoke("plugin:event|unlisten", { event: String(event), eventId: id });
        };
      },
      function (error) {
        handlers.delete(id);
        throw error;
      }
    );
  }

  // Called by the host with the ids of this page's listeners of one event.
  function dispatch(ids, event, payload) {
    ids.forEach(function (id) {
      var handler = handlers.get(id);
      if (!handler) return;
      try {
        handler({ event: event, id: id, payload: payload });
      } catch (e) {
        setTimeout(function () { throw e; });
      }
    });
  }

  function emit(event, payload) {
    return invoke("plugin:event|emit", { event: String(event), payload: payload === undefined ? null : payload });
  }

  var ipc = Object.freeze({ invoke: invoke });
  Object.defineProperty(window, "__VEMSO_SHELL_IPC__", { value: ipc, enumerable: false });
  Object.defineProperty(window, "__VEMSO_SHELL_DISPATCH__", { value: dispatch, enumerable: false });
  Object.defineProperty(window, "__VEMSO_SHELL__", {
    value: Object.freeze({
      core: Object.freeze({ invoke: invoke }),
      event: Object.freeze({ listen: listen, emit: emit })
    }),
    enumerable: false
  });
})();
