// The web build in headless Chromium: the career loop replayed on a fresh profile and read
// back after a browser restart, stage 1 won by touch alone and by tilt alone, and two tabs
// on one store. Usage: node tests/web/browser_tests.mjs [BUILD_DIR]
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { launch, freshProfile, site, waitForExit, probe, Fingers } from './browser.mjs';

const build = path.resolve(process.argv[2] || 'build-web');
const { server, url } = await site(build);
after(() => server.close());

const query = (args, extra = '') =>
  url + '?offline=no' + args.map((a) => '&arg=' + encodeURIComponent(a)).join('') + extra;

async function open(ctx, address) {
  const page = ctx.pages()[0] || (await ctx.newPage());
  page.on('pageerror', (e) => console.log('page error:', e.message));
  await page.goto(address);
  return page;
}

// Waits until the page's last copy of the store to IndexedDB has finished.
async function settled(page) {
  await page.waitForFunction(() => window.StageRush.exitCode !== null && !window.StageRush.syncPending(), null,
    { timeout: 30000, polling: 100 });
}

// The store tool, in a page of its own: KEY -> value.
async function readStore(ctx) {
  const page = await open(ctx, query(['store', 'list']));
  const { code, log } = await waitForExit(page, 60000);
  assert.equal(code, 0, log);
  const values = {};
  for (const line of log.split('\n')) {
    const [key, , value] = line.split('\t');
    if (value !== undefined) values[key] = value;
  }
  return values;
}

test('the career loop in the browser leaves the store the desktop test expects, across a browser restart', async () => {
  const profile = freshProfile('career');
  let ctx = await launch(profile);
  const page = await open(ctx, query(['--headless', '--autoplay', '--frames', '15000'], '&script=test-scripts/career_loop.txt'));
  const { code, log } = await waitForExit(page, 240000);
  assert.equal(code, 0, log);
  let at = 0;
  for (const scene of ['scene 0 mainmenu', 'scene 1 MAPPING', 'scene 7 RACE 01', 'scene 1 MAPPING', 'scene 7 RACE 01', 'scene 0 mainmenu']) {
    at = log.indexOf(scene, at);
    assert.notEqual(at, -1, `no '${scene}' in order:\n${log}`);
    at += 1;
  }
  assert.match(log, /stage number1/);
  assert.match(log, /stage number2/);
  await settled(page);
  await ctx.close();

  ctx = await launch(profile);  // the browser restarted on the same profile
  const v = await readStore(ctx);
  await ctx.close();
  assert.equal(v.ProfileName, 'Max');
  assert.equal(v.CarControl, '2');
  assert.equal(v.Sound, '0.4');
  assert.equal(v.Batches, '2');
  assert.equal(v.Money, '350');  // stage 1 and stage 2 prizes of RACE 01 on an empty balance
  assert.equal(v.Gold, '4');
  assert.ok(Number(v.EnvironmentLevel1Unlocked || 0) >= 3, JSON.stringify(v));
  assert.equal(v.DirectNext, '0', 'the map took the direct return');
  fs.rmSync(profile, { recursive: true, force: true });
});

// Stage 1 of RACE 01, the player model telling the test what it would do and the test doing
// it through the page alone. act(probe) sends the events; returns how the race ended.
async function driveStageOne(ctx, act, ms = 240000) {
  const args = ['--scene', 'RACE 01', '--stage', '1', '--autoplay', '--driver', 'advice', '--ads', 'off'];
  const page = await open(ctx, query(args));
  await page.waitForFunction(() => window.StageRush.firstFrameMs !== null, null, { timeout: 60000 });
  const deadline = Date.now() + ms;
  let p, countdown = false;
  do {
    p = await probe(page);
    if (p.over) break;
    // From the end of the countdown: a finger already down when it ends is not a press.
    countdown ||= !p.canDrive;
    if (countdown && p.canDrive) await act(page, p);
    await page.waitForTimeout(10);
  } while (Date.now() < deadline);
  return { page, result: p };
}

const PHONE_LANDSCAPE = { viewport: { width: 844, height: 390 }, mobile: true };

test('stage 1 is won with the on-screen buttons alone, gas held while steering', async () => {
  const profile = freshProfile('touch');
  const ctx = await launch(profile, PHONE_LANDSCAPE);
  let fingers = null, steered = 0, both = 0;
  const { result } = await driveStageOne(ctx, async (page, p) => {
    fingers ??= new Fingers(page);
    const want = {};
    if (p.brake > 0.5 && p.brake_) want.brake = p.brake_;
    else if (p.gas) want.gas = p.gas;
    if (p.steer > 0.15 && p.right) want.right = p.right;
    else if (p.steer < -0.15 && p.left) want.left = p.left;
    if (want.left || want.right) ++steered;
    if ((want.left || want.right) && want.gas) ++both;
    await fingers.set(want);
  });
  await ctx.close();
  fs.rmSync(profile, { recursive: true, force: true });
  assert.ok(result.won, `stage 1 not won by touch: ${JSON.stringify(result)}`);
  assert.ok(both > 0 && steered > 0, 'two fingers at once: gas held while steering');
});

