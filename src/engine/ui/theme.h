// A UI theme: looks, colours, constants and font sizes per control type (with named type
// variations such as "MenuButton"), and the pixel font strikes text is drawn with. Loaded from
// a JSON file; anything missing falls back to the built-in defaults.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine_services.h"
#include "engine/core/variant.h"
#include "engine/render/bitmap_font.h"
#include "engine/ui/style_box.h"

namespace sv {

struct ThemeType {
  std::map<std::string, StyleBoxFlat> styles;
  std::map<std::string, Color> colors;
  std::map<std::string, int> constants;
  std::optional<int> font_size;
  std::string base_type;  // a variation's base ("MenuButton" → "Button"); "" for plain types
};

class Theme {
 public:
  // The built-in look (no file needed) with the Terminus strikes of assets/fonts/terminus under
  // `resource_dir` (relative paths given to load are read from there too).
  explicit Theme(std::string resource_dir = {});

  // Reads the theme file: {"font_dir": …, "bold": …, "default_font_size": …, "types": {name:
  // {"base": …, "font_size": …, "styles": {…}, "colors": {…}, "constants": {…}}}}. A style is
  // {"bg": "#rrggbb", "border": "#rrggbb", "border_width": n | [l, t, r, b], "margin": n |
  // [l, t, r, b], "draw_center": bool, "cut_corners": bool, "highlight": "#rrggbb"} or
  // {"copy": "Type/name", …changes}. False (and a warning) when the file is unreadable; entries
  // it does not understand are warned about and skipped.
  bool load(const std::string& path);
  bool load_from_variant(const Variant& root, const std::string& source_name);

  // Lookups walk the variation, then its base type, then "Control"; nullptr when nothing has it.
  const StyleBoxFlat* get_stylebox(const std::string& name, const std::string& type) const;
  std::optional<Color> get_color(const std::string& name, const std::string& type) const;
  std::optional<int> get_constant(const std::string& name, const std::string& type) const;
  int get_font_size(const std::string& type) const;

  ThemeType& type(const std::string& name) { return types_[name]; }
  const FontSet& fonts() const { return *fonts_; }
  bool bold() const { return bold_; }
  int default_font_size() const { return default_font_size_; }

  // The built-in theme of one run (fonts loaded once): kept by the services, so the splash, the
  // room and every control without a theme of its own share its strikes. A theme copied from it
  // shares them too.
  static std::shared_ptr<const Theme> builtin(EngineServices& services);
  // The same for code outside a scene tree (tools, tests): one per resource folder.
  static std::shared_ptr<const Theme> builtin(const std::string& resource_dir);

 private:
  std::string resolve(const std::string& path) const;
  std::string resource_dir_;
  const ThemeType* find_type(const std::string& name) const;
  template <class V>
  const V* walk(const std::string& type, std::map<std::string, V> ThemeType::*field, const std::string& name) const;
  void load_fonts(const std::string& dir);

  std::map<std::string, ThemeType> types_;
  std::shared_ptr<FontSet> fonts_;
  std::string font_dir_;
  bool bold_ = true;
  int default_font_size_ = 2;
};

}  // namespace sv
