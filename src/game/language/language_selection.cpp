/*
 * Turns a stored choice into one of four locales and hands it to the apply callback. Choices pass
 * through read_choice first, and "auto" is resolved from the last platform report or the two
 * sources. The stored choice is not kept here: callers pass it in each time.
 */
#include "game/language/language_selection.h"

#include <algorithm>

namespace sv {

namespace {

const char* const LOCALES[] = {"ru", "en", "es", "tr"};

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

LanguageSelection::LanguageSelection(ApplyLocale apply, LanguageSource bridge_language,
                                     LanguageSource os_language)
    : apply_(std::move(apply)),
      bridge_language_(std::move(bridge_language)),
      os_language_(std::move(os_language)) {}

// "EN_us" gives "en" and "de_DE" gives "ru"; an empty string or a single letter gives "ru" before
// language[1] is read.
std::string LanguageSelection::normalize_language(const std::string& language) {
  if (language.size() < 2) return FALLBACK_LOCALE;
  // Byte-wise ASCII lowering: a locale code never needs more, and it stays the same in every
  // process locale (Turkish I included).
  const std::string code{ascii_lower(language[0]), ascii_lower(language[1])};
  for (const char* l : LOCALES)
    if (code == l) return code;
  return FALLBACK_LOCALE;
}

std::string LanguageSelection::read_choice(const std::string& stored) {
  const auto& c = cycle();
  return std::find(c.begin(), c.end(), stored) != c.end() ? stored : AUTO;
}

const std::vector<std::string>& LanguageSelection::cycle() {
  static const std::vector<std::string> order = {AUTO, "ru", "en", "es", "tr"};
  return order;
}

std::string LanguageSelection::next_in_cycle(const std::string& stored) {
  const auto& c = cycle();
  // read_choice makes sure the search succeeds, so the step forward starts from a real entry. "tr"
  // is last, reaches the end and wraps to "auto"; an unknown value counts as "auto" and gives
  // "ru".
  auto it = std::find(c.begin(), c.end(), read_choice(stored));
  ++it;
  return it == c.end() ? c.front() : *it;
}

std::string LanguageSelection::button_text(const std::string& stored, const std::string& auto_text) {
  if (stored == "ru") return "Русский";
  if (stored == "en") return "English";
  if (stored == "es") return "Español";
  if (stored == "tr") return "Türkçe";
  return auto_text;
}

std::string LanguageSelection::get_auto_language() const {
  std::string language = last_platform_language_;
  if (language.empty() && bridge_language_) language = bridge_language_();
  if (language.empty() && os_language_) language = os_language_();
  return normalize_language(language);
}

std::string LanguageSelection::locale_for(const std::string& stored) const {
  const std::string choice = read_choice(stored);
  return choice == AUTO ? get_auto_language() : normalize_language(choice);
}

void LanguageSelection::apply_saved_language(const std::string& stored) { _apply(locale_for(stored)); }

bool LanguageSelection::on_platform_language_received(const std::string& stored,
                                                      const std::string& language) {
  // Remembered before the choice is checked: with "en" stored, a report of "es" returns false and
  // applies nothing, yet a later pick of "auto" gives "es".
  if (!language.empty()) last_platform_language_ = language;
  if (read_choice(stored) != AUTO) return false;
  _apply(normalize_language(language.empty() ? get_auto_language() : language));
  return true;
}

std::string LanguageSelection::on_menu_language_changed(const std::string& choice) {
  const std::string stored = read_choice(choice);
  _apply(locale_for(stored));
  return stored;
}

// Calls back even when the locale is the same as before; ignoring repeats is left to the callback.
void LanguageSelection::_apply(const std::string& locale) {
  applied_locale_ = locale;
  if (apply_) apply_(locale);
}

}  // namespace sv
