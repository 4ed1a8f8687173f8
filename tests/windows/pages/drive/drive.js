// A page the test drives: it fetches its next step from the stand-in (scripted by the test at
// /drive/<channel>/next), runs the step's script and reports the outcome.
//
// The channel comes from ?ch=, else from this window's session storage (so it survives the
// window's own navigations), else "main". Every load reports {page: "drive-load", ...}.
// The same page is linked at "/", "/app/drive/", "/app/browser/" and "/api/x/", the places the
// launcher guard treats differently.
(function () {
  "use strict";
  var params = new URLSearchParams(location.search);
  var ch = params.get("ch");
  try {
    if (ch) sessionStorage.setItem("drive.ch", ch);
    else ch = sessionStorage.getItem("drive.ch");
  } catch (e) {}
  ch = ch || "main";
  var load = Math.random().toString(36).slice(2);

  // Every message the window gets, for steps to look at (pongs of the speech bridge).
  var messages = [];
  window.addEventListener("message", function (e) {
    messages.push({data: e.data, origin: e.origin});
  });
  window.driveMessages = messages;
  window.invoke = function (cmd, args) {
    return window.__VEMSO_SHELL__.core.invoke(cmd, args === undefined ? {} : args);
  };
  // Resolves with the first message from index `from` on (default: the next one to come) for
  // which pred holds.
  window.nextMessage = function (pred, from) {
    var found = messages.slice(from === undefined ? messages.length : from).find(pred);
    if (found) return Promise.resolve(found);
    return new Promise(function (resolve) {
      window.addEventListener("message", function listener(e) {
        var m = {data: e.data, origin: e.origin};
        if (!pred(m)) return;
        window.removeEventListener("message", listener);
        resolve(m);
      });
    });
  };

  var seen = Object.assign({page: "drive-load", ch: ch, load: load, referrer: document.referrer,
                            title: document.title}, standinGlobals());
  standinReport(seen);

  var AsyncFunction = Object.getPrototypeOf(async function () {}).constructor;
  async function poll() {
    for (;;) {
      var step = null;
      try {
        var reply = await fetch("/drive/" + encodeURIComponent(ch) + "/next", {cache: "no-store"});
        if (reply.ok) step = await reply.json();
      } catch (e) {}
      if (!step) {
        await new Promise(function (r) { setTimeout(r, 100); });
        continue;
      }
      var out = {page: "drive-step", ch: ch, load: load, id: step.id};
      try {
        var value = await new AsyncFunction(step.js)();
        out.ok = true;
        out.value = value === undefined ? null : value;
      } catch (e) {
        out.ok = false;
        out.error = typeof e === "string" ? e : String((e && e.message) || e);
      }
      await standinReport(out);
    }
  }
  poll();
})();
