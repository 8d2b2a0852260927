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
      {"UI_SAVE_UNREADABLE", "Сохранение сейчас не читается. Пока его не прочитать, ничего не сохраняется; игра пробует снова."},
      {"UI_SAVE_KEPT_ASIDE", "Сохранение не удалось прочитать; оно сохранено как {file}, и посажено новое растение."},
      {"UI_ALREADY_OPEN", "Sillvane уже открыта. Закройте другое окно, чтобы играть здесь."},
      {"UI_QUIT_UNSAVED", "Не удалось сохранить растение. Прогресс хранится, только пока игра открыта. Всё равно выйти?"},
      {"UI_QUIT_ANYWAY", "Выйти"},
      {"UI_KEEP_PLAYING", "Остаться"},
      {"INFO_SAVE_KEPT_AS", "Нечитаемое сохранение сохранено как {file}"},
      {"CARE_SETTLED_DAY", "Этот день уже учтён. Уход возобновится {date}."},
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

const std::vector<std::string>& UiTextLookup::UI_TRANSLATION_KEYS() {
  static const std::vector<std::string> keys = {
      // Shell and menu button.
      "PAGE_CARE", "PAGE_JOURNAL", "PAGE_INFO", "PAGE_SETTINGS", "UI_CLOSE", "UI_MENU", "YES", "NO",
      // The room's notices about the save file, the second copy's notice and the close question.
      "UI_SAVE_FAILED", "UI_SAVE_UNREADABLE", "UI_SAVE_KEPT_ASIDE", "UI_ALREADY_OPEN", "UI_QUIT_UNSAVED",
      "UI_QUIT_ANYWAY", "UI_KEEP_PLAYING",
      // Care page.
      "CARE_WINDOW_TITLE", "CARE_DATE", "CARE_PLANT_DEAD", "CARE_PLANT_AGE", "CARE_GROWTH_ADULT",
      "CARE_WATERED_TODAY", "CARE_NOT_WATERED", "CARE_DRY_DAYS", "CARE_WINDOW_BLOCKING_LIGHT", "CARE_NEXT_DAY",
      "CARE_WATER", "CARE_WATERED", "CARE_WIPE_WINDOW", "CARE_WINDOW_DUST_LEVEL", "CARE_WINDOW_CLEAN",
      "CARE_WINDOW_LIGHT_DUST", "CARE_WINDOW_DIRTY", "CARE_WINDOW_WIPED_TODAY", "CARE_WINDOW_NEEDS_CLEANING",
      "CARE_WINDOW_ALREADY_CLEAN", "CARE_WINDOW_WIPED_SHORT", "CARE_WINDOW_CLEAN_SHORT", "CARE_WIPE_WINDOW_SHORT",
      "CARE_SPROUT_PROGRESS_VALUE", "CARE_WINDOW_WIPED", "CARE_REPLANTED", "CARE_TRIMMED", "CARE_TRIM",
      "CARE_TOPIARY_ACTIVE_BUTTON", "CARE_TOPIARY_ACTIVE_DAY", "CARE_NEXT_TOPIARY", "CARE_TRIM_READY",
      "CARE_TRIM_WAIT_MATURE", "CARE_TRIM_ADULT_STAGE", "CARE_TRIM_WATERINGS", "TOPIARY_UNKNOWN",
      "CARE_PLANT_FALLING", "CARE_REPLANT", "CARE_REPLANTED_BUTTON", "CARE_EMPTY_POT", "CARE_PLANT_ALIVE",
      "CARE_GROWTH_SPROUT", "CARE_GROWTH_TOPIARY", "CARE_WATER_NOT_COUNTING", "CARE_TOPIARY_HOLD_DAY",
      "CARE_SETTLED_DAY",
      // Shape names.
      "TOPIARY_HEART", "TOPIARY_DOG", "TOPIARY_GNOME", "TOPIARY_SHIP", "TOPIARY_BALL", "TOPIARY_GRASS",
      "TOPIARY_HI", "TOPIARY_ORANGE", "TOPIARY_CHRISTMAS_TREE",
      // Journal.
      "JOURNAL_TODAY", "JOURNAL_PLANT_STATUS", "JOURNAL_SPROUT_STATUS", "STATS_WATERED_DAYS", "STATS_MISSED_DAYS",
      "STATS_CURRENT_STREAK", "STATS_BEST_STREAK", "STATS_PLANTS_LOST", "STATS_PLANTS_PLANTED",
      "STATS_SESSION_BROKEN", "STAT_CURRENT_AGE", "STAT_PLANTED_AT", "JOURNAL_LAST_DAYS", "JOURNAL_DAY_WATERED",
      "JOURNAL_DAY_BLOCKED", "JOURNAL_DAY_DRY", "JOURNAL_DAY_TODAY",
      // Info.
      "INFO_DESCRIPTION", "INFO_HOW_TO_PLAY", "INFO_REAL_TIME", "INFO_VERSION", "INFO_GAME_AUTHOR",
      "INFO_MUSIC_CREDIT", "INFO_KEYS", "INFO_SAVE_KEPT_AS",
      // Settings.
      "SETTINGS_LANGUAGE", "SETTINGS_LANGUAGE_AUTO", "SETTINGS_SHOW_CLOCK", "SETTINGS_FULLSCREEN",
      "SETTINGS_MASTER_VOLUME", "SETTINGS_MUSIC_VOLUME", "SETTINGS_SFX_VOLUME", "SETTINGS_MUTE",
      "SETTINGS_SOUND_ON", "SETTINGS_SOUND_OFF", "AUDIO_MUSIC_INFO", "AUDIO_MUSIC_TITLE", "AUDIO_MUSIC_AUTHOR",
      "AUDIO_MUSIC_LICENSE", "AUDIO_MUSIC_PROMOTED_BY", "AUDIO_MUSIC_CLOSE",
  };
  return keys;
}

