/*
 * Holds the colour tables for five modes and two kinds of bad weather and combines them into one
 * `LightingProfile`. `build_lighting_profile` starts from the mode's row and returns it as it is
 * in clear weather. Otherwise it blends both overlays towards the weather's colours and then
 * adjusts the tints role by role. The tables and `kRoleTexts` are positional, so they must follow
 * the order of `Role`.
 */
#include "game/lighting/lighting_profile.h"

namespace sv::lighting {

namespace {

// `role_from_text` casts the position of a match straight to `Role`, so a text in the wrong place
// would return another role's tint.
constexpr const char* kRoleTexts[ROLE_COUNT] = {ROLE_SKY,       ROLE_CLOUDS,    ROLE_BUILDINGS,
                                                ROLE_TREES,     ROLE_WINDOW_FRAME, ROLE_ROOM_WALL,
                                                ROLE_FURNITURE, ROLE_DECOR,     ROLE_PLANT};

struct ModeLook {
  Color sky_overlay;
  Color room_overlay;
  std::array<Color, ROLE_COUNT> tints;  // in Role order
};

constexpr Color W{1, 1, 1, 1};

// Indexed by LightingMode.
const ModeLook kModeLooks[5] = {
    // MORNING
    {{0.62f, 0.76f, 1.0f, 0.13f},
     {0.24f, 0.31f, 0.48f, 0.05f},
     {Color{0.82f, 0.92f, 1.0f, 1.0f}, Color{0.9f, 0.96f, 1.0f, 0.9f}, Color{0.86f, 0.88f, 0.94f, 1.0f},
      Color{0.82f, 0.88f, 0.82f, 1.0f}, Color{0.94f, 0.95f, 1.0f, 1.0f}, Color{0.94f, 0.95f, 1.0f, 1.0f},
      Color{0.92f, 0.93f, 0.98f, 1.0f}, Color{0.94f, 0.94f, 1.0f, 1.0f}, Color{0.86f, 0.92f, 0.86f, 1.0f}}},
    // DAY
    {{0, 0, 0, 0}, {0, 0, 0, 0}, {W, W, W, W, W, W, W, W, W}},
    // SUNSET
    {{1.0f, 0.18f, 0.08f, 0.34f},
     {0.7f, 0.16f, 0.02f, 0.18f},
     {Color{1.0f, 0.56f, 0.42f, 1.0f}, Color{1.0f, 0.48f, 0.32f, 0.84f}, Color{0.7f, 0.42f, 0.4f, 1.0f},
      Color{0.68f, 0.42f, 0.32f, 1.0f}, Color{0.98f, 0.6f, 0.42f, 1.0f}, Color{0.98f, 0.62f, 0.42f, 1.0f},
      Color{0.92f, 0.56f, 0.38f, 1.0f}, Color{0.94f, 0.58f, 0.4f, 1.0f}, Color{0.78f, 0.58f, 0.38f, 1.0f}}},
    // EVENING
    {{1.0f, 0.48f, 0.24f, 0.24f},
     {0.45f, 0.19f, 0.06f, 0.12f},
     {Color{1.0f, 0.8f, 0.68f, 1.0f}, Color{1.0f, 0.76f, 0.62f, 0.82f}, Color{0.68f, 0.56f, 0.58f, 1.0f},
      Color{0.66f, 0.53f, 0.43f, 1.0f}, Color{0.92f, 0.75f, 0.58f, 1.0f}, Color{0.94f, 0.78f, 0.6f, 1.0f},
      Color{0.86f, 0.7f, 0.54f, 1.0f}, Color{0.9f, 0.74f, 0.58f, 1.0f}, Color{0.76f, 0.68f, 0.48f, 1.0f}}},
    // NIGHT
    {{0.02f, 0.06f, 0.18f, 0.58f},
     {0.02f, 0.05f, 0.15f, 0.34f},
     {Color{0.2f, 0.3f, 0.55f, 1.0f}, Color{0.25f, 0.3f, 0.42f, 0.55f}, Color{0.26f, 0.3f, 0.44f, 1.0f},
      Color{0.22f, 0.3f, 0.34f, 1.0f}, Color{0.46f, 0.5f, 0.62f, 1.0f}, Color{0.48f, 0.5f, 0.62f, 1.0f},
      Color{0.42f, 0.43f, 0.52f, 1.0f}, Color{0.48f, 0.48f, 0.58f, 1.0f}, Color{0.36f, 0.44f, 0.46f, 1.0f}}},
};

enum class Op { KEEP, MULTIPLY, REPLACE };
// The default operation is KEEP, in which case the colour is not read.
struct RoleAdjust {
  Op op = Op::KEEP;
  Color color;
};
// Each overlay has a target colour and a weight: at 0 the mode's overlay stays, at 1 the target
// takes its place.
struct WeatherLook {
  Color sky_target;
  float sky_t;
  Color room_target;
  float room_t;
  std::array<RoleAdjust, ROLE_COUNT> roles;  // in Role order
};

constexpr RoleAdjust keep{};
constexpr RoleAdjust mul(float r, float g, float b, float a) { return {Op::MULTIPLY, Color{r, g, b, a}}; }
constexpr RoleAdjust set(float r, float g, float b, float a) { return {Op::REPLACE, Color{r, g, b, a}}; }

// Only the four roles outside the window change. Clouds are replaced rather than multiplied, so
// they have the same tint in all five modes.
const WeatherLook kCloudy = {
    {0.38f, 0.42f, 0.48f, 0.3f}, 0.55f, {0.16f, 0.18f, 0.22f, 0.13f}, 0.45f,
    {mul(0.72f, 0.76f, 0.82f, 1.0f), set(0.56f, 0.6f, 0.66f, 0.92f), mul(0.7f, 0.72f, 0.78f, 1.0f),
     mul(0.66f, 0.7f, 0.68f, 1.0f), keep, keep, keep, keep, keep}};

// Unlike cloudy weather, a storm also dims the wall, furniture, decor and plants; the window frame
// alone is kept.
const WeatherLook kStormy = {
    {0.06f, 0.08f, 0.12f, 0.48f}, 0.75f, {0.03f, 0.04f, 0.07f, 0.28f}, 0.65f,
    {mul(0.42f, 0.48f, 0.58f, 1.0f), set(0.28f, 0.32f, 0.4f, 0.95f), mul(0.46f, 0.5f, 0.58f, 1.0f),
     mul(0.42f, 0.48f, 0.46f, 1.0f), keep, mul(0.78f, 0.8f, 0.88f, 1.0f), mul(0.74f, 0.76f, 0.84f, 1.0f),
     mul(0.78f, 0.8f, 0.88f, 1.0f), mul(0.7f, 0.78f, 0.76f, 1.0f)}};

// Alpha is blended like the other channels, and `t` is not clamped, so the weights in the tables
// must stay within 0 to 1.
Color lerp4(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// Compares the characters exactly. On failure `out` is left untouched, so a caller must test the
// result before reading it.
bool role_from_text(const std::string& text, Role& out) {
  for (int i = 0; i < ROLE_COUNT; ++i) {
    if (text == kRoleTexts[i]) {
      out = static_cast<Role>(i);
      return true;
    }
  }
  return false;
}

Color LightingProfile::tint_for(const std::string& role) const {
  Role r;
  // An unknown role gets white, which leaves a multiplied colour unchanged.
  return role_from_text(role, r) ? tint_for(r) : Color::white();
}

LightingProfile build_lighting_profile(LightingMode mode, WeatherMode weather, int month_day_index) {
  // The mode is clamped before it is used as an index, since the table has just five rows.
  const ModeLook& look = kModeLooks[static_cast<int>(clamp_mode(static_cast<int>(mode)))];
  LightingProfile profile;
  profile.sky_overlay = look.sky_overlay;
  profile.room_overlay = look.room_overlay;
  profile.role_tints = look.tints;
  profile.moon_phase = moon_phase_for_month_day_index(month_day_index);
  profile.weather_mode = clamp_weather(static_cast<int>(weather));
  // Past this point the weather is cloudy or stormy, which is why a two-way choice of table is
  // enough.
  if (profile.weather_mode == WeatherMode::CLEAR) return profile;

  const WeatherLook& adjust = profile.weather_mode == WeatherMode::CLOUDY ? kCloudy : kStormy;
  // A cloudy night moves the sky veil's alpha from 0.58 towards 0.3 by 0.55, giving 0.426.
  profile.sky_overlay = lerp4(profile.sky_overlay, adjust.sky_target, adjust.sky_t);
  profile.room_overlay = lerp4(profile.room_overlay, adjust.room_target, adjust.room_t);
  for (int i = 0; i < ROLE_COUNT; ++i) {
    const RoleAdjust& a = adjust.roles[static_cast<std::size_t>(i)];
    // Multiplying keeps the mode's tint in the result: in a night storm the buildings' red is 0.26
    // * 0.46, about 0.12.
    if (a.op == Op::MULTIPLY) profile.role_tints[static_cast<std::size_t>(i)] *= a.color;
    if (a.op == Op::REPLACE) profile.role_tints[static_cast<std::size_t>(i)] = a.color;
  }
  return profile;
}

}  // namespace sv::lighting
