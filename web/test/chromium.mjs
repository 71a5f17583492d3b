// Debian's Chromium, headless, driven by puppeteer-core (which downloads no browser).
import {execFileSync} from "node:child_process";
import {mkdtempSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import puppeteer from "puppeteer-core";

function chromiumPath() {
  if (process.env.QUORVIX_CHROMIUM)
    return process.env.QUORVIX_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], {encoding: "utf8"}).trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (scripts/install-deps --web, or set QUORVIX_CHROMIUM)");
}

// `extra`: more of Chromium's switches.
export async function launch(extra = []) {
  const profile = mkdtempSync(join(tmpdir(), "quorvix-chromium-"));
  const args = ["--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--disable-quic", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
"--disable-renderer-backgrounding",
    "--disable-background-timer-throttling", "--disable-backgrounding-occluded-windows"];
  // Chromium will not start as root with its sandbox; users are not root.
  if (process.getuid?.() === 0)
    args.push("--no-sandbox");
  args.push(...extra);
  const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: true, args,
    userDataDir: profile});
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// Opens the page and waits until the game runs; the page's errors fail the caller's test.
export async function openGame(browser, url, viewport = {width: 390, height: 844, deviceScaleFactor: 3},
  {refused = false} = {}) {
  const page = await browser.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  // The page's own error lines; the browser's (a GPU driver's, say) are not the game's.
  page.on("console", (message) => {
    if (message.type() === "error" && message.text().startsWith("quorvix:"))
      page.errors.push(message.text());
  });
  await page.setViewport(viewport);
  await page.goto(url);
  await waitForGame(page, {refused});
  return page;
}

// Until the game runs, or with `refused`, until the page says another tab has it.
export async function waitForGame(page, {refused = false} = {}) {
  await page.waitForFunction((r) => window.quorvix && (r ? window.quorvix.refused : window.quorvix.run),
    {timeout: 30000}, refused);
}
