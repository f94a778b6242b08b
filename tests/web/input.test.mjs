// The programs on their pages with the browser's real mouse and keys: each
// case's pictures are those of the same actions played headless; the files a
// program saves are the bytes the headless run saves, they survive a reload
// and download as those bytes; an uploaded model opens; the end is shown.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { after, before, test } from "node:test";
import { difference, expectCanvas, expectShownAsDrawn, playInBrowser, startBrowser } from "./support.mjs";
import { openProgram, playWithRealInput, readCase } from "./real_input.mjs";

let browser;
before(async () => { browser = await startBrowser(); });
after(async () => { await browser.close(); });

// A fresh browser profile (its own IndexedDB), big enough for scale 2.
const freshContext = () => browser.browser.newContext({ viewport: { width: 1600, height: 1100 }, acceptDownloads: true });

async function headlessRun(context, c, options = {}) {
  const run = await playInBrowser(context, browser.base, c.program, c.text, { arg: c.arg, ...options });
  assert.match(run.outcome, /^(running|exit \d+)$/, run.output);
  return run;
}

// The bytes of a file of the page's folder, as the program sees it.
const folderFile = (page, name) =>
  page.evaluate((name) => Array.from(GraniPage.page().module.FS.readFile("/grani/" + name)), name).then(Buffer.from);

async function download(page, name) {
  const [file] = await Promise.all([page.waitForEvent("download"), page.getByTitle("Download " + name).click()]);
  return readFile(await file.path());
}

test("modeler: a model built, saved under a Russian name, kept over a reload and downloaded", async () => {
  const c = readCase("modeler_files");
  const context = await freshContext();
  const expected = await headlessRun(context, c);
  const page = await openProgram(context, browser.base, c);
  await playWithRealInput(page, c, expected.shots);
  const saved = expected.files["куб.pln"];
  assert.ok(saved && saved.length > 20, "the headless run saved куб.pln");
  assert.deepEqual(await folderFile(page, "куб.pln"), Buffer.from(saved));
  assert.deepEqual(await download(page, "куб.pln"), Buffer.from(saved));
  page.checkNoErrors();

  await page.reload();
  await page.waitForFunction(() => GraniPage.page() && GraniPage.page().backend !== 0);
  assert.deepEqual(await folderFile(page, "куб.pln"), Buffer.from(saved));
  assert.ok(await page.getByTitle("Download куб.pln").isVisible());
  page.checkNoErrors();
  await context.close();
});

test("viewer: formula, profile, turn and a save by real input", async () => {
  const c = readCase("viewer_generating");
  const context = await freshContext();
  const expected = await headlessRun(context, c);
  const page = await openProgram(context, browser.base, c);
  await playWithRealInput(page, c, expected.shots);
  await expectShownAsDrawn(page, "the viewer's 350 rows at scale 2");
  assert.deepEqual(await folderFile(page, "тело.pln"), Buffer.from(expected.files["тело.pln"]));
  page.checkNoErrors();
  await context.close();
});

test("helpview: buttons, a drag, keys, and its end shown with a way to start again", async () => {
  const c = readCase("helpview_browsing");
  const context = await freshContext();
  const expected = await headlessRun(context, c);
  assert.equal(expected.outcome, "exit 0");
  const page = await openProgram(context, browser.base, c);
  await playWithRealInput(page, c, expected.shots);
  const ended = page.locator("#ended");
  await ended.waitFor({ state: "visible" });
  assert.match(await ended.innerText(), /helpview has ended/);
  await page.getByRole("button", { name: "Start again" }).click();
  await page.waitForFunction(() => GraniPage.page() && GraniPage.page().backend !== 0);
  await expectCanvas(page, expected.shots.get("start"), "helpview started again");
  page.checkNoErrors();
  await context.close();
});

// A tetrahedron: four vertices, four closed triangles, no culling.
const kTetrahedron = Buffer.from(
  "4 \r\n0 0 100 \r\n100 0 -50 \r\n-50 90 -50 \r\n-50 -90 -50 \r\n4 \r\n12 4 1 2 3 1 \r\n10 4 1 3 4 1 \r\n" +
  "9 4 1 4 2 1 \r\n14 4 2 4 3 2 \r\n\r\n0 0 0 0 ", "latin1");

test("files panel: a model uploaded by the button and one dropped open in the viewer; delete removes a file", async () => {
  const context = await freshContext();
  const c = { name: "upload", program: "viewer", arg: "tetra.pln", text: "wait 500\nshot start\n" };
  const expected = await headlessRun(context, c, { files: { "tetra.pln": kTetrahedron } });
  const page = await openProgram(context, browser.base, { ...c, arg: null });
  await page.setInputFiles("#upload", { name: "tetra.pln", mimeType: "application/octet-stream", buffer: kTetrahedron });
  await page.getByTitle("Download tetra.pln").waitFor();
  // Dropped: the same bytes under another name.
  await page.evaluate((bytes) => {
    const data = new DataTransfer();
    data.items.add(new File([new Uint8Array(bytes)], "dropped.pln"));
    document.getElementById("files").dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
  }, Array.from(kTetrahedron));
  await page.getByTitle("Download dropped.pln").waitFor();
  await page.getByTitle("Delete spiral.pln").click();
  await page.getByTitle("Download spiral.pln").waitFor({ state: "detached" });
  for (const name of ["tetra.pln", "dropped.pln"]) {
    await page.goto(`${browser.base}viewer.html?arg=${name}`);
    await page.waitForFunction(() => GraniPage.page() && GraniPage.page().backend !== 0);
    await expectCanvas(page, expected.shots.get("start"), `viewer with ${name}`);
  }
  assert.equal(await page.getByTitle("Download spiral.pln").count(), 0, "spiral.pln stays deleted after a reload");
  page.checkNoErrors();
  await context.close();
});

