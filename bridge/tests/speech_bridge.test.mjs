import assert from "node:assert/strict";
import { describe, it } from "node:test";

import { DOMAIN, loadBridge, settle, sourceWindow } from "./fake_window.mjs";

const PONG = JSON.stringify({ type: "vemso.tts.pong" });
const TRUSTED = "https://" + DOMAIN;

// A bridge whose probe answers `available`, with one ping already answered.
async function probedBridge(available, options = {}) {
  const bridge = loadBridge({ replies: { tts_available: available }, ...options });
  bridge.send({ type: "vemso.tts.ping" }, { origin: TRUSTED });
  await settle();
  bridge.calls.length = 0;
  bridge.posted.length = 0;
  return bridge;
}

async function spokenArgs(message) {
  const bridge = await probedBridge(true);
  bridge.send({ type: "vemso.tts.speak", ...message }, { origin: TRUSTED });
  await settle();
  assert.ok(bridge.calls.length <= 1, JSON.stringify(bridge.calls));
  return bridge.calls.length ? JSON.parse(bridge.calls[0].args) : null;
}

describe("speech bridge: ping", () => {
  const cases = [
    { name: "native speech available", reply: () => Promise.resolve(true), pong: true },
    { name: "truthy reply", reply: () => Promise.resolve(1), pong: true },
    { name: "not available", reply: () => Promise.resolve(false), pong: false },
    { name: "probe refused", reply: () => Promise.reject("Command tts_available not allowed by ACL"), pong: false },
    {
      name: "invoke throws at once",
      reply: () => {
        throw new Error("boom");
      },
      pong: false,
    },
  ];
  for (const c of cases) {
    it(c.name, async () => {
      const bridge = loadBridge({ replies: { tts_available: c.reply } });
      const posted = [];
      bridge.send({ type: "vemso.tts.ping" }, { origin: TRUSTED, source: sourceWindow(posted) });
      await settle();
      assert.deepEqual(bridge.calls, [{ name: "tts_available", args: "{}" }]);
      assert.deepEqual(posted, c.pong ? [{ to: "source", message: PONG, targetOrigin: TRUSTED }] : []);
    });
  }

  it("without the global script API nothing is sent", async () => {
    const bridge = loadBridge({ shell: false });
    bridge.send({ type: "vemso.tts.ping" }, { origin: TRUSTED });
    await settle();
    assert.deepEqual(bridge.posted, []);
  });

  it("without a source the pong goes to the window itself", async () => {
    const bridge = loadBridge({ replies: { tts_available: true } });
    bridge.send({ type: "vemso.tts.ping" }, { origin: TRUSTED, source: null });
    await settle();
    assert.deepEqual(bridge.posted, [{ to: "window", message: PONG, targetOrigin: TRUSTED }]);
  });

  it('an origin of "null" is answered to any origin', async () => {
    // Trusted only because the page's own origin is opaque too.
    const bridge = loadBridge({ href: "data:text/html,panel", replies: { tts_available: true } });
    bridge.send({ type: "vemso.tts.ping" }, { origin: "null" });
    await settle();
    assert.deepEqual(bridge.posted, [{ to: "window", message: PONG, targetOrigin: "*" }]);
  });

  it("a failing post is ignored", async () => {
    const bridge = loadBridge({ replies: { tts_available: true } });
    const source = {
      postMessage() {
        throw new Error("detached");
      },
    };
    bridge.send({ type: "vemso.tts.ping" }, { origin: TRUSTED, source });
    await settle();
  });

  it("the probe is asked once; later pings answer from it", async () => {
    const bridge = await probedBridge(true);
    bridge.send({ type: "vemso.tts.ping" }, { origin: TRUSTED });
    await settle();
    assert.deepEqual(bridge.calls, []);
    assert.equal(bridge.posted.length, 1);
  });

  it("ping then speak at once: the ping gets its pong, the speak is dropped", async () => {
    let answer;
    const bridge = loadBridge({
      replies: { tts_available: () => new Promise((resolve) => (answer = resolve)) },
    });
    bridge.send({ type: "vemso.tts.ping" }, { origin: TRUSTED });
    bridge.send({ type: "vemso.tts.speak", text: "salaam" }, { origin: TRUSTED });
    answer(true);
    await settle();
    assert.deepEqual(
      bridge.calls.map((c) => c.name),
      ["tts_available"]
    );
    assert.deepEqual(
      bridge.posted.map((p) => p.message),
      [PONG]
    );
  });
});

