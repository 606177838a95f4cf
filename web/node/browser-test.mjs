// The browser build in a real browser: Debian's chromium, headless, driven through the DevTools
// protocol by puppeteer-core with real touch events. Each check reads the game's log and state
// (the page's probe) and looks at a screenshot (kept in build/web/shots/).
//   node build/web/browser-test.mjs [--linux build/ci/app/outpost]
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const shots = join(here, 'shots');
mkdirSync(shots, { recursive: true });
const linuxAt = process.argv.indexOf('--linux');
const linux = linuxAt > 0 ? process.argv[linuxAt + 1] : '';
const W = 1280, H = 720;

const server = await serve(here, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const profile = mkdtempSync(join(tmpdir(), 'outpost-chromium-'));
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
              '--disable-background-networking', '--disable-component-update', '--disable-sync',
              `--window-size=${W},${H}`];
if (process.getuid?.() === 0) args.push('--no-sandbox');  // chromium's sandbox refuses root
const launch = (dir) => puppeteer.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,  // chromium's new headless mode
  userDataDir: dir,
  args,
  protocolTimeout: 300000,
});
const browser = await launch(profile);

let passed = 0, failed = 0;
async function check(name, body) {
  const t0 = Date.now();
  try {
    await body();
    ++passed;
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    ++failed;
    console.log(`FAIL ${name}: ${e.message}`);
  }
}
function expect(cond, what) {
  if (!cond) throw new Error(what);
}

async function open(query = '', within = browser) {
  const page = await within.newPage();
  await page.setViewport({ width: W, height: H, hasTouch: true });
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  await page.goto(base + query);
  return page;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function until(page, fn, arg, what, timeout = 60000) {
  const t0 = Date.now();
  for (;;) {
    const v = await page.evaluate(fn, arg).catch(() => undefined);
    if (v) return v;
    if (Date.now() - t0 > timeout) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}
const logHas = (page, text, timeout) =>
  until(page, (t) => globalThis.OutpostPage?.log.some((l) => l.includes(t)), text, `"${text}" in the log`, timeout);
const probe = (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._outpost_probe())));
// The centre of the UI control whose path ends with `name`, found by asking the game what a
// touch on each point of a grid would press.
async function control(page, name) {
  const at = await until(page, ([n, w, h]) => {
    let sx = 0, sy = 0, k = 0;
    for (let y = 4; y < h; y += 8)
      for (let x = 4; x < w; x += 8) {
        const p = Module.UTF8ToString(Module._outpost_control_at(x, y));
        if (p === n || p.endsWith('/' + n)) { sx += x; sy += y; ++k; }
      }
    return k ? { x: sx / k, y: sy / k } : null;
  }, [name, W, H], `the control ${name} on the screen`, 20000);
  return at;
}
// Touches through the DevTools protocol, as a touch screen sends them (one session per page:
// the browser keeps a touch's state per session).
const sessions = new WeakMap();
async function touch(page, type, points) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  await sessions.get(page).send('Input.dispatchTouchEvent',
                                { type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i })) });
}
async function tap(page, at) {
  await touch(page, 'touchStart', [at]);
  await sleep(150);
  await touch(page, 'touchEnd', []);
  await sleep(150);
}
// A screenshot, saved, with what the test wants to know of a rectangle of it: the share of
// colourful pixels and the mean brightness.
async function shot(page, file, rect = { x: 0, y: 0, w: W, h: H }) {
  const png = await page.screenshot({ type: 'png' });
  writeFileSync(join(shots, file), png);
  return page.evaluate(async ([b64, r]) => {
    const img = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
    const c = new OffscreenCanvas(img.width, img.height).getContext('2d');
    c.drawImage(img, 0, 0);
    const d = c.getImageData(r.x, r.y, r.w, r.h).data;
    let colourful = 0, luma = 0;
    for (let i = 0; i < d.length; i += 4) {
      if (Math.max(d[i], d[i + 1], d[i + 2]) - Math.min(d[i], d[i + 1], d[i + 2]) > 60) ++colourful;
      luma += 0.3 * d[i] + 0.59 * d[i + 1] + 0.11 * d[i + 2];
    }
    const n = d.length / 4;
    return { colourful: colourful / n, luma: luma / n };
  }, [png.toString('base64'), rect]);
}

