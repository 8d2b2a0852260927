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
async function openGame(context, base, { pageObject = null, scripts = {}, now = '2026-07-14T12:00', splash = false } = {}) {
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('PAGEERROR ' + e.message));
  if (pageObject !== null) {
    await page.route('**/sillvane_yandex_bridge.js', (r) => r.fulfill({ contentType: 'text/javascript', body: pageObject }));
  }
  for (const [pattern, body] of Object.entries(scripts)) {
    await page.route(pattern, (r) => r.fulfill({ contentType: 'text/javascript', body }));
  }
  await page.goto(base + '/?now=' + encodeURIComponent(now) + (splash ? '' : '&nosplash=1'));
  await page.waitForFunction(() => window.svFirstFrameAt !== undefined, null, { timeout: 30000 });
  return { page, log };
}

module.exports = { serve, launch, openGame, chromiumPath };
