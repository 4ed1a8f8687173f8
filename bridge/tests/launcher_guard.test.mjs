import assert from "node:assert/strict";
import { describe, it } from "node:test";

import { loadBridge, memoryStorage } from "./fake_window.mjs";

const ORIGIN = "https://shell.test";
const START = ORIGIN + "/app/panel-x?standalone=1&sv=2";
const KEY = "vemso.scope.bounce";

describe("launcher guard: __vsScopeTarget", () => {
  const decide = loadBridge().window.__vsScopeTarget;
  const cases = [
    // [start, here, referrer, target]
    [START, ORIGIN + "/", "", START],
    [START, ORIGIN, "", START],
    [START, ORIGIN + "/index.html", "", START],
    [START, ORIGIN + "/index.htm", "", START],
    [START, ORIGIN + "/home", "", START],
    [START, ORIGIN + "/home/", "", ""],
    [START, ORIGIN + "/Home", "", ""],
    [START, ORIGIN + "/?x=1#top", "", START],
    // keep parameters, by name, with any value
    [START, ORIGIN + "/?auth=1&next=x", "", ""],
    ...["auth", "next", "redirect", "share", "vemso_sso", "signin", "login", "ticket"].map((name) => [
      START,
      ORIGIN + "/?" + name + "=",
      "",
      "",
    ]),
    [START, ORIGIN + "/?ticket", "", ""],
    [START, ORIGIN + "/?x=1&login=", ORIGIN + "/", ""],
    [START, ORIGIN + "/?authx=1", "", START],
    // the own panel and below it
    [START, ORIGIN + "/app/panel-x", ORIGIN + "/", ""],
    [START, ORIGIN + "/app/panel-x/settings?a=1", ORIGIN + "/", ""],
    [START, ORIGIN + "/app/panel-xy", "", ""],
    [START, ORIGIN + "/app/panel-xy", ORIGIN + "/", START],
    // the referrer rule
    [START, ORIGIN + "/api/sso/session", ORIGIN + "/app/other", ""],
    [START, ORIGIN + "/api/sso/session", ORIGIN + "/", START],
    [START, ORIGIN + "/app/other", ORIGIN + "/home", START],
    [START, ORIGIN + "/app/other", "https://other.test/", ""],
    [START, ORIGIN + "/app/other", "not an address", ""],
    [START, ORIGIN + "/app/other", "", ""],
    // another origin is not the guard's business
    ["https://other.test/app/panel-x", ORIGIN + "/", "", ""],
    [START, ORIGIN + ":8443/", "", ""],
    [START, "http://shell.test/", "", ""],
    // a start address outside "/app/", or the browser panel, turns the guard off
    [ORIGIN + "/welcome", ORIGIN + "/", "", ""],
    [ORIGIN + "/app/", ORIGIN + "/", "", ""],
    [ORIGIN + "/app//x", ORIGIN + "/", "", ""],
    [ORIGIN + "/app/browser", ORIGIN + "/", "", ""],
    [ORIGIN + "/app/browser/tab?u=1", ORIGIN + "/", "", ""],
    [ORIGIN + "/app/browsers", ORIGIN + "/", "", ORIGIN + "/app/browsers"],
    // addresses that do not parse
    ["", ORIGIN + "/", "", ""],
    ["/app/panel-x", ORIGIN + "/", "", ""],
    [START, "not an address", "", ""],
    ["data:text/html,x", "data:text/html,y", "", ""],
    // the target is the start address in its normalised form
    ["HTTPS://Shell.TEST:443/app/panel-x", ORIGIN + "/", "", ORIGIN + "/app/panel-x"],
  ];
  for (const [start, here, referrer, target] of cases) {
    it(`${start} | ${here} | ${referrer || "no referrer"} -> ${target || "stay"}`, () => {
      assert.equal(decide(start, here, referrer), target);
    });
  }
});

// One page load at `here` in a window with the given storage and clock.
function visit(here, options = {}) {
  return loadBridge({ href: here, panelUrl: START, ...options });
}

