// Measurements of the web build, not tests: screenshots at two page sizes, the start-up times
// (navigation to the first frame, the splash's, and to the first room frame, which is when the
// game tells the page it is ready; medians of 5 fresh profiles) and the download sizes.
//   node tests/web/measure.js <site dir> <output dir>
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { serve, launch, openGame } = require('./harness');

const site = path.resolve(process.argv[2] || 'build-web/site');
const out = path.resolve(process.argv[3] || 'build-web/measure');
fs.mkdirSync(out, { recursive: true });

(async () => {
  const server = await serve(site);
  const base = 'http://127.0.0.1:' + server.address().port;
  const browser = await launch();

  for (const [w, h] of [[1280, 720], [390, 844]]) {
    const context = await browser.newContext({ viewport: { width: w, height: h } });
    const { page } = await openGame(context, base);
    await page.waitForTimeout(500);
    const file = path.join(out, `page_${w}x${h}.png`);
    await page.screenshot({ path: file });
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { width: c.width, height: c.height, css: c.getBoundingClientRect().width, rendering: getComputedStyle(c).imageRendering };
    });
    console.log(`screenshot ${file}: canvas ${canvas.width}x${canvas.height}, shown ${canvas.css}px wide, ${canvas.rendering}`);
    await context.close();
  }

  const firsts = [];
  const rooms = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.newContext();
    await context.addInitScript(() => {
      let bridge;
      Object.defineProperty(window, 'SillvaneYandexBridge', { configurable: true, get: () => bridge, set: (b) => {
        bridge = b;
        const ready = b && b.gameReady;
        if (b) b.gameReady = function () {
          if (window.svRoomReadyAt === undefined) window.svRoomReadyAt = performance.now();
          return ready && ready.apply(this, arguments);
        };
      } });
    });
    const { page } = await openGame(context, base);
    await page.waitForFunction(() => window.svRoomReadyAt !== undefined, null, { timeout: 30000 });
    firsts.push(await page.evaluate(() => window.svFirstFrameAt));
    rooms.push(await page.evaluate(() => window.svRoomReadyAt));
    await context.close();
  }
  for (const [what, times] of [['first frame (the splash)', firsts], ['first room frame', rooms]]) {
    times.sort((a, b) => a - b);
    console.log(`start-up to ${what} (ms): median ${times[2].toFixed(0)} of ${times.map((t) => t.toFixed(0)).join(', ')}`);
  }

  let total = 0;
  for (const f of ['index.html', 'sillvane_yandex_bridge.js', 'sillvane.js', 'sillvane.wasm', 'sillvane_data.js', 'sillvane.data',
                   'assets/audio/music/main_theme.ogg', 'assets/audio/sfx/water_plant.ogg', 'assets/audio/sfx/wipe_window.ogg']) {
    const bytes = fs.readFileSync(path.join(site, f));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    total += gz;
    console.log(`${f}: ${bytes.length} bytes, ${gz} gzipped`);
  }
  console.log(`downloaded at start, gzipped: ${total} bytes`);
  await browser.close();
  server.close();
})();
