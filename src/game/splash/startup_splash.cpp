/*
 * Covers the start of the game with a white screen and a logo while the room loads in the
 * background, then fades both away. A deferred call starts the sequence, and _process moves it
 * through its stages, each timed from zero by enter. The loading stage adds the room beneath the
 * white, and the later stages uncover it. A successful run ends by handing the scene over to the
 * room and freeing the splash, while a failed load stops on the logo.
 */
#include "game/splash/startup_splash.h"

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/render/canvas_item.h"
#include "engine/platform/platform.h"
#include "engine/render/color_rect.h"
#include "engine/resources/packed_scene.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"
#include "engine/ui/label.h"
#include "game/room/room_host.h"

namespace sv {

StartupSplash::StartupSplash() : StartupSplash("StartupSplash") {}
StartupSplash::StartupSplash(std::string name) : Node(std::move(name)) { set_process(true); }

void StartupSplash::_ready() {
  logo_group_ = get_node_as<CanvasItem>("SplashCanvas/Center/LogoGroup");
  white_ = get_node_as<ColorRect>("SplashCanvas/WhiteBackground");
  set_opacity(logo_group_, 0.0f);
  set_opacity(white_, 1.0f);
  // Ink on the white, without the room's cream-on-wood text colours.
  if (auto* brand = get_node_as<Label>("SplashCanvas/Center/LogoGroup/BrandLabel")) {
    brand->add_theme_color_override("font_color", Color::from_hex("#5A4036"));
    brand->add_theme_color_override("font_shadow_color", Color(0, 0, 0, 0));
  }
  loader_ = std::make_unique<ResourceLoader>(tree()->services().resource_dir());
  // Frames of a fixed step (headless runs) take no wall time: there the game time would race
  // past a load that is still running, so the end of the hold waits for it.
  const auto* platform = dynamic_cast<const Platform*>(&tree()->services().window());
  wait_for_load_ = platform != nullptr && platform->uses_fixed_timestep();
  // The deferred call may run after this node is gone, so it holds a weak handle and checks it
  // before touching any member.
  std::weak_ptr<void> alive = lifetime();
  tree()->call_deferred([this, alive] {
    if (!alive.expired()) start_sequence();
  });
}

void StartupSplash::set_opacity(CanvasItem* item, float opacity) {
  if (!item) return;
  Color c = item->get_modulate();
  c.a = opacity;
  item->set_modulate(c);
}

void StartupSplash::start_sequence() {
  if (splash_started_) return;
  splash_started_ = true;
  enter(Stage::WAIT_FRAME);
}

void StartupSplash::enter(Stage stage) {
  stage_ = stage;
  // Time and frame count restart with each stage, so time left over from a long frame is not
  // carried into the next one.
  stage_time_ = 0.0;
  stage_frames_ = 0;
  if (tree()) tree()->mark_redraw();
}

// One stage step per frame at most, so even zero timings keep the frames the sequence waits.
void StartupSplash::_process(double delta) {
  if (stage_ == Stage::IDLE || stage_ == Stage::DONE || stage_ == Stage::FAILED) return;
  stage_time_ += delta;
  ++stage_frames_;
  // Zero or negative durations count as finished at once, which also avoids a division by zero.
  // Otherwise 0.3 s into a 0.6 s stage gives 0.5, and the result stops at 1.
  const auto progress = [this](double seconds) { return seconds <= 0.0 ? 1.0 : std::min(1.0, stage_time_ / seconds); };

  switch (stage_) {
    case Stage::WAIT_FRAME:
      // The load starts here, so it runs behind the white and logo stages. The start time serves
      // both the timeout and the logged duration.
      load_started_ = std::chrono::steady_clock::now();
      if (!loader_->load_threaded_request(main_scene_path_)) {
        log_warning(format("StartupSplash: background load of %s refused; loading it directly later.", main_scene_path_.c_str()));
        // A refused request does not stop the show: the flag makes the loading stage go straight
        // to a direct load.
        loading_failed_ = true;
      }
      enter(Stage::WHITE);
      break;
    case Stage::WHITE:
      if (progress(timings_.white_only_seconds) >= 1.0) enter(Stage::LOGO_IN);
      break;
    case Stage::LOGO_IN: {
      const double t = progress(timings_.logo_fade_in_seconds);
      set_opacity(logo_group_, static_cast<float>(Tween::ease(Tween::QUAD_OUT, t)));
      if (t >= 1.0) enter(Stage::LOGO_HOLD);
      break;
    }
    case Stage::LOGO_HOLD:
      if (progress(timings_.logo_hold_seconds) >= 1.0) enter(Stage::LOADING);
      break;
    case Stage::LOADING:
      step_loading();
      break;
    case Stage::ROOM_FRAMES:
      // The count was reset when the room was added, so the logo starts to leave on the second
      // frame after that, with the white still covering the room.
      if (stage_frames_ >= 2) enter(Stage::LOGO_OUT);
      break;
    case Stage::LOGO_OUT: {
      const double t = progress(timings_.logo_fade_out_seconds);
      set_opacity(logo_group_, static_cast<float>(1.0 - Tween::ease(Tween::QUAD_IN, t)));
      if (t >= 1.0) enter(Stage::WHITE_HOLD);
      break;
    }
    case Stage::WHITE_HOLD:
      if (progress(timings_.white_hold_after_logo_seconds) >= 1.0) enter(Stage::REVEAL);
      break;
    case Stage::REVEAL: {
      const double t = progress(timings_.room_reveal_seconds);
      set_opacity(white_, static_cast<float>(1.0 - Tween::ease(Tween::QUAD_IN_OUT, t)));
      if (t >= 1.0) finish();
      break;
    }
    default:
      break;
  }
}

// Asks once a frame; a failed, unknown or overdue background load gets one direct load.
void StartupSplash::step_loading() {
  // Once the room exists, another call must not add a second one.
  if (main_scene_instance_) return;
  if (loading_failed_) {
    add_room(load_directly());
    return;
  }
  switch (loader_->load_threaded_get_status(main_scene_path_)) {
    case ResourceLoader::THREAD_LOAD_LOADED:
      add_room(loader_->load_threaded_get(main_scene_path_));
      return;
    case ResourceLoader::THREAD_LOAD_IN_PROGRESS:
      // With a fixed time step the scene is fetched even though the load is still running, which
      // holds the sequence here instead of asking again next frame. A null result means the load
      // failed and leads to the direct load below.
      if (wait_for_load_) {
        if (auto scene = loader_->load_threaded_get(main_scene_path_)) {
          add_room(std::move(scene));
          return;
        }
        log_warning(format("StartupSplash: background load of %s failed; loading it directly.", main_scene_path_.c_str()));
        break;
      }
      // Wall time: the loading thread does not run on the game's clock, and headless frames
      // are not paced.
      if (std::chrono::duration<double>(std::chrono::steady_clock::now() - load_started_).count() <
          LOAD_TIMEOUT_SECONDS)
        return;
      log_warning(format("StartupSplash: background load of %s took over %.0f s; loading it directly.",
                         main_scene_path_.c_str(), LOAD_TIMEOUT_SECONDS));
      break;
    case ResourceLoader::THREAD_LOAD_FAILED:
    case ResourceLoader::THREAD_LOAD_INVALID_RESOURCE:
      log_warning(format("StartupSplash: background load of %s failed; loading it directly.", main_scene_path_.c_str()));
      break;
  }
  // Each branch that left the switch without a scene ends here. If the direct load fails as well,
  // add_room enters FAILED, so it is not tried again.
  loading_failed_ = true;
  add_room(load_directly());
}

std::shared_ptr<const PackedScene> StartupSplash::load_directly() { return loader_->load_scene(main_scene_path_); }

void StartupSplash::add_room(std::shared_ptr<const PackedScene> scene) {
  if (!scene) {
    show_loading_error(format("failed to load %s", main_scene_path_.c_str()));
    return;
  }
  log_info(format("StartupSplash: %s loaded after %.2f s", main_scene_path_.c_str(),
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - load_started_).count()));
  std::unique_ptr<Node> room = scene->instantiate(*loader_);
  if (!room) {
    show_loading_error("could not instantiate Sillvane");
    return;
  }
  // The caller's configuration and the splash mark are both set before the room joins the tree, so
  // its start-up can already read them.
  if (configure_room_) configure_room_(*room);
  room->set_meta(RoomHost::STARTED_FROM_SPLASH_META, true);
  // The room becomes a sibling of the splash, not its child, so it stays when the splash frees
  // itself.
  Node* parent = get_parent() ? get_parent() : tree()->root();
  main_scene_instance_ = parent->add_child_node(std::move(room));
  // Last under the root, so the white still takes the pointer before the room does.
  parent->move_child(this, parent->get_child_count() - 1);
  enter(Stage::ROOM_FRAMES);
}

