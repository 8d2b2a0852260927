/*
 * Chooses and shows the pictures of the small props for a day and runs the steam animation.
 * load_textures gathers the pictures and hands them to set_pictures, which replaces the old set
 * but leaves the sprites alone, so apply_day has to follow before anything new is seen. Each apply
 * method handles one prop and hides its sprite when the day has none. Recoloured calendar pages
 * are built on first use and kept in a cache, while update advances the steam that
 * apply_smoke_for_day switched on.
 */
#include <limits>
#include "game/props/room_props.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/resources/resource_loader.h"
#include "game/props/calendar_palette_analyzer.h"
#include "game/calendar/prop_state_texts.h"

namespace sv {

namespace {

constexpr const char* kRoot = "assets/room/sillvane/";

void set_shown(Sprite* sprite, bool shown) {
  if (sprite) sprite->set_visible(shown);
}

void show_picture(Sprite* sprite, const TextureRef& texture) {
  if (!sprite) return;
  sprite->set_texture(texture);
  sprite->show();
}

// Every room picture is a full-canvas layer; other sizes would sit in the wrong place.
void check_size(const TextureRef& texture, const std::string& file_name) {
  // A null texture passes silently, as the callers of load_room_picture log it themselves. A wrong
  // size is only reported and the picture is still used.
  if (texture && (texture->width() != 160 || texture->height() != 90)) {
    log_warning(format("WARNING: %s size is not 160x90. Check Pixelorama export settings.", file_name.c_str()));
  }
}

// A picture of the room's folder, or null when missing (the caller logs that).
TextureRef load_room_picture(const ResourceLoader& loader, const std::string& relative_path,
                             const std::string& file_name) {
  const std::string path = kRoot + relative_path;
  if (!loader.exists(path)) return nullptr;
  TextureRef texture = loader.load_texture(path);
  check_size(texture, file_name);
  return texture;
}

}  // namespace

PropLayers prop_layers_for_day(const DayState& day, int visual_day, int page_day) {
  const int v = std::clamp(visual_day, 0, 359);
  PropLayers layers;
  layers.calendar_page = calendar_page_day(v, page_day);
  // The visual year is 12 months of 30 days: days 0-29 give 0, day 45 gives 1 and day 359 gives
  // 11.
  layers.month_index = v / 30;
  for (int id : day.stickers) {
    // Ids outside 1-4 are skipped and duplicates set the same flag again: {2, 2, 7} lights only
    // stickers[1].
    if (id >= 1 && id <= 4) layers.stickers[static_cast<std::size_t>(id - 1)] = true;
  }
  layers.book_state = day.book_state;
  layers.pen_state = day.pen_state;
  layers.cap_state = day.cap_state;
  layers.smoke = day.cap_state == YearStateSchedule::CAP_02;
  return layers;
}

void RoomProps::load_textures(const ResourceLoader& loader) {
  // Filled locally and handed over whole at the end, so pictures_ never holds a half-loaded set.
  Pictures pictures;
  for (int day = 1; day <= static_cast<int>(pictures.calendar_pages.size()); ++day) {
    const std::string file = format("calendar_%02d.png", day);
    TextureRef page = load_room_picture(loader, "calendar/" + file, file);
    if (!page) log_warning(format("Calendar texture not found: %s", (std::string(kRoot) + "calendar/" + file).c_str()));
    pictures.calendar_pages[static_cast<std::size_t>(day - 1)] = page;
  }
  for (const char* file : {"green_book.png", "green_book_open.png"}) {
    TextureRef book = load_room_picture(loader, file, file);
    if (!book) log_warning(format("Green book texture not found: %s", (std::string(kRoot) + file).c_str()));
    (std::string(file) == "green_book.png" ? pictures.book_closed : pictures.book_open) = book;
  }
  // The state's value is both the map key and the number in the file name, so the state with value
  // 3 loads pen_03.png. The loop also relies on the pen states being consecutive.
  for (int pen = YearStateSchedule::PEN_01; pen <= YearStateSchedule::PEN_04; ++pen) {
    const std::string file = format("pen_%02d.png", pen);
    if (TextureRef t = load_room_picture(loader, file, file)) {
      pictures.pens[pen] = t;
    } else {
      log_warning(format("Pen texture not found: %s", (kRoot + file).c_str()));
    }
  }
  for (const auto& [cap, file] : {std::pair<int, std::string>{YearStateSchedule::CAP_01, "cap.png"},
                                  std::pair<int, std::string>{YearStateSchedule::CAP_02, "cap_02.png"}}) {
    if (TextureRef t = load_room_picture(loader, file, file)) {
      pictures.caps[cap] = t;
    } else {
      log_warning(format("Cap texture not found: %s", (kRoot + file).c_str()));
    }
  }
  // A missing frame leaves no gap: without smoke_0003.png the list holds five frames and the
  // animation loops over those five.
  for (int frame = 1; frame <= SMOKE_FRAME_COUNT; ++frame) {
    const std::string file = format("smoke_%04d.png", frame);
    if (TextureRef t = load_room_picture(loader, file, file)) {
      pictures.smoke_frames.push_back(t);
    } else {
      log_warning(format("Smoke texture not found: %s", (kRoot + file).c_str()));
    }
  }
  if (pictures.smoke_frames.empty()) log_warning("No smoke textures loaded.");
  set_pictures(std::move(pictures));
}

void RoomProps::set_pictures(Pictures pictures) {
  pictures_ = std::move(pictures);
  // The cached pages were made from the previous pictures, so keeping them would go on showing the
  // old calendar.
  calendar_month_texture_cache_.clear();
}

void RoomProps::apply_day(const DayState& day, int visual_day, int page_day) {
  apply_stickers_for_day(day, visual_day);
  apply_calendar_for_day(visual_day, page_day);
  apply_green_book_for_day(day, visual_day);
  apply_pen_for_day(day, visual_day);
  apply_cap_for_day(day, visual_day);
  apply_smoke_for_day(day, visual_day);
}

void RoomProps::apply_stickers_for_day(const DayState& day, int visual_day) {
  const int v = std::clamp(visual_day, 0, 359);
  // page_day is left out because only the sticker flags are read from the result.
  const PropLayers layers = prop_layers_for_day(day, v);
  for (std::size_t i = 0; i < nodes_.stickers.size(); ++i) set_shown(nodes_.stickers[i], layers.stickers[i]);
  std::string ids = "none";
  if (!day.stickers.empty()) {
    ids = "[";
    // The log lists the day's ids as given, including those that match no sticker node.
    for (std::size_t i = 0; i < day.stickers.size(); ++i) {
      if (i > 0) ids += ", ";
      ids += std::to_string(day.stickers[i]);
    }
    ids += "]";
  }
  log_info(format("Day %d stickers: %s", v + 1, ids.c_str()));
}

// Both parts count from zero: month index 1 with page 31 gives "01_30".
std::string RoomProps::_cache_key(int month_index, int day_in_month_index) {
  return format("%02d_%02d", month_index, day_in_month_index);
}

void RoomProps::apply_calendar_for_day(int visual_day, int page_day) {
  const int v = std::clamp(visual_day, 0, 359);
  // The page number comes from page_day but the colour from visual_day, so page 31 can appear
  // although a visual month has 30 days. Subtracting one turns pages 1-31 into array indices 0-30.
  const int d = calendar_page_day(v, page_day) - 1;
  const int m = v / 30;
  const std::string key = _cache_key(m, d);
  TextureRef page;
  if (auto it = calendar_month_texture_cache_.find(key); it != calendar_month_texture_cache_.end()) {
    page = it->second;
  } else if (const TextureRef& source = pictures_.calendar_pages[static_cast<std::size_t>(d)]) {
    // Runs once for each pair of month and page until set_pictures clears the cache; later calls
    // take the stored texture and skip the pixel work.
    page = CalendarPaletteAnalyzer::build_month_texture(source, CalendarPaletteAnalyzer::month_color(m),
                                                        format("calendar_%02d.png", d + 1), m)
               .texture;
    calendar_month_texture_cache_[key] = page;
  }
  // Reached when the source page is missing. That result is not cached, and the sprite is hidden
  // so that the page of an earlier day does not stay on the wall.
  if (!page) {
    log_warning(format("Calendar texture is null for day %d", v + 1));
    set_shown(nodes_.calendar, false);
    return;
  }
  show_picture(nodes_.calendar, page);
}

void RoomProps::apply_green_book_for_day(const DayState& day, int visual_day) {
  const int v = std::clamp(visual_day, 0, 359);
  switch (day.book_state) {
    case YearStateSchedule::BOOK_CLOSED:
      show_picture(nodes_.green_book, pictures_.book_closed);
      break;
    case YearStateSchedule::BOOK_OPEN:
      show_picture(nodes_.green_book, pictures_.book_open);
      break;
    default:
      set_shown(nodes_.green_book, false);
      break;
  }
  log_info(format("Day %d green book: %s", v + 1, green_book_state_to_string(day.book_state)));
}

void RoomProps::apply_pen_for_day(const DayState& day, int visual_day) {
  const int v = std::clamp(visual_day, 0, 359);
  if (day.pen_state == YearStateSchedule::PEN_NONE) {
    set_shown(nodes_.pen, false);
    log_info(format("Day %d pen: none", v + 1));
    return;
  }
  auto it = pictures_.pens.find(day.pen_state);
  // Only pictures that were found are in the map, so a missing file shows up here as an absent
  // key. find() also avoids adding an empty entry, as operator[] would.
  if (it == pictures_.pens.end() || !it->second) {
    set_shown(nodes_.pen, false);
    log_warning(format("Pen texture missing for state: %s", pen_state_to_string(day.pen_state)));
    return;
  }
  show_picture(nodes_.pen, it->second);
  log_info(format("Day %d pen: %s", v + 1, pen_state_to_string(day.pen_state)));
}

void RoomProps::apply_cap_for_day(const DayState& day, int visual_day) {
  const int v = std::clamp(visual_day, 0, 359);
  if (day.cap_state == YearStateSchedule::CAP_NONE) {
    set_shown(nodes_.cap, false);
    log_info(format("Day %d cap: none", v + 1));
    return;
  }
  auto it = pictures_.caps.find(day.cap_state);
  if (it == pictures_.caps.end() || !it->second) {
    set_shown(nodes_.cap, false);
    log_warning(format("Cap texture missing for state: %s", cap_state_to_string(day.cap_state)));
    return;
  }
  show_picture(nodes_.cap, it->second);
  log_info(format("Day %d cap: %s", v + 1, cap_state_to_string(day.cap_state)));
}

void RoomProps::apply_smoke_for_day(const DayState& day, int visual_day) {
  const int v = std::clamp(visual_day, 0, 359);
  // Steam belongs to CAP_02 alone. It follows the day's state, not the cup's picture, so it can
  // run even when the cup's texture is missing.
  if (day.cap_state != YearStateSchedule::CAP_02) {
    smoke_enabled_ = false;
    set_shown(nodes_.smoke, false);
    smoke_frame_timer_ = 0.0;
    smoke_frame_index_ = 0;
    log_info(format("Day %d smoke: hidden", v + 1));
    return;
  }
  if (pictures_.smoke_frames.empty()) {
    smoke_enabled_ = false;
    set_shown(nodes_.smoke, false);
    log_warning("Smoke requested for cap_02, but smoke textures are missing.");
    return;
  }
  smoke_enabled_ = true;
  // Every application of a steaming day starts again from the first frame, even if the steam was
  // already running.
  smoke_frame_timer_ = 0.0;
  smoke_frame_index_ = 0;
  show_picture(nodes_.smoke, pictures_.smoke_frames.front());
  log_info(format("Day %d smoke: animated 3 fps", v + 1));
}

double RoomProps::time_to_next_frame() const {
  if (!smoke_enabled_) return std::numeric_limits<double>::infinity();
  if (pictures_.smoke_frames.empty()) return 0.0;  // update() switches the steam off
  // Takes off the same 1e-9 that update() allows, so waiting exactly this long is enough to reach
  // the next frame. With the timer at 0.25 s the answer is about 0.083 s.
  return std::max(0.0, SMOKE_FRAME_SECONDS - smoke_frame_timer_ - 1e-9);
}

void RoomProps::update(double delta) {
  if (!smoke_enabled_) return;
  if (pictures_.smoke_frames.empty()) {
    set_shown(nodes_.smoke, false);
    smoke_enabled_ = false;
    return;
  }
  // A negative delta counts as zero, so the timer cannot run backwards.
  smoke_frame_timer_ += std::max(delta, 0.0);
  const int count = static_cast<int>(pictures_.smoke_frames.size());
  bool changed = false;
  // A hair of slack: twenty 1/60 s frames add up to a shade under 1/3 s in floating point.
  while (smoke_frame_timer_ + 1e-9 >= SMOKE_FRAME_SECONDS) {
    smoke_frame_timer_ -= SMOKE_FRAME_SECONDS;
    // A long delta steps several frames: 0.7 s from a zero timer moves two frames on and leaves
    // about 0.033 s. The modulo wraps the last frame to the first and keeps the index inside the
    // list.
    smoke_frame_index_ = (smoke_frame_index_ + 1) % count;
    changed = true;
  }
  // The texture is set once after the loop, so skipped frames are never assigned; the index
  // advances even without a smoke node.
  if (changed && nodes_.smoke) {
    nodes_.smoke->set_texture(pictures_.smoke_frames[static_cast<std::size_t>(smoke_frame_index_)]);
  }
}

}  // namespace sv
