// Browser tests of the web build: node tests/web/run_tests.js <site dir> [part of a test name]
// Exits 77 (skipped) when there is no site or no chromium, 1 on a failure.
'use strict';
const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const { serve, launch, openGame, chromiumPath } = require('./harness');

const site = path.resolve(process.argv[2] || 'build-web/site');
if (!fs.existsSync(path.join(site, 'index.html')) || !chromiumPath()) {
  console.log('skipped: no web build at ' + site + ' (make web) or no chromium');
  process.exit(77);
}
const MOCK = fs.readFileSync(path.join(__dirname, 'mock_page_object.js'), 'utf8');
const FAKE_SDK = fs.readFileSync(path.join(__dirname, 'fake_yandex_sdk.js'), 'utf8');
const calls = (page, name) => page.evaluate((n) => window.__calls.filter((c) => c.name === n), name);
const pushed = async (page) => JSON.parse(await page.evaluate(() => window.__lastCloud));
// The room is built behind the splash, after the first frame; its start-up logs the year seed.
const roomStarted = async (page, log) => {
  for (let i = 0; i < 300 && !log.some((l) => l.startsWith('Sillvane: year_seed')); i++) await page.waitForTimeout(100);
  assert.ok(log.some((l) => l.startsWith('Sillvane: year_seed')), 'the room started');
};
const settle = (page) => page.waitForFunction(() => !window.Module.svSyncing && window.__lastCloud !== undefined);

const MENU = 'UIOverlay/TopRightControls/MenuButton';
const WATER = 'UIOverlay/MainMenuOverlay/MenuPanel/MainVBox/Body/PageHost/CarePage/PageVBox/CareActionsRow/WaterButton';
// Screenshots to look at land here when it is set.
const SHOTS = process.env.SILLVANE_WEB_SHOTS || '';
const shoot = async (page, name) => { if (SHOTS) await page.screenshot({ path: path.join(SHOTS, name) }); };
// Where a visible node of the game's UI dump shows on the page: the middle of its 160x90 canvas
// rect, mapped through the canvas element's box (null while the node is not shown).
const nodeAt = (page, nodePath) => page.evaluate((p) => {
  const n = Module.svUiDump().nodes.find((x) => x.path === p);
  if (!n) return null;
  const box = document.getElementById('canvas').getBoundingClientRect();
  const [x, y, w, h] = n.rect;
  return { x: box.left + (x + w / 2) * box.width / 160, y: box.top + (y + h / 2) * box.height / 90,
           rect: n.rect, disabled: n.disabled, text: n.text };
}, nodePath);
// The node once it has stopped moving (the menu slides in).
const settledNode = async (page, nodePath) => {
  let last = null;
  for (let i = 0; i < 60; i++) {
    const now = await nodeAt(page, nodePath);
    if (now && last && JSON.stringify(now.rect) === JSON.stringify(last.rect)) return now;
    last = now;
    await page.waitForTimeout(100);
  }
  assert.fail('not shown or still moving: ' + nodePath + ' ' + JSON.stringify(last));
};
const cloudSaves = (page) => page.evaluate(() => window.__calls.filter((c) => c.name === 'saveCloudSave').length);

