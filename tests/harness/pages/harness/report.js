// Sends what a page saw to the stand-in platform (recorded as a report; see standin/server.py).
// Same-origin, text/plain body: no preflight, works on every host the stand-in serves.
window.standinReport = function (data) {
  return fetch("/__standin/report", {method: "POST", body: JSON.stringify(data), keepalive: true});
};

// The shell-provided globals as this page sees them; null when absent.
window.standinGlobals = function () {
  const read = (name) => (name in window ? window[name] : null);
  return {
    href: location.href,
    panel_url: read("__VS_PANEL_URL"),
    boot_lang: read("__VS_BOOT_LANG"),
    desktop: read("__VEMSO_DESKTOP__"),
    shell_api: typeof window.__VEMSO_SHELL__,
  };
};

window.addEventListener("error", (e) => {
  window.standinReport({page: "error", href: location.href, message: String(e.message)});
});
