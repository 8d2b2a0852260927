// A recording stand-in for the page object. Its cloud save comes from window.__mockCloud and its
// language from window.__mockLanguage (set by an init script), and every call lands in
// window.__calls.
(function () {
  var calls = window.__calls = [];
  var record = function (name, args) { calls.push({ name: name, args: Array.prototype.slice.call(args) }); };
  window.SillvaneYandexBridge = {
    initialize: function () { record('initialize', arguments); },
    getLanguage: function () { record('getLanguage', arguments); return window.__mockLanguage || 'en'; },
    getCloudSave: function () { record('getCloudSave', arguments); return window.__mockCloud || '{}'; },
    saveCloudSave: function (text) { record('saveCloudSave', arguments); window.__lastCloud = text; },
    gameplayStart: function () { record('gameplayStart', arguments); },
    gameplayStop: function () { record('gameplayStop', arguments); },
    gameReady: function () { record('gameReady', arguments); },
    registerGameApiCallbacks: function (pause, resume) {
      record('registerGameApiCallbacks', [typeof pause, typeof resume]);
      window.__pause = pause;
      window.__resume = resume;
    },
    registerLanguageCallback: function (cb) {
      record('registerLanguageCallback', [typeof cb]);
      window.__language = cb;
    },
    registerCloudSaveCallback: function (cb) {
      record('registerCloudSaveCallback', [typeof cb]);
      window.__lateCloud = cb;
    }
  };
})();
