#include "app/main_loop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "app/ui_dump.h"
#include "engine/render/canvas_item.h"
#include "engine/ui/control.h"

namespace sv {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
// A long stall (a debugger, a suspended laptop) must not turn into one giant step; a sleep the
// loop chose itself is not a stall.
constexpr double kMaxDelta = 0.5;
// The longest sleep: the room's next minute comes sooner anyway.
constexpr double kMaxSleepSeconds = 60.0;
// Wakes a hair after a deadline so that the timer or step due then has surely run out.
constexpr double kLateSeconds = 0.001;
// Lays out every UI root that has a pending change; true when any had one.
bool lay_out_ui_roots(Node& node) {
  bool any = false;
  if (auto* control = dynamic_cast<Control*>(&node); control != nullptr && control->is_ui_root()) {
    any = control->needs_layout();
    control->update_layout();
    return any;
  }
  for (const auto& child : node.children()) any = lay_out_ui_roots(*child) || any;
  return any;
}

// Tells every UI root the scale it will be drawn at.
void set_ui_scale(Node& node, int scale) {
  if (auto* control = dynamic_cast<Control*>(&node); control != nullptr && control->is_ui_root()) {
    control->set_layout_scale(scale);
    return;
  }
  for (const auto& child : node.children()) set_ui_scale(*child, scale);
}

}  // namespace

MainLoop::MainLoop(SceneTree& tree, Platform& platform, MainLoopOptions options)
    : tree_(tree), platform_(platform), options_(std::move(options)) {}

const Node& MainLoop::ui_base() const {
  return tree_.current_scene() != nullptr ? *tree_.current_scene() : *tree_.root();
}

ViewportMapping MainLoop::mapping() const {
  Vec2i size = platform_.get_window_size();
  return ViewportMapping::for_window(size.x, size.y, platform_.is_headless() ? 0 : options_.scale);
}

int MainLoop::draw_scale() const {
  if (options_.scale > 0) return options_.scale;
  return platform_.is_headless() ? 4 : mapping().scale;
}

void MainLoop::update_interface_scale() {
  const int scale = draw_scale();
  if (scale == tree_.services().interface_scale()) return;
  tree_.services().set_interface_scale(scale);
  set_ui_scale(*tree_.root(), scale);
}

bool MainLoop::write_screenshot(const std::string& path) {
  const int scale = draw_scale();
  Image shot;
  compositor_.compose_frame(tree_.root(), ViewportMapping::exact(scale), shot);
  // Drawing at a new scale makes the interface measure its text anew, which a window shows one
  // frame later; a screenshot lays it out and draws again so that it shows the settled frame.
  if (lay_out_ui_roots(*tree_.root())) compositor_.compose_frame(tree_.root(), ViewportMapping::exact(scale), shot);
  if (!shot.save_png(path)) {
    log_error(format("MainLoop: could not write screenshot %s", path.c_str()));
    return false;
  }
  log_info(format("Screenshot written: %s (%dx%d)", path.c_str(), shot.width(), shot.height()));
  return true;
}

void MainLoop::begin_close() {
  if (closing_) return;
  closing_ = true;
  tree_.notify_all(Node::NOTIFICATION_WM_CLOSE_REQUEST);
  // The player chose to stay (unsaved progress): the run goes on.
  if (tree_.take_close_cancelled()) closing_ = false;
}

void MainLoop::handle_platform_event(PlatformEvent& event) {
  switch (event.kind) {
    case PlatformEvent::Kind::CLOSE_REQUESTED:
      begin_close();
      break;
    case PlatformEvent::Kind::FOCUS_OUT:
      tree_.notify_all(Node::NOTIFICATION_WM_FOCUS_OUT);
      break;
    case PlatformEvent::Kind::FOCUS_IN:
      tree_.notify_all(Node::NOTIFICATION_WM_FOCUS_IN);
      break;
    case PlatformEvent::Kind::RESIZED:
      tree_.notify_all(Node::NOTIFICATION_WM_SIZE_CHANGED);
      [[fallthrough]];
    case PlatformEvent::Kind::EXPOSED:
      // The window's contents may be gone: present it whole.
      compositor_.invalidate();
      tree_.mark_redraw();
      break;
    case PlatformEvent::Kind::INPUT: {
      InputEvent& in = event.input;
      if (in.is_mouse_button() || in.is_mouse_motion()) in.position = mapping().physical_to_canvas(in.physical_position);
      tree_.dispatch_input(in);
      break;
    }
  }
}

