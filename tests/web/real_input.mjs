// Real input for the browser tests: a case (a playback script with a few
// header lines) played on a page with the browser's own mouse and keys, each
// `shot` waiting until the canvas shows what the same script shows played
// headless in the page's test mode.
//
// Header lines:  # program: NAME    # arg: TEXT
// Among the commands:  #web ignore X1 Y1 X2 Y2  (mode pixels that move with
// real time, left out of the shots after it)
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { expectCanvas, kTop, openPage } from "./support.mjs";

export function readCase(name) {
  const text = readFileSync(path.join(kTop, "tests/web/cases", name + ".play"), "utf8");
  const header = {};
  for (const line of text.split("\n")) {
    const m = /^# (\w+): (.*)$/.exec(line);
    if (m) header[m[1]] = m[2].trim();
    else if (line && !line.startsWith("#")) break;
  }
  assert.ok(header.program, `${name}: no program`);
  return { name, text, program: header.program, arg: header.arg || null };
}

const kKeyNames = {
  enter: "Enter", esc: "Escape", backspace: "Backspace", tab: "Tab", shifttab: "Shift+Tab", up: "ArrowUp",
  down: "ArrowDown", left: "ArrowLeft", right: "ArrowRight", home: "Home", end: "End", pgup: "PageUp",
  pgdn: "PageDown", ins: "Insert", del: "Delete",
};
for (let n = 1; n <= 10; ++n) kKeyNames["f" + n] = "F" + n;

const kButtons = { left: "left", right: "right", middle: "middle" };

// Opens the program's page and waits until the program is running.
export async function openProgram(context, base, c) {
  const url = `${base}${c.program}.html` + (c.arg ? `?arg=${encodeURIComponent(c.arg)}` : "");
  const page = await openPage(context, url);
  await page.waitForFunction(() => GraniPage.page() && GraniPage.page().backend !== 0);
  return page;
}

// The page position of the centre of mode pixel (x, y).
async function pagePoint(page, x, y) {
  return page.evaluate(([x, y]) => {
    const rect = document.getElementById("picture").getBoundingClientRect();
    const height = GraniPage.page().height;
    return { x: Math.round(rect.left) + (x + 0.5) * rect.width / 640, y: Math.round(rect.top) + (y + 0.5) * rect.height / height };
  }, [x, y]);
}

// One key event with its text, as a keyboard of that layout sends it: keys
// playwright knows by itself, the others (Cyrillic) through the browser's
// own key event dispatch.
async function typeCharacter(page, ch) {
  if (ch.charCodeAt(0) < 128) return page.keyboard.press(ch);
  if (!page.cdp) page.cdp = await page.context().newCDPSession(page);
  await page.cdp.send("Input.dispatchKeyEvent", { type: "keyDown", key: ch, text: ch, unmodifiedText: ch });
  await page.cdp.send("Input.dispatchKeyEvent", { type: "keyUp", key: ch });
}

// Plays the case's commands on `page`; `expected` maps shot names to the
// pictures of the headless run.
export async function playWithRealInput(page, c, expected, timeoutMs = 10000) {
  const ignored = [];
  for (const raw of c.text.split("\n")) {
    const web = /^#web ignore (\d+) (\d+) (\d+) (\d+)\s*$/.exec(raw);
    if (web) ignored.push(web.slice(1).map(Number));
    const line = raw.startsWith("type ") ? raw : raw.replace(/(^|\s)#.*$/, "").trim();
    if (!line) continue;
    const [command, ...args] = line.split(/\s+/);
    const mouseTo = async (x, y) => {
      const p = await pagePoint(page, Number(x), Number(y));
      await page.mouse.move(p.x, p.y);
    };
    switch (command) {
      case "move": await mouseTo(args[0], args[1]); break;
      case "press": await page.mouse.down({ button: kButtons[args[0] || "left"] }); break;
      case "release": await page.mouse.up({ button: kButtons[args[0] || "left"] }); break;
      case "click":
        await mouseTo(args[0], args[1]);
        await page.mouse.down({ button: kButtons[args[2] || "left"] });
        await page.mouse.up({ button: kButtons[args[2] || "left"] });
        break;
      case "key": {
        const quoted = /^'(.)'$/u.exec(args[0]);
        const key = quoted ? quoted[1] : kKeyNames[args[0].toLowerCase()];
        assert.ok(key, `${c.name}: key ${args[0]}`);
        if (quoted) await typeCharacter(page, key);
        else await page.keyboard.press(key);
        break;
      }
      case "type": for (const ch of raw.slice(5)) await typeCharacter(page, ch); break;
      case "wait": await page.waitForTimeout(Number(args[0])); break;
      case "shot": {
        const want = expected.get(args[0]);
        assert.ok(want, `${c.name}: the headless run took no shot ${args[0]}`);
        await expectCanvas(page, want, `${c.name}, shot ${args[0]}`, { ignored, timeoutMs });
        break;
      }
      default: assert.fail(`${c.name}: unknown command ${command}`);
    }
  }
}