describe("speech bridge: origins and types", () => {
  const origins = [
    { origin: TRUSTED, trusted: true },
    { origin: "https://a.b." + DOMAIN, trusted: true },
    { origin: "http://x." + DOMAIN + ":8080", trusted: true },
    { origin: "http://localhost:3000", trusted: true },
    { origin: "https://127.0.0.1", trusted: true },
    { origin: "https://own.test", trusted: true }, // the page's own origin
    { origin: "https://evil.test", trusted: false },
    { origin: "https://" + DOMAIN + ".evil.test", trusted: false },
    { origin: "https://evil" + DOMAIN, trusted: false },
    { origin: "https://localhost.evil.test", trusted: false },
    { origin: "null", trusted: false },
    { origin: "", trusted: false },
  ];
  for (const c of origins) {
    it(`speak and stop from ${c.origin || "an empty origin"} ${c.trusted ? "are" : "are not"} served`, async () => {
      const bridge = await probedBridge(true);
      bridge.send({ type: "vemso.tts.speak", text: "hi" }, { origin: c.origin });
      bridge.send({ type: "vemso.tts.stop" }, { origin: c.origin });
      await settle();
      assert.deepEqual(
        bridge.calls.map((call) => call.name),
        c.trusted ? ["tts_stop", "tts_speak"] : []
      );
    });
  }

  it("an untrusted ping starts no probe", async () => {
    const bridge = loadBridge({ replies: { tts_available: true } });
    bridge.send({ type: "vemso.tts.ping" }, { origin: "https://evil.test" });
    await settle();
    assert.deepEqual(bridge.calls, []);
    assert.deepEqual(bridge.posted, []);
  });

  const types = ["vemso.tts.Speak", "VEMSO.TTS.SPEAK", "vemso.tts.speak ", "vemso.tts.", "vemso.tts.pong", "Vemso.tts.ping"];
  for (const type of types) {
    it(`type ${JSON.stringify(type)} does nothing`, async () => {
      const bridge = await probedBridge(true);
      bridge.send({ type, text: "hi" }, { origin: TRUSTED });
      await settle();
      assert.deepEqual(bridge.calls, []);
      assert.deepEqual(bridge.posted, []);
    });
  }

  it("messages of any shape are ignored without an exception", async () => {
    const bridge = await probedBridge(true);
    const throwing = {};
    Object.defineProperty(throwing, "type", {
      get() {
        throw new Error("getter");
      },
    });
    const speakWithThrowingText = { type: "vemso.tts.speak" };
    Object.defineProperty(speakWithThrowingText, "text", {
      get() {
        throw new Error("getter");
      },
    });
    const shapes = [null, undefined, 0, "vemso.tts.ping", ["vemso.tts.ping"], {}, { type: 5 }, { type: null }, throwing, speakWithThrowingText];
    for (const data of shapes) bridge.send(data, { origin: TRUSTED });
    await settle();
    assert.deepEqual(bridge.calls, []);
  });
});

