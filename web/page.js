// The page around the game: loads it with its progress from IndexedDB, keeps that progress
// there, lets one tab at a time hold it, caps the render scale, and turns the phone's motion
// and first touch into what the game and the browser need.
'use strict';
(() => {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas')  // the id SDL looks for;
  const status = document.getElementById('status');
  const STORE_DIR = '/data/stagerush';  // $XDG_DATA_HOME/stagerush, where the game keeps progress.db
  const LOCK = 'stagerush-progress';
  const GRAVITY = 9.80665;
  // Pixels a frame may have: the browser's software renderer, and a phone's GPU, fill a
  // 3-density phone screen (3.5 million pixels) far too slowly.
  const PIXEL_BUDGET = Number(params.get('pixels')) || 600000;

  const page = (window.StageRush = {
    started: false, inUse: false, exitCode: null, firstFrameMs: null, syncs: 0, syncError: null,
    storeLoadError: null, persisted: null, log: [],
  });
  const say = (text) => { status.textContent = text; };

  // SDL sizes the canvas as its CSS size times this ratio; where that would pass the budget,
  // the ratio is lowered (never below 1) and the browser scales the picture up.
  const deviceRatio = window.devicePixelRatio || 1;
  const renderRatio = () => {
    const css = Math.max(1, canvas.clientWidth * canvas.clientHeight);
    return Math.min(deviceRatio, Math.max(1, Math.sqrt(PIXEL_BUDGET / css)));
  };
  Object.defineProperty(window, 'devicePixelRatio', { configurable: true, get: renderRatio });

  // The store's folder lives in memory while the game runs; after each commit, and when the
  // page is hidden or closed, it is copied to IndexedDB. Durable means: the last copy.
  let syncing = false, again = false;
  function sync() {
    if (!page.started) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      ++page.syncs;
      const why = err ? `the browser did not keep it (${err.message || err.name || err})` : null;
      if (why !== page.syncError) Module.ccall('stagerush_store_synced', null, ['string'], [why]);
      page.syncError = why;
      if (again) { again = false; sync(); }
    });
  }
  page.syncPending = () => syncing || again;
  addEventListener('pagehide', sync);
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') sync(); });

  // Tilt: the motion event's gravity, turned from the device's axes to the screen's, in the
  // accelerometer's terms the game reads (g, pointing away from gravity's pull).
  const asksForMotion = typeof DeviceMotionEvent !== 'undefined' && typeof DeviceMotionEvent.requestPermission === 'function';
  // Safari on iPhone and iPad (which says it is a Mac) reports the opposite direction.
  const iosSigns = /iPhone|iPad|iPod/.test(navigator.userAgent) || (/Macintosh/.test(navigator.userAgent) && navigator.maxTouchPoints > 1);
  addEventListener('devicemotion', (e) => {
    const g = e.accelerationIncludingGravity;
    if (!g || !page.started) return;
    let x = g.x || 0, y = g.y || 0, z = g.z || 0;
    if (x === 0 && y === 0 && z === 0) return;  // no sensor: desktops and headless browsers send these
    if (iosSigns) { x = -x; y = -y; z = -z; }
    const degrees = (screen.orientation && screen.orientation.angle) || window.orientation || 0;
    const a = (degrees * Math.PI) / 180, c = Math.cos(a), s = Math.sin(a);
    const sx = x * c - y * s, sy = x * s + y * c;
    Module._stagerush_tilt(-sx / GRAVITY, -sy / GRAVITY, -z / GRAVITY);
  });

  // The first touch: full screen, and the motion permission iOS asks for inside a tap. Sound
  // starts on it too (SDL resumes its audio on the first key, click or touch).
  let touched = false;
  addEventListener('touchend', () => {
    if (touched) return;
    touched = true;
    const root = document.documentElement;
    if (!document.fullscreenElement && root.requestFullscreen)
      root.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
    if (asksForMotion) DeviceMotionEvent.requestPermission().catch(() => {});
  }, { capture: true, passive: true });

  function launch(script) {
    window.Module = {
      canvas,
      arguments: params.getAll('arg').concat(script === null ? [] : ['--input-script', '/input-script.txt']),
      preRun: [() => {
        ENV.XDG_DATA_HOME = '/data';
        ENV.STAGERUSH_SCENES = '/scenes';
        if (script !== null) FS.writeFile('/input-script.txt', script);
        FS.mkdirTree(STORE_DIR);
        FS.mount(IDBFS, {}, STORE_DIR);
        addRunDependency('store');
        FS.syncfs(true, (err) => {
          // Without IndexedDB (a private window) the game still runs; its first copy will fail and say so.
          if (err) page.storeLoadError = String(err.message || err);
          removeRunDependency('store');
        });
      }],
      onRuntimeInitialized: () => { page.started = true; },
      onFirstFrame: () => { page.firstFrameMs = performance.now(); say(''); },
      onStoreCommitted: sync,
      onGameExit: (code) => { page.exitCode = code; sync(); },
      onAbort: (what) => say(`The game stopped: ${what}`),
      print: (t) => { page.log.push(t); console.log(t); },
      printErr: (t) => { page.log.push(t); console.warn(t); },
    };
    const s = document.createElement('script');
    s.src = 'stagerush.js';
    document.body.appendChild(s);
  }

  async function main() {
    if ('serviceWorker' in navigator && params.get('offline') !== 'no')
      navigator.serviceWorker.register('sw.js').catch(() => {});
    // Without this the browser may clear the progress when space runs short.
    if (navigator.storage && navigator.storage.persist)
      navigator.storage.persist().then((p) => { page.persisted = p; }, () => {});
    let script = null;
    if (params.get('script')) script = await (await fetch(params.get('script'))).text();
    if (!navigator.locks) return launch(script);
    // One tab at a time: a second would overwrite the first's progress with its own.
    navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
      if (!lock) {
        page.inUse = true;
        say('Stage Rush is open in another tab or window, which holds its progress. Nothing was changed: close it there, then reload this page.');
        return;
      }
      launch(script);
      return new Promise(() => {});  // held for as long as the page lives
    });
  }
  main();
})();
