// The web build in a real browser: serves build/web/page on 127.0.0.1, opens it in headless
// Chromium, waits for the main menu and holds its picture to the native headless one at the same
// moment (layout, not exact colours); then turns the sound off, reloads, and expects the switch
// to come back off (the save survived in IndexedDB); hides and shows the page (no frame runs in
// between); taps the settings button with a finger; and runs two seconds of a run.
//
//     node smoke.mjs PAGE_DIR NATIVE_MENU_PNG OUT_DIR
//
// Fails when the page throws or logs an error, the canvas stays blank, the menu never comes or
// the save is lost.
import { spawn } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

// Installed by scripts/web-smoke.sh into a folder of its own (TAVELORN_PLAYWRIGHT).
const require = createRequire(process.env.TAVELORN_PLAYWRIGHT + '/');
const { chromium } = require('playwright-core');

const [pageDir, nativePng, outDir] = process.argv.slice(2);
const here = path.dirname(new URL(import.meta.url).pathname);
const serveScript = path.join(here, '../../../../scripts/web-serve.py');
// The menu's picture is taken this many frames after it stands alone (frame 90 of a headless
// run, where the native picture is frame 90 + MENU_FRAME).
const MENU_FRAME = 60;
// The sound switch of the main menu at 1280x720 (window pixels).
const SOUND_SWITCH = { x: 781, y: 560, size: 90 };
const SETTINGS_BUTTON = { x: 927, y: 560 };

const problems = [];
const fail = (what) => problems.push(what);

function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [serveScript, '--port', '0', pageDir], {
      env: { ...process.env, TAVELORN_SERVE_QUIET: '1' },
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    server.stdout.on('data', (chunk) => {
      const found = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(chunk.toString());
      if (found) {
        resolve({ server, url: found[0] });
      }
    });
    server.on('exit', (code) => reject(new Error(`web-serve.py stopped (${code})`)));
  });
}

async function waitForMenu(page, frames) {
  await page.waitForFunction(
    (n) => window.Module && Module.tavelorn && Module.tavelorn.scene === 'MainMenu' &&
      Number(Module.tavelorn.sceneFrames) >= n,
    frames, { timeout: 180000, polling: 100 });
}

// Luminance grids of two PNGs, compared in the page's own canvas: the correlation of their
// 64x36 averages, and how much the first varies at all (a blank canvas does not).
async function compare(page, pngA, pngB, region) {
  return page.evaluate(async ({ a, b, region }) => {
    const load = (data) => new Promise((done) => {
      const image = new Image();
      image.onload = () => done(image);
      image.src = 'data:image/png;base64,' + data;
    });
    const grid = (image) => {
      const w = 64, h = 36;
      const canvas = new OffscreenCanvas(w, h);
      const context = canvas.getContext('2d');
      const r = region || { x: 0, y: 0, w: image.width, h: image.height };
      context.drawImage(image, r.x, r.y, r.w, r.h, 0, 0, w, h);
      const pixels = context.getImageData(0, 0, w, h).data;
      const values = [];
      for (let i = 0; i < pixels.length; i += 4) {
        values.push(0.299 * pixels[i] + 0.587 * pixels[i + 1] + 0.114 * pixels[i + 2]);
      }
      return values;
    };
    const [ga, gb] = [grid(await load(a)), grid(await load(b))];
    const mean = (v) => v.reduce((s, x) => s + x, 0) / v.length;
    const ma = mean(ga), mb = mean(gb);
    let sab = 0, saa = 0, sbb = 0;
    for (let i = 0; i < ga.length; ++i) {
      sab += (ga[i] - ma) * (gb[i] - mb);
      saa += (ga[i] - ma) ** 2;
      sbb += (gb[i] - mb) ** 2;
    }
    return {
      correlation: saa > 0 && sbb > 0 ? sab / Math.sqrt(saa * sbb) : 0,
      spread: Math.sqrt(saa / ga.length),
      meanDifference: Math.abs(ma - mb),
    };
  }, { a: pngA.toString('base64'), b: pngB.toString('base64'), region });
}

