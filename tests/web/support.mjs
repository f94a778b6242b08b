// What the browser tests share: the site served on 127.0.0.1, Debian's
// chromium driven by playwright-core, a check that no page error or console
// error happened, the canvas read back as colour numbers, the page's test
// mode (a playback script played headless in the browser), and palette PNGs
// read with node's zlib.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { inflateSync } from "node:zlib";
import { chromium } from "playwright-core";
import { serveSite } from "../../web/serve.mjs";

export const kTop = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
// The site of the web build; GRANI_WEB_SITE names another.
export const kSite = process.env.GRANI_WEB_SITE || path.join(kTop, "build-web/site");

// The standard colours, as the canvas shows them.
const kPalette = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];

function findChromium() {
  if (process.env.GRANI_CHROMIUM) return process.env.GRANI_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch { /* not on PATH */ }
  }
  throw new Error("no chromium on PATH (install Debian's chromium, or set GRANI_CHROMIUM)");
}

// One server and one browser for a test file; a fresh context (its own
// IndexedDB) for each page that asks for one.
export async function startBrowser() {
  assert.ok(existsSync(path.join(kSite, "modeler.html")), `no web build at ${kSite}`);
  const server = await serveSite(kSite);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update",
           "--disable-sync"],
  });
  return {
    base,
    browser,
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// A page whose errors are kept; check() fails the test if there were any.
export async function openPage(context, url) {
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push("page error: " + error.message));
  page.on("console", (message) => {
    if (message.type() === "error") problems.push("console error: " + message.text());
  });
  page.checkNoErrors = () => assert.deepEqual(problems, [], problems.join("\n"));
  await page.goto(url);
  return page;
}

// The canvas against a mode picture (colour numbers): the canvas must hold
// exactly what the page shows for it, the 640 x 480 area at the page's whole
// scale, each canvas row a mix of at most two mode rows as the window mixes
// them (the rows repeated by the largest whole factor that fits, then
// filtered linearly, pixel centres matched, weights in 256ths). `ignored`
// lists mode rectangles [x1, y1, x2, y2] left out. Resolves to null when it
// holds it, else to {message, actual, expected}: the two RGB pictures.
function compareCanvas(page, picture, ignored, keep) {
  return page.evaluate(({ palette, width, height, pixels, ignored, keep }) => {
    // The canvas's pixels, drawn on its offscreen side.
    const context = GraniPage.page().context, canvas = context.canvas;
    const scale = canvas.width / width, outH = canvas.height;
    if (!Number.isInteger(scale) || outH !== 480 * scale)
      return { message: `canvas ${canvas.width}x${outH} is not 640x480 at a whole scale` };
    const mode = Uint8Array.from(atob(pixels), (c) => c.charCodeAt(0));
    const factor = Math.max(1, Math.floor(outH / height)), scaled = height * factor;
    const mixes = [];
    for (let y = 0; y < outH; ++y) {
      const at = (y + 0.5) * scaled / outH - 0.5;
      let r0 = Math.floor(at), frac = at - r0;
      if (r0 < 0) { r0 = 0; frac = 0; }
      if (r0 >= scaled - 1) { r0 = scaled - 1; frac = 0; }
      mixes.push({ a: Math.floor(r0 / factor), b: Math.floor(Math.min(r0 + 1, scaled - 1) / factor),
                   weight: Math.round(frac * 256) });
    }
    const skip = (x, y) => ignored.some(([x1, y1, x2, y2]) =>
      x >= x1 && x <= x2 && ((mixes[y].a >= y1 && mixes[y].a <= y2) || (mixes[y].b >= y1 && mixes[y].b <= y2)));
    const { data } = context.getImageData(0, 0, canvas.width, outH);
    const want = new Uint8Array(canvas.width * outH * 3), got = new Uint8Array(canvas.width * outH * 3);
    let count = 0, first = null;
    for (let y = 0; y < outH; ++y) {
      const { a, b, weight } = mixes[y];
      for (let x = 0; x < canvas.width; ++x) {
        const mx = Math.floor(x / scale), i = y * canvas.width + x;
        const ca = palette[mode[a * width + mx]], cb = palette[mode[b * width + mx]];
        const masked = skip(mx, y);
        for (let k = 0; k < 3; ++k) {
          const shift = 16 - 8 * k;
          const va = (ca >> shift) & 255, vb = (cb >> shift) & 255;
          want[3 * i + k] = masked ? 0 : (va * (256 - weight) + vb * weight + 128) >> 8;
          got[3 * i + k] = masked ? 0 : data[4 * i + k];
        }
        if (got[3 * i] !== want[3 * i] || got[3 * i + 1] !== want[3 * i + 1] || got[3 * i + 2] !== want[3 * i + 2]) {
          if (!first) first = { x, y, mx, a };
          ++count;
        }
      }
    }
    if (!count) return null;
    const base64 = (bytes) => {
      let text = "";
      for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
      return btoa(text);
    };
    const size = { width: canvas.width, height: outH };
    return {
      message: `${count} canvas pixels differ (scale ${scale}), the first at (${first.x}, ${first.y}), ` +
               `mode pixel (${first.mx}, ${first.a})`,
      actual: keep ? { ...size, rgb: base64(got) } : null,
      expected: keep ? { ...size, rgb: base64(want) } : null,
    };
  }, { palette: kPalette, width: picture.width, height: picture.height, pixels: picture.pixels.toString("base64"),
       ignored, keep });
}

