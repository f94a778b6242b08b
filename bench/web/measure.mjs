// Figures of the web build in headless chromium (not a test): the browser's
// CPU while a program waits for input, against a blank page; the modeler
// with its moving hint; the viewer's "auto"; the time from navigation to the
// first picture; the gzipped size of each program's .wasm and .js.
// CPU is utime + stime of every chromium process (all descendants of this
// node process, from /proc) over the measuring time, as a share of one core.
// usage: node bench/web/measure.mjs [SECONDS]   (after scripts/web_build.sh)
import { readFileSync, readdirSync } from "node:fs";
import path from "node:path";
import { gzipSync } from "node:zlib";
import { kSite, openPage, startBrowser } from "../../tests/web/support.mjs";

const seconds = Number(process.argv[2] || 10);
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

async function cpuPercent(page, settleMs = 2000) {
  await page.waitForTimeout(settleMs);
  const before = descendantsCpuTicks(process.pid), start = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const used = descendantsCpuTicks(process.pid) - before;
  return (100 * used / kTicks) / ((Date.now() - start) / 1000);
}

const browser = await startBrowser();
const context = await browser.browser.newContext({ viewport: { width: 1600, height: 1100 } });
const report = [];
const running = (page) => page.waitForFunction(() => GraniPage.page() && GraniPage.page().backend !== 0);

{
  const page = await openPage(context, browser.base + "index.html");
  report.push(["blank page (the site's index)", (await cpuPercent(page)).toFixed(2) + " %"]);
  await page.close();
}
for (const program of ["helpview", "viewer", "modeler"]) {
  const page = await openPage(context, `${browser.base}${program}.html`);
  await running(page);
  const firstPicture = await page.evaluate(() => GraniPage.page().firstPictureMs);
  report.push([`${program}: first picture after navigation`, firstPicture.toFixed(0) + " ms"]);
  const what = program === "modeler" ? "modeler main loop, hint moving" : `${program} waiting for input`;
  report.push([what, (await cpuPercent(page)).toFixed(2) + " %"]);
  if (program === "viewer") {
    // "auto" spins until a key; the pictures shown are counted by the page.
    const rect = await page.evaluate(() => document.getElementById("picture").getBoundingClientRect().toJSON());
    const height = await page.evaluate(() => GraniPage.page().height);
    await page.mouse.click(rect.x + 14.5 * rect.width / 640, rect.y + 35.5 * rect.height / height);
    await page.waitForTimeout(500);
    const before = await page.evaluate(() => GraniPage.page().presentCount);
    const cpu = await cpuPercent(page, 0);
    const frames = (await page.evaluate(() => GraniPage.page().presentCount)) - before;
    report.push(['viewer "auto"', `${(frames / seconds).toFixed(1)} pictures a second, ${cpu.toFixed(1)} % of a core`]);
    await page.keyboard.press("Escape");
  }
  page.checkNoErrors();
  await page.close();
}
for (const program of ["modeler", "viewer", "helpview"]) {
  const bytes = [".wasm", ".js"].map((ext) => gzipSync(readFileSync(path.join(kSite, program + ext)), { level: 9 }).length);
  report.push([`${program}.wasm + .js gzipped`, `${((bytes[0] + bytes[1]) / 1024).toFixed(1)} KB (${(bytes[0] / 1024).toFixed(1)} + ${(bytes[1] / 1024).toFixed(1)})`]);
}
await context.close();
await browser.close();
for (const [what, figure] of report) console.log(`${what.padEnd(44)} ${figure}`);
