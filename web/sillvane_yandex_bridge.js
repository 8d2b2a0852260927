// The page object the game talks to, window.SillvaneYandexBridge, on top of the Yandex Games SDK.
// Without the SDK (a local run) it keeps the cloud save in localStorage instead.
//
// The game reads the cloud save synchronously at start-up, so prepare() reads it first
// (player.getData) and the page holds the program back for a while. A read that answers later
// is handed to the game through registerCloudSaveCallback; a read that fails is tried again in
// the background. Nothing is written to the platform before a read has answered in this page's
// life: a fresh local save must never replace the player's plant.
//
// Cloud copies go out when they differ from the last one sent, at most one per CLOUD_GAP_MS
// while changes keep coming (the last one always follows); a platform pause, a hidden tab and
// a closing page send at once.
(function () {
  'use strict';
  try {
    if (window.SillvaneYandexBridge) return;  // a page (or a test) that brings its own
  } catch (e) {
    return;  // a page whose own object cannot even be read
  }

  var CLOUD_KEY = 'sillvane_save';          // one text field in the player's data
  var LOCAL_KEY = 'sillvane_cloud_save';    // the same text in localStorage without the SDK
  var CLOUD_LIMIT_BYTES = 200 * 1024;       // the platform's limit for a player's data
  var SDK_WAIT_MS = 5000;
  var CLOUD_GAP_MS = 5000;
  var RETRY_FIRST_MS = 1000, RETRY_MAX_MS = 60000;

  var ysdk = null;
  var player = null;
  var local = false;              // no SDK: localStorage stands in for the platform
  var language = '';
  var onPause = null, onResume = null, onLanguage = null, onCloudSave = null;
  var platformPaused = false;     // the platform's last word, kept for a game not listening yet
  var readySent = false;

  // The cloud read: its text once it has answered; whether the game took '{}' before that.
  var cloudRead = false;
  var cloudText = '{}';
  var handedOutUnread = false;
  var lateText = null;            // a late answer waiting for the game's callback
  var retryMs = RETRY_FIRST_MS;

  // Writes.
  var lastSentKey = null;
  var lastSentAt = -Infinity;
  var pendingText = null;
  var timer = null;
  var leaving = false;

  function warn(message) { console.warn('WARNING: SillvaneYandexBridge: ' + message); }

  function utf8Bytes(text) {
    return typeof TextEncoder !== 'undefined' ? new TextEncoder().encode(text).length : unescape(encodeURIComponent(text)).length;
  }

  function call(fn, arg) {
    try { if (typeof fn === 'function') fn(arg); } catch (e) { warn('callback threw: ' + e); }
  }

  function feature(name) {
    return ysdk && ysdk.features && ysdk.features[name] ? ysdk.features[name] : null;
  }

  function withTimeout(promise, ms) {
    return Promise.race([promise, new Promise(function (ok) { setTimeout(function () { ok(null); }, ms); })]);
  }

  // Every save stamps a new time; a copy that differs from the last one only there says nothing
  // new to the platform.
  function contentKey(text) {
    try {
      var o = JSON.parse(text);
      if (o && o.game && typeof o.game === 'object') delete o.game.updated_at;
      return JSON.stringify(o);
    } catch (e) {
      return text;
    }
  }

  // ---- reading ----------------------------------------------------------------------------------

  function onSdk(sdk) {
    ysdk = sdk;
    try { language = (sdk.environment && sdk.environment.i18n && sdk.environment.i18n.lang) || ''; } catch (e) {}
    if (sdk.on) {
      sdk.on('game_api_pause', function () {
        platformPaused = true;
        call(onPause);
        sendNow();
      });
      sdk.on('game_api_resume', function () {
        platformPaused = false;
        call(onResume);
      });
    }
  }

  var sdkReady = null;
  function readOnce() {
    if (!sdkReady) {
      sdkReady = window.YaGames.init().then(function (sdk) { onSdk(sdk); return sdk; });
      sdkReady.catch(function () { sdkReady = null; });
    }
    return sdkReady.then(function (sdk) {
      return player || sdk.getPlayer({scopes: false}).then(function (p) { player = p; return p; });
    }).then(function (p) {
      return p.getData([CLOUD_KEY]);
    }).then(function (data) {
      var t = data && data[CLOUD_KEY];
      cloudAnswered(typeof t === 'string' && t ? t : '{}');
    });
  }

  // Reads until an answer comes, waiting longer after each failure; resolves on the first
  // answer or the first failure, whichever comes first.
  function readCloud() {
    return new Promise(function (settled) {
      var attempt = function () {
        readOnce().then(settled, function (e) {
          warn('could not read the player\'s data (' + e + '); trying again in ' + (retryMs / 1000) + ' s');
          settled();
          setTimeout(attempt, retryMs);
          retryMs = Math.min(RETRY_MAX_MS, retryMs * 2);
        });
      };
      attempt();
    });
  }

  function cloudAnswered(text) {
    cloudText = text;
    cloudRead = true;
    lastSentKey = contentKey(text);
    // The game's copies so far were made before it knew this save; it sends a new one.
    pendingText = null;
    if (handedOutUnread) {
      handedOutUnread = false;
      lateText = text;
      deliverLate();
    }
  }

  function deliverLate() {
    if (lateText === null || !onCloudSave) return;
    var t = lateText;
    lateText = null;
    call(onCloudSave, t);
  }

  function startLocal() {
    local = true;
    var t = '{}';
    try { t = window.localStorage.getItem(LOCAL_KEY) || '{}'; } catch (e) {}
    language = (navigator.language || '').slice(0, 2).toLowerCase();
    cloudAnswered(t);
  }

  // ---- writing ----------------------------------------------------------------------------------

  function urgent() { return platformPaused || leaving || document.hidden; }

  function schedule() {
    if (pendingText === null) return;
    if (contentKey(pendingText) === lastSentKey) {
      pendingText = null;
      return;
    }
    var wait = urgent() ? 0 : lastSentAt + CLOUD_GAP_MS - Date.now();
    if (wait <= 0) {
      sendNow();
    } else if (!timer) {
      timer = setTimeout(function () { timer = null; schedule(); }, wait);
    }
  }

  function sendNow() {
    if (timer) { clearTimeout(timer); timer = null; }
    if (pendingText === null || !cloudRead) return;
    var text = pendingText;
    pendingText = null;
    var key = contentKey(text);
    if (key === lastSentKey) return;
    var before = lastSentKey;
    lastSentKey = key;
    lastSentAt = Date.now();
    if (player) {
      var data = {};
      data[CLOUD_KEY] = text;
      player.setData(data, true).catch(function (e) {
        warn('setData failed: ' + e);
        // Sent again with the next copy, or on its own once the gap is over.
        if (lastSentKey === key) lastSentKey = before;
        if (pendingText === null) { pendingText = text; schedule(); }
      });
    } else if (local) {
      try { window.localStorage.setItem(LOCAL_KEY, text); } catch (e) { warn('localStorage refused the save: ' + e); }
    }
  }

  function leave() {
    leaving = true;
    sendNow();
  }
  document.addEventListener('visibilitychange', function () { if (document.hidden) sendNow(); });
  window.addEventListener('pagehide', leave);
  window.addEventListener('beforeunload', leave);

  var bridge = {
    // Resolves when the program may start: the cloud save is known, or it is late.
    prepare: function () {
      var sdkLoaded = window.svSdkLoaded || Promise.resolve(!!window.YaGames);
      var sdk = sdkLoaded.then(function () {
        if (window.YaGames && typeof window.YaGames.init === 'function') return readCloud();
        startLocal();
      });
      return withTimeout(sdk, SDK_WAIT_MS);
    },
    initialize: function () {},
    getLanguage: function () { return language; },
    getCloudSave: function () {
      if (!cloudRead) handedOutUnread = true;
      return cloudText;
    },
    saveCloudSave: function (text) {
      if (typeof text !== 'string') return;
      if (utf8Bytes(text) > CLOUD_LIMIT_BYTES) {
        warn('cloud save of ' + utf8Bytes(text) + ' bytes is over the platform limit; not sent');
        return;
      }
      // Before the player's data has been read nothing goes out: the game sends a new copy
      // once it has the answer.
      if (!cloudRead) return;
      pendingText = text;
      schedule();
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
    // A pause that came before the game listened is handed over now.
    registerGameApiCallbacks: function (pause, resume) {
      onPause = pause;
      onResume = resume;
      if (platformPaused) call(onPause);
    },
    // The platform reports the language once, at start (getLanguage); kept for a page that
    // lets the player change it while the game runs.
    registerLanguageCallback: function (callback) {
      onLanguage = callback;
    },
    // A read that answers after the game has started is handed to it here.
    registerCloudSaveCallback: function (callback) {
      onCloudSave = callback;
      deliverLate();
    }
  };
  window.SillvaneYandexBridge = bridge;
})();