const tests = {
  async 'the page object hears gameReady once, and the callbacks are registered'(browser, base) {
    const context = await browser.newContext();
    const { page, log } = await openGame(context, base, { pageObject: MOCK });
    await roomStarted(page, log);
    await page.waitForTimeout(1000);
    assert.equal((await calls(page, 'gameReady')).length, 1);
    assert.equal((await calls(page, 'initialize')).length, 1);
    assert.deepEqual((await calls(page, 'registerGameApiCallbacks'))[0].args, ['function', 'function']);
    assert.deepEqual((await calls(page, 'registerLanguageCallback'))[0].args, ['function']);
    assert.ok((await calls(page, 'gameplayStart')).length >= 1);
    assert.deepEqual(log.filter((l) => l.startsWith('PAGEERROR')), []);
    await context.close();
  },

  async 'a cloud text with quotes, backslashes, </script>, %s and U+2028 comes back intact'(browser, base) {
    const tricky = 'q"uote \\ back\\\\slash </script><b> %s %d %n \u2028 \u2029 \u00e7\u0131\u0416 end';
    const cloud = JSON.stringify({ game: { updated_at: 1700000000, start_state_version: 1, year_seed: 4242 },
                                   extra: { note: tricky } });
    const context = await browser.newContext();
    await context.addInitScript((c) => { window.__mockCloud = c; }, cloud);
    const { page, log } = await openGame(context, base, { pageObject: MOCK });
    await settle(page);
    const back = await pushed(page);
    assert.equal(back.extra.note, tricky);
    assert.equal(back.game.year_seed, 4242, 'the newer cloud save replaced the new local file');
    for (const c of await calls(page, 'saveCloudSave')) {
      assert.equal(c.args.length, 1);
      assert.equal(typeof c.args[0], 'string');
    }
    assert.deepEqual(log.filter((l) => l.startsWith('PAGEERROR')), []);
    await context.close();
  },

  async 'the local save survives a reload and a closed tab'(browser, base) {
    const context = await browser.newContext();
    let { page } = await openGame(context, base, { pageObject: MOCK });
    await settle(page);
    const first = await pushed(page);
    assert.ok(first.game.year_seed !== undefined);

    await page.reload();
    await page.waitForFunction(() => window.svFirstFrameAt !== undefined);
    await settle(page);
    const reloaded = await pushed(page);
    assert.equal(reloaded.game.year_seed, first.game.year_seed);
    assert.equal(reloaded.game.start_unix_time, first.game.start_unix_time);

    await page.close();
    ({ page } = await openGame(context, base, { pageObject: MOCK }));
    await settle(page);
    const reopened = await pushed(page);
    assert.equal(reopened.game.year_seed, first.game.year_seed);
    await context.close();

    // A fresh profile starts a save of its own (a new random year seed).
    const other = await browser.newContext();
    ({ page } = await openGame(other, base, { pageObject: MOCK }));
    await settle(page);
    assert.notEqual((await pushed(page)).game.year_seed, first.game.year_seed);
    await other.close();
  },

  async 'a hidden tab and a blurred window are one focus loss: the game saves and pushes once'(browser, base) {
    const context = await browser.newContext();
    const { page } = await openGame(context, base, { pageObject: MOCK });
    await settle(page);
    const saves = async () => (await calls(page, 'saveCloudSave')).length;
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const windowEvent = (type) => page.evaluate((t) => window.dispatchEvent(new FocusEvent(t)), type);

    const before = await saves();
    await setHidden(true);
    assert.equal(await saves(), before + 1, 'hiding the tab saves at once, without waiting for a frame');
    await windowEvent('blur');
    await page.waitForTimeout(200);
    assert.equal(await saves(), before + 1, 'the blur of the same focus loss does not save again');
    await setHidden(false);
    await page.waitForTimeout(200);
    assert.equal(await saves(), before + 1, 'still blurred: no focus gained');
    await windowEvent('focus');
    await page.waitForTimeout(200);
    const resumed = await saves();  // the resume refresh may save too
    await windowEvent('blur');
    assert.equal(await saves(), resumed + 1, 'a new focus loss saves again');
    await context.close();
  },

  async 'the platform pause stops play and saves at once; its resume, not a focus gain, brings play back'(browser, base) {
    const context = await browser.newContext();
    const { page } = await openGame(context, base, { pageObject: MOCK });
    await settle(page);
    const play = () => page.evaluate(() => window.__calls.map((c) => c.name).filter((n) => n.startsWith('gameplay')));
    const saves = async () => (await calls(page, 'saveCloudSave')).length;
    const windowEvent = (type) => page.evaluate((t) => window.dispatchEvent(new FocusEvent(t)), type);
    assert.deepEqual(await play(), ['gameplayStart']);

    const before = await saves();
    await page.evaluate(() => window.__pause());
    assert.deepEqual(await play(), ['gameplayStart', 'gameplayStop']);
    assert.equal(await saves(), before + 1, 'the pause saves and pushes at once');
    await windowEvent('blur');
    await windowEvent('focus');
    await page.waitForTimeout(200);
    assert.deepEqual(await play(), ['gameplayStart', 'gameplayStop'], 'a focus gain under the platform pause');
    assert.equal(await saves(), before + 1, 'the blur under the pause saves nothing more');
    await page.evaluate(() => window.__resume());
    assert.deepEqual(await play(), ['gameplayStart', 'gameplayStop', 'gameplayStart']);
    await context.close();
  },

  async 'a page without the page object runs standalone with one warning'(browser, base) {
    const context = await browser.newContext();
    const { page, log } = await openGame(context, base, { pageObject: '' });
    await roomStarted(page, log);
    await page.waitForTimeout(500);
    assert.equal(log.filter((l) => l.includes('has no SillvaneYandexBridge')).length, 1);
    assert.deepEqual(log.filter((l) => l.startsWith('PAGEERROR')), []);
    const drawn = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return c.width >= 160 && c.height >= 90;
    });
    assert.ok(drawn);
    await context.close();
  },

  async 'a page object that throws or answers with the wrong types costs one warning each'(browser, base) {
    const context = await browser.newContext();
    const broken = MOCK.replace("return 'en';", "throw new Error('no language');")
                       .replace("return window.__mockCloud || '{}';", 'return 42;')
                       .replace('registerGameApiCallbacks: function', 'registerGameApiCallbacks: 7, unused: function');
    const { page, log } = await openGame(context, base, { pageObject: broken });
    await settle(page);
    const warnings = log.filter((l) => l.includes('YandexPlatformBridge'));
    assert.equal(warnings.filter((l) => l.includes('getLanguage')).length, 1, warnings.join('\n'));
    assert.equal(warnings.filter((l) => l.includes('getCloudSave')).length, 1, warnings.join('\n'));
    assert.equal(warnings.length, 2, warnings.join('\n'));
    assert.deepEqual(log.filter((l) => l.startsWith('PAGEERROR')), []);
    assert.equal((await calls(page, 'gameReady')).length, 1, 'the game still started');
    assert.equal((await pushed(page)).save.schema_version, 8, 'and saved its own file');
    await context.close();
  },

  async 'the room plays its sounds through Web Audio: the first file the browser decodes, decoded once'(browser, base) {
    const cases = [
      { name: 'Ogg Vorbis', init: () => {}, ext: '.ogg' },
      // No .mp3 is served, so a browser without Vorbis goes on to the .wav.
      { name: 'no Ogg Vorbis', ext: '.wav', init: () => {
        const own = HTMLMediaElement.prototype.canPlayType;
        HTMLMediaElement.prototype.canPlayType = function (t) { return /ogg/.test(t) ? '' : own.call(this, t); };
      } },
    ];
    for (const c of cases) {
      const context = await browser.newContext();
      await context.addInitScript(c.init);
      const fetched = [];
      context.on('request', (r) => { if (r.url().includes('/assets/audio/')) fetched.push(new URL(r.url()).pathname.slice(1)); });
      const { page, log } = await openGame(context, base, { pageObject: MOCK });
      await page.waitForFunction(() => Module.svAudio && Module.svAudio.state().clips.every((k) => k.decoded) &&
                                       Module.svAudio.state().voices.some((v) => v.sounding));
      const state = await page.evaluate(() => Module.svAudio.state());
      const sounds = ['assets/audio/music/main_theme', 'assets/audio/sfx/water_plant', 'assets/audio/sfx/wipe_window'];
      assert.deepEqual(state.clips.map((k) => k.path).sort(), sounds.map((n) => n + c.ext), c.name);
      assert.deepEqual(state.voices.map((v) => [v.path, v.loop]), [[sounds[0] + c.ext, true]], c.name + ': the theme loops');
      assert.ok(state.voices[0].gain > 0, c.name);
      await page.waitForTimeout(300);
      assert.ok((await page.evaluate(() => Module.svAudio.state().voices[0].position)) > state.voices[0].position, 'it plays');
      assert.deepEqual(fetched.sort(), sounds.map((n) => n + c.ext), c.name + ': each fetched once, nothing else');
      assert.deepEqual(log.filter((l) => l.startsWith('PAGEERROR') || l.includes('did not decode')), []);
      await context.close();
    }
  },

  async 'a voice that plays to its end is reported once; a stopped or paused one is not'(browser, base) {
    const context = await browser.newContext();
    const { page } = await openGame(context, base, { pageObject: '' });
    await page.waitForFunction(() => Module.svAudio && Module.svAudio.state().clips.every((k) => k.decoded) &&
                                     Module.svAudio.state().clips.length > 0);
    // Voices of the page's own (silent, ids far above the game's) near the end of the watering clip.
    const ended = await page.evaluate(async () => {
      const A = Module.svAudio, seen = [];
      const push = A.ended.push.bind(A.ended);
      A.ended.push = (id) => { seen.push(id); return push(id); };
      const clip = Number(Object.keys(A.clips).find((k) => A.clips[k].url.includes('water_plant')));
      const near = A.clips[clip].buffer.duration - 0.2;
      sv_wa_play(1000001, clip, near, 0, 0);   // runs out
      sv_wa_play(1000002, clip, near, 0, 0);   // stopped first
      sv_wa_stop(1000002);
      sv_wa_play(1000003, clip, near, 0, 0);   // paused where it is
      sv_wa_pause(1000003, 1);
      await new Promise((ok) => setTimeout(ok, 800));
      return { seen, active: [1000001, 1000002, 1000003].map((v) => sv_wa_active(v)), near, paused: sv_wa_position(1000003) };
    });
    assert.deepEqual(ended.seen, [1000001]);
    assert.deepEqual(ended.active, [0, 0, 1]);
    assert.ok(Math.abs(ended.paused - ended.near) < 0.05, 'the paused voice kept its place: ' + JSON.stringify(ended));
    await context.close();
  },

  async 'a suspended audio context waits for the first gesture'(browser, base) {
    const context = await browser.newContext();
    await context.addInitScript(() => {
      const Own = window.AudioContext;
      window.AudioContext = class extends Own { constructor() { super(); this.suspend(); } };
    });
    const { page } = await openGame(context, base, { pageObject: MOCK });
    await page.waitForFunction(() => Module.svAudio && Module.svAudio.state().voices.some((v) => v.sounding));
    const held = await page.evaluate(() => Module.svAudio.state());
    assert.equal(held.context, 'suspended');
    await page.waitForTimeout(300);
    assert.equal((await page.evaluate(() => Module.svAudio.state().voices[0].position)), held.voices[0].position);
    await page.mouse.click(5, 5);
    await page.waitForFunction(() => Module.svAudio.state().context === 'running', null, { timeout: 5000 });
    await page.waitForFunction((p) => Module.svAudio.state().voices[0].position > p, held.voices[0].position);
    await context.close();
  },

  async 'a platform pause or a hidden tab silences the game within 2 s, stops play, and the resume brings the theme back where it was'(browser, base) {
    const setHidden = (page, hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const causes = [
      { name: 'platform pause', pause: (page) => page.evaluate(() => window.__pause()),
        resume: (page) => page.evaluate(() => window.__resume()) },
      { name: 'hidden tab', pause: (page) => setHidden(page, true), resume: (page) => setHidden(page, false) },
    ];
    const audible = (page) => page.evaluate(() => Module.svAudio.state().voices.filter((v) => v.sounding && v.gain > 0));
    const play = (page) => page.evaluate(() => window.__calls.map((c) => c.name).filter((n) => n.startsWith('gameplay')));
    for (const c of causes) {
      const context = await browser.newContext();
      const { page } = await openGame(context, base, { pageObject: MOCK });
      await page.waitForFunction(() => Module.svAudio && Module.svAudio.state().voices.some((v) => v.sounding && v.position > 0.2));
      await c.pause(page);
      await page.waitForFunction(() => Module.svAudio.state().voices.every((v) => !v.sounding || v.gain === 0),
                                 null, { timeout: 2000 });
      assert.deepEqual((await play(page)).slice(-1), ['gameplayStop'], c.name);
      const [theme] = await page.evaluate(() => Module.svAudio.state().voices);
      assert.ok(theme && theme.paused, c.name + ': the theme is paused, not dropped');
      await page.waitForTimeout(300);
      assert.deepEqual(await audible(page), [], c.name + ': still silent');

      await c.resume(page);
      await page.waitForFunction(() => Module.svAudio.state().voices.some((v) => v.sounding && v.gain > 0),
                                 null, { timeout: 2000 });
      const [back] = await page.evaluate(() => Module.svAudio.state().voices);
      assert.equal(back.voice, theme.voice, c.name + ': the same voice continues');
      assert.ok(back.position >= theme.position && back.position < theme.position + 1, c.name + ': ' + JSON.stringify([theme, back]));
      assert.deepEqual((await play(page)).slice(-1), ['gameplayStart'], c.name);
      await context.close();
    }
  },

  async 'the platform language changes the interface only while the stored choice is auto'(browser, base) {
    const cases = [
      { stored: null, start: 'en', after: 'tr' },
      { stored: 'es', start: 'es', after: 'es' },
    ];
    for (const c of cases) {
      const context = await browser.newContext();
      if (c.stored) {
        const cloud = JSON.stringify({ game: { updated_at: 1700000000, start_state_version: 1, year_seed: 5 },
                                       settings: { language: c.stored } });
        await context.addInitScript((t) => { window.__mockCloud = t; }, cloud);
      }
      const { page, log } = await openGame(context, base, { pageObject: MOCK });
      const locale = () => {
        const lines = log.filter((l) => l.startsWith('Language: interface in '));
        return lines.length ? lines[lines.length - 1].slice('Language: interface in '.length) : null;
      };
      await roomStarted(page, log);
      assert.equal(locale(), c.start, JSON.stringify(c));
      await page.evaluate(() => window.__language('tr-TR'));
      await page.waitForTimeout(300);
      assert.equal(locale(), c.after, JSON.stringify(c));
      await context.close();
    }
  },

  async 'the canvas takes the largest whole scale that fits, in device pixels'(browser, base) {
    const cases = [
      { viewport: [1280, 720], dpr: 1, backing: [1280, 720], css: 1280 },
      { viewport: [1000, 700], dpr: 1, backing: [960, 540], css: 960 },
      { viewport: [390, 844], dpr: 1, backing: [320, 180], css: 320 },
      { viewport: [390, 844], dpr: 2, backing: [640, 360], css: 320 },
      { viewport: [100, 100], dpr: 1, backing: [160, 90], css: 100 },  // too small: scaled down
    ];
    for (const c of cases) {
      const context = await browser.newContext({ viewport: { width: c.viewport[0], height: c.viewport[1] }, deviceScaleFactor: c.dpr });
      const { page } = await openGame(context, base, { pageObject: '' });
      const got = await page.evaluate(() => {
        const el = document.getElementById('canvas');
        return { backing: [el.width, el.height], css: el.getBoundingClientRect().width, rendering: getComputedStyle(el).imageRendering };
      });
      assert.deepEqual(got, { backing: c.backing, css: c.css, rendering: 'pixelated' }, JSON.stringify(c));
      await context.close();
    }
  },

  async 'F11 toggles full screen, and a resized page gets a new scale'(browser, base) {
    const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
    const { page } = await openGame(context, base, { pageObject: '' });
    await page.keyboard.press('F11');
    await page.waitForFunction(() => !!document.fullscreenElement, null, { timeout: 5000 });
    await page.keyboard.press('F11');
    await page.waitForFunction(() => !document.fullscreenElement, null, { timeout: 5000 });
    await page.setViewportSize({ width: 500, height: 400 });
    await page.waitForFunction(() => document.getElementById('canvas').width === 480);
    await context.close();
  },

  async 'the menu button and Water, clicked or tapped where they show, push a cloud copy with today watered'(browser, base) {
    const cases = [
      { name: 'desktop mouse', shot: 'menu_1280x720.png', context: { viewport: { width: 1280, height: 720 } },
        press: (page, p) => page.mouse.click(p.x, p.y) },
      // A phone held upright: a tap is one press (a second, emulated click would close the menu again).
      { name: 'phone touch', shot: 'menu_390x844.png',
        context: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
        press: (page, p) => page.touchscreen.tap(p.x, p.y) },
    ];
    for (const c of cases) {
      const context = await browser.newContext(c.context);
      const { page, log } = await openGame(context, base, { pageObject: MOCK });
      await settle(page);
      await c.press(page, await settledNode(page, MENU));
      const water = await settledNode(page, WATER);
      assert.equal(water.disabled, false, c.name);
      await shoot(page, c.shot);
      const before = await cloudSaves(page);
      await c.press(page, water);
      await page.waitForFunction((n) => window.__calls.filter((k) => k.name === 'saveCloudSave').length > n, before);
      const cloud = await pushed(page);
      assert.deepEqual(cloud.plant.decisions_by_date, { '2026-07-14': 1 }, c.name);
      assert.equal(cloud.stats.total_watered_days, 1, c.name);
      assert.equal((await nodeAt(page, WATER)).disabled, true, c.name + ': watered once a day');
      assert.deepEqual(log.filter((l) => l.startsWith('PAGEERROR') || l.startsWith('ERROR')), [], c.name);
      await context.close();
    }
  },

  async 'on a phone held sideways every menu target is at least 44 CSS px high'(browser, base) {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3,
                                               hasTouch: true, isMobile: true });
    const { page, log } = await openGame(context, base, { pageObject: MOCK });
    await settle(page);
    const menu = await settledNode(page, MENU);
    await page.touchscreen.tap(menu.x, menu.y);
    await settledNode(page, WATER);
    await shoot(page, 'menu_844x390_touch.png');
    // Every button and slider the player can reach, in CSS px on the page.
    const heights = await page.evaluate(() => {
      const box = document.getElementById('canvas').getBoundingClientRect();
      return Module.svUiDump().nodes
        .filter((n) => (n.type === 'Button' || n.type === 'HSlider') &&
                       (n.path.startsWith('UIOverlay/MainMenuOverlay/') || n.path.endsWith('/MenuButton')))
        .map((n) => ({ path: n.path, css: n.rect[3] * box.height / 90 }));
    });
    assert.ok(heights.length >= 6, JSON.stringify(heights));
    for (const h of heights) assert.ok(h.css >= 44, h.path + ' is ' + h.css.toFixed(1) + ' CSS px high');
    assert.deepEqual(log.filter((l) => l.startsWith('PAGEERROR') || l.startsWith('ERROR')), []);
    await context.close();
  },

  async 'a newer cloud save with an adult plant replaces the local one before the plant loads'(browser, base) {
    const context = await browser.newContext();
    let { page } = await openGame(context, base, { pageObject: MOCK });
    await settle(page);
    const local = await pushed(page);
    assert.equal(local.plant.stage, 1, 'a new local sprout first');
    const adult = {
      save: { schema_version: 8 },
      game: { start_state_version: 1, start_unix_time: local.game.start_unix_time - 34 * 86400,
              updated_at: local.game.updated_at + 60, year_seed: 1234567 },
      plant: { current_lifecycle_id: 1, decisions_by_date: { '2026-07-13': 1 }, dry_days: 0, is_dead: false,
               is_sprouting: false, last_processed_date: '2026-07-13', last_watered_date: '2026-07-13',
               planted_date: '2026-06-10', sprout_started_date: '2026-06-10', stage: 10,
               successful_growth_days: 28, visual_growth_phase: 'ADULT' },
    };
    await page.close();
    await context.addInitScript((t) => { window.__mockCloud = t; }, JSON.stringify(adult));
    let log;
    ({ page, log } = await openGame(context, base, { pageObject: MOCK }));
    await settle(page);
    const replaced = log.indexOf('Sillvane: the cloud save replaced the local file');
    const plantLines = log.map((l, i) => [l, i]).filter(([l]) => /^Day \d+ plant: /.test(l));
    assert.ok(replaced >= 0, log.join('\n'));
    assert.ok(plantLines.length > 0 && plantLines.every(([l, i]) => i > replaced && / stage=10 /.test(l)),
              'only the adult plant is shown: ' + plantLines.map(([l]) => l).join('\n'));
    const back = await pushed(page);
    assert.equal(back.plant.stage, 10);
    assert.equal(back.game.year_seed, 1234567);
    await shoot(page, 'cloud_adult.png');
    await context.close();
  },

  async 'the reference page script on the platform SDK: cloud read first, flushed writes, ready once'(browser, base) {
    const cloud = JSON.stringify({ game: { updated_at: 1700000000, start_state_version: 1, year_seed: 777 } });
    const context = await browser.newContext();
    await context.addInitScript((c) => { window.__sdkData = { sillvane_save: c }; }, cloud);
    const { page, log } = await openGame(context, base, { scripts: { '**/sdk.js': FAKE_SDK } });
    await page.waitForFunction(() => window.__sdk.saved !== null);
    const sdk = await page.evaluate(() => window.__sdk);
    assert.ok(sdk.calls.indexOf('getData') >= 0 && sdk.calls.indexOf('getData') < sdk.calls.indexOf('LoadingAPI.ready'),
              sdk.calls.join(' '));
    assert.equal(sdk.calls.filter((c) => c === 'LoadingAPI.ready').length, 1);
    assert.ok(sdk.calls.includes('GameplayAPI.start'));
    assert.ok(sdk.calls.filter((c) => c.startsWith('setData')).every((c) => c === 'setData:true'), 'flushed');
    assert.equal(JSON.parse(sdk.saved.sillvane_save).game.year_seed, 777, 'the platform cloud save was taken');
    assert.equal(await page.evaluate(() => SillvaneYandexBridge.getLanguage()), 'tr');
    assert.equal(await page.evaluate(() => localStorage.getItem('sillvane_cloud_save')), null, 'no local copy beside the SDK');

    // The platform's pause and resume reach the game's callbacks.
    assert.deepEqual(Object.keys(sdk.handlers).sort(), ['game_api_pause', 'game_api_resume']);
    await page.evaluate(() => { window.__sdk.handlers.game_api_pause(); window.__sdk.handlers.game_api_resume(); });

    // Over the platform's limit nothing is sent (counted within one task: the resume's own save
    // lands at the end of a later frame).
    const [writes, after] = await page.evaluate(() => {
      const count = () => window.__sdk.calls.filter((c) => c.startsWith('setData')).length;
      const before = count();
      SillvaneYandexBridge.saveCloudSave('{"pad":"' + 'x'.repeat(200 * 1024) + '"}');
      return [before, count()];
    });
    assert.equal(after, writes);
    assert.equal(log.filter((l) => l.includes('over the platform limit')).length, 1, log.join('\n'));
    assert.deepEqual(log.filter((l) => l.startsWith('PAGEERROR') || l.includes('callback threw')), []);
    await context.close();
  },

  async 'a second tab of the same site says the game is already open, starts nothing and writes nothing'(browser, base) {
    const context = await browser.newContext();
    const { page: first } = await openGame(context, base, { pageObject: MOCK });
    await settle(first);
    const second = await context.newPage();
    const log = [];
    second.on('console', (m) => log.push(m.text()));
    second.on('pageerror', (e) => log.push('PAGEERROR ' + e.message));
    await second.route('**/sillvane_yandex_bridge.js', (r) => r.fulfill({ contentType: 'text/javascript', body: MOCK }));
    await second.goto(base + '/?nosplash=1');
    await second.waitForFunction(() => window.svAlreadyOpen === true, null, { timeout: 30000 });
    assert.equal(await second.evaluate(() => document.getElementById('already-open').textContent),
                 'Sillvane is already open. Close the other window to play here.');
    assert.ok(await second.isVisible('#already-open'));
    assert.ok(!(await second.isVisible('#loading')), 'the loading bar is gone');
    assert.equal(await second.evaluate(() => document.querySelector('script[src="sillvane.js"]')), null, 'the game was not loaded');
    // It asked the platform for the player's language only: no start, no cloud copy.
    assert.deepEqual(await second.evaluate(() => window.__calls.map((c) => c.name)), ['getLanguage']);
    assert.deepEqual(log.filter((l) => l.startsWith('PAGEERROR')), []);
    await shoot(second, 'already_open.png');

    // Once the first tab is closed, the second plays after a reload.
    await first.close();
    await second.reload();
    await second.waitForFunction(() => window.svFirstFrameAt !== undefined, null, { timeout: 30000 });
    assert.notEqual(await second.evaluate(() => window.svAlreadyOpen), true);
    await context.close();
  },

  async 'a page object that throws when read is a missing one: the game starts without it'(browser, base) {
    const context = await browser.newContext();
    await context.addInitScript(() => {
      Object.defineProperty(window, 'SillvaneYandexBridge', { configurable: true, get() { throw new Error('blocked'); } });
    });
    const { page, log } = await openGame(context, base);
    await roomStarted(page, log);
    assert.ok(log.some((l) => l.includes('the page has no SillvaneYandexBridge')), log.join('\n'));
    assert.deepEqual(log.filter((l) => l.startsWith('PAGEERROR')), []);
    await context.close();
  },

  async 'the reference page script runs locally with its localStorage cloud'(browser, base) {
    const context = await browser.newContext();
    const { page, log } = await openGame(context, base);
    await page.waitForFunction(() => !!localStorage.getItem('sillvane_cloud_save'));
    const stored = JSON.parse(await page.evaluate(() => localStorage.getItem('sillvane_cloud_save')));
    assert.ok(stored.game && stored.game.year_seed !== undefined);
    assert.deepEqual(log.filter((l) => l.startsWith('PAGEERROR')), []);
    await context.close();
  },
};

(async () => {
  const server = await serve(site);
  const base = 'http://127.0.0.1:' + server.address().port;
  const browser = await launch();
  let failed = 0;
  const only = process.argv[3] || '';
  for (const [name, test] of Object.entries(tests)) {
    if (!name.includes(only)) continue;
    try {
      await test(browser, base);
      console.log('ok   ' + name);
    } catch (e) {
      failed++;
      console.log('FAIL ' + name + '\n' + (e && e.stack ? e.stack : e));
    }
  }
  await browser.close();
  server.close();
  console.log(failed ? failed + ' failed' : 'all passed');
  process.exit(failed ? 1 : 0);
})();
