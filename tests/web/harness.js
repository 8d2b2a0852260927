// Shared by the browser tests and the browser measurements: a static server for the built site on
// 127.0.0.1 and Debian's chromium driven by playwright-core.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.ogg': 'audio/ogg', '.wav': 'audio/wav', '.png': 'image/png' };

function serve(root) {
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, url === '/' ? 'index.html' : url);
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

function chromiumPath() {
  for (const p of [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (p && fs.existsSync(p)) return p;
  }
  return null;
}

async function launch() {
  return chromium.launch({ executablePath: chromiumPath(), headless: true,
                           args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'] });
}

// Serves `pageObject` (script text) in place of the reference page script (null leaves it as is)
// and each of `scripts` (URL pattern -> script text), such as a stand-in platform SDK.
// The page's console lines as they come; log.waitFor(test) resolves with the first line (seen
// before or later) that passes `test`, so a test waits for what the game says, not for a time.
function consoleLog(page) {
  const log = [];
  const waiting = [];
  const add = (line) => {
    log.push(line);
    for (let i = waiting.length - 1; i >= 0; i--) {
      if (waiting[i].test(line)) waiting.splice(i, 1)[0].found(line);
    }
  };
  page.on('console', (m) => add(m.text()));
  page.on('pageerror', (e) => add('PAGEERROR ' + e.message));
  log.waitFor = (test, what = String(test)) => {
    const seen = log.find(test);
    if (seen !== undefined) return Promise.resolve(seen);
    return new Promise((found, failed) => {
      const entry = { test, found };
      waiting.push(entry);
      setTimeout(() => {
        const i = waiting.indexOf(entry);
        if (i >= 0) { waiting.splice(i, 1); failed(new Error('no console line ' + what + ' in:\n' + log.join('\n'))); }
      }, 60000);
    });
  };
  return log;
}

// Resolves after the page has drawn `n` more animation frames: everything the game had queued
// before has been handled by then (its loop runs in the page's animation frames).
function frames(page, n = 3) {
  return page.evaluate((count) => new Promise((done) => {
    const step = (left) => (left <= 0 ? done() : requestAnimationFrame(() => step(left - 1)));
    step(count);
  }), n);
}

async function openGame(context, base, { pageObject = null, scripts = {}, now = '2026-07-14T12:00', splash = false,
                                         wait = true, page: given = null } = {}) {
  const page = given || await context.newPage();
  // Only how long a wait may take before it fails: every wait is for a state.
  page.setDefaultTimeout(60000);
  const log = consoleLog(page);
  if (pageObject !== null) {
    await page.route('**/sillvane_yandex_bridge.js', (r) => r.fulfill({ contentType: 'text/javascript', body: pageObject }));
  }
  for (const [pattern, body] of Object.entries(scripts)) {
    await page.route(pattern, (r) => r.fulfill({ contentType: 'text/javascript', body }));
  }
  await page.goto(base + '/?now=' + encodeURIComponent(now) + (splash ? '' : '&nosplash=1'));
  if (wait) await page.waitForFunction(() => window.svFirstFrameAt !== undefined, null, { timeout: 60000 });
  return { page, log };
}

module.exports = { serve, launch, openGame, chromiumPath, frames };
