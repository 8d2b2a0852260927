// Browser tests of the web build: node tests/web/run_tests.js <site dir> [part of a test name]
// Exits 77 (skipped) when there is no site, no chromium or no playwright-core, 1 on a failure.
// Every wait is for a state (a console line, the UI dump, a call the page saw, a number of the
// page's frames), never for a time: the tests run on busy machines.
'use strict';
const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');

const site = path.resolve(process.argv[2] || 'build-web/site');
try {
  require.resolve('playwright-core');
} catch (e) {
  console.log('skipped: playwright-core is not installed (cd tests/web && npm ci)');
  process.exit(77);
}
const { serve, launch, openGame, chromiumPath, frames } = require('./harness');
if (!fs.existsSync(path.join(site, 'index.html')) || !chromiumPath()) {
  console.log('skipped: no web build at ' + site + ' (make web) or no chromium');
  process.exit(77);
}
const MOCK = fs.readFileSync(path.join(__dirname, 'mock_page_object.js'), 'utf8');
const FAKE_SDK = fs.readFileSync(path.join(__dirname, 'fake_yandex_sdk.js'), 'utf8');
const calls = (page, name) => page.evaluate((n) => window.__calls.filter((c) => c.name === n), name);
const pushed = async (page) => JSON.parse(await page.evaluate(() => window.__lastCloud));
// The room is built behind the splash, after the first frame; its start-up logs the year seed.
const roomStarted = (page, log) => log.waitFor((l) => l.startsWith('Sillvane: year_seed'), 'the room started');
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
// The node once it shows and nothing is moving any more (the UI dump says when the menu has
// finished sliding in and its page has faded in).
const settledNode = async (page, nodePath) => {
  await page.waitForFunction((p) => {
    const dump = Module.svUiDump();
    return !dump.animating && dump.nodes.some((x) => x.path === p);
  }, nodePath, { timeout: 60000 });
  return nodeAt(page, nodePath);
};
const pressedIn = (page, nodePath) => page.evaluate((p) => {
  const n = Module.svUiDump().nodes.find((x) => x.path === p);
  return n ? n.pressed : undefined;
}, nodePath);
const SETTINGS = 'UIOverlay/MainMenuOverlay/MenuPanel/MainVBox/Header/SettingsButton';
const SETTINGS_ROWS = 'UIOverlay/MainMenuOverlay/MenuPanel/MainVBox/Body/PageHost/SettingsPage/PageVBox/';
const SHOW_CLOCK = SETTINGS_ROWS + 'SETTINGS_SHOW_CLOCK_Row/ShowClockCheckBox';
const FULLSCREEN = SETTINGS_ROWS + 'SETTINGS_FULLSCREEN_Row/FullScreenCheckBox';
// The menu, then its Settings page, each pressed once it has settled.
const openSettings = async (page, press) => {
  await press(await settledNode(page, MENU));
  await press(await settledNode(page, SETTINGS));
  await settledNode(page, SHOW_CLOCK);
};
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'hidden', { value: h, configurable: true });
  Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);
// A catalogue's texts (msgid -> msgstr, one-line entries).
const catalogue = (lang) => {
  const text = fs.readFileSync(path.join(__dirname, '..', '..', 'localization', 'ui.' + lang + '.po'), 'utf8');
  const out = {};
  for (const m of text.matchAll(/^msgid "(.*)"\nmsgstr "(.*)"$/gm)) out[m[1]] = JSON.parse('"' + m[2] + '"');
  return out;
};
// A platform's cloud save with an adult plant, saved long ago (newer than any new local file).
const ADULT = {
  save: { schema_version: 8 },
  game: { start_state_version: 1, start_unix_time: 1781049600, updated_at: 1700000000, year_seed: 1234567 },
  plant: { current_lifecycle_id: 1, decisions_by_date: { '2026-07-13': 1 }, dry_days: 0, is_dead: false,
           is_sprouting: false, last_processed_date: '2026-07-13', last_watered_date: '2026-07-13',
           planted_date: '2026-06-10', sprout_started_date: '2026-06-10', stage: 10,
           successful_growth_days: 28, visual_growth_phase: 'ADULT' },
};
const cloudSaves = (page) => page.evaluate(() => window.__calls.filter((c) => c.name === 'saveCloudSave').length);

