// The page in Chromium: the first board, taps by pointer and by touch, the profile kept over a
// reload, a closed tab and a second tab, and a reload with the network gone.
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {board, pointerTap, run, touchTap, waitForBoard} from "./board.mjs";
import {launch, openGame, waitForGame} from "./chromium.mjs";
import {serve} from "./server.mjs";

const root = process.env.QUORVIX_WEB_DIR;
let server;
let browser;

before(async () => {
  assert.ok(root, "QUORVIX_WEB_DIR names the built page's folder");
  server = await serve(root, {"/time": {data: {t: 1700000000}}});
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const phone = {width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true};

// Taps the guide finger's tile and waits for the turn to play out.
async function followFinger(page, tap) {
  const before = await waitForBoard(page);
  assert.ok(before.finger, "the finger leads the guide board");
  await tap(page, before.finger);
  await run(page, "wait 1.5");
  return board(page);
}

test("the first board is drawn at the device's pixels, and laid anew when turned", async () => {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, server.url, phone);
  const shown = await waitForBoard(page);
  assert.equal(shown.tiles.length, 25);
  assert.ok(shown.finger, "a new player starts on the guide board");
  const canvas = () => page.evaluate(() => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    return {width: c.width, height: c.height, css: [r.width, r.height], at: [r.left, r.top]};
  });
  const upright = await canvas();
  assert.equal(upright.width, Math.round(upright.css[0] * 3));
  assert.equal(upright.height, Math.round(upright.css[1] * 3));
  assert.equal(upright.css[0], 390, "the design's width fills a phone's");
  // Turned on its side, the picture is laid anew: the whole height, centred, still at 3 pixels
  // a CSS pixel.
  await page.setViewport({...phone, width: 844, height: 390});
  await run(page, "frames 2");
  const turned = await canvas();
  assert.equal(turned.css[1], 390);
  assert.ok(Math.abs(turned.at[0] - (844 - turned.css[0]) / 2) <= 1);
  assert.equal(turned.height, Math.round(turned.css[1] * 3));
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a pointer tap, a touch tap and the keys each merge once", async () => {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, server.url, phone);
  const start = await board(page);
  const afterPointer = await followFinger(page, pointerTap);
  assert.notEqual(afterPointer.kinds, start.kinds, "the pointer tap merged");
  const afterTouch = await followFinger(page, touchTap);
  assert.notEqual(afterTouch.kinds, afterPointer.kinds, "the touch tap merged");
  // The keys: an arrow shows the highlight (on a guide board, on the finger's tile); back
  // again, and Enter taps it.
  for (const key of ["ArrowLeft", "ArrowRight", "Enter"]) {
    await page.keyboard.press(key);
    await run(page, "frames 2");
  }
  await run(page, "wait 1.5");
  assert.notEqual((await waitForBoard(page)).kinds, afterTouch.kinds, "Enter merged");
  // The same three taps as a script: a touch that also counted as a click would differ.
  const again = await openGame(await browser.createBrowserContext(), server.url, phone);
  for (let i = 0; i < 3; ++i) {
    const shown = await waitForBoard(again);
    await run(again, `tap ${shown.finger[0]} ${shown.finger[1]}`);
    await run(again, "wait 1.5");
  }
  assert.equal((await board(again)).kinds, (await board(page)).kinds);
  assert.deepEqual(page.errors, []);
  await again.browserContext().close();
  await context.close();
});

// Plays the guide levels through to the first real board.
async function playGuides(page) {
  let shown = await waitForBoard(page);
  for (let level = 1; level <= 2; ++level) {
    for (let taps = 0; !shown.allDollars && taps < 8; ++taps) {
      assert.ok(shown.finger);
      await run(page, `tap ${shown.finger[0]} ${shown.finger[1]}`);
      await run(page, "wait 1.5");
      shown = await board(page);
    }
    assert.ok(shown.allDollars, "the finger's taps end in a dollar board");
    await run(page, `tap ${shown.tiles[0].x} ${shown.tiles[0].y}`);
    await run(page, "wait 3");
    shown = await board(page);
  }
  assert.equal(shown.finger, null);
  return shown;
}

// One turn on a real board: a tile with a same-kind neighbour.
async function playTurn(page) {
  const shown = await board(page);
  const byCell = new Map(shown.tiles.map((t) => [`${Math.round(t.x)},${Math.round(t.y)}`, t]));
  const step = shown.tiles.length > 1 ? Math.abs(shown.tiles[1].x - shown.tiles[0].x) : 132;
  const tile = shown.tiles.find((t) => [[step, 0], [0, step]].some(([dx, dy]) =>
    byCell.get(`${Math.round(t.x + dx)},${Math.round(t.y + dy)}`)?.kind === t.kind));
  assert.ok(tile, "the board has a group");
  await run(page, `tap ${tile.x} ${tile.y}`);
  await run(page, "wait 2");
  return board(page);
}

