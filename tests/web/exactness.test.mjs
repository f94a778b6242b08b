// The wasm build computes what the native one does: every golden playback
// script, played in the browser by the page's test mode (headless, on the
// virtual clock), gives pictures identical, pixel for pixel, to the golden
// references that the native playback's shots are checked against.
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { difference, kTop, playInBrowser, readPalettePng, shotNames, startBrowser } from "./support.mjs";

const kGolden = path.join(kTop, "tests/golden");
const scripts = readdirSync(path.join(kGolden, "scripts")).filter((f) => f.endsWith(".play")).sort();

let browser;
before(async () => { browser = await startBrowser(); });
after(async () => { await browser.close(); });

test("every golden script is here", () => assert.ok(scripts.length >= 10, scripts.join(", ")));

for (const file of scripts) {
  const name = file.replace(/\.play$/, "");
  const program = name.split("_")[0];
  test(`golden ${name} plays the same in the browser`, async () => {
    const script = readFileSync(path.join(kGolden, "scripts", file), "utf8");
    const context = await browser.browser.newContext();
    const run = await playInBrowser(context, browser.base, program, script);
    await context.close();
    assert.match(run.outcome, /^(running|exit \d+)$/, run.output);
    const names = shotNames(script);
    assert.ok(names.length > 0);
    for (const shot of names) {
      assert.ok(run.shots.has(shot), `no shot ${shot}`);
      const expected = readPalettePng(path.join(kGolden, program, shot + ".png"));
      assert.equal(difference(run.shots.get(shot), expected), null, shot);
    }
  });
}
