// The room's small things by day: the calendar page in the month's colour, the stickers, the
// green book, a pen, a cup and, with the second cup, a wisp of steam animated at 3 frames a second.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/calendar/year_state_schedule.h"

namespace sv {

class ResourceLoader;

// What each prop layer shows on a day: a pure function of the day's state and visual day.
struct PropLayers {
  int calendar_page = 1;   // 1-31: calendar_01 ... calendar_31, the real day of the month
  int month_index = 0;     // 0-11, the colour of the page
  std::array<bool, 4> stickers{};  // Sticker01 ... Sticker04
  int book_state = 0;      // BOOK_NONE / BOOK_CLOSED / BOOK_OPEN
  int pen_state = 0;       // PEN_NONE, PEN_01 ... PEN_04
  int cap_state = 0;       // CAP_NONE / CAP_01 / CAP_02
  bool smoke = false;      // steam over the second cup

  bool operator==(const PropLayers&) const = default;
};

// page_day is the day of the month on the page (1-31); 0 takes the normalized day of visual_day.
PropLayers prop_layers_for_day(const DayState& day, int visual_day, int page_day = 0);

class RoomProps {
 public:
  static constexpr double SMOKE_FRAME_SECONDS = 1.0 / 3.0;
  static constexpr int SMOKE_FRAME_COUNT = 6;

  struct Nodes {
    Sprite* calendar = nullptr;
    std::array<Sprite*, 4> stickers{};
    Sprite* green_book = nullptr;
    Sprite* pen = nullptr;
    Sprite* cap = nullptr;
    Sprite* smoke = nullptr;
  };

  // Pictures of the props; a missing entry is null. Loaded from the room's folder, or made in
  // code by tests and previews.
  struct Pictures {
    std::array<TextureRef, 31> calendar_pages{};
    TextureRef book_closed;
    TextureRef book_open;
    std::map<int, TextureRef> pens;  // by pen state, only those found
    std::map<int, TextureRef> caps;  // by cap state, only those found
    std::vector<TextureRef> smoke_frames;  // those found, in order
  };

  // Any node may be null.
  void bind(const Nodes& nodes) { nodes_ = nodes; }
  // Loads every prop picture, logging each one that is missing or not 160 x 90.
  void load_textures(const ResourceLoader& loader);
  void set_pictures(Pictures pictures);

  // The day application, in order: stickers, calendar, book, pen, cap, smoke. Logs the day's
  // props. The visual day index is clamped to 0-359.
  void apply_day(const DayState& day, int visual_day, int page_day = 0);
  void apply_stickers_for_day(const DayState& day, int visual_day);
  // The page of page_day (1-31; 0: the normalized day) in the colour of visual_day's month.
  void apply_calendar_for_day(int visual_day, int page_day = 0);
  void apply_green_book_for_day(const DayState& day, int visual_day);
  void apply_pen_for_day(const DayState& day, int visual_day);
  void apply_cap_for_day(const DayState& day, int visual_day);
  void apply_smoke_for_day(const DayState& day, int visual_day);
  // Every frame: the steam's animation.
  void update(double delta);
  // Seconds until the steam's next frame; infinity without steam.
  double time_to_next_frame() const;

  bool is_smoke_enabled() const { return smoke_enabled_; }
  int smoke_frame_index() const { return smoke_frame_index_; }
  const Pictures& pictures() const { return pictures_; }
  std::size_t calendar_cache_size() const { return calendar_month_texture_cache_.size(); }

 private:
  static std::string _cache_key(int month_index, int day_in_month_index);

  Nodes nodes_;
  Pictures pictures_;
  std::map<std::string, TextureRef> calendar_month_texture_cache_;
  bool smoke_enabled_ = false;
  int smoke_frame_index_ = 0;
  double smoke_frame_timer_ = 0.0;
};

}  // namespace sv