test("a reload keeps the score and the board; a closed tab keeps its last turn", async () => {
  const context = await browser.createBrowserContext();
  let page = await openGame(context, server.url, phone);
  await playGuides(page);
  const played = await playTurn(page);
  assert.notEqual(played.score, "0");
  await page.reload();
  await waitForGame(page);
  await waitForBoard(page);
  await run(page, "wait 1.5");
  const reloaded = await board(page);
  assert.equal(reloaded.score, played.score);
  assert.equal(reloaded.kinds, played.kinds);

  const last = await playTurn(page);
  await page.close({runBeforeUnload: true});
  page = await openGame(context, server.url, phone);
  await waitForBoard(page);
  await run(page, "wait 1.5");
  const reopened = await board(page);
  assert.equal(reopened.score, last.score);
  assert.equal(reopened.kinds, last.kinds);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a second tab is refused and saves nothing", async () => {
  const context = await browser.createBrowserContext();
  const first = await openGame(context, server.url, phone);
  const second = await openGame(context, server.url, phone, {refused: true});
  const said = await second.evaluate(() => ({
    refused: window.quorvix.refused === true,
    text: document.getElementById("message").textContent,
  }));
  assert.ok(said.refused);
  assert.match(said.text, /open in another tab/);
  // A page out of sight gets no frames: the first is brought back to play on.
  await first.bringToFront();
  const shown = await waitForBoard(first);
  await pointerTap(first, shown.finger);
  await run(first, "wait 1.5");
  assert.notEqual((await board(first)).kinds, shown.kinds, "the first tab plays on");
  // The refused tab never started the game, so it has nothing to write; it starts once the
  // first closes.
  assert.equal(await second.evaluate(() => typeof window.Module), "undefined");
  await first.close({runBeforeUnload: true});
  await second.bringToFront();
  await waitForGame(second);
  assert.ok((await waitForBoard(second)).finger);
  await context.close();
});

test("once loaded, the game reloads and plays with the network gone", async () => {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, server.url, phone);
  await page.evaluate(() => navigator.serviceWorker.ready);
  // Kept once the worker has installed and controls the page.
  await page.reload();
  await waitForGame(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  await page.reload();
  await waitForGame(page);
  const start = await board(page);
  const played = await followFinger(page, pointerTap);
  assert.notEqual(played.kinds, start.kinds);
  await page.setOfflineMode(false);
  await context.close();
});

test("a browser without WebAssembly or IndexedDB gets a plain message", async () => {
  for (const [missing, said] of [["WebAssembly", /no WebAssembly/], ["indexedDB", /no IndexedDB/]]) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument((name) => { delete window[name]; }, missing);
    await page.goto(server.url);
    await page.waitForFunction(() => document.getElementById("message").style.display === "block");
    assert.match(await page.$eval("#message", (m) => m.textContent), said);
    await context.close();
  }
});

test("the developer screen's network time comes through the browser's fetch", async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  // The developer options a command line would give: the scene and the time address.
  await page.evaluateOnNewDocument((url) => {
    let module;
    Object.defineProperty(window, "Module", {configurable: true, get: () => module, set: (value) => {
      module = value;
      value.arguments.push("--scene", "DevEntry");
      value.preRun.unshift(() => { value.ENV.QUORVIX_TIME_URL = url; });
    }});
  }, server.url + "time");
  await page.goto(server.url);
  await waitForGame(page);
  const find = (node, name) => node.name === name ? node
    : (node.children || []).map((c) => find(c, name)).find(Boolean);
  const scene = () => page.evaluate(() => window.quorvix.run("dump -")).then((t) => JSON.parse(t).root);
  let button;
  for (let i = 0; i < 120 && !button; ++i) {
    button = find(await scene(), "Btn_NetTime");
    await run(page, "frames 1");
  }
  assert.ok(button, "the developer screen shows its network time button");
  await run(page, `tap ${button.rect[0] + button.rect[2] / 2} ${button.rect[1] + button.rect[3] / 2}`);
  let shown = "";
  for (let i = 0; i < 50 && !shown.includes("1700000000"); ++i) {
    await run(page, "wait 0.1");
    shown = JSON.stringify(await scene());
  }
  assert.match(shown, /网络时间 1700000000/);
  await context.close();
});
