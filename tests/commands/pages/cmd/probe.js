// The probe: ?go=ADDRESS moves on at once, before calling anything; otherwise
// ?calls=[[name, args], ...] are called in order through the shell's API and reported with ?tag,
// then ?next is opened. Load report.js and lib.js first.
(function () {
  const go = pageParams.get("go");
  if (go) {
    location.replace(go);
    return;
  }
  window.addEventListener("DOMContentLoaded", async () => {
    const results = await callCommands(JSON.parse(pageParams.get("calls") || "[]"));
    const seen = {page: "probe", tag: pageParams.get("tag"), href: location.href, results};
    document.body.textContent = JSON.stringify(seen, null, 1);
    await standinReport(seen);
    if (pageParams.get("next")) location.href = pageParams.get("next");
  });
})();
