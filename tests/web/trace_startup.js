// A measurement of the web build, not a test: where the start-up to the first room frame
// (?nosplash=1) goes. Marks from hooks on the page (Module callbacks, WebAssembly, the resource
// timings of the downloads), medians over fresh profiles; with --trace DIR, also a Chromium trace
// (chrome://tracing, Perfetto) of the first run; with --profile FILE, the CPU profile of the first
// run (a .cpuprofile for DevTools) and its heaviest functions by self time (a build linked with
// --profiling-funcs names the wasm ones).
//   node tests/web/trace_startup.js <site dir> [runs] [--trace DIR] [--profile FILE]
'use strict';
const fs = require('fs');
const path = require('path');
const { serve, launch, openGame } = require('./harness');

const args = process.argv.slice(2);
const traceAt = args.indexOf('--trace');
const traceDir = traceAt >= 0 ? path.resolve(args.splice(traceAt, 2)[1]) : null;
const profileAt = args.indexOf('--profile');
const profileFile = profileAt >= 0 ? path.resolve(args.splice(profileAt, 2)[1]) : null;
const site = path.resolve(args[0] || 'build-web/site');
const runs = Number(args[1] || 5);

// Runs in the page before its scripts: wraps the hooks the page and the program offer.
function hooks() {
  const marks = (window.svMarks = {});
  const mark = (name) => { if (marks[name] === undefined) marks[name] = performance.now(); };
  window.svMark = mark;
  const wrap = (object, name, label) => {
    const f = object[name];
    if (typeof f !== 'function') return;
    object[name] = function () {
      mark(label + ' called');
      const r = f.apply(this, arguments);
      if (r && typeof r.then === 'function') r.then(() => mark(label + ' done'), () => {});
      return r;
    };
  };
  wrap(WebAssembly, 'instantiateStreaming', 'wasm instantiateStreaming');
  wrap(WebAssembly, 'instantiate', 'wasm instantiate');
  wrap(WebAssembly, 'compile', 'wasm compile');
  wrap(WebAssembly, 'compileStreaming', 'wasm compileStreaming');
  // The saved data's database: when it is asked for and when it is open.
  const idb = window.indexedDB;
  if (idb) {
    const open = idb.open.bind(idb);
    idb.open = function () {
      mark('indexedDB open called');
      const req = open.apply(null, arguments);
      req.addEventListener('success', () => mark('indexedDB open done'));
      return req;
    };
  }
  let module;
  Object.defineProperty(window, 'Module', { configurable: true, get: () => module, set: (m) => {
    module = m;
    if (!m || m.svTraced) return;
    m.svTraced = true;
    const pre = m.preRun;
    m.preRun = [].concat(pre || []);
    m.preRun.unshift(() => mark('preRun'));
    const init = m.onRuntimeInitialized;
    m.onRuntimeInitialized = function () { mark('runtime initialized (main next)'); if (init) init.apply(this, arguments); };
    let first = m.onFirstFrame;
    Object.defineProperty(m, 'onFirstFrame', { configurable: true, get: () => first, set: (f) => {
      if (!f || f.svTraced) { first = f; return; }
      const g = function () { mark('first frame put'); return f.apply(this, arguments); };
      g.svTraced = true;
      first = g;
    } });
    const print = m.print;
    m.print = function (t) { mark('first log line'); if (print) print.apply(this, arguments); };
  } });
  let bridge;
  Object.defineProperty(window, 'SillvaneYandexBridge', { configurable: true, get: () => bridge, set: (b) => {
    bridge = b;
    const ready = b && b.gameReady;
    if (b) b.gameReady = function () { mark('room ready'); return ready && ready.apply(this, arguments); };
  } });
}

// Self and total time per function name, the heaviest first.
function printProfile(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  const dt = profile.timeDeltas;
  for (let i = 0; i < profile.samples.length; ++i) {
    const n = byId.get(profile.samples[i]);
    self.set(n.id, (self.get(n.id) || 0) + (dt[i + 1] || 0) / 1000);
  }
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const selfBy = new Map();
  const totalBy = new Map();
  for (const [id, ms] of self) {
    const name = (n) => n.callFrame.functionName || '(anonymous ' + n.callFrame.url.replace(/^.*\//, '') + ')';
    selfBy.set(name(byId.get(id)), (selfBy.get(name(byId.get(id))) || 0) + ms);
    const seen = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const k = name(byId.get(at));
      if (seen.has(k)) continue;
      seen.add(k);
      totalBy.set(k, (totalBy.get(k) || 0) + ms);
    }
  }
  for (const [title, table] of [['self', selfBy], ['total', totalBy]]) {
    console.log(`-- heaviest by ${title} time (ms)`);
    for (const [k, ms] of [...table].sort((a, b) => b[1] - a[1]).slice(0, 40)) console.log(`${ms.toFixed(1).padStart(8)}  ${k.slice(0, 150)}`);
  }
}

function median(xs) {
  const s = xs.slice().sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

(async () => {
  const server = await serve(site);
  const base = 'http://127.0.0.1:' + server.address().port;
  const browser = await launch();
  const all = {};
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext();
    await context.addInitScript(hooks);
    const tracing = traceDir && i === 0;
    if (tracing) {
      fs.mkdirSync(traceDir, { recursive: true });
      await browser.startTracing(undefined, { path: path.join(traceDir, 'startup.json'), screenshots: false,
        categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'v8.wasm',
                     'disabled-by-default-v8.wasm', 'blink.user_timing', 'loading', 'netlog'] });
    }
    let profiler = null;
    const page0 = profileFile && i === 0 ? await context.newPage() : null;
    if (page0) {
      profiler = await context.newCDPSession(page0);
      await profiler.send('Profiler.enable');
      await profiler.send('Profiler.setSamplingInterval', { interval: 100 });
      await profiler.send('Profiler.start');
    }
    const { page } = await openGame(context, base, { page: page0 });
    await page.waitForFunction(() => window.svMarks['room ready'] !== undefined, null, { timeout: 30000 });
    if (tracing) await browser.stopTracing();
    if (profiler) {
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
      const { profile } = await profiler.send('Profiler.stop');
      fs.writeFileSync(profileFile, JSON.stringify(profile));
      printProfile(profile);
    }
    const marks = await page.evaluate(() => {
      const m = Object.assign({}, window.svMarks);
      for (const r of performance.getEntriesByType('resource')) {
        const name = r.name.replace(/^.*\//, '').replace(/\?.*$/, '');
        m[name + ' requested'] = r.startTime;
        m[name + ' received'] = r.responseEnd;
      }
      const nav = performance.getEntriesByType('navigation')[0];
      if (nav) m['page parsed (DOMContentLoaded)'] = nav.domContentLoadedEventEnd;
      return m;
    });
    for (const [k, v] of Object.entries(marks)) (all[k] = all[k] || []).push(v);
    await context.close();
  }
  const rows = Object.entries(all).map(([k, v]) => [k, median(v), v]).sort((a, b) => a[1] - b[1]);
  for (const [k, m, v] of rows) {
    console.log(`${m.toFixed(1).padStart(8)} ms  ${k.padEnd(40)} (${v.map((t) => t.toFixed(0)).join(', ')})`);
  }
  await browser.close();
  server.close();
})();
