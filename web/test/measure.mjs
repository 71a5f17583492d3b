// The web build's figures, printed for a person (not a test): the first board after navigation,
// the files' sizes, Chromium's CPU on the still guide board, a tap to its picture in frames,
// 100 reloads during turns, and screenshots at a phone's and a desktop's size.
// Usage: node measure.mjs WEB_DIR SHOTS_DIR
import {readdirSync, readFileSync, statSync, mkdirSync} from "node:fs";
import {join} from "node:path";
import {gzipSync} from "node:zlib";

import {board, run, waitForBoard} from "./board.mjs";
import {launch, waitForGame} from "./chromium.mjs";
import {serve} from "./server.mjs";

const [root, shots] = process.argv.slice(2);
mkdirSync(shots, {recursive: true});
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Sizes.
let totalGzip = 0;
console.log("file                      raw bytes   gzip -9");
for (const name of readdirSync(root).sort()) {
  const bytes = readFileSync(join(root, name));
  const gz = gzipSync(bytes, {level: 9}).length;
  if (name !== "sw.js" && name !== "manifest.webmanifest" && !name.startsWith("icon"))
    totalGzip += gz;
  console.log(name.padEnd(24), String(statSync(join(root, name)).size).padStart(11), String(gz).padStart(9));
}
console.log("download (page + JS + wasm + data), gzip:", totalGzip, "bytes");

const server = await serve(root);
const browser = await launch();
const phone = {width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true};