// Screens open from black (a fader), so a screen is judged once its fade has had time to clear:
// shots are retaken until `good` holds or the time is up, and the last one is returned.
async function shotUntil(page, file, rect, good, timeout = 15000) {
  const t0 = Date.now();
  for (;;) {
    const s = await shot(page, file, rect);
    if (good(s) || Date.now() - t0 > timeout) return s;
    await sleep(250);
  }
}

// ---- Play through the menus by touch, into the first mission.
const page = await open('?seed=1&host=record');
await check('the page loads and the splash leads to the menu', async () => {
  await logHas(page, 'page: scene 1_Splash', 60000);
  await logHas(page, 'page: scene 2_Menu', 60000);
  const play = await control(page, 'PlayButton');
  const s = await shotUntil(page, 'menu.png', { x: play.x - 100, y: play.y - 30, w: 200, h: 60 },
                            (v) => v.colourful > 0.5);
  expect(s.colourful > 0.5, `the Play button is drawn (colourful ${s.colourful.toFixed(2)})`);
});
await check('a touch on Play reaches the mission selection', async () => {
  await tap(page, await control(page, 'PlayButton'));
  await logHas(page, 'page: scene 3_MissionSelection', 30000);
  const m = await control(page, 'Mission1');
  const s = await shotUntil(page, 'selection.png', { x: m.x - 80, y: m.y - 50, w: 160, h: 100 },
                            (v) => v.luma > 20);
  expect(s.luma > 20, `the first mission's button is drawn (brightness ${s.luma.toFixed(0)})`);
});
await check('a touch on a mission starts it', async () => {
  await tap(page, await control(page, 'Mission1'));
  await forGameTime(page, 1);  // the mission's dialog pops open
  await tap(page, await control(page, 'Dialog1/StartButton'));
  await logHas(page, 'page: scene 4_Mission1', 60000);
  // The entry cut-scene runs 6 s of game time; then the player has control.
  const start = (await probe(page)).time;
  await until(page, (t) => JSON.parse(Module.UTF8ToString(Module._outpost_probe())).time > t + 8, start,
              'the mission to hand over control', 120000);
  const s = await shot(page, 'mission.png');
  expect(s.luma > 30, `the mission is drawn (brightness ${s.luma.toFixed(0)})`);
  // WebGL 2 took every shader (they are written for OpenGL 3.3 and adapted).
  const bad = await page.evaluate(() => OutpostPage.log.filter((l) => /shader/i.test(l)));
  expect(bad.length === 0, `the renderer's shaders: ${bad.join(' | ')}`);
});
// The HUD's stick over the lower left, Fire in the lower right (screen fractions from the
// bottom-left, as the mission HUD lays them out).
const stick = { x: (0.02 + 0.28 / 2) * W, y: (1 - (0.04 + 0.42 / 2)) * H };
const fire = { x: (0.84 + 0.14 / 2) * W, y: (1 - (0.1 + 0.25 / 2)) * H };
// Holds on (calling `step` every 100 ms) until `seconds` of the game's own time have passed: a
// loaded machine runs fewer frames in a second of the clock, so the clock would judge too early.
async function forGameTime(page, seconds, step = async () => {}) {
  const t0 = Date.now(), start = (await probe(page)).time;
  for (let i = 1; ; ++i) {
    await step(i);
    await sleep(100);
    if ((await probe(page)).time - start >= seconds) return;
    if (Date.now() - t0 > 120000) throw new Error(`the game did not run ${seconds} s of its time in 2 minutes`);
  }
}
// Sideways (along x) over two seconds of game time: the first mission's player also rides along
// its path (along z) on its own, so the stick's share is the sideways step.
async function sideways(page, hold) {
  const before = await probe(page);
  if (hold) await touch(page, 'touchStart', [stick]);
  await forGameTime(page, 2, async (i) => {
    if (hold) await touch(page, 'touchMove', [{ x: stick.x + Math.min(i, 5) * 20, y: stick.y }]);
  });
  const s = hold ? await shot(page, 'stick.png') : null;
  if (hold) await touch(page, 'touchEnd', []);
  await sleep(200);
  const after = await probe(page);
  return { dx: after.player[0] - before.player[0], before, after, s };
}
await check('a touch-drag on the stick moves the player', async () => {
  expect((await probe(page)).player, 'the mission has a player');
  const still = await sideways(page, false);
  const moved = await sideways(page, true);
  console.log(`     sideways: ${still.dx.toFixed(2)} m untouched, ${moved.dx.toFixed(2)} m with the stick ` +
              `(${moved.before.player} -> ${moved.after.player})`);
  expect(Math.abs(moved.dx) > Math.abs(still.dx) + 1,
         `the player moved ${moved.dx.toFixed(2)} m sideways with the stick, ${still.dx.toFixed(2)} m without`);
  expect(moved.s.luma > 30, 'the stick screenshot shows the mission');
});
await check('on a desktop browser the keyboard moves the player too', async () => {
  const before = await probe(page);
  await page.keyboard.down('d');  // strafes right
  await forGameTime(page, 1.5);
  await page.keyboard.up('d');
  await sleep(200);
  const after = await probe(page);
  const dx = after.player[0] - before.player[0];
  console.log(`     sideways with D held: ${dx.toFixed(2)} m`);
  expect(dx > 1, `D moved the player ${dx.toFixed(2)} m sideways`);
});
await check('a touch on Fire shoots', async () => {
  const before = await probe(page);
  await touch(page, 'touchStart', [fire]);
  await forGameTime(page, 0.8);
  const s = await shot(page, 'fire.png');
  await touch(page, 'touchEnd', []);
  await sleep(200);
  const after = await probe(page);
  console.log(`     shots fired: ${before.shots} -> ${after.shots}`);
  expect(after.shots > before.shots, `the weapon fired (${before.shots} -> ${after.shots} shots)`);
  expect(s.luma > 0, 'the fire screenshot');
});
await page.close();