const tests = {
  async 'the page object hears gameReady once, and the callbacks are registered'(browser, base) {
    const context = await browser.newContext();
    const { page, log } = await openGame(context, base, { pageObject: MOCK });
    await roomStarted(page, log);
    await page.waitForFunction(() => window.__calls.some((c) => c.name === 'gameReady'));
    await frames(page, 5);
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
    await frames(page);
    assert.equal(await saves(), before + 1, 'the blur of the same focus loss does not save again');
    await setHidden(false);
    await frames(page);
    assert.equal(await saves(), before + 1, 'still blurred: no focus gained');
    await windowEvent('focus');
    await frames(page);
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
    await frames(page);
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
    await frames(page);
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
    const broken = MOCK.replace("return window.__mockLanguage || 'en';", "throw new Error('no language');")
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
      await page.waitForFunction((p) => Module.svAudio.state().voices[0].position > p, state.voices[0].position);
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
    await page.evaluate(() => {
      const A = Module.svAudio, seen = window.__endedSeen = [];
      const push = A.ended.push.bind(A.ended);
      A.ended.push = (id) => { seen.push(id); return push(id); };
      const clip = Number(Object.keys(A.clips).find((k) => A.clips[k].url.includes('water_plant')));
      window.__near = A.clips[clip].buffer.duration - 0.2;
      sv_wa_play(1000001, clip, window.__near, 0, 0);   // runs out
      sv_wa_play(1000002, clip, window.__near, 0, 0);   // stopped first
      sv_wa_stop(1000002);
      sv_wa_play(1000003, clip, window.__near, 0, 0);   // paused where it is
      sv_wa_pause(1000003, 1);
    });
    // The first voice has run out; the others had their chance to be (wrongly) reported by then.
    await page.waitForFunction(() => window.__endedSeen.includes(1000001));
    await frames(page, 5);
    const ended = await page.evaluate(() => ({ seen: window.__endedSeen, active: [1000001, 1000002, 1000003].map((v) => sv_wa_active(v)),
                                              near: window.__near, paused: sv_wa_position(1000003) }));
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
    await frames(page, 10);
    assert.equal((await page.evaluate(() => Module.svAudio.state().voices[0].position)), held.voices[0].position);
    await page.mouse.click(5, 5);
    await page.waitForFunction(() => Module.svAudio.state().context === 'running');
    await page.waitForFunction((p) => Module.svAudio.state().voices[0].position > p, held.voices[0].position);
    await context.close();
  },

  async 'a platform pause or a hidden tab silences the game at once, stops play, and the resume brings the theme back where it was'(browser, base) {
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
      // At once: by the game's next frames, whatever the machine's load.
      await frames(page, 2);
      assert.deepEqual(await audible(page), [], c.name + ': silent two frames after the pause');
      assert.deepEqual((await play(page)).slice(-1), ['gameplayStop'], c.name);
      const [theme] = await page.evaluate(() => Module.svAudio.state().voices);
      assert.ok(theme && theme.paused, c.name + ': the theme is paused, not dropped');
      await frames(page, 10);
      assert.deepEqual(await audible(page), [], c.name + ': still silent');

      await c.resume(page);
      await page.waitForFunction(() => Module.svAudio.state().voices.some((v) => v.sounding && v.gain > 0));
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
      // The page's callback reaches the game at once.
      await page.evaluate(() => window.__language('tr-TR'));
      await frames(page);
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
    await page.waitForFunction(() => !!document.fullscreenElement);
    await page.keyboard.press('F11');
    await page.waitForFunction(() => !document.fullscreenElement);
    await page.setViewportSize({ width: 500, height: 400 });
    await page.waitForFunction(() => document.getElementById('canvas').width === 480);
    await context.close();
  },

  async 'a room at rest stops its animation frames; the rain wakes it for its steps and puts only the window'(browser, base) {
    for (const room of [{ seed: 3, now: '2026-07-14T12:00', rain: false }, { seed: 198, now: '2026-07-15T02:00', rain: true }]) {
      const context = await browser.newContext();
      const cloud = JSON.stringify({ game: { updated_at: 4000000000, start_state_version: 1, year_seed: room.seed } });
      await context.addInitScript((t) => { window.__mockCloud = t; }, cloud);
      const { page, log } = await openGame(context, base, { pageObject: MOCK, now: room.now });
      await roomStarted(page, log);
      await page.waitForFunction(() => window.Module.svResting === 1);
      if (room.rain) {
        // Each step of the rain changes the window only: far less than the whole canvas.
        const whole = await page.evaluate(() => { const c = document.getElementById('canvas'); return c.width * c.height; });
        for (let step = 0; step < 3; step++) {
          const before = await page.evaluate(() => window.Module.svPutPixels);
          await page.waitForFunction((b) => window.Module.svPutPixels > b && window.Module.svResting === 1, before);
          const put = (await page.evaluate(() => window.Module.svPutPixels)) - before;
          assert.ok(put < whole / 2, `a rain step put ${put} of ${whole} pixels`);
        }
      }
      assert.deepEqual(log.filter((l) => l.startsWith('PAGEERROR')), []);
      await context.close();
    }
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

  async 'a cloud read that answers late keeps the platform\'s adult plant: nothing is written before it, the adult shows after it'(browser, base) {
    const context = await browser.newContext();
    await context.addInitScript((t) => { window.__sdkData = { sillvane_save: t }; window.__sdkHoldRead = true; },
                                JSON.stringify(ADULT));
    const { page, log } = await openGame(context, base, { scripts: { '**/sdk.js': FAKE_SDK } });
    await log.waitFor((l) => /^Day \d+\/360 started/.test(l), 'the first day, with a new sprout');
    await setHidden(page, true);   // a pause writes the file at once
    await setHidden(page, false);
    await frames(page);
    assert.deepEqual(await page.evaluate(() => window.__sdk.calls.filter((c) => c.startsWith('setData'))), [],
                     'no write before the read answered');
    const shown = log.length;
    await page.evaluate(() => window.__sdk.answer());
    await log.waitFor((l) => l === 'Sillvane: the cloud save replaced the local file');
    await log.waitFor((l) => / plant: .*stage=10 /.test(l), 'the adult shown');
    assert.ok(log.slice(shown).filter((l) => / plant: /.test(l)).every((l) => / stage=10 /.test(l)), log.slice(shown).join('\n'));
    await page.waitForFunction(() => window.__sdk.saved !== null);
    const saved = JSON.parse(await page.evaluate(() => window.__sdk.saved.sillvane_save));
    assert.equal(saved.plant.stage, 10);
    assert.equal(saved.game.year_seed, ADULT.game.year_seed);
    await shoot(page, 'late_cloud_adult.png');
    await context.close();
  },

  async 'a rejected cloud read writes nothing to the platform and is tried again until it answers'(browser, base) {
    const context = await browser.newContext();
    // A new player: the platform has nothing stored yet, once it answers.
    await context.addInitScript(() => { window.__sdkData = {}; window.__sdkFailReads = true; });
    const { page, log } = await openGame(context, base, { scripts: { '**/sdk.js': FAKE_SDK } });
    await roomStarted(page, log);
    await setHidden(page, true);
    await setHidden(page, false);
    await page.waitForFunction(() => window.__sdk.calls.filter((c) => c === 'getData').length >= 2, null, { timeout: 60000 });
    assert.deepEqual(await page.evaluate(() => window.__sdk.calls.filter((c) => c.startsWith('setData'))), []);
    assert.ok(log.some((l) => l.includes('could not read the player\'s data')), log.join('\n'));
    // Once the platform answers, the local save goes out.
    await page.evaluate(() => { window.__sdkFailReads = false; });
    await log.waitFor((l) => l === 'Sillvane: the late cloud save did not replace the local file');
    await page.waitForFunction(() => window.__sdk.saved !== null, null, { timeout: 60000 });
    const saved = JSON.parse(await page.evaluate(() => window.__sdk.saved.sillvane_save));
    const seed = log.find((l) => l.startsWith('Sillvane: year_seed=')).slice('Sillvane: year_seed='.length);
    assert.equal(String(saved.game.year_seed), seed);
    assert.equal(saved.plant.stage, 1);
    await context.close();
  },

  async 'a platform pause before the game listens holds play and sound until the resume'(browser, base) {
    const context = await browser.newContext();
    await context.addInitScript(() => { window.__sdkPauseAtStart = true; });
    const { page, log } = await openGame(context, base, { scripts: { '**/sdk.js': FAKE_SDK } });
    await roomStarted(page, log);
    await page.waitForFunction(() => window.__sdk.calls.includes('LoadingAPI.ready'));
    await page.waitForFunction(() => Module.svAudio && Module.svAudio.state().clips.length > 0 &&
                                     Module.svAudio.state().clips.every((k) => k.decoded));
    await frames(page, 10);
    const audible = () => page.evaluate(() => Module.svAudio.state().voices.filter((v) => v.sounding && v.gain > 0));
    assert.deepEqual(await page.evaluate(() => window.__sdk.calls.filter((c) => c.startsWith('GameplayAPI'))), []);
    assert.deepEqual(await audible(), []);
    await page.evaluate(() => window.__sdk.handlers.game_api_resume());
    await page.waitForFunction(() => window.__sdk.calls.includes('GameplayAPI.start'));
    await page.waitForFunction(() => Module.svAudio.state().voices.some((v) => v.sounding && v.gain > 0));
    await context.close();
  },

  // The page spaces copies CLOUD_GAP (5 s) apart while changes keep coming. A burst that a busy
  // machine stretches over more than one gap may send one more copy per gap; the spacing is the
  // rule, and a burst shorter than two gaps sends at most 3.
  async 'a burst of 20 changes sends at most 3 cloud copies, spaced, the last with the final state'(browser, base) {
    const GAP = 5000;
    const cases = [
      { name: 'the clock box pressed 21 times',
        burst: async (page, press) => {
          const box = await settledNode(page, SHOW_CLOCK);
          for (let i = 0; i < 21; i++) {
            await press(box);
            await frames(page, 1);
          }
          assert.equal(await pressedIn(page, SHOW_CLOCK), false, 'an odd number of presses turns the clock off');
        },
        final: (save) => save.settings.show_clock === false },
      { name: 'the master volume dragged from full to nothing in 20 steps',
        burst: async (page) => {
          const slider = await page.evaluate(() => Module.svUiDump().nodes.find((n) => n.path.endsWith('/master_volume')).path);
          const s = await settledNode(page, slider);
          const box = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect());
          const [x, , w] = s.rect;
          const right = box.left + (x + w - 0.5) * box.width / 160, left = box.left + (x - 2) * box.width / 160;
          await page.mouse.move(right, s.y);
          await page.mouse.down();
          for (let i = 1; i <= 20; i++) {
            await page.mouse.move(right + (left - right) * i / 20, s.y);
            await frames(page, 1);
          }
          await page.mouse.up();
        },
        final: (save) => save.settings.master_volume === 0 },
    ];
    for (const c of cases) {
      const context = await browser.newContext();
      const { page } = await openGame(context, base, { scripts: { '**/sdk.js': FAKE_SDK } });
      await page.waitForFunction(() => window.__sdk.saved !== null);
      await openSettings(page, (p) => page.mouse.click(p.x, p.y));
      const before = await page.evaluate(() => window.__sdk.writes.length);
      const began = await page.evaluate(() => Date.now());
      await c.burst(page, (p) => page.mouse.click(p.x, p.y));
      const took = (await page.evaluate(() => Date.now())) - began;
      await page.waitForFunction((f) => {
        const w = window.__sdk.writes;
        return new Function('save', 'return ' + f)(JSON.parse(w[w.length - 1].sillvane_save));
      }, '(' + c.final.toString() + ')(save)');
      const times = (await page.evaluate(() => window.__sdk.writeTimes)).slice(before);
      const what = c.name + ': ' + times.length + ' copies over a burst of ' + took + ' ms, at ' + times.map((t) => t - began).join(', ');
      assert.ok(times.length >= 1 && times.length <= 2 + Math.floor(took / GAP), what);
      if (took < 2 * GAP) assert.ok(times.length <= 3, what);
      for (let i = 1; i < times.length; i++) assert.ok(times[i] - times[i - 1] >= GAP - 10, 'spaced: ' + what);
      // Nothing more is on its way: the last copy had the final state.
      await frames(page, 5);
      assert.equal((await page.evaluate(() => window.__sdk.writes.length)) - before, times.length, what);
      await context.close();
    }
  },

  async 'a copy that says nothing new is not sent; a hidden tab sends a waiting one at once'(browser, base) {
    const context = await browser.newContext();
    const { page } = await openGame(context, base, { scripts: { '**/sdk.js': FAKE_SDK } });
    await page.waitForFunction(() => window.__sdk.saved !== null);
    const writes = () => page.evaluate(() => window.__sdk.writes.length);
    const lastCopy = () => page.evaluate(() => { const w = window.__sdk.writes; return JSON.parse(w[w.length - 1].sillvane_save); });
    const first = await writes();
    // The menu opened and closed, the tab hidden and shown: the game saves each time, with nothing new.
    for (let i = 0; i < 3; i++) {
      const menu = await settledNode(page, MENU);
      await page.mouse.click(menu.x, menu.y);
      await settledNode(page, WATER);
      await page.keyboard.press('Escape');
      await page.waitForFunction((p) => { const d = Module.svUiDump(); return !d.animating && !d.nodes.some((n) => n.path === p); }, WATER);
      await setHidden(page, true);
      await setHidden(page, false);
      await frames(page, 2);
    }
    assert.equal(await writes(), first, 'identical copies are not sent again');
    // A change right after a copy waits for the gap; hiding the tab sends it at once.
    await openSettings(page, (p) => page.mouse.click(p.x, p.y));
    const box = await settledNode(page, SHOW_CLOCK);
    await page.mouse.click(box.x, box.y);
    await page.waitForFunction(() => { const w = window.__sdk.writes; return JSON.parse(w[w.length - 1].sillvane_save).settings.show_clock === false; });
    await page.mouse.click(box.x, box.y);
    await frames(page, 2);
    await setHidden(page, true);
    assert.equal((await lastCopy()).settings.show_clock, true, 'the hidden tab sent the last change at once');
    await context.close();
  },

  async 'the full-screen box follows the window after a click and after F11'(browser, base) {
    const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
    const { page } = await openGame(context, base, { pageObject: MOCK });
    await openSettings(page, (p) => page.mouse.click(p.x, p.y));
    const box = await settledNode(page, FULLSCREEN);
    assert.equal(box.text !== undefined, true);
    assert.equal(await pressedIn(page, FULLSCREEN), false);
    const follows = async (full, what) => {
      await page.waitForFunction((f) => !!document.fullscreenElement === f, full);
      await page.waitForFunction(([p, f]) => Module.svUiDump().nodes.find((x) => x.path === p).pressed === f,
                                 [FULLSCREEN, full]).catch(async () => {
        assert.fail(what + ': the box shows ' + (await pressedIn(page, FULLSCREEN)) + ', the window full=' + full);
      });
    };
    await page.mouse.click(box.x, box.y);
    await follows(true, 'a click');
    await page.keyboard.press('F11');
    await follows(false, 'F11');
    await page.keyboard.press('F11');
    await follows(true, 'F11 again');
    await context.close();
  },

  async 'the page keeps the browser\'s menu, selection, scrolling and zoom out, on the bars too'(browser, base) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 820 } });
    const { page } = await openGame(context, base, { pageObject: MOCK });
    const prevented = await page.evaluate(() => {
      const bar = document.elementFromPoint(640, 10);
      const fire = (e) => { bar.dispatchEvent(e); return e.defaultPrevented; };
      return {
        onCanvas: bar === document.getElementById('canvas'),
        contextmenu: fire(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: 640, clientY: 10, button: 2 })),
        selectstart: fire(new Event('selectstart', { bubbles: true, cancelable: true })),
        wheel: fire(new WheelEvent('wheel', { bubbles: true, cancelable: true, deltaY: 100, clientX: 640, clientY: 10 })),
        zoom: fire(new WheelEvent('wheel', { bubbles: true, cancelable: true, deltaY: -100, ctrlKey: true })),
        select: getComputedStyle(document.body).userSelect,
      };
    });
    assert.deepEqual(prevented, { onCanvas: false, contextmenu: true, selectstart: true, wheel: true, zoom: true, select: 'none' });
    await page.mouse.click(640, 10, { button: 'right' });
    await page.mouse.wheel(0, 400);
    await frames(page);
    assert.equal(await page.evaluate(() => window.scrollY + document.documentElement.scrollTop), 0);
    await context.close();
  },

  async 'an upright phone shows a calm hint to turn it, in each language, over the black area'(browser, base) {
    for (const lang of ['ru', 'en', 'es', 'tr']) {
      const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
      await context.addInitScript((l) => { window.__mockLanguage = l; }, lang);
      const { page } = await openGame(context, base, { pageObject: MOCK });
      const want = catalogue(lang).UI_TURN_PHONE;
      await page.waitForFunction((t) => document.querySelector('#turn-phone span').textContent === t, want);
      const got = await page.evaluate(() => {
        const hint = document.getElementById('turn-phone');
        const r = hint.getBoundingClientRect(), c = document.getElementById('canvas').getBoundingClientRect();
        return { shown: getComputedStyle(hint).display !== 'none', below: r.top >= c.bottom, inside: r.bottom <= innerHeight,
                 lang: hint.getAttribute('lang') };
      });
      assert.deepEqual(got, { shown: true, below: true, inside: true, lang }, lang);
      await shoot(page, 'turn_phone_' + lang + '.png');
      await page.setViewportSize({ width: 844, height: 390 });
      await page.waitForFunction(() => getComputedStyle(document.getElementById('turn-phone')).display === 'none');
      await context.close();
    }
  },

  async 'a second tab says the game is already open, writes nothing, and starts once the first one closes'(browser, base) {
    const context = await browser.newContext();
    const first = await openGame(context, base, { pageObject: MOCK });
    await settle(first.page);
    const second = await openGame(context, base, { pageObject: MOCK, wait: false });
    const want = catalogue('en').UI_ALREADY_OPEN;
    await second.page.waitForFunction((t) => document.getElementById('already-open').textContent === t &&
                                             document.getElementById('already-open').className === 'shown', want);
    await frames(second.page, 10);
    assert.equal(await second.page.evaluate(() => window.svFirstFrameAt === undefined && typeof Module.svUiDump), 'undefined',
                 'the second tab has not started the program');
    assert.deepEqual(await second.page.evaluate(() => window.__calls.map((c) => c.name).filter((n) => n !== 'getLanguage')), [],
                     'the page asked only for the language of its notice');
    await shoot(second.page, 'already_open.png');
    await first.page.close();
    await second.page.waitForFunction(() => window.svFirstFrameAt !== undefined, null, { timeout: 60000 });
    assert.equal(await second.page.evaluate(() => document.getElementById('already-open').className), '');
    await context.close();
  },

  async 'the game starts at once where Web Locks are missing or refused'(browser, base) {
    const cases = [
      { name: 'no Web Locks', init: () => { Object.defineProperty(Navigator.prototype, 'locks', { configurable: true, get: () => undefined }); } },
      { name: 'refused', init: () => { LockManager.prototype.request = () => Promise.reject(new DOMException('denied', 'SecurityError')); } },
      { name: 'throws', init: () => { LockManager.prototype.request = () => { throw new DOMException('denied', 'SecurityError'); }; } },
    ];
    for (const c of cases) {
      const context = await browser.newContext();
      await context.addInitScript(c.init);
      const { page, log } = await openGame(context, base, { pageObject: MOCK }).catch((e) => assert.fail(c.name + ': ' + e.message));
      await roomStarted(page, log);
      assert.equal(await page.evaluate(() => document.getElementById('already-open').className), '', c.name);
      assert.deepEqual(log.filter((l) => l.startsWith('PAGEERROR')), [], c.name);
      await context.close();
    }
  },

  async 'a page object that cannot be read is a missing one: the page still starts the game'(browser, base) {
    const context = await browser.newContext();
    await context.addInitScript(() => {
      Object.defineProperty(window, 'SillvaneYandexBridge', { configurable: true, get: () => { throw new Error('blocked'); } });
    });
    const { page, log } = await openGame(context, base);
    await roomStarted(page, log);
    assert.equal(log.filter((l) => l.includes('has no SillvaneYandexBridge')).length, 1, log.join('\n'));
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