void StartupSplash::finish() {
  // DONE stops _process from stepping further until the queued removal takes effect. The room
  // becomes the current scene before it is told that the reveal is complete, and the splash is
  // queued for removal last.
  enter(Stage::DONE);
  capturing_input_ = false;
  if (SceneTree* t = tree(); t && main_scene_instance_) t->make_current_scene(main_scene_instance_);
  // A scene whose root is not a RoomHost is still shown; it just gets no reveal call.
  if (auto* director = dynamic_cast<RoomHost*>(main_scene_instance_)) director->complete_startup_reveal();
  queue_free();
}

void StartupSplash::show_loading_error(const std::string& message) {
  log_error(format("StartupSplash: %s", message.c_str()));
  // The error may come before or after a fade, so both layers are set back to full opacity and the
  // splash stays on screen. FAILED ends the stepping, and F11 still works because no room was
  // added.
  set_opacity(logo_group_, 1.0f);
  set_opacity(white_, 1.0f);
  enter(Stage::FAILED);
}

void StartupSplash::_input(InputEvent& event) {
  // F11 works from the first frame; once the room is there its own handler takes it.
  if (event.is_key() && event.pressed && !event.echo && event.key == Key::F11 && !main_scene_instance_) {
    WindowControl& window = tree()->services().window();
    const WindowMode mode = window.get_window_mode();
    const bool full = mode == WindowMode::FULLSCREEN || mode == WindowMode::EXCLUSIVE_FULLSCREEN;
    window.set_window_mode(full ? WindowMode::WINDOWED : WindowMode::FULLSCREEN);
    event.consume();
    return;
  }
  // While capture is on, clicks and pointer moves stop here so that they cannot reach the room
  // under the white. Other keys pass through, and finish ends the capture.
  if (capturing_input_ && (event.is_mouse_button() || event.is_mouse_motion())) event.consume();
}

}  // namespace sv
