// Lights the room for a lighting mode and a weather: tints every registered lighting subject from
// its stored untinted colour and configures the five overlay layers. Changes apply at once and
// in full; nothing animates between modes and nothing runs per frame.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/canvas_item.h"
#include "game/lighting/lighting_profile.h"
#include "game/lighting/pixel_lighting_layer.h"

namespace sv::lighting {

struct LightingSubject {
  CanvasItem* node = nullptr;
  std::weak_ptr<void> alive;  // expired once the node is freed: the record is then skipped
  std::string role;
  Color base_modulate = Color::white();
};

class TimeOfDayController : public CanvasItem {
 public:
  static constexpr const char* GROUP = "lighting_subject";
  static constexpr const char* META_ROLE = "lighting_role";
  static constexpr const char* META_BASE_MODULATE = "lighting_base_modulate";

  struct LayerDef {
    const char* name;
    LayerKind kind;
    int z_index;
  };
  static constexpr std::array<LayerDef, 5> LAYERS = {{
      {"TimeOfDaySkyOverlay", LayerKind::SKY, 6},
      {"TimeOfDayCelestial", LayerKind::CELESTIAL, 7},
      {"TimeOfDayOutsideRain", LayerKind::OUTSIDE_RAIN, 90},
      {"TimeOfDayGlassDrops", LayerKind::GLASS_DROPS, 95},
      {"TimeOfDayRoomOverlay", LayerKind::ROOM_OVERLAY, 130},
  }};

  TimeOfDayController();
  explicit TimeOfDayController(std::string name);

  // Remembers the parent of the overlay layers, creates them there (once), scans the tagged
  // subjects and applies the current mode.
  void setup(Node* layers_node);
  // Adds or updates one subject and tints it at once. Null nodes and "UI_DEBUG" are refused.
  void register_subject(CanvasItem* node, const std::string& role);
  // Registers every drawable node of the tree tagged "lighting_subject" that carries a role.
  void scan_group_subjects();

  void set_month_day_index(int month_day_index);
  void set_weather_mode(int weather);
  void apply_mode(int mode);
  // The three setters in the room's order (day, weather, mode), tinting and configuring once.
  void apply_lighting(int month_day_index, int weather, int mode);

  LightingMode get_mode() const { return current_mode_; }
  WeatherMode get_weather() const { return current_weather_mode_; }
  int get_month_day_index() const { return current_month_day_index_; }
  LightingProfile get_profile() const;
  bool is_moon_visible() const { return current_mode_ == LightingMode::NIGHT; }
  std::string get_moon_phase_name() const;
  int get_month_day_number() const { return current_month_day_index_ + 1; }
  bool is_rain_visible() const { return current_weather_mode_ == WeatherMode::STORMY; }

  const std::vector<LightingSubject>& subjects() const { return subjects_; }
  bool is_subject_registered(const Node* node) const;
  // The overlay layer of a kind (nullptr before setup).
  PixelLightingLayer* get_layer(LayerKind kind) const;

 private:
  void _tint_subject(const LightingSubject& subject, const LightingProfile& profile) const;
  void _register(CanvasItem* node, const std::string& role, const LightingProfile* profile);
  void _scan(const LightingProfile* profile);
  void _configure_layers(const LightingProfile& profile);
  void _apply_all();

  LightingMode current_mode_ = LightingMode::DAY;
  WeatherMode current_weather_mode_ = WeatherMode::CLEAR;
  int current_month_day_index_ = 0;
  std::vector<LightingSubject> subjects_;
  Node* layers_node_ = nullptr;
  std::weak_ptr<void> layers_node_alive_;
  std::array<PixelLightingLayer*, 5> layers_{};
  std::array<std::weak_ptr<void>, 5> layers_alive_{};
};

}  // namespace sv::lighting
