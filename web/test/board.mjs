// What a dump shows of the board (as the desktop's end-to-end tests read it), and taps on the
// page at design coordinates.
export const DOLLAR = 10000;

function find(node, name) {
  if (node.name === name)
    return node;
  for (const child of node.children || []) {
    const found = find(child, name);
    if (found)
      return found;
  }
  return null;
}

const centre = (rect) => [rect[0] + rect[2] / 2, rect[1] + rect[3] / 2];

export function readBoard(dumpText) {
  const doc = JSON.parse(dumpText);
  const grid = find(doc.root, "Grid");
  const tiles = [];
  for (const node of grid ? grid.children : []) {
    if (!node.visible || !node.sprite)
      continue;
    const kind = node.sprite === "tile_dollar" ? DOLLAR
      : node.sprite.startsWith("bg_style1_") ? Number(node.sprite.slice(10)) : 0;
    if (kind === 0)
      continue;
    const [x, y] = centre(node.rect);
    tiles.push({kind, x, y});
  }
  tiles.sort((a, b) => a.y - b.y || a.x - b.x);
  const finger = find(doc.root, "FingerBtn");
  const score = find(doc.root, "Text_Scrore");
  return {
    tiles,
    kinds: tiles.map((t) => t.kind).join(","),
    finger: finger && finger.visible ? centre(finger.rect) : null,
    score: score ? score.text : null,
    allDollars: tiles.length === 25 && tiles.every((t) => t.kind === DOLLAR),
  };
}

export async function board(page) {
  return readBoard(await page.evaluate(() => window.quorvix.run("dump -")));
}

// The CSS point of a design point on the canvas.
export async function pagePoint(page, [x, y]) {
  return page.evaluate(([dx, dy]) => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return [r.left + (dx / 720) * r.width, r.top + (dy / 1280) * r.height];
  }, [x, y]);
}

export async function pointerTap(page, at) {
  const [x, y] = await pagePoint(page, at);
  await page.mouse.click(x, y);
}

export async function touchTap(page, at) {
  const [x, y] = await pagePoint(page, at);
  await page.touchscreen.tap(x, y);
}

export const run = (page, line) => page.evaluate((l) => window.quorvix.run(l), line);

// Waits, frame by frame, until the board shows (the loading scene comes first) and, on a guide
// board, its finger.
export async function waitForBoard(page, frames = 600) {
  for (let i = 0; i < frames; ++i) {
    const shown = await board(page);
    if (shown.tiles.length === 25 || (shown.tiles.length > 0 && shown.finger))
      return shown;
    await run(page, "frames 1");
  }
  throw new Error("no board after " + frames + " frames");
}