// Waits until the canvas shows `expected` (the picture settles a frame or
// so after the input that makes it); fails with the last difference and
// keeps the two pictures to look at.
export async function expectCanvas(page, expected, what, { ignored = [], timeoutMs = 10000 } = {}) {
  const end = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await compareCanvas(page, expected, ignored, false);
    if (!last || Date.now() > end) break;
    await page.waitForTimeout(50);
  }
  if (last) {
    const kept = await compareCanvas(page, expected, ignored, true);
    if (kept && kept.actual) keepMismatch(what, kept.actual, kept.expected);
  }
  assert.equal(last && last.message, null, `${what}: ${last && last.message}`);
}

// Where two pictures of colour numbers differ: null when they are the same,
// else a message.
export function difference(actual, expected) {
  if (actual.width !== expected.width || actual.height !== expected.height)
    return `size ${actual.width}x${actual.height}, expected ${expected.width}x${expected.height}`;
  let count = 0, first = -1;
  for (let i = 0; i < expected.pixels.length; ++i)
    if (actual.pixels[i] !== expected.pixels[i]) {
      if (first < 0) first = i;
      ++count;
    }
  if (!count) return null;
  const x = first % expected.width, y = Math.floor(first / expected.width);
  return `${count} pixels differ, the first at (${x}, ${y}): colour ${actual.pixels[first]}, expected ${expected.pixels[first]}`;
}

// A picture that did not match is left in the web build's folder beside the
// expected one, as NAME-ACTUAL.ppm and NAME-EXPECTED.ppm, to look at. The
// pictures are colour numbers or {width, height, rgb (base64)}.
export function keepMismatch(what, actual, expected) {
  const dir = path.join(path.dirname(kSite), "mismatches");
  mkdirSync(dir, { recursive: true });
  const name = what.replace(/[^\w.-]+/g, "_");
  for (const [suffix, picture] of [["ACTUAL", actual], ["EXPECTED", expected]]) {
    let rgb = picture.rgb ? Buffer.from(picture.rgb, "base64") : null;
    if (!rgb) {
      rgb = Buffer.alloc(picture.width * picture.height * 3);
      for (let i = 0; i < picture.width * picture.height; ++i) {
        const c = kPalette[picture.pixels[i]] ?? 0xff00ff;
        rgb[3 * i] = c >> 16; rgb[3 * i + 1] = (c >> 8) & 255; rgb[3 * i + 2] = c & 255;
      }
    }
    writeFileSync(path.join(dir, `${name}-${suffix}.ppm`),
      Buffer.concat([Buffer.from(`P6 ${picture.width} ${picture.height} 255\n`), rgb]));
  }
}

