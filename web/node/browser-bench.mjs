// The browser build's frame time: a mission scene in headless chromium (WebGL 2 on SwiftShader),
// 1280 x 720, timed by the game's own frame loop (drawing and the game's step) after it came up,
// and the browser's frame interval beside it.
//   node build/web/browser-bench.mjs [SCENE] [FRAMES]
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const scene = process.argv[2] ?? '8_Mission5';
const frames = Number(process.argv[3] ?? 600);
const server = await serve(here, 0);
const profile = mkdtempSync(join(tmpdir(), 'outpost-chromium-'));
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
              '--disable-background-networking', '--disable-component-update', '--disable-sync',
              '--window-size=1280,720'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', headless: true,
                                         userDataDir: profile, args, protocolTimeout: 600000 });
const page = await browser.newPage();
await page.setViewport({ width: 1280, height: 720 });
await page.goto(`http://127.0.0.1:${server.address().port}/?scene=${scene}&seed=1`);
const at = (n) => page.waitForFunction((k) => globalThis.OutpostPage?.times.frames >= k, { timeout: 600000, polling: 50 }, n)
  .then(() => page.evaluate(() => ({ ...OutpostPage.times, wall: performance.now() })));
const warm = 300;
const a = await at(warm);
const b = await at(warm + frames);
const n = b.frames - a.frames;
const ms = (x) => ((x * 1000) / n).toFixed(2);
console.log(`browser: ${scene}, ${n} frames at 1280x720 after ${warm}: ${ms(b.draw - a.draw)} ms to draw, ` +
            `${ms(b.step - a.step)} ms the game's step, ${((b.wall - a.wall) / n).toFixed(2)} ms between frames`);
await browser.close();
server.close();
rmSync(profile, { recursive: true, force: true });
