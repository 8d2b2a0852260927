/*
 * Stores catalogues by locale name and looks texts up in them. Switching the locale changes only
 * the name that lookups start from, so catalogues may be added before or after it.
 */
#include "engine/i18n/translation_server.h"


namespace sv {

void TranslationServer::add_catalogue(const std::string& locale, PoCatalogue catalogue) {
  catalogues_[locale] = std::move(catalogue);
}

bool TranslationServer::load_catalogue(const std::string& locale, const std::string& path) {
  PoCatalogue catalogue;
  // Loading into a local catalogue keeps the one already stored for the locale when the read
  // fails.
  if (!catalogue.load(path)) return false;
  add_catalogue(locale, std::move(catalogue));
  return true;
}

void TranslationServer::clear() { catalogues_.clear(); }

bool TranslationServer::set_locale(const std::string& locale) {
  if (locale == locale_) return false;
  locale_ = locale;
  return true;
}

const std::string* TranslationServer::find(const std::string& key) const {
  auto it = catalogues_.find(locale_);
  if (it != catalogues_.end()) {
    if (const std::string* text = it->second.find(key)) return text;
  }
  std::size_t cut = locale_.find_first_of("_-");
  if (cut != std::string::npos) {
    // Reached when the full locale has no catalogue or lacks this key, so a regional catalogue may
    // hold only its differences.
    auto lang = catalogues_.find(locale_.substr(0, cut));
    if (lang != catalogues_.end()) return lang->second.find(key);
  }
  return nullptr;
}

std::string TranslationServer::translate(const std::string& key) const {
  const std::string* text = find(key);
  return text ? *text : key;
}

}  // namespace sv
