// A stand-in for the platform's SDK at /sdk.js: records what the page script asks of it. Set by
// an init script:
//   window.__sdkData          the player's stored data
//   window.__sdkHoldRead      getData answers only when the test calls window.__sdk.answer()
//   window.__sdkFailReads     getData is rejected while this is true
//   window.__sdkPauseAtStart  the platform pauses the game as soon as the page listens (an advert)
(function () {
  var sdk = window.__sdk = { calls: [], handlers: {}, saved: null, writes: [], writeTimes: [], held: [] };
  var note = function (name) { sdk.calls.push(name); };
  sdk.answer = function () {
    var held = sdk.held;
    sdk.held = [];
    held.forEach(function (ok) { ok(window.__sdkData || {}); });
  };
  window.YaGames = {
    init: function () {
      note('init');
      return Promise.resolve({
        environment: { i18n: { lang: 'tr' } },
        on: function (event, handler) {
          sdk.handlers[event] = handler;
          if (event === 'game_api_pause' && window.__sdkPauseAtStart) { note('pause'); handler(); }
        },
        features: {
          LoadingAPI: { ready: function () { note('LoadingAPI.ready'); } },
          GameplayAPI: { start: function () { note('GameplayAPI.start'); }, stop: function () { note('GameplayAPI.stop'); } }
        },
        getPlayer: function () {
          return Promise.resolve({
            getData: function (keys) {
              note('getData');
              if (window.__sdkFailReads) return Promise.reject(new Error('the platform is not answering'));
              if (window.__sdkHoldRead) return new Promise(function (ok) { sdk.held.push(ok); });
              return Promise.resolve(window.__sdkData || {});
            },
            setData: function (data, flush) {
              note('setData:' + flush);
              sdk.saved = data;
              sdk.writes.push(data);
              sdk.writeTimes.push(Date.now());
              return Promise.resolve();
            }
          });
        }
      });
    }
  };
})();
