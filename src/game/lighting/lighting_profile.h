// The look of one (mode, weather, day-in-month): the two overlay colours, the moon phase, the
// weather and a tint per lighting role. A pure function of its inputs.
#pragma once
#include <array>
#include <string>

#include "engine/core/color.h"
#include "engine/core/rect2i.h"
#include "game/calendar/lighting_codes.h"

namespace sv::lighting {

inline constexpr Rect2i SCENE_RECT{0, 0, 160, 90};
inline constexpr Rect2i WINDOW_RECT{54, 6, 60, 56};

// The roles that carry a tint, in one fixed order (UI_DEBUG is never a subject).
enum class Role : int { SKY, CLOUDS, BUILDINGS, TREES, WINDOW_FRAME, ROOM_WALL, FURNITURE, DECOR, PLANT, COUNT };
inline constexpr int ROLE_COUNT = static_cast<int>(Role::COUNT);
// The role of a role text; false for a text that names no tinted role.
bool role_from_text(const std::string& text, Role& out);

struct LightingProfile {
  Color sky_overlay = Color::transparent();
  Color room_overlay = Color::transparent();
  MoonPhase moon_phase = MoonPhase::FULL;
  WeatherMode weather_mode = WeatherMode::CLEAR;
  std::array<Color, ROLE_COUNT> role_tints{};  // white unless the mode or weather tints it

  LightingProfile() { role_tints.fill(Color::white()); }
  // The tint of a role text; white for a role without one.
  Color tint_for(const std::string& role) const;
  Color tint_for(Role role) const { return role_tints[static_cast<int>(role)]; }
};

LightingProfile build_lighting_profile(LightingMode mode, WeatherMode weather, int month_day_index);

}  // namespace sv::lighting