const { server, url } = await startServer();
const browser = await chromium.launch({
  executablePath: process.env.TAVELORN_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist', '--autoplay-policy=no-user-gesture-required'],
});
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const log = [];
  page.on('console', (message) => log.push(message.text()));
  page.on('pageerror', (error) => fail(`the page threw: ${error.message}`));

  const started = Date.now();
  await page.goto(url + '?seed=7');
  await waitForMenu(page, 1);
  const menuAt = await page.evaluate(() => Module.tavelornChanged.scene);
  console.log(`web-smoke: first main-menu frame ${Math.round(menuAt)} ms after navigation ` +
    `(${Date.now() - started} ms wall)`);
  await waitForMenu(page, MENU_FRAME);
  const web = await page.screenshot();
  writeFileSync(path.join(outDir, 'web_menu.png'), web);
  const native = readFileSync(nativePng);
  const whole = await compare(page, web, native, null);
  console.log(`web-smoke: menu against native: correlation ${whole.correlation.toFixed(3)}, ` +
    `spread ${whole.spread.toFixed(1)}, mean difference ${whole.meanDifference.toFixed(1)}`);
  if (whole.spread < 8) {
    fail('the canvas is blank');
  }
  if (whole.correlation < 0.8) {
    fail(`the menu does not look like the native one (correlation ${whole.correlation})`);
  }
  if (!log.some((line) => line.includes("the time comes from the page's server"))) {
    fail("the shop's clock did not come from the page's server");
  }

  // A saved value survives a reload: the sound switch, which saves at once.
  const s = SOUND_SWITCH;
  const region = { x: s.x - s.size / 2, y: s.y - s.size / 2, w: s.size, h: s.size };
  const before = await page.screenshot();
  const saves = await page.evaluate(() => Number(Module.tavelorn.saves || 0));
  await page.mouse.click(s.x, s.y);
  await page.waitForFunction((n) => Number(Module.tavelorn.saves || 0) > n, saves,
    { timeout: 30000 });
  await page.waitForTimeout(300);
  const off = await page.screenshot();
  await page.reload();
  await waitForMenu(page, MENU_FRAME);
  const reloaded = await page.screenshot();
  writeFileSync(path.join(outDir, 'web_menu_sound_off_reloaded.png'), reloaded);
  const changed = await compare(page, before, off, region);
  const kept = await compare(page, off, reloaded, region);
  console.log(`web-smoke: sound switch on/off ${changed.correlation.toFixed(3)}, ` +
    `off/reloaded ${kept.correlation.toFixed(3)}`);
  // Off against on is about 0.9; the same picture 1.
  if (changed.correlation > 0.97) {
    fail('the sound switch did not change when clicked');
  }
  if (kept.correlation < 0.98) {
    fail('the sound switch came back on after a reload: the save was lost');
  }
  // Hidden, the page is in the background: no frame runs until it is shown again.
  const setHidden = (hidden) => page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { value, configurable: true });
    Object.defineProperty(document, 'visibilityState',
      { value: value ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const sceneFrames = () => page.evaluate(() => Number(Module.tavelorn.sceneFrames));
  await setHidden(true);
  await page.waitForTimeout(200);
  const hiddenAt = await sceneFrames();
  await page.waitForTimeout(1000);
  if ((await sceneFrames()) !== hiddenAt) {
    fail('frames ran while the page was hidden');
  }
  await setHidden(false);
  await page.waitForTimeout(1000);
  if ((await sceneFrames()) <= hiddenAt) {
    fail('no frame ran after the page was shown again');
  }
  writeFileSync(path.join(outDir, 'web_console.log'), log.join('\n') + '\n');
  // The engine's errors, WebGL's complaints and aborts fail the test too: on the desktop the
  // same frames log none.
  const errors = log.filter((line) => /^ERROR |WebGL: INVALID_|Aborted\(/.test(line));
  if (errors.length > 0) {
    fail(`the page logged ${errors.length} errors, the first: ${errors[0]}`);
  }

  // A finger, not the mouse: a tap on the settings button opens the settings.
  const phone = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
  const touchPage = await phone.newPage();
  touchPage.on('pageerror', (error) => fail(`the page threw: ${error.message}`));
  await touchPage.goto(url + '?seed=7');
  await waitForMenu(touchPage, MENU_FRAME);
  await touchPage.touchscreen.tap(SETTINGS_BUTTON.x, SETTINGS_BUTTON.y);
  try {
    await touchPage.waitForFunction(() => Module.tavelorn.scene === 'Settings', null,
      { timeout: 30000 });
  } catch (error) {
    fail('a tap on the settings button did not open the settings');
  }

  // Two seconds of a run: the terrain's, the hills' and the hero's drawing, and the producer
  // thread, in the page.
  const runPage = await context.newPage();
  const runLog = [];
  runPage.on('console', (message) => runLog.push(message.text()));
  runPage.on('pageerror', (error) => fail(`the run's page threw: ${error.message}`));
  await runPage.goto(url + '?seed=7&start-scene=Gameplay');
  await runPage.waitForFunction(
    () => window.Module && Module.tavelorn && Module.tavelorn.scene === 'Gameplay' &&
      Number(Module.tavelorn.sceneFrames) >= 120, null, { timeout: 180000, polling: 100 });
  const run = await runPage.screenshot();
  writeFileSync(path.join(outDir, 'web_run.png'), run);
  if ((await compare(runPage, run, run, null)).spread < 8) {
    fail("the run's canvas is blank");
  }
  const runErrors = runLog.filter((line) => /^ERROR |WebGL: INVALID_|Aborted\(/.test(line));
  if (runErrors.length > 0) {
    fail(`the run logged ${runErrors.length} errors, the first: ${runErrors[0]}`);
  }
} finally {
  await browser.close();
  server.kill();
}
if (problems.length > 0) {
  for (const problem of problems) {
    console.error(`web-smoke: FAILED: ${problem}`);
  }
  console.log(`web-smoke: 0 passed, ${problems.length} failed`);
  process.exit(1);
}
console.log('web-smoke: 1 passed, 0 failed');
