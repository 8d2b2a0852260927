// The page object the game talks to, window.SillvaneYandexBridge, on top of the Yandex Games SDK.
// Without the SDK (a local run) it keeps the cloud save in localStorage instead.
//
// The game reads the cloud save synchronously at start-up, so prepare() reads it first
// (player.getData) and the page holds the program back until that is done.
(function () {
  'use strict';
  try {
    if (window.SillvaneYandexBridge) return;  // a page (or a test) that brings its own
  } catch (e) {
    return;  // one that throws when read: the page treats it as missing
  }

  var CLOUD_KEY = 'sillvane_save';          // one text field in the player's data
  var LOCAL_KEY = 'sillvane_cloud_save';    // the same text in localStorage without the SDK
  var CLOUD_LIMIT_BYTES = 200 * 1024;       // the platform's limit for a player's data
  var SDK_WAIT_MS = 5000;

  var ysdk = null;
  var player = null;
  var cloudText = '{}';
  var language = '';
  var onPause = null, onResume = null, onLanguage = null;
  var readySent = false;

  function warn(message) { console.warn('WARNING: SillvaneYandexBridge: ' + message); }

  function utf8Bytes(text) {
    return typeof TextEncoder !== 'undefined' ? new TextEncoder().encode(text).length : unescape(encodeURIComponent(text)).length;
  }

  function call(fn) {
    try { if (typeof fn === 'function') fn(); } catch (e) { warn('callback threw: ' + e); }
  }

  function feature(name) {
    return ysdk && ysdk.features && ysdk.features[name] ? ysdk.features[name] : null;
  }

  function readLocal() {
    try {
      var t = window.localStorage.getItem(LOCAL_KEY);
      return typeof t === 'string' && t ? t : '{}';
    } catch (e) {
      return '{}';
    }
  }

  function withTimeout(promise, ms) {
    return Promise.race([promise, new Promise(function (ok) { setTimeout(function () { ok(null); }, ms); })]);
  }

  function startWithSdk() {
    return window.YaGames.init().then(function (sdk) {
      ysdk = sdk;
      try { language = (sdk.environment && sdk.environment.i18n && sdk.environment.i18n.lang) || ''; } catch (e) {}
      sdk.on && sdk.on('game_api_pause', function () { call(onPause); });
      sdk.on && sdk.on('game_api_resume', function () { call(onResume); });
      return sdk.getPlayer({scopes: false});
    }).then(function (p) {
      player = p;
      return p.getData([CLOUD_KEY]);
    }).then(function (data) {
      var t = data && data[CLOUD_KEY];
      cloudText = typeof t === 'string' && t ? t : '{}';
    }).catch(function (e) {
      warn('platform services unavailable: ' + e);
    });
  }

  function startLocal() {
    cloudText = readLocal();
    language = (navigator.language || '').slice(0, 2).toLowerCase();
  }

  var bridge = {
    // Resolves once the cloud save is known; the page starts the program after it.
    prepare: function () {
      var sdkLoaded = window.svSdkLoaded || Promise.resolve(!!window.YaGames);
      return withTimeout(sdkLoaded, SDK_WAIT_MS).then(function () {
        if (window.YaGames && typeof window.YaGames.init === 'function') return withTimeout(startWithSdk(), SDK_WAIT_MS);
        startLocal();
      });
    },
    initialize: function () {},
    getLanguage: function () { return language; },
    getCloudSave: function () { return cloudText; },
    saveCloudSave: function (text) {
      if (typeof text !== 'string') return;
      if (utf8Bytes(text) > CLOUD_LIMIT_BYTES) {
        warn('cloud save of ' + utf8Bytes(text) + ' bytes is over the platform limit; not sent');
        return;
      }
      cloudText = text;
      if (player) {
        var data = {};
        data[CLOUD_KEY] = text;
        player.setData(data, true).catch(function (e) { warn('setData failed: ' + e); });
      } else if (!ysdk) {
        try { window.localStorage.setItem(LOCAL_KEY, text); } catch (e) { warn('localStorage refused the save: ' + e); }
      }
    },
    gameplayStart: function () {
      var g = feature('GameplayAPI');
      if (g && g.start) g.start();
    },
    gameplayStop: function () {
      var g = feature('GameplayAPI');
      if (g && g.stop) g.stop();
    },
    gameReady: function () {
      if (readySent) return;
      readySent = true;
      var l = feature('LoadingAPI');
      if (l && l.ready) l.ready();
    },
    registerGameApiCallbacks: function (pause, resume) {
      onPause = pause;
      onResume = resume;
    },
    // The platform reports the language once, at start (getLanguage); kept for a page that
    // lets the player change it while the game runs.
    registerLanguageCallback: function (callback) {
      onLanguage = callback;
    }
  };
  window.SillvaneYandexBridge = bridge;
})();
