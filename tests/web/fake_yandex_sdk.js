// A stand-in for the platform's SDK at /sdk.js: records what the page script asks of it. The
// player's stored data comes from window.__sdkData (set by an init script).
(function () {
  var sdk = window.__sdk = { calls: [], handlers: {}, saved: null };
  var note = function (name) { sdk.calls.push(name); };
  window.YaGames = {
    init: function () {
      note('init');
      return Promise.resolve({
        environment: { i18n: { lang: 'tr' } },
        on: function (event, handler) { sdk.handlers[event] = handler; },
        features: {
          LoadingAPI: { ready: function () { note('LoadingAPI.ready'); } },
          GameplayAPI: { start: function () { note('GameplayAPI.start'); }, stop: function () { note('GameplayAPI.stop'); } }
        },
        getPlayer: function () {
          return Promise.resolve({
            getData: function (keys) { note('getData'); return Promise.resolve(window.__sdkData || {}); },
            setData: function (data, flush) { note('setData:' + flush); sdk.saved = data; return Promise.resolve(); }
          });
        }
      });
    }
  };
})();