describe("speech bridge: speak", () => {
  const cases = [
    { name: "defaults", message: { text: "hi" }, args: { text: "hi", lang: "fa-IR", rate: 1 } },
    {
      name: "500 characters: the first 400 units, then trimmed",
      message: { text: " ".repeat(10) + "a".repeat(490) },
      args: { text: "a".repeat(390), lang: "fa-IR", rate: 1 },
    },
    {
      name: "cut first, trim second",
      message: { text: "a".repeat(395) + " ".repeat(10) + "b" },
      args: { text: "a".repeat(395), lang: "fa-IR", rate: 1 },
    },
    {
      name: "a pair of surrogates is not split",
      message: { text: "a".repeat(399) + "\u{1F600}" },
      args: { text: "a".repeat(399), lang: "fa-IR", rate: 1 },
    },
    {
      name: "a pair within the limit stays",
      message: { text: "a".repeat(398) + "\u{1F600}b" },
      args: { text: "a".repeat(398) + "\u{1F600}", lang: "fa-IR", rate: 1 },
    },
    { name: "blanks only", message: { text: " \t\n\u00a0\u3000 " }, args: null },
    { name: "empty text", message: { text: "" }, args: null },
    { name: "text not a string", message: { text: 42 }, args: null },
    { name: "no text", message: {}, args: null },
    { name: "empty lang is sent empty", message: { text: "hi", lang: "" }, args: { text: "hi", lang: "", rate: 1 } },
    { name: "lang kept as given", message: { text: "hi", lang: "en_US" }, args: { text: "hi", lang: "en_US", rate: 1 } },
    { name: "lang not a string", message: { text: "hi", lang: 7 }, args: { text: "hi", lang: "fa-IR", rate: 1 } },
    { name: "rate 2 stays", message: { text: "hi", rate: 2 }, args: { text: "hi", lang: "fa-IR", rate: 2 } },
    { name: "rate 0.5 stays", message: { text: "hi", rate: 0.5 }, args: { text: "hi", lang: "fa-IR", rate: 0.5 } },
    { name: "rate 0", message: { text: "hi", rate: 0 }, args: { text: "hi", lang: "fa-IR", rate: 1 } },
    { name: "negative rate", message: { text: "hi", rate: -1 }, args: { text: "hi", lang: "fa-IR", rate: 1 } },
    { name: "rate 2.5", message: { text: "hi", rate: 2.5 }, args: { text: "hi", lang: "fa-IR", rate: 1 } },
    { name: "rate as text", message: { text: "hi", rate: "1.5" }, args: { text: "hi", lang: "fa-IR", rate: 1 } },
    { name: "rate NaN", message: { text: "hi", rate: NaN }, args: { text: "hi", lang: "fa-IR", rate: 1 } },
  ];
  for (const c of cases) {
    it(c.name, async () => {
      assert.deepEqual(await spokenArgs(c.message), c.args);
    });
  }

  it("arguments go in the order text, lang, rate", async () => {
    const bridge = await probedBridge(true);
    bridge.send({ type: "vemso.tts.speak", rate: 1.5, lang: "de", text: "hi" }, { origin: TRUSTED });
    await settle();
    assert.deepEqual(bridge.calls, [{ name: "tts_speak", args: '{"text":"hi","lang":"de","rate":1.5}' }]);
  });

  it("without native speech nothing is spoken", async () => {
    const bridge = await probedBridge(false);
    bridge.send({ type: "vemso.tts.speak", text: "hi" }, { origin: TRUSTED });
    await settle();
    assert.deepEqual(bridge.calls, []);
  });

  it("a first speak probes, then speaks", async () => {
    const bridge = loadBridge({ replies: { tts_available: true } });
    bridge.send({ type: "vemso.tts.speak", text: "hi" }, { origin: TRUSTED });
    await settle();
    assert.deepEqual(
      bridge.calls.map((c) => c.name),
      ["tts_available", "tts_speak"]
    );
  });

  it("a failing tts_speak is ignored", async () => {
    const bridge = await probedBridge(true, {
      replies: { tts_available: true, tts_speak: () => Promise.reject("no tts backend") },
    });
    bridge.send({ type: "vemso.tts.speak", text: "hi" }, { origin: TRUSTED });
    await settle();
    assert.equal(bridge.calls.length, 1);
  });
});

describe("speech bridge: stop", () => {
  it("before any probe calls nothing and starts no probe", async () => {
    const bridge = loadBridge({ replies: { tts_available: true } });
    bridge.send({ type: "vemso.tts.stop" }, { origin: TRUSTED });
    await settle();
    assert.deepEqual(bridge.calls, []);
  });

  it("after a probe that answered true calls tts_stop", async () => {
    const bridge = await probedBridge(true);
    bridge.send({ type: "vemso.tts.stop" }, { origin: TRUSTED });
    await settle();
    assert.deepEqual(bridge.calls, [{ name: "tts_stop", args: "{}" }]);
  });

  it("after a probe that answered false calls nothing", async () => {
    const bridge = await probedBridge(false);
    bridge.send({ type: "vemso.tts.stop" }, { origin: TRUSTED });
    await settle();
    assert.deepEqual(bridge.calls, []);
  });
});

describe("speech bridge: once per page", () => {
  it("sets its globals and listens once, however often it runs", () => {
    const bridge = loadBridge();
    bridge.run();
    assert.equal(bridge.window.__VEMSO_DESKTOP_BRIDGE_INSTALLED__, true);
    assert.equal(bridge.window.__VEMSO_DESKTOP__, true);
    assert.equal(bridge.listenerCount(), 1);
  });
});