await check('a mouse click on Play reaches the mission selection', async () => {
  const p = await open('?seed=3');
  await logHas(p, 'page: scene 2_Menu', 60000);
  const play = await control(p, 'PlayButton');
  await p.mouse.click(play.x, play.y, { delay: 120 });
  await logHas(p, 'page: scene 3_MissionSelection', 30000);
  await p.close();
});

// ---- On a phone: held upright, the page asks to be turned; the first touch asks for full screen.
await check('on a phone the page asks for landscape and full screen', async () => {
  const p = await browser.newPage();
  await p.emulate({ viewport: { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
                    userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
  await p.goto(base + '?seed=5');
  await logHas(p, 'page: scene 2_Menu', 60000);
  const upright = await p.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
  expect(upright === 'flex', `held upright the page asks to be turned (${upright})`);
  await p.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  const sideways = await p.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
  expect(sideways === 'none', `sideways the game shows (${sideways})`);
  await tap(p, { x: 422, y: 195 });
  const full = await until(p, () => !!document.fullscreenElement, null, 'full screen after the first touch', 5000);
  expect(full, 'full screen');
  await shot(p, 'phone.png', { x: 0, y: 0, w: 844, h: 390 });
  await p.close();
});

// ---- Progress is kept by the browser: a switched-off sound stays off after a reload, and the
// first-run values are not written again.
await check('progress survives a reload of the page', async () => {
  const p = await open('?seed=2');
  await logHas(p, 'page: scene 2_Menu', 60000);
  const first = await probe(p);
  expect(first.settings.FIRST_TIME === 1, 'the first-run step ran');
  await tap(p, await control(p, 'SettingsButton'));
  const sound = await control(p, 'Settings/SoundButton');
  const was = (await probe(p)).settings.GameSound;
  await tap(p, sound);
  const want = was === 1 ? 0 : 1;
  await until(p, (v) => JSON.parse(Module.UTF8ToString(Module._outpost_probe())).settings.GameSound === v, want,
              'the sound switch to be stored');
  const synced = await p.evaluate(() => OutpostPage.synced);
  await until(p, (n) => OutpostPage.synced > n, synced - 1, 'the store to reach the browser storage');
  await sleep(500);
  await p.reload();
  await logHas(p, 'page: scene 2_Menu', 60000);
  const again = await probe(p);
  expect(again.settings.GameSound === want, `GameSound after the reload: ${again.settings.GameSound}, wanted ${want}`);
  expect(again.settings.FIRST_TIME === 1, 'FIRST_TIME kept');
  await shot(p, 'reloaded.png');
  await p.close();
});

// ---- A browser killed right after a stored write (no time to close anything) leaves a store
// that opens whole, with the write either kept or not, and the first-run values not written again.
await check('a browser killed right after a write keeps the store whole', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'outpost-chromium-'));
  try {
    let b = await launch(dir);
    let p = await open('?seed=4', b);
    await logHas(p, 'page: scene 2_Menu', 60000);
    await until(p, () => OutpostPage.synced > 0, null, 'the first-run values in the browser storage');
    await tap(p, await control(p, 'SettingsButton'));
    const sound = await control(p, 'Settings/SoundButton');
    const was = (await probe(p)).settings.GameSound;
    await tap(p, sound);
    await until(p, (v) => JSON.parse(Module.UTF8ToString(Module._outpost_probe())).settings.GameSound !== v, was,
                'the sound switch to be stored');
    b.process().kill('SIGKILL');
    await sleep(500);
    b = await launch(dir);
    p = await open('?seed=4', b);
    await logHas(p, 'page: scene 2_Menu', 60000);
    const after = await probe(p);
    const log = await p.evaluate(() => OutpostPage.log.join('\n'));
    await b.close();
    console.log(`     GameSound ${was} -> ${after.settings.GameSound} after the kill`);
    expect(!/damaged|cannot open stored settings/.test(log), 'the store opened whole');
    expect(after.settings.FIRST_TIME === 1, 'the first-run values were kept');
    expect(after.settings.GameSound === 0 || after.settings.GameSound === 1, 'GameSound is a flag');
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

// ---- The autoplay campaign inside the browser: wins, and tells the same story as the same
// build under node; beside it, the Linux program's summary for the same seed.
await check('the autoplay campaign wins in the browser', async () => {
  const p = await open('?autoplay=1&seed=1');
  await logHas(p, 'Campaign ', 240000);
  const lines = await p.evaluate(() => OutpostPage.log.filter((l) => /^(Mission \d|Campaign )/.test(l)));
  await p.close();
  const strip = (s) => s.replace(/, wall [\d.]+ s/, '');
  const summary = lines.at(-1);
  console.log(`     browser: ${summary}`);
  expect(summary.startsWith('Campaign won'), summary);
  const node = execFileSync('node', [join(here, 'run-node.mjs'), '--autoplay', '--seed', '1'], { encoding: 'utf8' })
    .split('\n').filter((l) => /^(Mission \d|Campaign )/.test(l));
  console.log(`     node:    ${node.at(-1)}`);
  expect(JSON.stringify(lines.map(strip)) === JSON.stringify(node.map(strip)),
         'the browser and node runs of the same build differ');
  if (linux) {
    try {
      const l = execFileSync(linux, ['--autoplay', '--seed', '1'], { encoding: 'utf8' }).trim().split('\n').at(-1);
      console.log(`     linux:   ${l}`);
    } catch (e) {
      console.log(`     linux:   ${e.message}`);
    }
  }
});

await browser.close();
server.close();
rmSync(profile, { recursive: true, force: true });
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