// Counts the page's frames and notes each draw on the canvas, whichever way SDL draws.
const instrument = () => {
  window.measure = {frames: 0, draws: []};
  const tick = () => { window.measure.frames++; requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
  const note = (proto, names) => names.forEach((name) => {
    const original = proto[name];
    if (original)
      proto[name] = function (...args) {
        window.measure.draws.push({t: performance.now(), frame: window.measure.frames});
        return original.apply(this, args);
      };
  });
  note(CanvasRenderingContext2D.prototype, ["putImageData", "drawImage"]);
  note(WebGLRenderingContext.prototype, ["drawArrays", "drawElements"]);
  if (window.WebGL2RenderingContext)
    note(WebGL2RenderingContext.prototype, ["drawArrays", "drawElements"]);
};

// First board: navigation to the first frame whose scene shows the 25 tiles.
const firstBoard = [];
for (let i = 0; i < 7; ++i) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(phone);
  await page.evaluateOnNewDocument(() => {
    document.addEventListener("quorvix-started", () => {
      const look = () => {
        const text = window.quorvix.line("dump -");
        if ((text.match(/"bg_style1_/g) || []).length >= 25)
          window.firstBoard = performance.now();
        else
          requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    });
  });
  await page.goto(server.url);
  await page.waitForFunction(() => window.firstBoard, {timeout: 30000});
  firstBoard.push(await page.evaluate(() => window.firstBoard));
  await context.close();
}
console.log("first board drawn after navigation (ms), 7 runs:", firstBoard.map(Math.round).join(" "),
  "median", Math.round(median(firstBoard)));

const tree = (pid) => {
  const all = readdirSync("/proc").filter((p) => /^\d+$/.test(p));
  const parents = new Map();
  for (const p of all) {
    try {
      const stat = readFileSync(`/proc/${p}/stat`, "utf8");
      parents.set(p, stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
    } catch {}
  }
  const found = new Set([String(pid)]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [p, parent] of parents)
      if (found.has(parent) && !found.has(p)) { found.add(p); grew = true; }
  }
  return [...found];
};
const ticks = () => tree(browser.process().pid).reduce((sum, p) => {
  try {
    const f = readFileSync(`/proc/${p}/stat`, "utf8");
    const fields = f.slice(f.lastIndexOf(")") + 2).split(" ");
    return sum + Number(fields[11]) + Number(fields[12]);
  } catch { return sum; }
}, 0);
// Chromium's CPU over `seconds` as a share of one core, and the canvas draws meanwhile.
async function cpu(page, seconds) {
  const before = ticks();
  const draws = await page.evaluate(() => window.measure.draws.length);
  const start = Date.now();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const used = (ticks() - before) / 100;
  return {percent: (100 * used) / ((Date.now() - start) / 1000),
    draws: (await page.evaluate(() => window.measure.draws.length)) - draws};
}

// CPU of Chromium's processes over 10 s with the page still on the guide board.
{
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(phone);
  await page.evaluateOnNewDocument(instrument);
  await page.goto(server.url);
  await waitForGame(page);
  await waitForBoard(page);
  await run(page, "wait 3");
  const guide = await cpu(page, 10);
  console.log(`CPU of Chromium's processes, guide board left alone: ${guide.percent.toFixed(1)} % of a core` +
    ` (${guide.draws} canvas draw calls in 10 s)`);

  // A tap to its picture: frames from the tap to the first draw after it.
  const frames = [];
  for (let i = 0; i < 5; ++i) {
    const shown = await board(page);
    const target = shown.finger || [shown.tiles[0].x, shown.tiles[0].y];
    frames.push(await page.evaluate(async ([x, y]) => {
      const canvas = document.getElementById("canvas");
      const r = canvas.getBoundingClientRect();
      const at = {clientX: r.left + (x / 720) * r.width, clientY: r.top + (y / 1280) * r.height, bubbles: true, button: 0};
      await new Promise((done) => requestAnimationFrame(done));
      const frame = window.measure.frames;
      const draws = window.measure.draws.length;
      canvas.dispatchEvent(new MouseEvent("mousedown", at));
      window.dispatchEvent(new MouseEvent("mouseup", at));
      for (let n = 0; n < 30 && window.measure.draws.length === draws; ++n)
        await new Promise((done) => requestAnimationFrame(done));
      return window.measure.draws.length > draws ? window.measure.draws[draws].frame - frame : -1;
    }, target));
    await run(page, "wait 2");
  }
  console.log("a tap to its picture (frames), 5 taps:", frames.join(" "), "median", median(frames));

  // Screenshots.
  await page.screenshot({path: join(shots, "phone-390x844-dpr3.png")});
  // A resize re-lays the picture (a change of touch or mobile would reload the page).
  await page.setViewport({...phone, width: 844, height: 390});
  await run(page, "wait 1");
  await page.screenshot({path: join(shots, "phone-rotated-844x390-dpr3.png")});
  await context.close();
  const desktopContext = await browser.createBrowserContext();
  const desktop = await desktopContext.newPage();
  await desktop.setViewport({width: 1280, height: 800, deviceScaleFactor: 1});
  await desktop.goto(server.url);
  await waitForGame(desktop);
  await waitForBoard(desktop);
  await run(desktop, "wait 1");
  await desktop.screenshot({path: join(shots, "desktop-1280x800.png")});
  await desktopContext.close();
}

// 100 reloads at random moments of turns on a real board: none may lose the profile.
{
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(phone);
  await page.evaluateOnNewDocument(instrument);
  await page.goto(server.url);
  await waitForGame(page);
  let shown = await waitForBoard(page);
  for (let level = 1; level <= 2; ++level) {
    for (let taps = 0; !shown.allDollars && taps < 8; ++taps) {
      await run(page, `tap ${shown.finger[0]} ${shown.finger[1]}`);
      await run(page, "wait 1.5");
      shown = await board(page);
    }
    await run(page, `tap ${shown.tiles[0].x} ${shown.tiles[0].y}`);
    await run(page, "wait 3");
    shown = await board(page);
  }
  await run(page, "wait 3");
  const still = await cpu(page, 10);
  console.log(`CPU of Chromium's processes, a real board left alone: ${still.percent.toFixed(1)} % of a core` +
    ` (${still.draws} canvas draw calls in 10 s)`);
  let lost = 0;
  let stuck = 0;
  let random = 7;
  const next = () => (random = (random * 1103515245 + 12345) % 2147483648) / 2147483648;
  for (let i = 0; i < 100; ++i) {
    const before = await board(page);
    const byCell = new Map(before.tiles.map((t) => [`${Math.round(t.x)},${Math.round(t.y)}`, t]));
    const tile = before.tiles.find((t) => [[132, 0], [0, 132]].some(([dx, dy]) =>
      byCell.get(`${Math.round(t.x + dx)},${Math.round(t.y + dy)}`)?.kind === t.kind)) || before.tiles[0];
    await run(page, `tap ${tile.x} ${tile.y}`);
    await new Promise((r) => setTimeout(r, Math.floor(next() * 1500)));
    await page.reload();
    try {
      await waitForGame(page);
      await waitForBoard(page);
    } catch (error) {
      ++stuck;
      console.log(`reload ${i + 1} did not come back: ${error.message}; the page says:`,
        await page.evaluate(() => document.body.innerText.slice(0, 200)));
      await page.reload();
      await waitForGame(page);
      await waitForBoard(page);
    }
    await run(page, "wait 0.5");
    const after = await board(page);
    if (after.finger || after.tiles.length !== 25 || Number(after.score) < Number(before.score))
      ++lost;
  }
  console.log("100 random reloads during turns: lost", lost, "; reloads that did not come back", stuck);
  await context.close();
}

await browser.close();
await server.close();
