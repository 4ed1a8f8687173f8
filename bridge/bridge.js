// Injected at document start into the main frame of every window the shell opens, after the
// window shell's own scripts and before any script of the page. It lets the platform's panel
// pages run unchanged: messages they post to the frame above them arrive at this window, and
// are answered here with the shell's commands. Each part keeps to its own scope and runs once
// per page, however often the script is injected.
(function () {
  "use strict";

  // The maker's domain, written in by the build.
  var PLATFORM_DOMAIN = "@VEMSO_PLATFORM_DOMAIN@";

  // Speech bridge: the panel's "vemso.tts.*" messages, answered with the native speech commands.
  (function () {
    if (window.__VEMSO_DESKTOP_BRIDGE_INSTALLED__) return;
    window.__VEMSO_DESKTOP_BRIDGE_INSTALLED__ = true;
    window.__VEMSO_DESKTOP__ = true;

    var PREFIX = "vemso.tts.";
    var TEXT_LIMIT = 400; // UTF-16 code units
    var DEFAULT_LANG = "fa-IR";

    var nativeTtsProbed = false;
    var nativeTtsAvailable = false;

    // The promise of the command's reply, or null when no call can be made.
    function invoke(name, args) {
      try {
        var api = window.__VEMSO_SHELL__;
        var core = api && api.core;
        if (!core || typeof core.invoke !== "function") return null;
        return Promise.resolve(core.invoke(name, args));
      } catch (e) {
        return null;
      }
    }

    function invokeIgnoringReply(name, args) {
      var call = invoke(name, args);
      if (call) call.then(null, function () {});
    }

    function hostIsTrusted(host) {
      return (
        host === PLATFORM_DOMAIN ||
        host.endsWith("." + PLATFORM_DOMAIN) ||
        host === "localhost" ||
        host === "127.0.0.1"
      );
    }

    function originIsTrusted(origin) {
      if (origin === window.location.origin) return true;
      try {
        return hostIsTrusted(new URL(origin).hostname);
      } catch (e) {
        return false; // "null" and other texts that are no address
      }
    }

    // The first probe asks the shell; every later one answers what is known by then, so a
    // probe made while the first still waits answers false.
    function probe() {
      if (nativeTtsProbed) return Promise.resolve(nativeTtsAvailable);
      nativeTtsProbed = true;
      var call = invoke("tts_available", {});
      if (!call) return Promise.resolve(false);
      return call.then(
        function (reply) {
          nativeTtsAvailable = !!reply;
          return nativeTtsAvailable;
        },
        function () {
          return false;
        }
      );
    }

    function spokenText(text) {
      if (typeof text !== "string") return "";
      var cut = text.slice(0, TEXT_LIMIT);
      // Half a surrogate pair is no text: the shell could not read the call at all.
      var last = cut.charCodeAt(cut.length - 1);
      if (last >= 0xd800 && last <= 0xdbff) cut = cut.slice(0, -1);
      return cut.trim();
    }

    function speak(data) {
      var text = spokenText(data.text);
      if (!text) return;
      var lang = typeof data.lang === "string" ? data.lang : DEFAULT_LANG;
      var rate = typeof data.rate === "number" && data.rate > 0 && data.rate <= 2 ? data.rate : 1.0;
      probe().then(function (available) {
        if (available) invokeIgnoringReply("tts_speak", { text: text, lang: lang, rate: rate });
      });
    }

    function answerPing(event) {
      var source = event.source || window;
      var origin = event.origin;
      probe().then(function (available) {
        if (!available) return; // the page keeps its own speech
        try {
          source.postMessage({ type: "vemso.tts.pong" }, origin === "null" ? "*" : origin);
        } catch (e) {}
      });
    }

    function onMessage(event) {
      var data = event.data;
      if (!data || typeof data !== "object") return;
      var type = data.type;
      if (typeof type !== "string" || type.indexOf(PREFIX) !== 0) return;
      if (!originIsTrusted(event.origin)) return;
      if (type === "vemso.tts.speak") {
        speak(data);
      } else if (type === "vemso.tts.stop") {
        if (nativeTtsAvailable) invokeIgnoringReply("tts_stop", {});
      } else if (type === "vemso.tts.ping") {
        answerPing(event);
      }
    }

    window.addEventListener("message", function (event) {
      try {
        onMessage(event);
      } catch (e) {} // a message of any shape must not break the page
    });
  })();

  // Launcher guard: a window that strays onto the platform's launcher entry page goes back to
  // its own panel.
  (function () {
    if (window.__VS_SCOPE_GUARD__) return;
    window.__VS_SCOPE_GUARD__ = true;

    // Sign-in and hand-off routes return to the panel by themselves.
    var KEEP_PARAMS = ["auth", "next", "redirect", "share", "vemso_sso", "signin", "login", "ticket"];
    var LAUNCHER_PATHS = ["", "/", "/index.html", "/index.htm", "/home"];
    var EXEMPT_PANEL = "/app/browser"; // the browser panel opens any address
    var BOUNCE_KEY = "vemso.scope.bounce";
    var BOUNCE_LIMIT = 3;
    var BOUNCE_WINDOW_MS = 15000;
    var FALLBACK_LIMIT = 2;

    function parse(text) {
      try {
        return new URL(text);
      } catch (e) {
        return null;
      }
    }

    function isLauncherPath(path) {
      return LAUNCHER_PATHS.indexOf(path) !== -1;
    }

    // (start, here, referrer) -> the address to send the window to, or "" to leave it.
    function scopeTarget(start, here, referrer) {
      var startUrl = parse(start);
      var hereUrl = parse(here);
      if (!startUrl || !hereUrl) return "";
      // Serialised opaque origins all read "null" and are never the same origin.
      if (startUrl.origin === "null" || startUrl.origin !== hereUrl.origin) return "";
      var panel = /^\/app\/[^\/]+/.exec(startUrl.pathname);
      if (!panel) return "";
      var panelPath = panel[0];
      if (panelPath === EXEMPT_PANEL) return "";
      var path = hereUrl.pathname;
      if (path === panelPath || path.indexOf(panelPath + "/") === 0) return "";
      for (var i = 0; i < KEEP_PARAMS.length; i++) {
        if (hereUrl.searchParams.has(KEEP_PARAMS[i])) return "";
      }
      if (isLauncherPath(path)) return startUrl.href;
      // A page that the launcher opened is the launcher's doing, whatever panel it names.
      var from = referrer ? parse(referrer) : null;
      if (from && from.origin === startUrl.origin && isLauncherPath(from.pathname)) return startUrl.href;
      return "";
    }
    window.__vsScopeTarget = scopeTarget;

    function storedBounceCount(now) {
      var stored = window.sessionStorage.getItem(BOUNCE_KEY);
      if (stored === null || stored === undefined) return 0;
      var record = JSON.parse(stored);
      if (
        record &&
        typeof record === "object" &&
        typeof record.t === "number" &&
        now - record.t < BOUNCE_WINDOW_MS &&
        typeof record.n === "number"
      ) {
        return record.n | 0;
      }
      return 0;
    }

    // Without session storage the count travels in the address; it holds only along
    // addresses that keep the parameter.
    function bounceByAddress(here, target) {
      var found = /[?&]vsb=(\d*)/.exec(here);
      var seen = found ? parseInt(found[1], 10) | 0 : 0;
      if (seen >= FALLBACK_LIMIT) return;
      var url = new URL(target);
      url.searchParams.set("vsb", String(seen + 1));
      window.location.replace(url.href);
    }

    function guard() {
      if (window.top !== window.self) return;
      var start = window.__VS_PANEL_URL;
      if (typeof start !== "string" || !start) return;
      var here = String(window.location.href);
      var referrer = "";
      try {
        referrer = String(document.referrer || "");
      } catch (e) {}
      var target = scopeTarget(start, here, referrer);
      if (!target) return;

      var now = Date.now();
      var count;
      try {
        count = storedBounceCount(now);
        if (count < BOUNCE_LIMIT) {
          window.sessionStorage.setItem(BOUNCE_KEY, JSON.stringify({ n: count + 1, t: now }));
        }
      } catch (e) {
        bounceByAddress(here, target);
        return;
      }
      if (count < BOUNCE_LIMIT) window.location.replace(target);
    }

    try {
      guard();
    } catch (e) {} // the guard never breaks a page
  })();

  // Installation bridge: the installer panel's desktop page. Not built yet; it goes here, in a
  // scope of its own.
  (function () {})();
})();
