// Runs the web build's unit tests under node, one process per suite (a crash ends only its
// own suite). Tests that need what a browser has not are skipped by the named filter below,
// which the output prints. Usage: node tests/web/unit_tests.mjs BUILD_DIR [JOBS]
import { spawn, execFileSync } from 'node:child_process';
import os from 'node:os';
import path from 'node:path';

const build = path.resolve(process.argv[2] || 'build-web');
const jobs = Number(process.argv[3] || Math.max(1, Math.min(8, os.cpus().length - 1)));
const program = path.join(build, 'unit_tests.js');
const node = ['--no-experimental-fetch', '--stack-size=4096', program];

// What the browser has not, and the tests that need it. Each entry is a gtest pattern.
export const kSkipped = {
  'starts the game as a process (popen)': [
    'AppTest.*', 'CareerLoop.*', 'ChapterE2E.*', 'RacesE2E.*', 'RacesParked.*',
  ],
  'forks and kills a process': [
    'StoreFile.AKilledProcessKeepsEveryFlushedFrame', 'StoreFile.ProcessesOpeningOneDamagedStoreAtOnceKeepOneCopyOfIt',
    'StoreDamage.*', 'StoreFile.AFullDiskLoadsTheStoreAndWritingHealsWhenSpaceReturns',
  ],
  'file permissions (the browser has no users)': [
    'StoreFile.AStoreThatCanBeReadButNotWrittenStillLoads', 'GeneratedScenes.AreReadableByEveryUserTheUmaskAllows',
  ],
  'two holders of one store through file locks (the page uses Web Locks)': [
    'StoreFile.OneGamePerStoreWhileTheToolMayRead', 'StoreTool.ASecondWriterWaitsBrieflyForTheFirst',
  ],
  'FIFOs and unreadable files (the browser has neither)': [
    'StoreFile.AFileThatCannotBeReadIsLeftAloneAndTheGameGoesOnInMemory',
  ],
  'starts threads': ['SceneFile.ParsesOnAnotherThreadAndBuildsOnThisOne'],
};

function listTests() {
  const out = execFileSync('node', [...node, '--gtest_list_tests'], { encoding: 'utf8' });
  const suites = new Map();
  let suite = null;
  for (const line of out.split('\n')) {
    if (!line.trim()) continue;
    if (!line.startsWith(' ')) {
      suite = line.trim().replace(/\.$/, '');
      suites.set(suite, []);
    } else {
      suites.get(suite).push(line.trim().split(/\s+/)[0]);
    }
  }
  return suites;
}

function globToRegExp(g) {
  return new RegExp('^' + g.replace(/[.+^${}()|[\]\\]/g, '\\$&').replace(/\*/g, '.*').replace(/\?/g, '.') + '$');
}

function skipReason(full) {
  for (const [why, patterns] of Object.entries(kSkipped))
    if (patterns.some((p) => globToRegExp(p).test(full))) return why;
  return null;
}

function runSuite(suite, tests) {
  return new Promise((resolve) => {
    const filter = tests.map((t) => `${suite}.${t}`).join(':');
    const child = spawn('node', [...node, `--gtest_filter=${filter}`, '--gtest_brief=1'], {
      env: { ...process.env, SDL_AUDIODRIVER: 'dummy', SDL_VIDEODRIVER: 'dummy' },
      cwd: build,
    });
    let text = '';
    child.stdout.on('data', (d) => (text += d));
    child.stderr.on('data', (d) => (text += d));
    const timer = setTimeout(() => child.kill('SIGKILL'), 600_000);
    child.on('close', (code) => {
      clearTimeout(timer);
      const failed = [...text.matchAll(/^\[  FAILED  \] (\S+\.\S+)/gm)].map((m) => m[1]);
      const passed = Number((text.match(/^\[  PASSED  \] (\d+) test/m) || [0, 0])[1]);
      const finished = /^\[==========\] \d+ tests? from/m.test(text);
      resolve({ suite, count: tests.length, passed, failed: [...new Set(failed)], finished, code, text });
    });
  });
}

const suites = listTests();
const work = [];
const skipped = new Map();
for (const [suite, tests] of suites) {
  const run = [];
  for (const t of tests) {
    const why = skipReason(`${suite}.${t}`);
    if (why) {
      if (!skipped.has(why)) skipped.set(why, []);
      skipped.get(why).push(`${suite}.${t}`);
    } else run.push(t);
  }
  if (run.length) work.push([suite, run]);
}
console.log('== web unit tests under node: skipped by name ==');
for (const [why, patterns] of Object.entries(kSkipped))
  console.log(`  ${why}: ${patterns.join(' ')} (${(skipped.get(why) || []).length} tests)`);
console.log('  skipped: ' + [...skipped.values()].flat().join(' '));

const results = [];
let next = 0;
async function worker() {
  while (next < work.length) {
    const [suite, tests] = work[next++];
    const r = await runSuite(suite, tests);
    results.push(r);
    const bad = r.failed.length || !r.finished || r.code !== 0;
    console.log(`${bad ? 'FAIL' : 'ok  '} ${suite} (${r.passed}/${r.count})`);
    if (bad) {
      for (const f of r.failed) console.log(`     failed: ${f}`);
      if (!r.finished) console.log('     the suite stopped before its end:\n' + r.text.split('\n').slice(-25).map((l) => l.slice(0, 300)).join('\n'));
    }
  }
}
await Promise.all(Array.from({ length: jobs }, worker));

let passed = 0, failed = 0;
for (const r of results) {
  passed += r.passed;
  failed += r.finished ? r.failed.length : r.count - r.passed;
}
const skippedCount = [...skipped.values()].reduce((n, l) => n + l.length, 0);
console.log(`${passed} passed, ${failed} failed, ${skippedCount} skipped`);
process.exit(failed ? 1 : 0);
