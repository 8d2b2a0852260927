/*
 * Keeps the look of UI controls as styles, colours, constants and font sizes filed under type
 * names. The constructor fills in a default look and its fonts, and load() or load_from_variant()
 * then merges a JSON description over it, so what the description leaves out stays as it was. The
 * lookups climb from a type through its bases to "Control", and the merge uses the same climb to
 * resolve copied styles. The builtin() functions hand out shared const themes, so one set of fonts
 * serves many controls.
 */
#include "engine/ui/theme.h"

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/read_file.h"
#include "engine/core/strings.h"

namespace sv {

namespace {

constexpr const char* kDefaultFontDir = "assets/fonts/terminus";

// The border has one width on all sides; mh is the left and right margin, mv the top and bottom
// one. A call ending in 1, 2, 1 gives a border of 1, side margins of 2 and margins of 1 above and
// below.
StyleBoxFlat flat(const char* bg, const char* border, int border_width, int mh, int mv) {
  StyleBoxFlat s;
  s.bg_color = Color::from_hex(bg);
  s.border_color = Color::from_hex(border);
  s.set_border_width_all(border_width);
  s.margin_left = s.margin_right = mh;
  s.margin_top = s.margin_bottom = mv;
  return s;
}

// Four sides from a number or a [l, t, r, b] list.
bool read_sides(const Variant& v, int& l, int& t, int& r, int& b) {
  if (v.is_number()) {
    l = t = r = b = static_cast<int>(v.as_int());
    return true;
  }
  const VariantArray* a = v.array();
  if (a == nullptr || a->size() != 4) return false;
  // All four entries are checked before any side is written, so a list such as [1, 2, "x", 4]
  // leaves the sides untouched.
  for (const Variant& x : *a)
    if (!x.is_number()) return false;
  l = static_cast<int>((*a)[0].as_int());
  t = static_cast<int>((*a)[1].as_int());
  r = static_cast<int>((*a)[2].as_int());
  b = static_cast<int>((*a)[3].as_int());
  return true;
}

}  // namespace

// fonts_ starts as an empty set and not as null, because fonts() and load_fonts() dereference it
// without a test.
Theme::Theme(std::string resource_dir) : resource_dir_(std::move(resource_dir)), fonts_(std::make_shared<FontSet>()) {
  // A warm default so a control without a theme file still belongs to the room.
  ThemeType& control = types_["Control"];
  control.colors["font_color"] = Color::from_hex("#263E5F");
  // References into a std::map survive later insertions, so the ones taken here stay valid while
  // types_ grows. A container that moves its elements would break this.
  ThemeType& label = types_["Label"];
  label.colors["font_color"] = Color::from_hex("#F3E9CF");
  ThemeType& button = types_["Button"];
  button.styles["normal"] = flat("#E8E1C5", "#263E5F", 1, 2, 1);
  button.styles["hover"] = flat("#F3D27A", "#263E5F", 1, 2, 1);
  button.styles["pressed"] = flat("#D49A4A", "#263E5F", 1, 2, 1);
  button.styles["disabled"] = flat("#B8AE96", "#5A5E6A", 1, 2, 1);
  // flat() wants a fill colour, but draw_center is turned off right after, which leaves focus as a
  // frame of width 1 without margins.
  StyleBoxFlat focus = flat("#000000", "#FFF4C8", 1, 0, 0);
  focus.draw_center = false;
  button.styles["focus"] = focus;
  button.colors["font_color"] = Color::from_hex("#263E5F");
  button.colors["font_disabled_color"] = Color::from_hex("#6E6A62");
  ThemeType& panel = types_["Panel"];
  panel.styles["panel"] = flat("#3A2A24", "#1E1614", 1, 0, 0);
  ThemeType& slider = types_["HSlider"];
  slider.styles["slider"] = flat("#142236", "#000000", 0, 0, 2);
  slider.styles["grabber_area"] = slider.styles["slider"];
  slider.styles["grabber_area_highlight"] = slider.styles["slider"];
  slider.styles["grabber"] = flat("#E8E1C5", "#000000", 0, 0, 0);
  slider.styles["grabber_highlight"] = flat("#F3D27A", "#000000", 0, 0, 0);
  slider.constants["grabber_width"] = 4;
  slider.constants["grabber_height"] = 5;
  ThemeType& scroll = types_["ScrollContainer"];
  scroll.styles["scroll"] = flat("#142236", "#000000", 0, 1, 0);
  scroll.styles["grabber"] = flat("#E8E1C5", "#000000", 0, 1, 0);
  scroll.constants["scrollbar_width"] = 3;
  scroll.constants["minimum_grabber_size"] = 5;
  types_["BoxContainer"].constants["separation"] = 1;
  // Both box types hold no constants of their own: asking "VBoxContainer" for "separation" misses
  // there, climbs to "BoxContainer" and finds 1.
  types_["VBoxContainer"].base_type = "BoxContainer";
  types_["HBoxContainer"].base_type = "BoxContainer";
  load_fonts(kDefaultFontDir);
}

// One built-in theme per resource folder, so the fonts are read once.
std::shared_ptr<const Theme> Theme::builtin(const std::string& resource_dir) {
  static std::map<std::string, std::shared_ptr<const Theme>> themes;
  // For a new folder operator[] adds a null entry, and the reference lets the next line fill it in
  // place. The static map keeps its themes until the program ends.
  std::shared_ptr<const Theme>& theme = themes[resource_dir];
  if (!theme) theme = std::make_shared<Theme>(resource_dir);
  return theme;
}

std::shared_ptr<const Theme> Theme::builtin(EngineServices& services) {
  // The slot is a reference, so the assignment below stores the theme in the services. It has lost
  // its type, and the cast back is valid only while everything stored under this key is a const
  // Theme.
  std::shared_ptr<const void>& slot = services.shared_resource("ui.builtin_theme");
  if (!slot) slot = std::make_shared<const Theme>(services.resource_dir());
  return std::static_pointer_cast<const Theme>(slot);
}

// With the resource folder "data", "ui/a.json" becomes "data/ui/a.json", while "/tmp/a.json" and
// an empty path come back unchanged.
std::string Theme::resolve(const std::string& path) const {
  if (path.empty() || path.front() == '/' || resource_dir_.empty()) return path;
  return resource_dir_ + "/" + path;
}

void Theme::load_fonts(const std::string& dir) {
  // A folder that gave no fonts is not taken as loaded, so asking for it again makes another
  // attempt.
  if (dir == font_dir_ && !fonts_->empty()) return;
  // A new set is built instead of refilling the old one, because copies of this theme share the
  // old set and must keep their strikes.
  auto fonts = std::make_shared<FontSet>();
  if (fonts->load_directory(resolve(dir)) == 0) {
    log_warning(format("Theme: no font strikes in %s; text will not be drawn", dir.c_str()));
  }
  fonts_ = std::move(fonts);
  font_dir_ = dir;
}

bool Theme::load(const std::string& path) {
  std::optional<std::string> text = read_file(resolve(path));
  if (!text) {
    log_warning(format("Theme: could not read %s; using the built-in look", path.c_str()));
    return false;
  }
  std::string error;
  std::optional<Variant> root = parse_json(*text, &error);
  // Like the failed read above, this returns before anything is merged, so the theme keeps its
  // present look.
  if (!root || !root->is_dictionary()) {
    log_warning(format("Theme: %s is not a JSON object (%s); using the built-in look", path.c_str(), error.c_str()));
    return false;
  }
  return load_from_variant(*root, path);
}

// Returns false only when the root is not a dictionary. Faulty entries further down are warned
// about, and the rest is still merged.
bool Theme::load_from_variant(const Variant& root, const std::string& source) {
  const VariantDict* top = root.dictionary();
  if (top == nullptr) return false;
  auto warn = [&](const std::string& what) { log_warning(format("Theme: %s: %s", source.c_str(), what.c_str())); };

  if (root.has("font_dir")) load_fonts(root.get("font_dir").as_string(kDefaultFontDir));
  // The current value serves as the default, so a missing key changes nothing.
  bold_ = dict_bool(*top, "bold", bold_);
  default_font_size_ = static_cast<int>(dict_int(*top, "default_font_size", default_font_size_));

  const VariantDict* types = root.get("types").dictionary();
  if (types == nullptr) return true;
  for (const auto& [type_name, type_value] : *types) {
    const VariantDict* def = type_value.dictionary();
    if (def == nullptr) {
      warn(type_name + " is not an object");
      continue;
    }
    // An existing type is extended, not replaced: a file can change one colour of "Button" and
    // keep its other colours and styles.
    ThemeType& t = types_[type_name];
    if (type_value.has("base")) t.base_type = type_value.get("base").as_string();
    if (type_value.has("font_size")) t.font_size = static_cast<int>(type_value.get("font_size").as_int(2));
    if (const VariantDict* colors = type_value.get("colors").dictionary()) {
      for (const auto& [name, v] : *colors) {
        std::optional<Color> c = Color::parse_hex(v.as_string());
        if (c) {
          t.colors[name] = *c;
        } else {
          warn(type_name + "/" + name + " is not a colour");
        }
      }
    }
    if (const VariantDict* constants = type_value.get("constants").dictionary()) {
      for (const auto& [name, v] : *constants) {
        if (v.is_number()) {
          t.constants[name] = static_cast<int>(v.as_int());
        } else {
          warn(type_name + "/" + name + " is not a number");
        }
      }
    }
    if (const VariantDict* styles = type_value.get("styles").dictionary()) {
      for (const auto& [name, v] : *styles) {
        if (!v.is_dictionary()) {
          warn(type_name + "/" + name + " is not a style object");
          continue;
        }
        StyleBoxFlat s;
        if (v.has("copy")) {
          std::string ref = v.get("copy").as_string();
          // "Button/normal" splits at the first slash into the type "Button" and the style
          // "normal". Without a slash the result is null and ends in the warning below.
          std::size_t slash = ref.find('/');
          // The lookup sees the theme as merged so far, so a style from the same description can
          // be copied only after its own entry has been handled. It also finds styles inherited
          // from a base type.
          const StyleBoxFlat* from =
              slash == std::string::npos ? nullptr : get_stylebox(ref.substr(slash + 1), ref.substr(0, slash));
          if (from) {
            s = *from;
          } else {
            warn(type_name + "/" + name + " copies unknown style " + ref);
          }
        }
        if (v.has("bg")) s.bg_color = Color::from_hex(v.get("bg").as_string(), s.bg_color);
        if (v.has("border")) s.border_color = Color::from_hex(v.get("border").as_string(), s.border_color);
        if (v.has("highlight")) s.highlight_color = Color::from_hex(v.get("highlight").as_string(), s.highlight_color);
        if (v.has("border_width") &&
            !read_sides(v.get("border_width"), s.border_left, s.border_top, s.border_right, s.border_bottom))
          warn(type_name + "/" + name + ": border_width wants a number or four");
        if (v.has("margin") &&
            !read_sides(v.get("margin"), s.margin_left, s.margin_top, s.margin_right, s.margin_bottom))
          warn(type_name + "/" + name + ": margin wants a number or four");
        s.draw_center = v.get("draw_center").as_bool(s.draw_center);
        s.cut_corners = v.get("cut_corners").as_bool(s.cut_corners);
        // Unlike the two flags above, this one does not fall back to the copied value: a copy of
        // an empty style is not empty unless it says so itself.
        s.empty = v.get("empty").as_bool(false);
        // The style is replaced whole, so keys left out do not keep the old style's values. To
        // change only the fill of Button's "normal", the entry copies "Button/normal" and adds
        // "bg"; border and margins then carry over.
        t.styles[name] = s;
      }
    }
  }
  return true;
}

const ThemeType* Theme::find_type(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

// Walks type → base → … → "Control" (a few steps at most, so a cycle in the file cannot hang us).
template <class V>
const V* Theme::walk(const std::string& type, std::map<std::string, V> ThemeType::*field,
                     const std::string& name) const {
  std::string current = type;
  // Depths 0 to 5 allow six types. An empty type name ends the loop at once, without asking
  // "Control".
  for (int depth = 0; depth < 6 && !current.empty(); ++depth) {
    const ThemeType* t = find_type(current);
    if (t) {
      // The member pointer picks the map to search, so one walk serves styles, colours and
      // constants.
      auto it = (t->*field).find(name);
      if (it != (t->*field).end()) return &it->second;
    }
    if (current == "Control") break;
    // An unknown type does not end the search; like a type without a base, it goes on to
    // "Control".
    current = (t && !t->base_type.empty()) ? t->base_type : "Control";
  }
  return nullptr;
}

// The pointer leads into this theme's own map, so it must not be kept longer than the theme.
const StyleBoxFlat* Theme::get_stylebox(const std::string& name, const std::string& type) const {
  return walk(type, &ThemeType::styles, name);
}

std::optional<Color> Theme::get_color(const std::string& name, const std::string& type) const {
  const Color* c = walk(type, &ThemeType::colors, name);
  return c ? std::optional<Color>(*c) : std::nullopt;
}

std::optional<int> Theme::get_constant(const std::string& name, const std::string& type) const {
  const int* v = walk(type, &ThemeType::constants, name);
  return v ? std::optional<int>(*v) : std::nullopt;
}

// Takes the same path as walk(), which cannot be used here because font_size is an optional and
// not a map. In the default look no type sets a size, so "Button" tries itself, then "Control",
// and ends with default_font_size_, 2.
int Theme::get_font_size(const std::string& type) const {
  std::string current = type;
  for (int depth = 0; depth < 6 && !current.empty(); ++depth) {
    const ThemeType* t = find_type(current);
    if (t && t->font_size) return *t->font_size;
    if (current == "Control") break;
    current = (t && !t->base_type.empty()) ? t->base_type : "Control";
  }
  return default_font_size_;
}

}  // namespace sv