// The modeler's hint steps once a tick of its clock (about 18.2 a second),
// as in the window: a program watching its clock wakes when the clock moves,
// however long the page otherwise lets an idle program sleep. Each step is
// one picture; the pointer is away from the canvas, so nothing else draws.
test("modeler: the hint steps at the clock's tick rate", async () => {
  const context = await freshContext();
  const page = await openProgram(context, browser.base, { program: "modeler", arg: null });
  await page.waitForTimeout(1000);
  const perSecond = await page.evaluate(async () => {
    const p = GraniPage.page(), before = p.presentCount, start = performance.now();
    await new Promise((resolve) => setTimeout(resolve, 3000));
    return (p.presentCount - before) * 1000 / (performance.now() - start);
  });
  // 1193182 / 65536 ticks a second at most; a loaded machine may lose a few.
  assert.ok(perSecond > 12 && perSecond < 18.5, `${perSecond.toFixed(1)} hint steps a second`);
  page.checkNoErrors();
  await context.close();
});

// The page's folder: the names it lists, the file system's and the store's.
const folderState = (page, name) => page.evaluate(async (name) => {
  const p = GraniPage.page();
  const inStore = await new Promise((resolve, reject) => {
    const request = indexedDB.open("grani");
    request.onsuccess = () => {
      const get = request.result.transaction("files").objectStore("files").get(name);
      get.onsuccess = () => resolve(get.result !== undefined);
      get.onerror = () => reject(get.error);
    };
    request.onerror = () => reject(request.error);
  });
  return { inStore, inFolder: p.module.FS.readdir("/grani").includes(name), listed: !!document.querySelector(`[title="Download ${name}"]`) };
}, name);

test("viewer: a save the browser fails to keep is the program's write error, and nothing shows it saved", async () => {
  const c = { name: "failed_save", program: "viewer", arg: null,
              text: "wait 500\nshot start\nclick 14 20\ntype lost.pln\nkey Enter\nshot failed\n" };
  const context = await freshContext();
  // The same save played headless, its last step failing as a full or
  // broken disk fails it (EIO), which the program reports as a write error.
  const expected = await headlessRun(context, c, {
    setUp: () => {
      const p = GraniPage.page(), load = p.loadModule.bind(p);
      p.loadModule = async () => {
        await load();
        const FS = p.module.FS, rename = FS.rename;
        FS.rename = (from, to) => {
          if (to.endsWith("/lost.pln")) throw new FS.ErrnoError(29);
          return rename(from, to);
        };
      };
    },
  });
  assert.equal(expected.files["lost.pln"], undefined);
  const page = await openProgram(context, browser.base, c);
  // From now on every write to the browser's store is aborted.
  await page.evaluate(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      const request = put.apply(this, args);
      this.transaction.abort();
      return request;
    };
  });
  await playWithRealInput(page, c, expected.shots);
  assert.match(await page.locator("#output").innerText(), /lost\.pln was not stored/);
  assert.deepEqual(await folderState(page, "lost.pln"), { inStore: false, inFolder: false, listed: false });
  await page.reload();
  await page.waitForFunction(() => GraniPage.page() && GraniPage.page().backend !== 0);
  assert.deepEqual(await folderState(page, "lost.pln"), { inStore: false, inFolder: false, listed: false });
  page.checkNoErrors();
  await context.close();
});

test("fullscreen: the picture fills the screen at its own whole scale, centred, and leaving it gives the page's back", async () => {
  // Headless, the full screen is the browser's viewport: 1400 x 1000 holds
  // the 640 x 480 area twice; beside the files panel, once.
  const context = await browser.browser.newContext({ viewport: { width: 1400, height: 1000 } });
  const c = { name: "fullscreen", program: "helpview", arg: null, text: "wait 500\nshot start\nclick 30 242\nshot clicked\n" };
  const expected = await headlessRun(context, c);
  const page = await openProgram(context, browser.base, c);
  const box = () => page.evaluate(() => {
    const canvas = GraniPage.page().context.canvas, rect = document.getElementById("page").getBoundingClientRect();
    return { full: document.fullscreenElement === document.getElementById("screen"), width: canvas.width,
             height: canvas.height, shown: [rect.left, rect.top, rect.width, rect.height] };
  });
  assert.deepEqual((await box()).width, 640);
  await expectCanvas(page, expected.shots.get("start"), "helpview in the page");

  await page.getByRole("button", { name: "Fullscreen" }).click();
  await page.waitForFunction(() => document.fullscreenElement !== null && GraniPage.page().context.canvas.width === 1280);
  assert.deepEqual(await box(), { full: true, width: 1280, height: 960, shown: [60, 20, 1280, 960] });
  await expectCanvas(page, expected.shots.get("start"), "helpview in full screen");
  await expectShownAsDrawn(page, "helpview in full screen");
  // The pointer lands on the mode pixel under it.
  assert.notEqual(difference(expected.shots.get("start"), expected.shots.get("clicked")), null, "the click turns the page");
  await playWithRealInput(page, { ...c, text: "click 30 242\nshot clicked\n" }, expected.shots);

  await page.evaluate(() => document.exitFullscreen());
  await page.waitForFunction(() => document.fullscreenElement === null && GraniPage.page().context.canvas.width === 640);
  assert.equal((await box()).full, false);
  await expectCanvas(page, expected.shots.get("clicked"), "helpview back in the page");
  page.checkNoErrors();
  await context.close();
});
