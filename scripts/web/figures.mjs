// Figures of the web build, measured in Debian's Chromium with software GL: download size,
// page load to the first menu frame, and frames per second in a race driven by the bot, at
// 1280x720 and at a 390x844 phone page of 3 device pixels per CSS pixel (with and without the
// render-scale cap). Screenshots of the menu, the map and races in both phone orientations go
// to OUT. Run on 4 cores as: taskset -c 0-3 node scripts/web/figures.mjs [BUILD_DIR] [OUT]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, freshProfile, site } from '../../tests/web/browser.mjs';

const build = path.resolve(process.argv[2] || 'build-web');
const out = path.resolve(process.argv[3] || path.join(build, 'figures'));
fs.mkdirSync(out, { recursive: true });
const { server, url } = await site(build);
const q = (args, extra = '') => url + '?offline=no' + args.map((a) => '&arg=' + encodeURIComponent(a)).join('') + extra;

// Download: every file the page fetches, gzipped as a server would send it.
let total = 0;
const sizes = [];
for (const f of fs.readdirSync(path.join(build, 'site'))) {
  const bytes = fs.readFileSync(path.join(build, 'site', f));
  const gz = zlib.gzipSync(bytes, { level: 9 }).length;
  total += gz;
  sizes.push(`${f} ${(bytes.length / 1e6).toFixed(2)} MB, gzipped ${(gz / 1e6).toFixed(2)} MB`);
}
console.log('download, gzipped: ' + (total / 1e6).toFixed(2) + ' MB\n  ' + sizes.join('\n  '));

// Time in the game's own frame callback, and between frames, from the page's side.
const FRAME_CLOCK = () => {
  const raf = window.requestAnimationFrame.bind(window);
  window.__frames = [];
  window.requestAnimationFrame = (cb) => raf((t) => {
    const t0 = performance.now();
    cb(t);
    window.__frames.push([t0, performance.now() - t0]);
  });
};

async function fps(name, opts, args, seconds = 10, extra = '') {
  const ctx = await launch(freshProfile('fig'), opts);
  const page = ctx.pages()[0] || (await ctx.newPage());
  await page.addInitScript(FRAME_CLOCK);
  await page.goto(q(args, extra));
  await page.waitForFunction(() => window.StageRush.firstFrameMs !== null, null, { timeout: 60000 });
  await page.waitForTimeout(7000);  // the countdown, and the first seconds of driving
  const r = await page.evaluate(async (s) => {
    const from = window.__frames.length;
    await new Promise((ok) => setTimeout(ok, s * 1000));
    const f = window.__frames.slice(from);
    const gaps = f.slice(1).map((x, i) => x[0] - f[i][0]).sort((a, b) => a - b);
    const work = f.map((x) => x[1]).sort((a, b) => a - b);
    const c = document.getElementById('canvas');
    return { fps: (f.length - 1) / ((f[f.length - 1][0] - f[0][0]) / 1000), gapMedian: gaps[gaps.length >> 1],
      gap95: gaps[Math.floor(gaps.length * 0.95)], workMedian: work[work.length >> 1], canvas: `${c.width}x${c.height}`,
      css: `${c.clientWidth}x${c.clientHeight}` };
  }, seconds);
  await page.screenshot({ path: path.join(out, `race-${name}.png`) });
  console.log(`${name}: ${r.fps.toFixed(1)} fps over ${seconds} s; canvas ${r.canvas} px for ${r.css} CSS px; ` +
    `frame gap median ${r.gapMedian.toFixed(1)} ms (95% ${r.gap95.toFixed(1)}), the game's own work per frame median ${r.workMedian.toFixed(2)} ms`);
  await ctx.close();
  return r;
}

// Page load to the first menu frame, on loopback; five fresh browsers.
const loads = [];
for (let i = 0; i < 5; ++i) {
  const ctx = await launch(freshProfile('load'));
  const page = ctx.pages()[0] || (await ctx.newPage());
  await page.goto(q([]));
  await page.waitForFunction(() => window.StageRush.firstFrameMs !== null, null, { timeout: 60000 });
  loads.push(await page.evaluate(() => window.StageRush.firstFrameMs));
  await ctx.close();
}
loads.sort((a, b) => a - b);
console.log(`page load to first menu frame: median ${loads[2].toFixed(0)} ms (${loads.map((x) => x.toFixed(0)).join(', ')})`);

// The main menu and the map, through the menu's own buttons.
const dataUrl = (lines) => '&script=' + encodeURIComponent('data:text/plain,' + encodeURIComponent(lines.join('\n')));
{
  const ctx = await launch(freshProfile('map'));
  const page = ctx.pages()[0] || (await ctx.newPage());
  await page.goto(q(['--ads', 'off'], dataUrl(['0.3 click MenuCanvas/NamePanel/BackButton', '3.0 click MenuCanvas/MainPanel/PlayButton'])));
  await page.waitForFunction(() => window.StageRush.firstFrameMs !== null, null, { timeout: 60000 });
  await page.waitForTimeout(2000);
  await page.screenshot({ path: path.join(out, 'menu.png') });
  await page.waitForFunction(() => window.StageRush.log.some((l) => l.startsWith('scene 1 ')), null, { timeout: 60000 });
  await page.waitForTimeout(2500);
  await page.screenshot({ path: path.join(out, 'map.png') });
  await ctx.close();
}

// A copy to IndexedDB that fails (the browser's storage refusing it) is said on screen.
{
  const ctx = await launch(freshProfile('sync'));
  const page = ctx.pages()[0] || (await ctx.newPage());
  await page.goto(q(['--ads', 'off'], dataUrl(['1.0 click MenuCanvas/NamePanel/NameField', '1.1 text Max', '1.3 click MenuCanvas/NamePanel/OkButton'])));
  await page.waitForFunction(() => window.StageRush.started, null, { timeout: 60000 });
  await page.evaluate(() => {
    FS.syncfs = (populate, done) => setTimeout(() => done(new DOMException('quota exceeded', 'QuotaExceededError')), 0);
  });
  await page.waitForFunction(() => window.StageRush.syncError !== null, null, { timeout: 60000 });
  await page.waitForTimeout(500);
  await page.screenshot({ path: path.join(out, 'store-copy-failed.png') });
  console.log('a failed copy: ' + (await page.evaluate(() => window.StageRush.syncError)));
  await ctx.close();
}

const race = ['--scene', 'RACE 01', '--stage', '1', '--autoplay', '--ads', 'off'];
await fps('1280x720', { viewport: { width: 1280, height: 720 } }, race);
await fps('640x360', { viewport: { width: 640, height: 360 } }, race);  // a quarter of the pixels: is it the fill?
await fps('phone-portrait-dpr3-capped', { viewport: { width: 390, height: 844 }, scale: 3, mobile: true }, race);
await fps('phone-portrait-dpr3-uncapped', { viewport: { width: 390, height: 844 }, scale: 3, mobile: true }, race, 10, '&pixels=100000000');
await fps('phone-landscape-dpr3-capped', { viewport: { width: 844, height: 390 }, scale: 3, mobile: true }, race);
server.close();