void MainLoop::run_script_events() {
  while (next_script_event_ < options_.script.size() && options_.script[next_script_event_].time <= game_time_ + 1e-9) {
    const InputScriptEvent& e = options_.script[next_script_event_++];
    auto click_at = [this](Vec2 canvas) {
      Vec2 physical = mapping().canvas_to_physical(canvas);
      for (int step = 0; step < 3; ++step) {
        PlatformEvent pe;
        pe.kind = PlatformEvent::Kind::INPUT;
        pe.input = step == 0 ? InputEvent::mouse_motion_event({})
                             : InputEvent::mouse_button_event(MouseButton::LEFT, step == 1, {});
        pe.input.physical_position = physical;
        handle_platform_event(pe);
      }
    };
    switch (e.kind) {
      case InputScriptEvent::Kind::KEY:
        for (bool pressed : {true, false}) {
          PlatformEvent pe;
          pe.input = InputEvent::key_event(e.key, pressed);
          handle_platform_event(pe);
        }
        break;
      case InputScriptEvent::Kind::CLICK:
        click_at({e.x, e.y});
        break;
      case InputScriptEvent::Kind::WHEEL:
        for (bool pressed : {true, false}) {
          PlatformEvent pe;
          pe.kind = PlatformEvent::Kind::INPUT;
          pe.input = InputEvent::mouse_button_event(e.wheel_up ? MouseButton::WHEEL_UP : MouseButton::WHEEL_DOWN, pressed, {});
          pe.input.physical_position = mapping().canvas_to_physical({e.x, e.y});
          handle_platform_event(pe);
        }
        break;
      case InputScriptEvent::Kind::CLICK_NODE: {
        Node* base = tree_.current_scene() != nullptr ? tree_.current_scene() : tree_.root();
        auto* item = dynamic_cast<CanvasItem*>(base->get_node(e.text));
        Rect2i r = item != nullptr ? item->get_global_rect() : Rect2i{};
        // A control scrolled or clipped out of sight cannot be clicked: only its visible part counts.
        if (auto* control = dynamic_cast<Control*>(item)) {
          const Rect2i visible = control->get_visible_rect();
          r = Rect2i{r.x + visible.x, r.y + visible.y, visible.w, visible.h};
        }
        if (item == nullptr || r.empty() || !item->is_visible_in_tree()) {
          log_error(format("input script line %d: no visible node with a rect at %s", e.line, e.text.c_str()));
          exit_status_ = 1;
          break;
        }
        click_at({static_cast<float>(r.x) + static_cast<float>(r.w) / 2.0f,
                  static_cast<float>(r.y) + static_cast<float>(r.h) / 2.0f});
        break;
      }
      case InputScriptEvent::Kind::SCREENSHOT:
        if (!write_screenshot(e.text)) exit_status_ = 1;
        break;
      case InputScriptEvent::Kind::DUMP_UI:
        if (!write_ui_dump(ui_base(), e.text)) exit_status_ = 1;
        break;
      case InputScriptEvent::Kind::QUIT:
        begin_close();
        break;
    }
  }
}

void MainLoop::present_if_needed() {
  if (platform_.is_headless() || !tree_.needs_redraw()) return;
  tree_.clear_redraw();
  const std::vector<Rect2i> changed = compositor_.update_frame(tree_.root(), mapping());
  if (!changed.empty()) platform_.present(compositor_.frame(), changed);
}

bool MainLoop::iterate() {
  if (finished_) return false;
  const bool fixed = platform_.uses_fixed_timestep();
  const double frame_start = platform_.monotonic_seconds();
  double delta = kFrameSeconds;
  if (!fixed) {
    const double longest = std::max(kMaxDelta, planned_sleep_ + kFrameSeconds);
    delta = last_time_ < 0.0 ? kFrameSeconds : std::clamp(frame_start - last_time_, 0.0, longest);
    last_time_ = frame_start;
  }

  std::vector<PlatformEvent> events;
  platform_.poll_events(events);
  for (PlatformEvent& e : events) handle_platform_event(e);
  update_interface_scale();
  if (platform_.take_quit_request()) begin_close();
  run_script_events();
  // A slow frame (a screenshot on a busy machine) must not carry a window past the script's next
  // event or the time limit: the event would run late on a later state, or never.
  if (!fixed) delta = std::min(delta, std::max(0.0, time_to_script_or_limit()));

  tree_.services().clock().advance(delta);
  tree_.process_frame(delta);
  game_time_ += delta;
  ++frames_done_;

  if (!closing_) {
    bool limit = (options_.frames && frames_done_ >= *options_.frames) ||
                 (options_.seconds && game_time_ + 1e-9 >= *options_.seconds);
    if (limit) {
      begin_close();
      tree_.flush_deferred();  // the deferred calls of this frame
    }
  }
  if (closing_ || tree_.is_quit_requested()) finished_ = true;

  if (!finished_) present_if_needed();

  if (finished_) {
    if (tree_.is_quit_requested() && exit_status_ == 0) exit_status_ = tree_.exit_code();
    if (!options_.screenshot_path.empty() && !write_screenshot(options_.screenshot_path)) exit_status_ = 1;
    if (!options_.dump_ui_path.empty() && !write_ui_dump(ui_base(), options_.dump_ui_path)) exit_status_ = 1;
    return false;
  }

  if (!fixed) {
    // ~60 frames a second while something animates; otherwise sleep until the next due thing
    // (a timer, a tween, a node's next step, the script's next event, the time limit) or input.
    const double now = platform_.monotonic_seconds();
    const double wait = time_to_next_frame();
    wait_after_iteration_ = wait;
    if (wait <= 0.0) {
      planned_sleep_ = std::max(0.0, frame_start + kFrameSeconds - now);
    } else {
      planned_sleep_ = std::min(wait + kLateSeconds, kMaxSleepSeconds);
    }
    platform_.wait_for_events(planned_sleep_);
  }
  return true;
}

double MainLoop::time_to_script_or_limit() const {
  double wait = std::numeric_limits<double>::infinity();
  if (next_script_event_ < options_.script.size())
    wait = std::min(wait, options_.script[next_script_event_].time - game_time_);
  if (options_.seconds) wait = std::min(wait, *options_.seconds - game_time_);
  return wait;
}

double MainLoop::time_to_next_frame() const {
  double wait = std::min(tree_.time_to_next_event(), time_to_script_or_limit());
  if (options_.frames) wait = 0.0;
  return wait;
}

int MainLoop::run() {
  while (iterate()) {
  }
  return exit_status_;
}

}  // namespace sv
