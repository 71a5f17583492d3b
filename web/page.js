// The page around the game: checks what the browser must have, holds the profile's lock, loads
// the files with a bar of their bytes, keeps the data folder in IndexedDB, fits the canvas to the
// viewport at the device's pixels, and offers window.quorvix.run for automation.
"use strict";

(() => {
  // The design's shape (the engine's canvas, 720 x 1280).
  const DESIGN_WIDTH = 720;
  const DESIGN_HEIGHT = 1280;
  const DATA_DIR = "/data";
  const LOCK_NAME = "quorvix-profile";

  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const bytesLine = document.getElementById("bytes");
  const fill = document.getElementById("fill");
  const message = document.getElementById("message");

  function say(text) {
    loading.style.display = "none";
    canvas.style.display = "none";
    message.textContent = text;
    message.style.display = "block";
  }

  // The canvas at the largest size of the design's shape that fits, centred; its pixels are
  // the device's (CSS size times devicePixelRatio), which SDL sets from the CSS size.
  function fit() {
    const width = window.innerWidth;
    const height = window.innerHeight;
    const scale = Math.min(width / DESIGN_WIDTH, height / DESIGN_HEIGHT);
    const cssWidth = Math.max(1, Math.round(DESIGN_WIDTH * scale));
    const cssHeight = Math.max(1, Math.round(DESIGN_HEIGHT * scale));
    canvas.style.width = cssWidth + "px";
    canvas.style.height = cssHeight + "px";
    canvas.style.left = Math.floor((width - cssWidth) / 2) + "px";
    canvas.style.top = Math.floor((height - cssHeight) / 2) + "px";
    const ratio = window.devicePixelRatio || 1;
    const pixelWidth = Math.round(cssWidth * ratio);
    const pixelHeight = Math.round(cssHeight * ratio);
    if (canvas.width !== pixelWidth || canvas.height !== pixelHeight) {
      canvas.width = pixelWidth;
      canvas.height = pixelHeight;
    }
  }

  function megabytes(bytes) {
    return (bytes / 1048576).toFixed(1) + " MB";
  }

  // Fetches every file, showing the bytes as they arrive; a promise of each one's ArrayBuffer.
  async function download(names) {
    const responses = await Promise.all(names.map((name) => fetch(name).then((response) => {
      if (!response.ok)
        throw new Error(name + ": HTTP " + response.status);
      return response;
    })));
    const sizes = responses.map((r) => Number(r.headers.get("Content-Length")) || 0);
    const total = sizes.reduce((a, b) => a + b, 0);
    const got = names.map(() => 0);
    const show = () => {
      const sum = got.reduce((a, b) => a + b, 0);
      bytesLine.textContent = total > 0 ? megabytes(sum) + " / " + megabytes(total) : megabytes(sum);
      if (total > 0)
        fill.style.width = Math.min(100, (100 * sum) / total) + "%";
    };
    show();
    return responses.map(async (response, index) => {
      if (!response.body || !response.body.getReader)
        return response.arrayBuffer();
      const reader = response.body.getReader();
      const parts = [];
      for (;;) {
        const {done, value} = await reader.read();
        if (done)
          break;
        parts.push(value);
        got[index] += value.length;
        show();
      }
      const whole = new Uint8Array(got[index]);
      let at = 0;
      for (const part of parts) {
        whole.set(part, at);
        at += part.length;
      }
      return whole.buffer;
    });
  }

  // The data folder's files written to IndexedDB in one transaction, issued at once: a page
  // that goes away right after still commits it (emscripten's own sync first reads what is
  // stored, and would not get as far). IndexedDB commits a transaction whole or not at all.
  function writeThrough() {
    const db = Module.IDBFS && Module.IDBFS.dbs[DATA_DIR];
    if (!db)
      return;
    const FS = Module.FS;
    const transaction = db.transaction([Module.IDBFS.DB_STORE_NAME], "readwrite");
    const store = transaction.objectStore(Module.IDBFS.DB_STORE_NAME);
    const walk = (folder) => {
      for (const name of FS.readdir(folder)) {
        if (name === "." || name === "..")
          continue;
        const path = folder + "/" + name;
        const stat = FS.stat(path);
        if (FS.isDir(stat.mode)) {
          store.put({timestamp: stat.mtime, mode: stat.mode}, path);
          walk(path);
        } else if (FS.isFile(stat.mode)) {
          store.put({timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path)}, path);
        }
      }
    };
    walk(DATA_DIR);
    // Sent now, not when this task ends: the page may not get another.
    if (transaction.commit)
      transaction.commit();
  }

  // Then emscripten's whole sync, which also drops what was removed; one at a time, and one more
  // when asked for while one runs.
  const persist = {running: false, again: false, done: []};
  function persistNow() {
    try {
      writeThrough();
    } catch (error) {
      console.error("quorvix: the profile could not be written to IndexedDB:", error);
    }
    return new Promise((resolve) => {
      persist.done.push(resolve);
      if (persist.running) {
        persist.again = true;
        return;
      }
      runPersist();
    });
  }
  function runPersist() {
    persist.running = true;
    persist.again = false;
    const waiting = persist.done.splice(0);
    Module.FS.syncfs(false, (error) => {
      if (error)
        console.error("quorvix: the profile could not be written to IndexedDB:", error);
      persist.running = false;
      waiting.forEach((resolve) => resolve(!error));
      if (persist.again || persist.done.length > 0)
        runPersist();
    });
  }

  // window.quorvix.run(line): one line of the game's script; resolves to what it prints.
  // `frames N` and `wait S` resolve after that many of the page's frames or seconds.
  function automation() {
    const run = (scriptLine) => {
      const text = String(scriptLine).trim();
      const words = text.split(/\s+/);
      const count = Number(words[1]);
      Module._engine_wake();
      if (words[0] === "frames" && words.length === 2 && Number.isInteger(count) && count >= 0)
        return afterFrames(count).then(() => "");
      if (words[0] === "wait" && words.length === 2 && Number.isFinite(count) && count >= 0)
        return new Promise((resolve) => setTimeout(() => resolve(""), count * 1000));
      const result = line(text);
      if (result[0] !== "0")
        return Promise.reject(new Error("quorvix.run: the line failed (code " + result[0] + "): " + text));
      return Promise.resolve(result.slice(1).replace(/\n$/, ""));
    };
    const afterFrames = (count) => new Promise((resolve) => {
      const step = () => (count-- <= 0 ? resolve() : requestAnimationFrame(step));
      step();
    });
    // One line now, between frames: its code, then what it printed.
    const line = (text) => {
      const pointer = Module.stringToNewUTF8(text);
      const result = Module.UTF8ToString(Module._engine_run_line(pointer));
      Module._free(pointer);
      return result;
    };
    window.quorvix = {run, line, persist: persistNow};
  }

  async function start() {
    fit();
    // Before SDL's own listener, which then takes the canvas's new CSS size.
    window.addEventListener("resize", fit);

    // The code compiles while the data still arrives.
    let compiled;
    let data;
    try {
      const [wasm, dataBytes] = await download(["quorvix.wasm", "quorvix.data"]);
      compiled = wasm.then((bytes) => WebAssembly.compile(bytes));
      [compiled, data] = await Promise.all([compiled, dataBytes]);
    } catch (error) {
      say("The game could not be loaded: " + error.message + ". Check the connection and reload.");
      return;
    }
    bytesLine.textContent = "…";

    window.Module = {
      canvas,
      arguments: ["--data-dir", DATA_DIR],
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled),
          (error) => say("The game could not start: " + error.message + "."));
        return {};
      },
      getPreloadedPackage: () => data,
      print: (text) => console.log(text),
      // The game's error lines as the page's errors, for the console and its tests.
      printErr: (text) => (text.startsWith("[error]") ? console.error("quorvix: " + text)
        : console.warn(text)),
      preRun: [() => {
        const FS = Module.FS;
        FS.mkdir(DATA_DIR, 0o700);
        FS.mount(Module.IDBFS, {}, DATA_DIR);
        Module.addRunDependency("profile");
        FS.syncfs(true, (error) => {
          if (error)
            console.error("quorvix: IndexedDB could not be read:", error);
          FS.chmod(DATA_DIR, 0o700);
          Module.removeRunDependency("profile");
        });
      }],
      enginePersist: () => { persistNow(); },
      engineStarted: () => {
        loading.style.display = "none";
        fit();
        window.dispatchEvent(new Event("resize"));
        automation();
        document.dispatchEvent(new Event("quorvix-started"));
      },
      onAbort: (what) => say("The game stopped: " + what + ". Reload the page to play again."),
    };
    // Out of sight or going away, the game pauses, which saves the turn, and the folder is
    // written back at once (a closing tab first turns hidden, then hides the page).
    const hide = () => {
      if (window.quorvix && window.quorvix.line)
        window.quorvix.line("pause");
      persistNow();
    };
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "hidden")
        hide();
      else if (window.quorvix && window.quorvix.line)
        window.quorvix.line("resume");
    });
    window.addEventListener("pagehide", hide);
    // Sound may only start from a gesture: the first tap or key resumes SDL's audio context.
    const resumeAudio = () => {
      const context = Module.SDL2 && Module.SDL2.audioContext;
      if (context && context.state === "suspended")
        context.resume();
    };
    ["pointerdown", "touchend", "keydown"].forEach((type) =>
      window.addEventListener(type, resumeAudio, {capture: true}));
    canvas.addEventListener("pointerdown", () => canvas.focus());
    // The game sleeps while nothing moves; whatever the player does wakes it (SDL keeps the
    // event for its next frame).
    const wake = () => {
      if (Module._engine_wake)
        Module._engine_wake();
    };
    ["pointerdown", "pointermove", "pointerup", "mousedown", "mouseup", "mousemove", "touchstart",
      "touchmove", "touchend", "touchcancel", "keydown", "keyup", "wheel", "resize", "focus", "blur"]
      .forEach((type) => window.addEventListener(type, wake, {capture: true, passive: true}));
    document.addEventListener("visibilitychange", wake);

    const script = document.createElement("script");
    script.src = "quorvix.js";
    script.onerror = () => say("The game could not be loaded. Check the connection and reload.");
    document.body.appendChild(script);
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    say("This browser cannot run the game: it has no WebAssembly. Open it in a current browser.");
    return;
  }
  if (typeof indexedDB === "undefined" || indexedDB === null) {
    say("This browser cannot keep the game's progress: it has no IndexedDB (a private window may turn it off). Open it in a normal window.");
    return;
  }
  if ("serviceWorker" in navigator)
    navigator.serviceWorker.register("sw.js").catch((error) => console.warn("quorvix: no offline copy:", error));

  // One tab plays at a time: the lock is held for the tab's life. A tab refused waits in line
  // and starts when the other one closes.
  const play = () => {
    message.style.display = "none";
    loading.style.display = "";
    canvas.style.display = "";
    start();
    return new Promise(() => {});
  };
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request(LOCK_NAME, {ifAvailable: true}, (lock) => {
      if (lock !== null)
        return play();
      say("Quorvix is open in another tab. Play on there; this tab starts when that one closes.");
      window.quorvix = {refused: true};
      document.dispatchEvent(new Event("quorvix-refused"));
      navigator.locks.request(LOCK_NAME, play);
      return undefined;
    });
  } else {
    start();
  }
})();
