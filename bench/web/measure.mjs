// Figures of the web build in headless chromium (not a test): the browser's
// CPU while a program waits for input, against a blank page; the modeler
// with its moving hint; the viewer's "auto" at scale 1 and 2; the time from
// navigation to the first picture; the gzipped size of each program's .wasm
// and .js; and the browser's own floor: a bare opaque canvas with one small
// square changed at the hint's and at "auto"'s rate, no program running.
// CPU is utime + stime of every chromium process (all descendants of this
// node process, from /proc) over the measuring time, as a share of one core.
// Each figure gets a browser of its own, measured first on a blank page
// (the blank figure beside it is that run's), and each page settles before
// it is measured: a browser's first seconds and a page's just closed cost
// work of their own (its profile databases, the wasm compiled to its second
// tier), which is not the program's.
// usage: node bench/web/measure.mjs [SECONDS] [RUNS]   (after scripts/web_build.sh)
import { readFileSync, readdirSync } from "node:fs";
import path from "node:path";
import { gzipSync } from "node:zlib";
import { kSite, openPage, startBrowser } from "../../tests/web/support.mjs";

const seconds = Number(process.argv[2] || 10);
const runs = Number(process.argv[3] || 1);
const kSettleMs = 5000;
const kTicks = 100;  // clock ticks a second of /proc/PID/stat

function descendantsCpuTicks(root) {
  const parent = new Map(), ticks = new Map();
  for (const pid of readdirSync("/proc").filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parent.set(Number(pid), Number(fields[1]));
      ticks.set(Number(pid), Number(fields[11]) + Number(fields[12]));
    } catch { /* gone meanwhile */ }
  }
  let total = 0;
  for (const [pid, t] of ticks) {
    for (let p = parent.get(pid); p; p = parent.get(p)) if (p === root) { total += t; break; }
  }
  return total;
}

async function cpuPercent(page, settleMs = kSettleMs) {
  await page.waitForTimeout(settleMs);
  const before = descendantsCpuTicks(process.pid), start = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const used = descendantsCpuTicks(process.pid) - before;
  return (100 * used / kTicks) / ((Date.now() - start) / 1000);
}

const running = (page) => page.waitForFunction(() => GraniPage.page() && GraniPage.page().backend !== 0);
const figures = new Map();
const note = (what, figure) => figures.set(what, [...(figures.get(what) || []), figure]);

// A fresh browser whose window gives the 640 x 480 area at `scale`; its
// blank page is measured, then `work` runs on the program's page (on a
// fresh blank page for "index", with no program).
async function inFreshBrowser(program, scale, work) {
  const browser = await startBrowser();
  const viewport = scale === 1 ? { width: 1000, height: 700 } : { width: 1600, height: 1100 };
  const context = await browser.browser.newContext({ viewport });
  const blank = await openPage(context, browser.base + "index.html");
  const blankCpu = await cpuPercent(blank);
  await blank.close();
  const page = await openPage(context, `${browser.base}${program}.html`);
  if (program !== "index") await running(page);
  await work(page, blankCpu);
  page.checkNoErrors();
  await context.close();
  await browser.close();
}

const pct = (v) => v.toFixed(1) + " %";
for (let run = 0; run < runs; ++run) {
  for (const program of ["helpview", "viewer", "modeler"]) {
    await inFreshBrowser(program, 2, async (page, blank) => {
      await page.waitForFunction(() => GraniPage.page().presentCount > 0);
      const firstPicture = await page.evaluate(() => GraniPage.page().firstPictureMs);
      note(`${program}: first picture after navigation`, firstPicture.toFixed(0) + " ms");
      const what = program === "modeler" ? "modeler main loop, hint moving" : `${program} waiting for input`;
      note(what, `${pct(await cpuPercent(page))} (blank ${pct(blank)})`);
    });
  }
  for (const scale of [1, 2]) {
    await inFreshBrowser("viewer", scale, async (page, blank) => {
      // "auto" spins until a key; the pictures shown are counted by the page.
      await page.waitForTimeout(kSettleMs);
      const rect = await page.evaluate(() => (document.getElementById("picture") || document.getElementById("screen")).getBoundingClientRect().toJSON());
      const height = await page.evaluate(() => GraniPage.page().height);
      await page.mouse.click(rect.x + 14.5 * rect.width / 640, rect.y + 35.5 * rect.height / height);
      await page.waitForTimeout(1000);
      const before = await page.evaluate(() => GraniPage.page().presentCount);
      const start = Date.now();
      const cpu = await cpuPercent(page, 0);
      const frames = (await page.evaluate(() => GraniPage.page().presentCount)) - before;
      note(`viewer "auto", scale ${scale}`,
           `${(frames * 1000 / (Date.now() - start)).toFixed(1)} pictures a second, ${pct(cpu)} (blank ${pct(blank)})`);
      await page.keyboard.press("Escape");
    });
  }
  // The floor: what a changing canvas costs this browser by itself, at the
  // modeler's tick rate (18.2 a second) and at 60, on a canvas the size of
  // the scale-2 picture, 64 x 64 pixels redrawn each time.
  for (const rate of [18.2, 60]) {
    await inFreshBrowser("index", 2, async (page, blank) => {
      await page.evaluate((perSecond) => {
        const canvas = document.createElement("canvas");
        canvas.width = 1280;
        canvas.height = 960;
        document.body.appendChild(canvas);
        const context = canvas.getContext("2d", { alpha: false });
        let n = 0;
        setInterval(() => {
          context.fillStyle = ++n % 2 ? "#a8a8a8" : "#0000a8";
          context.fillRect(0, 0, 64, 64);
        }, 1000 / perSecond);
      }, rate);
      note(`floor: bare canvas, ${rate} changes a second`, `${pct(await cpuPercent(page))} (blank ${pct(blank)})`);
    });
  }
}
for (const program of ["modeler", "viewer", "helpview"]) {
  const bytes = [".wasm", ".js"].map((ext) => gzipSync(readFileSync(path.join(kSite, program + ext)), { level: 9 }).length);
  note(`${program}.wasm + .js gzipped`, `${((bytes[0] + bytes[1]) / 1024).toFixed(1)} KB (${(bytes[0] / 1024).toFixed(1)} + ${(bytes[1] / 1024).toFixed(1)})`);
}
for (const [what, list] of figures) console.log(`${what.padEnd(40)} ${list.join(" | ")}`);
