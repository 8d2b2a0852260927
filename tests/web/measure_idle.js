// A measurement of the web build, not a test: what a page left open costs. Chromium's own count
// of main-thread task time (CDP Performance.getMetrics TaskDuration) over a stretch of seconds,
// as a share of one core, for a blank page and for each room state, all in one browser; medians
// of three rounds. Also the canvas pixels put per second (the page's dirty rectangles).
//   node tests/web/measure_idle.js <site dir> [seconds] [state ...]
// States: static (a clear windless noon) and rain (a stormy night), from the saves in
// tools/idle_rooms/, handed to the page as its cloud save.
'use strict';
const fs = require('fs');
const path = require('path');
const { serve, launch, openGame } = require('./harness');

const site = path.resolve(process.argv[2] || 'build-web/site');
const seconds = Number(process.argv[3] || 20);
const wanted = process.argv.slice(4);
const MOCK = fs.readFileSync(path.join(__dirname, 'mock_page_object.js'), 'utf8');
const ROOMS = path.join(__dirname, '..', '..', 'tools', 'idle_rooms');
const STATES = {
  static: { save: 'fresh_clear.cfg', now: '2026-07-14T12:00' },
  rain: { save: 'storm.cfg', now: '2026-07-15T02:00' },
};

// The save file's sections as the cloud's JSON (every value is JSON already); newer than the
// page's fresh local file, so it replaces it.
function cloudFromSave(file) {
  const out = {};
  let section = null;
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const head = /^\[(.+)\]$/.exec(line.trim());
    if (head) {
      section = out[head[1]] = {};
    } else if (section && line.includes('=')) {
      const at = line.indexOf('=');
      section[line.slice(0, at)] = JSON.parse(line.slice(at + 1));
    }
  }
  out.game = Object.assign({ start_state_version: 1 }, out.game, { updated_at: 4000000000 });
  return JSON.stringify(out);
}

async function busyShare(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const read = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const pixels = () => page.evaluate(() => (window.Module && Module.svPutPixels) || 0);
  const a = await read();
  const p0 = await pixels();
  await page.waitForTimeout(seconds * 1000);
  const b = await read();
  const p1 = await pixels();
  const wall = b.Timestamp - a.Timestamp;
  return { share: (b.TaskDuration - a.TaskDuration) / wall, pixels: (p1 - p0) / wall };
}

(async () => {
  const server = await serve(site);
  const base = 'http://127.0.0.1:' + server.address().port;
  const browser = await launch();
  const names = wanted.length ? wanted : Object.keys(STATES);
  const results = { blank: [] };
  for (const n of names) results[n] = [];
  for (let round = 0; round < 3; ++round) {
    {
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.goto('about:blank');
      results.blank.push(await busyShare(page));
      await context.close();
    }
    for (const n of names) {
      const state = STATES[n];
      if (!state) throw new Error('no state ' + n);
      const context = await browser.newContext();
      await context.addInitScript((t) => { window.__mockCloud = t; }, cloudFromSave(path.join(ROOMS, state.save)));
      const { page } = await openGame(context, base, { pageObject: MOCK, now: state.now });
      await page.waitForTimeout(3000);  // start-up is not rest
      results[n].push(await busyShare(page));
      await context.close();
    }
  }
  const median = (xs) => xs.slice().sort((x, y) => x - y)[Math.floor(xs.length / 2)];
  for (const [n, runs] of Object.entries(results)) {
    const shares = runs.map((r) => 100 * r.share);
    console.log(`${n.padEnd(6)} busy ${median(shares).toFixed(3)} % of a core (runs: ${shares.map((s) => s.toFixed(3)).join(', ')}),` +
                ` canvas pixels put ${median(runs.map((r) => r.pixels)).toFixed(0)}/s`);
  }
  await browser.close();
  server.close();
})();
