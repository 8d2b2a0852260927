// Arbitrary bytes as a PO catalogue: parse, write the entries back as PO text, parse that again.
// The second parse must give the same entries with no problems; lookups and placeholder filling
// over the texts must not crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/i18n/po_catalogue.h"
#include "engine/i18n/translation_server.h"
#include "game/localization/ui_text_lookup.h"

namespace {

// Writes a text as one quoted PO string, byte by byte. Reading each byte as unsigned keeps bytes
// from 0x80 up out of the control-character test, so UTF-8 sequences pass through unchanged.
std::string quote(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          // The octal escape has a fixed three digits, so a digit that follows in the text is not
          // read as part of it: byte 1 before a "7" gives \0017. Backslash, digits and terminator
          // take five of the eight bytes.
          std::snprintf(buf, sizeof buf, "\\%03o", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_po_catalogue: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static initialiser runs on the first input alone, so the silent log sink is installed once
  // per process.
  static bool quiet = [] {
    sv::set_log_sink([](sv::LogLevel, const std::string&) {});
    return true;
  }();
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  sv::PoCatalogue first;
  first.parse(text);

  std::string written;
  for (const auto& [key, value] : first.entries()) {
    check(!value.empty(), "an empty translation was kept");
    // A key with a context holds the context, byte 4 and then the msgid; the first such byte is
    // the cut.
    std::size_t cut = key.find('\x04');
    if (cut != std::string::npos) written += "msgctxt " + quote(std::string_view(key).substr(0, cut)) + "\n";
    written += "msgid " + quote(cut == std::string::npos ? std::string_view(key) : std::string_view(key).substr(cut + 1)) + "\n";
    written += "msgstr " + quote(value) + "\n\n";
  }
  sv::PoCatalogue second;
  check(second.parse(written) == 0, "our own output has problems");
  // Compared before the move below, which hands second's entries to the server; from there on
  // first is the reference.
  check(second.entries() == first.entries(), "entries changed on a round trip");

  sv::TranslationServer server;
  server.add_catalogue("tr", std::move(second));
  server.set_locale("tr");
  sv::UiTextLookup lookup(server, true);
  for (const auto& [key, value] : first.entries()) {
    check(server.translate(key) == value, "lookup differs from the entry");
    std::string filled = sv::UiTextLookup::fill_placeholders(value, {{"current", "1"}, {"max", "10"}});
    lookup.safe_label_text(filled, "fallback", key);
    lookup.tr_or_fallback(key);
  }
  lookup.check_all_required_keys();
  return 0;
}
