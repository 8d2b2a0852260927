// The translation service: catalogues per locale and the current locale. A lookup answers the
// current locale's text, then the text of its language alone ("pt_BR" → "pt"), else the key.
#pragma once
#include <map>
#include <string>

#include "engine/i18n/po_catalogue.h"

namespace sv {

class TranslationServer {
 public:
  void add_catalogue(const std::string& locale, PoCatalogue catalogue);
  // Loads a PO file for `locale`; false (and a warning) when it cannot be read.
  bool load_catalogue(const std::string& locale, const std::string& path);
  bool has_catalogue(const std::string& locale) const { return catalogues_.count(locale) != 0; }
  void clear();

  // True when the locale really changed (the caller then notifies the scene).
  bool set_locale(const std::string& locale);
  const std::string& get_locale() const { return locale_; }

  // The text for `key` in the current locale, or the key itself.
  std::string translate(const std::string& key) const;
  // The text, or nullptr when the current locale's catalogues have none.
  const std::string* find(const std::string& key) const;

 private:
  std::map<std::string, PoCatalogue> catalogues_;
  std::string locale_ = "ru";
};

}  // namespace sv
