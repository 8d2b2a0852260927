// The page around the game, window.SillvanePage: the manners of a page on a games platform (no
// browser menu, text selection, scrolling or zoom anywhere on it), a calm hint over the black
// area while a phone is held upright, and one running copy of the game per browser profile: a
// second tab shows a notice and starts only once the first one has closed (its save is in the
// same IndexedDB). The texts come from the game's catalogues (window.SillvanePageTexts, written
// in front of this file by the build).
(function () {
  'use strict';
  var TEXTS = window.SillvanePageTexts || {};
  var LOCK = 'sillvane-game';

  // The platform's language, else the browser's; Russian stands in for any other, as in the game.
  function language() {
    var code = '';
    try {
      var bridge = window.SillvaneYandexBridge;
      if (bridge && typeof bridge.getLanguage === 'function') code = String(bridge.getLanguage() || '');
    } catch (e) {}
    if (!code) code = navigator.language || '';
    code = code.slice(0, 2).toLowerCase();
    return TEXTS[code] ? code : 'ru';
  }

  function text(key) {
    var table = TEXTS[language()] || {};
    return table[key] || (TEXTS.ru || {})[key] || '';
  }

  // ---- manners -----------------------------------------------------------------------------------
  var stop = function (e) { e.preventDefault(); };
  document.addEventListener('contextmenu', stop);
  document.addEventListener('selectstart', stop);
  document.addEventListener('dragstart', stop);
  // Wheels, drags and pinches never move or zoom the page (the game takes them on its canvas).
  window.addEventListener('wheel', stop, {passive: false});
  document.addEventListener('touchmove', stop, {passive: false});
  document.addEventListener('gesturestart', stop);

  // ---- the hint on an upright phone --------------------------------------------------------------
  // Shown by the page's style while the page is taller than wide; its text follows the language.
  function showHint() {
    var hint = document.getElementById('turn-phone');
    if (!hint) return;
    var t = text('UI_TURN_PHONE');
    var label = hint.querySelector('span');
    if (label && label.textContent !== t) label.textContent = t;
    hint.setAttribute('lang', language());
  }

  // ---- one copy of the game ----------------------------------------------------------------------
  function showNotice(shown) {
    var notice = document.getElementById('already-open');
    if (!notice) return;
    notice.textContent = shown ? text('UI_ALREADY_OPEN') : '';
    notice.className = shown ? 'shown' : '';
    notice.setAttribute('lang', language());
  }

  // Calls `start` once this tab holds the game's lock, for as long as the page lives. Without
  // Web Locks (an old browser), or when the browser refuses them (storage denied), the game starts
  // at once: a page that never starts is worse than a second copy.
  function whenSoleCopy(start) {
    var started = false;
    var once = function () {
      if (started) return;
      started = true;
      showNotice(false);
      start();
    };
    var hold = function () {
      once();
      return new Promise(function () {});
    };
    try {
      var locks = navigator.locks;
      if (!locks || typeof locks.request !== 'function') {
        once();
        return;
      }
      locks.request(LOCK, {ifAvailable: true}, function (lock) {
        if (lock) return hold();
        showNotice(true);
        locks.request(LOCK, hold).catch(once);
        return null;
      }).catch(once);
    } catch (e) {
      once();
    }
  }

  window.SillvanePage = {whenSoleCopy: whenSoleCopy, language: language, text: text, refresh: showHint};
  document.addEventListener('DOMContentLoaded', showHint);
  window.addEventListener('resize', showHint);
})();
