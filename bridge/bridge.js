// Injected at document start into the main frame of every window the shell opens.
(function () {
  "use strict";
  if (window.__VEMSO_DESKTOP_BRIDGE_INSTALLED__) return;
  window.__VEMSO_DESKTOP_BRIDGE_INSTALLED__ = true;
  window.__VEMSO_DESKTOP__ = true;
})();
