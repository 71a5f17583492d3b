// The headless script under node, on the same code built to wasm, against the desktop build:
// the same dumps and the same screenshots from the same scripts.
import assert from "node:assert/strict";
import {spawnSync} from "node:child_process";
import {mkdtempSync, rmSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {after, test} from "node:test";

import {differingShare, readPng} from "./png.mjs";

const desktop = process.env.QUORVIX_DESKTOP;
const nodeGame = process.env.QUORVIX_NODE_GAME;
const assets = process.env.QUORVIX_ASSETS;
const scratch = mkdtempSync(join(tmpdir(), "quorvix-node-e2e-"));
after(() => rmSync(scratch, {recursive: true, force: true}));

// Runs a script on both builds, each in a data folder of its own; what each printed.
function runBoth(name, script, extra = []) {
  const outputs = {};
  for (const [build, command] of [["desktop", [desktop]], ["node", [process.execPath, nodeGame]]]) {
    const dir = join(scratch, name, build);
    const file = join(scratch, `${name}-${build}.txt`);
    writeFileSync(file, script.replaceAll("OUT", join(scratch, `${name}-${build}`)));
    const args = [...command.slice(1), "--headless", "--seed", "7", "--assets", assets,
      "--data-dir", dir, "--script", file, ...extra];
    const result = spawnSync(command[0], args, {encoding: "utf8", env: {...process.env,
      SDL_AUDIODRIVER: "dummy"}});
    assert.equal(result.status, 0, `${build} ${name}: ${result.stderr}`);
    outputs[build] = result.stdout;
  }
  return outputs;
}

// A dump without what depends on a sound device (node has none: its SDL has no threads).
function comparable(line) {
  return JSON.stringify(JSON.parse(line), (key, value) => (key === "sounds" ? undefined : value));
}

test("the guide board's taps dump the same scene", () => {
  // The finger's tile on the first guide board, then where it leads next.
  const script = "wait 0.5\ndump -\ntap 492 650\nwait 1.5\ndump -\nwheel 360 640 -1\nkey Down\n" +
    "key Enter\nwait 1.5\ndump -\nquit\n";
  const {desktop: fromDesktop, node: fromNode} = runBoth("guide", script);
  const desktopLines = fromDesktop.trim().split("\n");
  const nodeLines = fromNode.trim().split("\n");
  assert.equal(nodeLines.length, 3);
  assert.equal(nodeLines.length, desktopLines.length);
  nodeLines.forEach((line, i) => assert.equal(comparable(line), comparable(desktopLines[i]), `dump ${i + 1}`));
});

test("screenshots of the board, the settings and the widgets match", () => {
  const cases = [
    ["board", "wait 0.5\nscreenshot OUT.png\nquit\n", []],
    ["settings", "wait 1\nscreenshot OUT.png\nquit\n", ["--open", "SettingPanel"]],
    ["widgets", "wait 1\nscreenshot OUT.png\nquit\n", ["--scene", "Widgets"]],
  ];
  for (const [name, script, extra] of cases) {
    runBoth(name, script, extra);
    const share = differingShare(readPng(join(scratch, `${name}-desktop.png`)),
      readPng(join(scratch, `${name}-node.png`)), 0.1);
    assert.ok(share < 0.001, `${name}: ${(share * 100).toFixed(3)} % of the pixels differ`);
  }
});
