// A gettext PO catalogue read by our own small parser: msgid → msgstr. Comments are skipped,
// entries flagged "fuzzy" are left out (gettext does not use them either), empty translations are
// left out, adjacent string pieces join, C escapes are decoded. Plural entries keep msgstr[0].
// Bad lines are reported and skipped; parsing never fails as a whole.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

class PoCatalogue {
 public:
  // Replaces the contents with the entries of `text`. Returns the number of problems found (each
  // described in problems()).
  int parse(std::string_view text);
  // Reads the file; false (with a warning logged) when it cannot be read.
  bool load(const std::string& path);

  // The translation of `msgid` (nullptr when there is none). A msgctxt is joined to the id with
  // '\x04' as gettext does.
  const std::string* find(const std::string& msgid) const;
  std::size_t size() const { return entries_.size(); }
  const std::map<std::string, std::string>& entries() const { return entries_; }
  // The header's "Language:" value ("" when absent).
  const std::string& language() const { return language_; }
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::map<std::string, std::string> entries_;
  std::string language_;
  std::vector<std::string> problems_;
};

}  // namespace sv
