// The page around one program: the canvas that holds the visual page, the
// arrow cursor on an overlay, the browser's mouse and keys sent to the
// machine, the program's folder kept in IndexedDB (every save written
// through before the program hears it is done), the files panel, and the
// page's test mode, which plays a script headless and hands back the shots.
// The program's side of these calls is backends/web.
"use strict";

const GraniPage = (() => {
  const kWidth = 640;
  const kAreaHeight = 480;
  const kFolder = "/grani";
  const kPlaybackFolder = "/playback";
  const kDataFiles = ["phelp.hlp", "spiral.pln"];
  const kSeededKey = "grani.folder.seeded";
  // InputEvent::Kind
  const kMove = 0, kDown = 1, kUp = 2, kKey = 3;

  // Keys that type nothing, as BIOS keys [character, scan code].
  const kNamedKeys = {
    Enter: [13, 28], Escape: [27, 1], Backspace: [8, 14],
    ArrowUp: [0, 72], ArrowDown: [0, 80], ArrowLeft: [0, 75], ArrowRight: [0, 77],
    Home: [0, 71], End: [0, 79], PageUp: [0, 73], PageDown: [0, 81], Insert: [0, 82], Delete: [0, 83],
  };
  for (let n = 1; n <= 10; ++n) kNamedKeys["F" + n] = [0, 58 + n];

  // --- The folder in IndexedDB: one record per file, its name the key ----

  function openStore() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open("grani", 1);
      request.onupgradeneeded = () => request.result.createObjectStore("files");
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  function storeRequest(db, mode, work) {
    return new Promise((resolve, reject) => {
      // A save is durable before the program is told it is done.
      const tx = db.transaction("files", mode, mode === "readwrite" ? { durability: "strict" } : undefined);
      const result = work(tx.objectStore("files"));
      tx.oncomplete = () => resolve(result && result.result);
      tx.onerror = tx.onabort = () => reject(tx.error || new Error("transaction aborted"));
    });
  }

  async function fetchBytes(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ": " + response.status);
    return new Uint8Array(await response.arrayBuffer());
  }

  function baseName(path) { return path.slice(path.lastIndexOf("/") + 1); }

  class Page {
    constructor(program) {
      this.program = program;
      this.params = new URLSearchParams(location.search);
      this.testMode = this.params.get("test") === "playback";
      this.height = kAreaHeight;
      this.scale = 1;
      this.backend = 0;
      this.image = null;
      this.imagePtr = 0;
      this.waiter = null;
      this.waitTimer = 0;
      this.turn = null;
      this.cursorState = { visible: false, x: 0, y: 0 };
      this.pointerInside = false;
      this.lastPointer = null;
      this.hasEnded = false;
      this.db = null;
      this.script = null;
      this.shots = [];
      this.playbackResolve = null;
      this.presentCount = 0;
      this.firstPictureMs = 0;

      this.screen = document.getElementById("screen");
      this.picture = document.getElementById("picture");
      this.canvas = document.getElementById("page");
      this.arrow = document.getElementById("arrow");
      // The picture is drawn on the canvas's offscreen side, which hands its
      // frames to the browser's compositor itself, without a frame of the
      // whole page; opaque, so the browser copies it rather than blending.
      this.bitmap = this.canvas.transferControlToOffscreen ? this.canvas.transferControlToOffscreen() : this.canvas;
      this.context = this.bitmap.getContext("2d", { alpha: false });
      this.channel = new MessageChannel();
      this.channel.port1.onmessage = () => {
        const turn = this.turn;
        this.turn = null;
        if (turn) turn();
      };
    }

    // --- Start-up ---------------------------------------------------------

    async start() {
      this.layout();
      addEventListener("resize", () => this.layout());
      document.addEventListener("fullscreenchange", () => this.layout());
      const fullscreen = document.getElementById("fullscreen");
      if (fullscreen) fullscreen.onclick = () => { this.screen.requestFullscreen(); fullscreen.blur(); };
      if (this.testMode) return;  // GraniPage.playback starts the run
      this.db = await openStore();
      await this.loadModule();
      await this.loadFolder();
      this.listenToInput();
      this.setUpPanel();
      this.refreshFiles();
      const arg = this.params.get("arg");
      this.module.callMain(arg ? [arg] : []);
    }

    loadModule() {
      return new Promise((resolve, reject) => {
        const page = this;
        window.Module = {
          grani: this,
          noInitialRun: true,
          print: (text) => page.output(text),
          printErr: (text) => page.output(text),
          onRuntimeInitialized: () => resolve(),
          onAbort: (what) => page.fail("the program stopped: " + what),
        };
        this.module = window.Module;
        const script = document.createElement("script");
        script.src = this.program + ".js";
        script.onerror = () => reject(new Error("cannot load " + script.src));
        document.body.appendChild(script);
      });
    }

    // The folder from IndexedDB into the program's file system; the data
    // files on the first visit only, so a file the user deleted stays gone.
    async loadFolder() {
      const FS = this.module.FS;
      FS.mkdir(kFolder);
      const names = await storeRequest(this.db, "readonly", (store) => store.getAllKeys());
      const files = await storeRequest(this.db, "readonly", (store) => store.getAll());
      names.forEach((name, i) => FS.writeFile(kFolder + "/" + name, new Uint8Array(files[i])));
      if (!localStorage.getItem(kSeededKey)) {
        for (const name of kDataFiles) {
          if (names.includes(name)) continue;
          const bytes = await fetchBytes("data/" + name);
          FS.writeFile(kFolder + "/" + name, bytes);
          await this.putFile(name, bytes);
        }
        localStorage.setItem(kSeededKey, "1");
      }
    }

    putFile(name, bytes) {
      return storeRequest(this.db, "readwrite", (store) => store.put(bytes, name));
    }

    // --- Called by the program (backends/web) -----------------------------

    folder() { return this.testMode ? kPlaybackFolder : kFolder; }
    playbackScript() { return this.testMode ? this.script : null; }

    attach(backend, arrowRgba, width, height) {
      this.backend = backend;
      this.arrow.width = width;
      this.arrow.height = height;
      this.arrow.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(arrowRgba), width, height), 0, 0);
      this.arrowSize = { width, height };
      this.placeArrow();
    }

    // The rectangle x, y, w, h of the canvas's pixels at `ptr` changed.
    present(ptr, x, y, w, h, modeHeight) {
      const HEAPU8 = this.module.HEAPU8;
      if (modeHeight !== this.height) {
        this.height = modeHeight;
        this.placeArrow();
        // The page's pointer now stands on another mode pixel.
        if (this.pointerInside && this.lastPointer) this.sendPointer(this.lastPointer);
      }
      const { width, height } = this.bitmap;
      if (!this.image || this.image.data.buffer !== HEAPU8.buffer || this.imagePtr !== ptr ||
          this.image.width !== width || this.image.height !== height) {
        this.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, ptr, width * height * 4), width, height);
        this.imagePtr = ptr;
      }
      this.context.putImageData(this.image, 0, 0, x, y, w, h);
      // For the figures: when the first picture came, and how many followed.
      if (!this.presentCount++) this.firstPictureMs = performance.now();
    }

    blank() {
      this.context.fillStyle = "#000";
      this.context.fillRect(0, 0, this.bitmap.width, this.bitmap.height);
    }

    cursor(visible, x, y) {
      this.cursorState = { visible: !!visible, x, y };
      this.placeArrow();
    }

    wait(ms, wakeUp) {
      this.waiter = wakeUp;
      this.waitTimer = setTimeout(() => this.wake(), ms);
    }

    yieldTurn(wakeUp) {
      this.turn = wakeUp;
      this.channel.port2.postMessage(0);
    }

    async storeFile(path) {
      const name = baseName(path);
      try {
        await this.putFile(name, this.module.FS.readFile(path));
      } catch (error) {
        // Not kept: the folder goes back to what the browser holds, so the
        // panel lists (and downloads) no file the program was told it could
        // not write, and a reload shows the same folder.
        await this.restoreFile(name).catch((e) => this.output("grani: " + name + ": " + e));
        this.refreshFiles();
        throw error;
      }
      this.refreshFiles();
    }

    async restoreFile(name) {
      const kept = await storeRequest(this.db, "readonly", (store) => store.get(name));
      const FS = this.module.FS, path = kFolder + "/" + name;
      if (kept === undefined) FS.unlink(path);
      else FS.writeFile(path, new Uint8Array(kept));
    }

    ended(code) {
      this.hasEnded = true;
      this.arrow.hidden = true;
      const box = document.getElementById("ended");
      box.querySelector("p").textContent =
        this.program + " has ended" + (code ? " (exit code " + code + ")" : "") + ".";
      box.hidden = false;
      const again = box.querySelector("button");
      again.onclick = () => location.reload();
      again.focus();
    }

    shot(name, pixels, width, height) { this.shots.push({ name, width, height, pixels }); }

    // The run's end, its shots and the files its folder holds then.
    playbackDone(outcome, output) {
      const FS = this.module.FS;
      const files = {};
      for (const name of FS.readdir(kPlaybackFolder))
        if (name !== "." && name !== "..") files[name] = FS.readFile(kPlaybackFolder + "/" + name);
      if (this.playbackResolve) this.playbackResolve({ outcome, output, shots: this.shots, files });
    }

    // --- The picture --------------------------------------------------------

    wake() {
      const waiter = this.waiter;
      if (!waiter) return;
      clearTimeout(this.waitTimer);
      this.waiter = null;
      waiter();
    }

    // The largest whole scale of the 4:3 area that fits. The canvas is as
    // big as it shows, and the program fills it (the 350-row modes brought
    // to 4:3 as in the window), so the browser scales nothing.
    layout() {
      const full = document.fullscreenElement === this.screen;
      const panel = full ? 0 : (document.getElementById("files") || { offsetWidth: 0 }).offsetWidth;
      const header = full ? 0 : (document.querySelector("header") || { offsetHeight: 0 }).offsetHeight;
      // In full screen the whole screen is the room, the picture centred in it.
      const room = full ? { width: this.screen.clientWidth, height: this.screen.clientHeight }
                        : { width: innerWidth - panel - 36, height: innerHeight - header - 24 };
      this.scale = Math.max(1, Math.floor(Math.min(room.width / kWidth, room.height / kAreaHeight)));
      const cssWidth = kWidth * this.scale + "px", cssHeight = kAreaHeight * this.scale + "px";
      this.screen.style.width = full ? "" : cssWidth;
      this.screen.style.height = full ? "" : cssHeight;
      this.picture.style.width = cssWidth;
      this.picture.style.height = cssHeight;
      this.canvas.style.width = cssWidth;
      this.canvas.style.height = cssHeight;
      if (this.bitmap.width !== kWidth * this.scale || this.bitmap.height !== kAreaHeight * this.scale) {
        // A new size clears the canvas: the program fills it again at once.
        this.bitmap.width = kWidth * this.scale;
        this.bitmap.height = kAreaHeight * this.scale;
        this.image = null;
        if (this.backend && !this.hasEnded) {
          this.module._grani_display(this.backend, this.scale);
          this.wake();
        }
      }
      this.placeArrow();
    }

    placeArrow() {
      const { visible, x, y } = this.cursorState;
      const show = visible && this.pointerInside && !this.hasEnded && this.arrowSize;
      this.arrow.hidden = !show;
      if (!show) return;
      const sx = this.scale, sy = kAreaHeight * this.scale / this.height;
      this.arrow.style.left = x * sx + "px";
      this.arrow.style.top = y * sy + "px";
      this.arrow.style.width = this.arrowSize.width * sx + "px";
      this.arrow.style.height = this.arrowSize.height * sy + "px";
    }

    // --- Input ---------------------------------------------------------------

    send(kind, x, y, button, ascii, scan) {
      if (!this.backend || this.hasEnded) return;
      this.module._grani_input(this.backend, kind, x, y, button, ascii, scan);
      this.wake();
    }

    // The mode pixel under the pointer. Pointer positions are whole CSS
    // pixels; the picture is drawn from the whole pixel its edge rounds to.
    modePoint(event) {
      const rect = this.picture.getBoundingClientRect();
      const clamp = (v, max) => Math.min(Math.max(v, 0), max);
      return {
        x: clamp(Math.floor((event.clientX - Math.round(rect.left)) * kWidth / rect.width), kWidth - 1),
        y: clamp(Math.floor((event.clientY - Math.round(rect.top)) * this.height / rect.height), this.height - 1),
      };
    }

    sendPointer(event) {
      const p = this.modePoint(event);
      this.send(kMove, p.x, p.y, 0, 0, 0);
    }

    listenToInput() {
      const s = this.screen;
      const buttonBit = (event) => [1, 4, 2][event.button] || 0;
      s.addEventListener("contextmenu", (e) => e.preventDefault());
      s.addEventListener("mouseenter", (e) => { this.pointerInside = true; this.placeArrow(); this.sendPointer(e); });
      s.addEventListener("mouseleave", () => { this.pointerInside = false; this.placeArrow(); });
      s.addEventListener("mousemove", (e) => {
        this.pointerInside = true;
        this.lastPointer = { clientX: e.clientX, clientY: e.clientY };
        this.sendPointer(e);
        this.placeArrow();
      });
      s.addEventListener("mousedown", (e) => {
        const bit = buttonBit(e);
        if (!bit) return;
        e.preventDefault();
        this.sendPointer(e);
        this.send(kDown, 0, 0, bit, 0, 0);
      });
      // A button let go outside the picture is still let go.
      addEventListener("mouseup", (e) => {
        const bit = buttonBit(e);
        if (!bit) return;
        if (s.contains(e.target)) this.sendPointer(e);
        this.send(kUp, 0, 0, bit, 0, 0);
      });
      addEventListener("keydown", (e) => this.onKey(e));
    }

    onKey(e) {
      if (e.ctrlKey || e.metaKey || e.altKey) return;  // the browser's shortcuts
      const t = e.target;
      if (t && (t.tagName === "INPUT" || t.tagName === "TEXTAREA" || (t.tagName === "BUTTON" && t.closest("#ended"))))
        return;
      let key = null;
      if (e.key === "Tab") key = e.shiftKey ? [0, 15] : [9, 15];
      else if (kNamedKeys[e.key]) key = kNamedKeys[e.key];
      if (key) {
        e.preventDefault();
        this.send(kKey, 0, 0, 0, key[0], key[1]);
        return;
      }
      // A character: one code point ("й" on a Russian layout), as CP866.
      const chars = Array.from(e.key);
      if (chars.length !== 1) return;
      e.preventDefault();
      this.module._grani_input_text(this.backend, chars[0].codePointAt(0));
      this.wake();
    }

    // --- The files panel ---------------------------------------------------

    setUpPanel() {
      const upload = document.getElementById("upload");
      upload.onchange = () => { this.upload(Array.from(upload.files)); upload.value = ""; };
      const panel = document.getElementById("files");
      panel.addEventListener("dragover", (e) => { e.preventDefault(); panel.classList.add("dropping"); });
      panel.addEventListener("dragleave", () => panel.classList.remove("dropping"));
      panel.addEventListener("drop", (e) => {
        e.preventDefault();
        panel.classList.remove("dropping");
        this.upload(Array.from(e.dataTransfer.files));
      });
    }

    async upload(files) {
      const note = document.getElementById("files-note");
      note.textContent = "";
      for (const file of files) {
        if (!/\.(pln|hlp)$/i.test(file.name) || file.name.includes("/")) {
          note.textContent = file.name + ": only .pln and .hlp files are taken";
          continue;
        }
        const bytes = new Uint8Array(await file.arrayBuffer());
        this.module.FS.writeFile(kFolder + "/" + file.name, bytes);
        await this.putFile(file.name, bytes);
      }
      this.refreshFiles();
    }

    async remove(name) {
      try { this.module.FS.unlink(kFolder + "/" + name); } catch (e) { /* already gone */ }
      await storeRequest(this.db, "readwrite", (store) => store.delete(name));
      this.refreshFiles();
    }

    refreshFiles() {
      const list = document.getElementById("file-list");
      if (!list) return;
      const FS = this.module.FS;
      const names = FS.readdir(kFolder).filter((n) => n !== "." && n !== ".." && !n.endsWith(".grani-tmp")).sort();
      list.replaceChildren(...names.map((name) => {
        const item = document.createElement("li");
        const link = document.createElement("a");
        link.textContent = name;
        link.href = "#";
        link.download = name;
        link.title = "Download " + name;
        // The bytes as they are now, when the link is used.
        link.onclick = () => {
          const url = URL.createObjectURL(new Blob([FS.readFile(kFolder + "/" + name)], { type: "application/octet-stream" }));
          link.href = url;
          setTimeout(() => URL.revokeObjectURL(url), 60000);
        };
        const size = document.createElement("span");
        size.className = "size";
        size.textContent = FS.stat(kFolder + "/" + name).size + " B";
        const del = document.createElement("button");
        del.textContent = "Delete";
        del.title = "Delete " + name;
        del.onclick = () => { del.blur(); this.remove(name); };
        item.append(link, " ", size, " ", del);
        return item;
      }));
    }

    output(text) {
      const out = document.getElementById("output");
      if (out) out.textContent += text + "\n";
    }

    fail(message) {
      console.error("grani: " + message);
      const box = document.getElementById("ended");
      box.querySelector("p").textContent = message;
      box.hidden = false;
    }

    // --- The test mode: a script played headless on the virtual clock -----

    // `files` ({name: bytes}) join the data files in the run's folder.
    async playback(script, files = {}) {
      this.script = script;
      await this.loadModule();
      const FS = this.module.FS;
      FS.mkdir(kPlaybackFolder);
      for (const name of kDataFiles) FS.writeFile(kPlaybackFolder + "/" + name, await fetchBytes("data/" + name));
      for (const [name, bytes] of Object.entries(files)) FS.writeFile(kPlaybackFolder + "/" + name, bytes);
      const done = new Promise((resolve) => { this.playbackResolve = resolve; });
      const arg = this.params.get("arg");
      this.module.callMain(arg ? [arg] : []);
      return done;
    }
  }

  let page = null;
  return {
    start(program) {
      page = new Page(program);
      page.start().catch((error) => page.fail("The page could not start: " + error));
    },
    playback(script, files) { return page.playback(script, files); },
    page() { return page; },
  };
})();