// Plays `script` in the page's test mode (headless, on the virtual clock, in
// a folder holding the data files and `files` {name: bytes}); `setUp`, a
// function, runs in the page first.
export async function playInBrowser(context, base, program, script, { arg = null, files = {}, setUp = null } = {}) {
  const query = new URLSearchParams({ test: "playback" });
  if (arg) query.set("arg", arg);
  const page = await openPage(context, `${base}${program}.html?${query}`);
  if (setUp) await page.evaluate(setUp);
  const encoded = Object.fromEntries(Object.entries(files).map(([n, b]) => [n, Buffer.from(b).toString("base64")]));
  const result = await page.evaluate(({ script, encoded }) => {
    const toBase64 = (bytes) => {
      let text = "";
      for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
      return btoa(text);
    };
    const files = Object.fromEntries(Object.entries(encoded).map(([n, b]) =>
      [n, Uint8Array.from(atob(b), (c) => c.charCodeAt(0))]));
    return GraniPage.playback(script, files).then((r) => ({
      outcome: r.outcome,
      output: r.output,
      shots: r.shots.map((s) => ({ name: s.name, width: s.width, height: s.height, pixels: toBase64(s.pixels) })),
      files: Object.fromEntries(Object.entries(r.files).map(([n, b]) => [n, toBase64(b)])),
    }));
  }, { script, encoded });
  page.checkNoErrors();
  await page.close();
  const shots = new Map(result.shots.map((s) => [s.name, { ...s, pixels: Buffer.from(s.pixels, "base64") }]));
  const folder = Object.fromEntries(Object.entries(result.files).map(([n, b]) => [n, Buffer.from(b, "base64")]));
  return { outcome: result.outcome, output: result.output, shots, files: folder };
}

// A PNG's rows, unfiltered: {width, height, type (its colour type), depth,
// rows (one buffer, each row `stride` bytes)}. Not interlaced.
function readPngRows(bytes, what) {
  let pos = 8, width = 0, height = 0, depth = 0, type = 0;
  const data = [];
  while (pos < bytes.length) {
    const length = bytes.readUInt32BE(pos);
    const chunk = bytes.toString("latin1", pos + 4, pos + 8);
    const body = bytes.subarray(pos + 8, pos + 8 + length);
    if (chunk === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      type = body[9];
      assert.equal(body[12], 0, `${what}: interlaced`);
    } else if (chunk === "IDAT") data.push(body);
    pos += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[type];
  const stride = Math.ceil(width * channels * depth / 8), bpp = Math.max(1, channels * depth / 8);
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? out[i - bpp] : 0, b = up[i], c = i >= bpp ? up[i - bpp] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = v & 255;
    }
  }
  return { width, height, type, depth, channels, stride, rows };
}

// An 8-bit (or smaller) palette PNG as {width, height, pixels (indices)}.
export function readPalettePng(file) {
  const { width, height, type, depth, stride, rows } = readPngRows(readFileSync(file), file);
  assert.equal(type, 3, `${file}: not a palette picture`);
  const pixels = Buffer.alloc(width * height);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const bit = x * depth;
      pixels[y * width + x] = (rows[y * stride + (bit >> 3)] >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
    }
  return { width, height, pixels };
}

// What the browser shows of the canvas (a screenshot of it, the compositor's
// work) is the canvas's own pixels, one for one: nothing scaled, blended or
// left out of date.
export async function expectShownAsDrawn(page, what) {
  // The arrow's overlay is not the canvas: out of the screenshot.
  await page.evaluate(() => { document.getElementById("arrow").style.visibility = "hidden"; });
  const drawn = await page.evaluate(() => {
    const context = GraniPage.page().context, { width, height } = context.canvas;
    const { data } = context.getImageData(0, 0, width, height);
    let text = "";
    for (let i = 0; i < data.length; i += 8192) text += String.fromCharCode(...data.subarray(i, i + 8192));
    return { width, height, rgba: btoa(text) };
  });
  const shot = readPngRows(await page.locator("#page").screenshot({ animations: "disabled", caret: "initial" }), what);
  await page.evaluate(() => { document.getElementById("arrow").style.visibility = ""; });
  assert.deepEqual([shot.width, shot.height], [drawn.width, drawn.height], `${what}: the size shown`);
  assert.equal(shot.depth, 8, what);
  const rgba = Buffer.from(drawn.rgba, "base64");
  let count = 0, first = null;
  for (let y = 0; y < shot.height; ++y)
    for (let x = 0; x < shot.width; ++x) {
      const s = y * shot.stride + x * shot.channels, d = 4 * (y * shot.width + x);
      if (shot.rows[s] !== rgba[d] || shot.rows[s + 1] !== rgba[d + 1] || shot.rows[s + 2] !== rgba[d + 2]) {
        if (!first) first = [x, y];
        ++count;
      }
    }
  assert.equal(count, 0, `${what}: ${count} pixels shown differ from the canvas's, the first at (${first})`);
}

// The shots a script takes, in order.
export function shotNames(script) {
  return script.split("\n").map((l) => l.replace(/#.*/, "").trim()).filter((l) => l.startsWith("shot "))
    .map((l) => l.slice(5).trim());
}