// A motion event as a phone held in the page's orientation sends it: gravity in the device's
// axes (m/s², W3C), for a sideways tilt of gx g on the screen, the phone leaning back.
async function tilt(page, gx) {
  await page.evaluate((gx) => {
    const G = 9.80665;
    const sx = -gx * G, sy = 0.8 * G;  // screen axes: what the device reads along them
    const a = (((screen.orientation && screen.orientation.angle) || 0) * Math.PI) / 180;
    const x = sx * Math.cos(a) + sy * Math.sin(a), y = -sx * Math.sin(a) + sy * Math.cos(a);
    window.dispatchEvent(new DeviceMotionEvent('devicemotion',
      { accelerationIncludingGravity: { x, y, z: 0.6 * G }, interval: 16 }));
    // What a device without a sensor sends between them, as headless browsers do.
    window.dispatchEvent(new DeviceMotionEvent('devicemotion',
      { accelerationIncludingGravity: { x: 0, y: 0, z: 0 }, interval: 16 }));
  }, gx);
}

test('stage 1 is won by tilting alone, with auto gas', async () => {
  const profile = freshProfile('tilt');
  const ctx = await launch(profile, PHONE_LANDSCAPE);
  for (const [key, value] of [['CarControl', '2'], ['AutoAccelerate', '1']]) {
    const page = await open(ctx, query(['store', 'set', key, value, '--kind', 'int']));
    const { code, log } = await waitForExit(page, 60000);
    assert.equal(code, 0, log);
    await settled(page);
  }
  const { result } = await driveStageOne(ctx, async (page, p) => {
    const sensitivity = 2.2, deadZone = 0.05;  // the drive controls' tilt settings
    const s = Math.max(-1, Math.min(1, p.steer));
    await tilt(page, s === 0 ? 0 : Math.sign(s) * (deadZone + Math.abs(s) / sensitivity));
  });
  await ctx.close();
  fs.rmSync(profile, { recursive: true, force: true });
  assert.ok(result.won, `stage 1 not won by tilt: ${JSON.stringify(result)}`);
});

test('a second tab on the same store says it is in use, and nothing the first saved is lost', async () => {
  const profile = freshProfile('tabs');
  let ctx = await launch(profile);
  // Half a second apart: a slow first frame (up to a third of a second) keeps them apart.
  const script = ['0.5 click MenuCanvas/NamePanel/NameField', '1.0 text Ada', '1.5 click MenuCanvas/NamePanel/OkButton'].join('\n');
  const first = await open(ctx, query([], '&script=' + encodeURIComponent('data:text/plain,' + encodeURIComponent(script))));
  // The name is committed at 1.5 s on the game's clock; each commit is copied to IndexedDB.
  await first.waitForFunction(() => window.StageRush.firstFrameMs !== null, null, { timeout: 60000 });
  await first.waitForTimeout(4000);
  await first.waitForFunction(() => !window.StageRush.syncPending(), null, { timeout: 30000 });
  const second = await ctx.newPage();
  await second.goto(query([]));
  await second.waitForFunction(() => window.StageRush.inUse, null, { timeout: 30000 });
  assert.match(await second.textContent('#status'), /open in another tab/);
  assert.equal(await second.evaluate(() => window.StageRush.started), false, 'the second tab never starts the game');
  await second.close();
  await first.close({ runBeforeUnload: true });
  await ctx.close();

  ctx = await launch(profile);
  const v = await readStore(ctx);
  await ctx.close();
  fs.rmSync(profile, { recursive: true, force: true });
  assert.equal(v.ProfileName, 'Ada');
});

test('after one visit the game starts with no network (installable: a manifest and a service worker)', async () => {
  const profile = freshProfile('offline');
  const ctx = await launch(profile);
  const page = ctx.pages()[0] || (await ctx.newPage());
  await page.goto(url + '?arg=--ads&arg=off');
  await page.waitForFunction(() => window.StageRush.firstFrameMs !== null, null, { timeout: 60000 });
  const manifest = await page.evaluate(async () => (await fetch(document.querySelector('link[rel=manifest]').href)).json());
  assert.equal(manifest.display, 'fullscreen');
  assert.ok(manifest.icons.length > 0 && manifest.start_url);
  await page.waitForFunction(async () => {
    const reg = await navigator.serviceWorker.ready;
    return reg.active && (await caches.keys()).length > 0 && (await (await caches.open((await caches.keys())[0])).match('stagerush.data')) !== undefined;
  }, null, { timeout: 60000, polling: 500 });
  await ctx.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.StageRush.firstFrameMs !== null, null, { timeout: 60000 });
  assert.match(await page.evaluate(() => window.StageRush.log.join('\n')), /scene 0 mainmenu/);
  await ctx.close();
  fs.rmSync(profile, { recursive: true, force: true });
});

test('the first touch goes full screen', async () => {
  const profile = freshProfile('fullscreen');
  const ctx = await launch(profile, PHONE_LANDSCAPE);
  const page = await open(ctx, query(['--ads', 'off']));
  await page.waitForFunction(() => window.StageRush.firstFrameMs !== null, null, { timeout: 60000 });
  assert.equal(await page.evaluate(() => !!document.fullscreenElement), false);
  // The browser's own touch input: a page may go full screen only inside a real gesture.
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 20, y: 380 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForFunction(() => !!document.fullscreenElement, null, { timeout: 10000 });
  await ctx.close();
  fs.rmSync(profile, { recursive: true, force: true });
});
