// The scene the game starts with: a white screen on which our logo and the studio's name fade in
// and out while the room scene loads in the background; then the room is added beneath the
// white, the white fades away, the room becomes the current scene and is told the reveal is
// complete, and the splash removes itself.
//
// The splash cannot hang on the load: a background load that fails, is refused, or takes longer
// than LOAD_TIMEOUT_SECONDS (wall time) after its request is answered by one direct load. Only when that
// fails too does the logo stay on the white screen (the error is logged).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/resources/resource_loader.h"
#include "engine/scene/node.h"

namespace sv {

class CanvasItem;
class ColorRect;

struct SplashTimings {
  double white_only_seconds = 0.4;
  double logo_fade_in_seconds = 1.0;
  double logo_hold_seconds = 1.8;
  double logo_fade_out_seconds = 0.8;
  double white_hold_after_logo_seconds = 0.2;
  double room_reveal_seconds = 1.1;

  static SplashTimings zero() { return {0, 0, 0, 0, 0, 0}; }
};

class StartupSplash : public Node {
 public:
  static constexpr const char* MAIN_SCENE_PATH = "ui/sillvane.json";
  static constexpr const char* SCENE_PATH = "ui/startup_splash.json";
  static constexpr double LOAD_TIMEOUT_SECONDS = 8.0;

  enum class Stage {
    IDLE, WAIT_FRAME, WHITE, LOGO_IN, LOGO_HOLD, LOADING, ROOM_FRAMES, LOGO_OUT, WHITE_HOLD,
    REVEAL, DONE, FAILED
  };

  // Gets the room before it joins the tree (the command line's developer flags).
  using ConfigureRoom = std::function<void(Node& room)>;

  StartupSplash();
  explicit StartupSplash(std::string name);

  void set_timings(const SplashTimings& timings) { timings_ = timings; }
  const SplashTimings& timings() const { return timings_; }
  void set_configure_room(ConfigureRoom configure) { configure_room_ = std::move(configure); }
  // Another room scene (tests of the fallbacks).
  void set_main_scene_path(std::string path) { main_scene_path_ = std::move(path); }

  void _ready() override;
  void _process(double delta) override;
  void _input(InputEvent& event) override;

  Stage stage() const { return stage_; }
  bool splash_started() const { return splash_started_; }
  bool loading_failed() const { return loading_failed_; }
  // The room once it has been added beside the splash (the tree owns it); nullptr before.
  Node* main_scene_instance() const { return main_scene_instance_; }

 private:
  void enter(Stage stage);
  void start_sequence();
  void step_loading();
  void add_room(std::shared_ptr<const PackedScene> scene);
  void finish();
  void show_loading_error(const std::string& message);
  std::shared_ptr<const PackedScene> load_directly();
  void set_opacity(CanvasItem* item, float opacity);

  SplashTimings timings_;
  ConfigureRoom configure_room_;
  std::string main_scene_path_ = MAIN_SCENE_PATH;
  std::unique_ptr<ResourceLoader> loader_;

  CanvasItem* logo_group_ = nullptr;
  ColorRect* white_ = nullptr;

  Stage stage_ = Stage::IDLE;
  double stage_time_ = 0.0;
  int stage_frames_ = 0;
  std::chrono::steady_clock::time_point load_started_;
  bool splash_started_ = false;
  bool loading_failed_ = false;
  bool capturing_input_ = true;
  bool wait_for_load_ = false;
  Node* main_scene_instance_ = nullptr;
};

}  // namespace sv