UiTextLookup::UiTextLookup(const TranslationServer& translations, bool developer_build)
    : translations_(translations), developer_build_(developer_build) {}

std::string UiTextLookup::tr(const std::string& key) const { return translations_.translate(key); }

std::string UiTextLookup::tr_or_fallback(const std::string& key, const std::string& fallback) {
  std::string text = tr(key);
  check_required_key(key, text);
  if (text != key) return text;
  if (!fallback.empty()) return fallback;
  const auto& table = FALLBACK_TRANSLATIONS();
  auto it = table.find(key);
  return it != table.end() ? it->second : key;
}

std::string UiTextLookup::safe_label_text(const std::string& text, const std::string& fallback,
                                          const std::string& key) const {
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
  if (!warned_.insert({translations_.get_locale(), key}).second) return;
  log_warning(format("Missing registered UI translation: %s (locale %s)", key.c_str(),
                     translations_.get_locale().c_str()));
}

void UiTextLookup::check_all_required_keys() {
  for (const std::string& key : REQUIRED_UI_TRANSLATION_KEYS()) check_required_key(key, tr(key));
}

std::string UiTextLookup::fill_placeholders(const std::string& text, const std::map<std::string, std::string>& values) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t open = text.find('{', pos);
    if (open == std::string::npos) break;
    std::size_t close = text.find('}', open + 1);
    if (close == std::string::npos) break;
    out.append(text, pos, open - pos);
    auto it = values.find(text.substr(open + 1, close - open - 1));
    if (it != values.end()) {
      out += it->second;
    } else {
      out.append(text, open, close - open + 1);
    }
    pos = close + 1;
  }
  out.append(text, pos, std::string::npos);
  return out;
}

int load_ui_catalogues(TranslationServer& translations, const std::string& resource_dir) {
  int loaded = 0;
  for (const char* locale : {"ru", "en", "es", "tr"}) {
    if (translations.load_catalogue(locale, format("%s/localization/ui.%s.po", resource_dir.c_str(), locale))) ++loaded;
  }
  return loaded;
}

}  // namespace sv