describe("launcher guard: at page load", () => {
  it('the root "/" is sent back to the start address and the bounce is counted', () => {
    const clock = { now: 5_000_000 };
    const page = visit(ORIGIN + "/", { clock });
    assert.deepEqual(page.replaced, [START]);
    assert.equal(page.storage.map.get(KEY), '{"n":1,"t":5000000}');
  });

  it("keep parameters stay", () => {
    assert.deepEqual(visit(ORIGIN + "/?auth=1&next=x").replaced, []);
  });

  it("a page the launcher opened goes back; one another panel opened stays", () => {
    assert.deepEqual(visit(ORIGIN + "/api/x", { referrer: ORIGIN + "/" }).replaced, [START]);
    assert.deepEqual(visit(ORIGIN + "/api/x", { referrer: ORIGIN + "/app/other" }).replaced, []);
  });

  it("at most 3 bounces within 15 s; a later one counts again", () => {
    const storage = memoryStorage();
    const clock = { now: 1_000_000 };
    const bounced = [];
    for (const step of [0, 5000, 14999, 14999]) {
      clock.now += step;
      bounced.push(visit(ORIGIN + "/", { storage, clock }).replaced.length);
    }
    assert.deepEqual(bounced, [1, 1, 1, 0]);
    // The refused bounce did not touch the stored time.
    assert.equal(storage.map.get(KEY), JSON.stringify({ n: 3, t: 1_019_999 }));
    clock.now = 1_019_999 + 15000;
    assert.deepEqual(visit(ORIGIN + "/", { storage, clock }).replaced, [START]);
    assert.equal(storage.map.get(KEY), JSON.stringify({ n: 1, t: clock.now }));
  });

  const stored = [
    { name: "fresh count below the limit", value: { n: 2, t: -1000 }, bounce: true, n: 3 },
    { name: "fresh count at the limit", value: { n: 3, t: -1000 }, bounce: false },
    { name: "count above the limit", value: { n: 7, t: -1 }, bounce: false },
    { name: "count of 15 s ago", value: { n: 3, t: -15000 }, bounce: true, n: 1 },
    { name: "time not a number", value: { n: 3, t: "now" }, bounce: true, n: 1 },
    { name: "count not a number", value: { n: "3", t: -1 }, bounce: true, n: 1 },
    { name: "count with a fraction", value: { n: 2.9, t: -1 }, bounce: true, n: 3 },
    { name: "JSON that is no object", value: 3, bounce: true, n: 1 },
    { name: "JSON null", value: null, bounce: true, n: 1 },
  ];
  for (const c of stored) {
    it(`stored ${c.name}`, () => {
      const clock = { now: 2_000_000 };
      const value = c.value && typeof c.value === "object" ? { ...c.value } : c.value;
      if (value && typeof value.t === "number") value.t += clock.now;
      const storage = memoryStorage({ [KEY]: JSON.stringify(value) });
      const page = visit(ORIGIN + "/", { storage, clock });
      assert.deepEqual(page.replaced, c.bounce ? [START] : []);
      if (c.bounce) assert.equal(storage.map.get(KEY), JSON.stringify({ n: c.n, t: clock.now }));
    });
  }

  const fallback = [
    { name: "first bounce adds vsb=1", here: ORIGIN + "/", target: START + "&vsb=1" },
    { name: "vsb=1 becomes 2", here: ORIGIN + "/?vsb=1", target: START + "&vsb=2" },
    { name: "vsb=2 is not bounced", here: ORIGIN + "/?vsb=2", target: null },
    { name: "vsb after an ampersand counts", here: ORIGIN + "/?a=1&vsb=5", target: null },
    { name: "a name that merely ends in vsb does not count", here: ORIGIN + "/?xvsb=5", target: START + "&vsb=1" },
    { name: "vsb without digits counts 0", here: ORIGIN + "/?vsb=", target: START + "&vsb=1" },
  ];
  for (const c of fallback) {
    it(`without session storage: ${c.name}`, () => {
      const page = visit(c.here, { storageThrows: true });
      assert.deepEqual(page.replaced, c.target ? [c.target] : []);
    });
  }

  it("the fallback replaces a vsb that the start address carries", () => {
    const page = loadBridge({ href: ORIGIN + "/", panelUrl: ORIGIN + "/app/panel-x?vsb=9&a=1", storageThrows: true });
    assert.deepEqual(page.replaced, [ORIGIN + "/app/panel-x?vsb=1&a=1"]);
  });

  it("a stored value that is not JSON takes the fallback", () => {
    const storage = memoryStorage({ [KEY]: "{not json" });
    assert.deepEqual(visit(ORIGIN + "/", { storage }).replaced, [START + "&vsb=1"]);
  });

  const off = [
    { name: "the browser panel", panelUrl: ORIGIN + "/app/browser" },
    { name: "an empty start address", panelUrl: "" },
    { name: "no start address", panelUrl: undefined },
    { name: "a start address that is not text", panelUrl: 5 },
    { name: "a start address outside /app/", panelUrl: ORIGIN + "/welcome" },
  ];
  for (const c of off) {
    it(`${c.name} turns the guard off`, () => {
      const page = loadBridge({ href: ORIGIN + "/", panelUrl: c.panelUrl });
      assert.deepEqual(page.replaced, []);
      assert.equal(page.storage.map.size, 0);
    });
  }

  it("a sub-frame is left alone", () => {
    assert.deepEqual(visit(ORIGIN + "/", { subFrame: true }).replaced, []);
  });

  it("runs once per page", () => {
    const page = visit(ORIGIN + "/");
    page.run();
    assert.equal(page.replaced.length, 1);
    assert.equal(page.window.__VS_SCOPE_GUARD__, true);
  });

  it("an error while bouncing stays inside the guard", () => {
    const page = visit(ORIGIN + "/", {
      onReplace() {
        throw new Error("navigation refused");
      },
    });
    assert.deepEqual(page.replaced, [START]);
  });
});
