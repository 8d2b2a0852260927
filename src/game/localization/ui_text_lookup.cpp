/*
 * Treats a translation equal to its key as missing, the test on which both the fallback chain and
 * the missing-key log rest. A text is typically chosen by tr_or_fallback, completed by
 * fill_placeholders and then checked by safe_label_text, which rejects leftover braces. The key
 * tables are built on first use and shared, while each lookup object remembers the warnings it has
 * given.
 */
#include "game/localization/ui_text_lookup.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/strings.h"

namespace sv {

const std::map<std::string, std::string>& UiTextLookup::FALLBACK_TRANSLATIONS() {
  static const std::map<std::string, std::string> table = {
      {"CARE_WIPE_WINDOW", "Протереть"},
      {"CARE_WIPE_WINDOW_SHORT", "Протереть"},
      {"CARE_WINDOW_CLEAN", "Свет проходит свободно"},
      {"CARE_WINDOW_CLEAN_SHORT", "Чисто"},
      {"CARE_WINDOW_WIPED", "Окно протёрто"},
      {"CARE_WINDOW_WIPED_SHORT", "Протёрто"},
      {"CARE_WINDOW_WIPED_TODAY", "Окно сегодня протёрто"},
      {"CARE_WINDOW_NEEDS_CLEANING", "Окно пора протереть"},
      {"CARE_WINDOW_ALREADY_CLEAN", "Окно чистое"},
      {"CARE_REPLANTED", "Новое растение посажено"},
      {"CARE_REPLANT", "Новый росток"},
      {"CARE_REPLANTED_BUTTON", "Росток посажен"},
      {"CARE_PLANT_FALLING", "Растение осыпается"},
      {"CARE_WATERED", "Полито"},
      {"UI_SAVE_FAILED", "Не удалось сохранить растение. Пока игра открыта, ничего не потеряется."},
  };
  return table;
}

const std::vector<std::string>& UiTextLookup::REQUIRED_UI_TRANSLATION_KEYS() {
  static const std::vector<std::string> keys = {
      "PAGE_CARE",          "PAGE_JOURNAL",          "PAGE_INFO",           "PAGE_SETTINGS",
      "CARE_DATE",          "CARE_PLANT_DEAD",       "CARE_PLANT_AGE",      "CARE_NOT_WATERED",
      "CARE_DRY_DAYS",      "CARE_WATER",            "SETTINGS_LANGUAGE",   "SETTINGS_SHOW_CLOCK",
      "SETTINGS_FULLSCREEN", "SETTINGS_MASTER_VOLUME", "SETTINGS_MUSIC_VOLUME", "SETTINGS_SFX_VOLUME",
      "SETTINGS_MUTE",      "INFO_VERSION",          "UI_CLOSE",
  };
  return keys;
}

// Each SV_UI_KEY entry of the included list becomes a quoted key followed by a comma, and its note
// is dropped.
const std::vector<std::string>& UiTextLookup::UI_TRANSLATION_KEYS() {
  // One list for the game and the translators' template (tools/i18n/make_pot.py reads it too).
  static const std::vector<std::string> keys = {
#define SV_UI_KEY(key, note) #key,
#include "game/localization/ui_keys.def"
#undef SV_UI_KEY
  };
  return keys;
}

UiTextLookup::UiTextLookup(const TranslationServer& translations, bool developer_build)
    : translations_(translations), developer_build_(developer_build) {}

std::string UiTextLookup::tr(const std::string& key) const { return translations_.translate(key); }

std::string UiTextLookup::tr_or_fallback(const std::string& key, const std::string& fallback) {
  std::string text = tr(key);
  // The check comes before any fallback is chosen, so a missing required key is logged even when
  // the player sees a good text.
  check_required_key(key, text);
  if (text != key) return text;
  // With CARE_WATERED untranslated, a caller's text wins; an empty one gives "Полито" from the
  // table. A key absent from the table comes back as itself.
  if (!fallback.empty()) return fallback;
  const auto& table = FALLBACK_TRANSLATIONS();
  auto it = table.find(key);
  return it != table.end() ? it->second : key;
}

std::string UiTextLookup::safe_label_text(const std::string& text, const std::string& fallback,
                                          const std::string& key) const {
  // A single brace of either kind is enough to reject the text, so a translation cannot use braces
  // as ordinary characters. The fallback is returned unchecked.
  if (text.find_first_of("{}") != std::string::npos || text == key) {
    log_warning(format("Unresolved localization placeholder: %s -> %s", key.c_str(), text.c_str()));
    return fallback;
  }
  return text;
}

void UiTextLookup::check_required_key(const std::string& key, const std::string& looked_up) {
  if (!developer_build_ || looked_up != key) return;
  const auto& required = REQUIRED_UI_TRANSLATION_KEYS();
  if (std::find(required.begin(), required.end(), key) == required.end()) return;
  // insert reports false for a pair already present, so testing and recording are one step. After
  // a locale change the same key can be logged again.
  if (!warned_.insert({translations_.get_locale(), key}).second) return;
  log_warning(format("Missing registered UI translation: %s (locale %s)", key.c_str(),
                     translations_.get_locale().c_str()));
}

void UiTextLookup::check_all_required_keys() {
  // Covers the current locale only; another locale needs its own call after the switch.
  for (const std::string& key : REQUIRED_UI_TRANSLATION_KEYS()) check_required_key(key, tr(key));
}

// Works in one pass from left to right and never rescans inserted values, so a value containing
// "{max}" stays literal. With only current=3 given, "{current}/{max}" becomes "3/{max}".
std::string UiTextLookup::fill_placeholders(const std::string& text, const std::map<std::string, std::string>& values) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t open = text.find('{', pos);
    if (open == std::string::npos) break;
    std::size_t close = text.find('}', open + 1);
    // An unclosed brace ends the loop with pos unmoved, so the rest of the text is copied as it
    // stands.
    if (close == std::string::npos) break;
    out.append(text, pos, open - pos);
    auto it = values.find(text.substr(open + 1, close - open - 1));
    if (it != values.end()) {
      out += it->second;
    } else {
      // The unknown placeholder is kept with its braces, which lets safe_label_text notice it.
      out.append(text, open, close - open + 1);
    }
    pos = close + 1;
  }
  // When the last placeholder ends the text, pos equals its size and this appends nothing.
  out.append(text, pos, std::string::npos);
  return out;
}

int load_ui_catalogues(TranslationServer& translations, const std::string& resource_dir) {
  int loaded = 0;
  for (const char* locale : {"ru", "en", "es", "tr"}) {
    // A catalogue that fails to load does not stop the others, so the result ranges from 0 to 4.
    if (translations.load_catalogue(locale, format("%s/localization/ui.%s.po", resource_dir.c_str(), locale))) ++loaded;
  }
  return loaded;
}

}  // namespace sv
