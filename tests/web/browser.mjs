// Debian's Chromium, driven through playwright-core: never a downloaded browser. Software GL
// (SwiftShader), as on a machine without a GPU.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve } from '../../scripts/web/serve.mjs';

export const FLAGS = ['--headless=new', '--use-gl=swiftshader', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--autoplay-policy=no-user-gesture-required'];

export function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (apt-get install chromium)');
}

// A persistent profile: a second launch on the same folder is a browser restart.
export async function launch(profile, { viewport = { width: 1280, height: 720 }, scale = 1, mobile = false, extraFlags = [] } = {}) {
  const args = [...FLAGS, ...extraFlags];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true, args, viewport, deviceScaleFactor: scale,
    isMobile: mobile, hasTouch: mobile || undefined,
  });
}

export function freshProfile(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `stagerush-${name}-`));
}

export async function site(buildDir) {
  const root = path.resolve(buildDir, 'site');
  const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
  const server = await serve({ root, port: 0, extra: { '/test-scripts': path.join(repo, 'tests', 'scripts') } });
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// Waits for the game to end (exit code) and returns it with the page's log.
export async function waitForExit(page, ms) {
  await page.waitForFunction(() => window.StageRush && window.StageRush.exitCode !== null, null, { timeout: ms, polling: 500 });
  return page.evaluate(() => ({ code: window.StageRush.exitCode, log: window.StageRush.log.join('\n') }));
}

export async function waitForSync(page, atLeast = 1) {
  await page.waitForFunction((n) => window.StageRush.syncs >= n, atLeast, { timeout: 30000, polling: 200 });
}

// What the web build's drive probe says (--autoplay --driver advice): the player model's
// command, the race's state, and where the driving buttons are (fractions of the canvas).
export async function probe(page) {
  const p = await page.evaluate(() => Array.from(new Float32Array(HEAPF32.buffer, Module._stagerush_drive_probe(), 17)));
  const at = (i) => (p[i] < 0 ? null : { x: p[i], y: p[i + 1] });
  return { advised: p[0] > 0, steer: p[1], throttle: p[2], brake: p[3], over: p[4] > 0, won: p[5] > 0, lost: p[6] > 0,
    left: at(7), right: at(9), gas: at(11), brake_: at(13), kmh: p[15], canDrive: p[16] > 0 };
}

// Fingers on the touch screen, several at once: touch events on the canvas as a phone's
// browser sends them (each change names the fingers that changed and all that are down).
export class Fingers {
  constructor(page) { this.page = page; this.down = new Map(); this.nextId = 1; }
  async set(wanted) {  // name -> {x, y} in fractions of the canvas
    const lifted = [...this.down.keys()].filter((n) => !(n in wanted));
    const added = Object.keys(wanted).filter((n) => !this.down.has(n));
    if (!lifted.length && !added.length) return;
    const changes = [];
    for (const n of lifted) { changes.push({ type: 'touchend', id: this.down.get(n).id, ...this.down.get(n) }); this.down.delete(n); }
    for (const n of added) { this.down.set(n, { id: this.nextId++, ...wanted[n] }); changes.push({ type: 'touchstart', ...this.down.get(n) }); }
    const downNow = [...this.down.values()];
    await this.page.evaluate(({ changes, downNow }) => {
      const canvas = document.getElementById('canvas');
      const r = canvas.getBoundingClientRect();
      const touch = (f) => new Touch({ identifier: f.id, target: canvas, clientX: r.left + f.x * r.width,
        clientY: r.top + f.y * r.height, radiusX: 8, radiusY: 8, force: 1 });
      let down = downNow.filter((f) => !changes.some((c) => c.type === 'touchstart' && c.id === f.id));
      for (const c of changes) {
        if (c.type === 'touchstart') down = [...down, c];
        const touches = down.filter((f) => c.type === 'touchstart' || f.id !== c.id).map(touch);
        canvas.dispatchEvent(new TouchEvent(c.type, { touches, targetTouches: touches, changedTouches: [touch(c)],
          bubbles: true, cancelable: true }));
      }
    }, { changes, downNow });
  }
}
