#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "app/main_loop.h"
#include "app/ui_dump.h"
#include "engine/core/json.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/core/clock.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/render/color_rect.h"
#include "engine/render/image.h"

using namespace sv;
namespace fs = std::filesystem;

namespace {

// Logs what reaches it, tagged with the frame number.
class Recorder : public ColorRect {
 public:
  // Without set_process(true) the frame count would stay 0 and each tag with it. The log belongs
  // to the test, which declares it before the tree so that it outlives this node.
  explicit Recorder(std::vector<std::string>* log) : ColorRect("Recorder"), log_(log) { set_process(true); }
  void _process(double) override { ++frames; }
  void _input(InputEvent& e) override {
    // Positions are cut to whole canvas pixels, so a press at x 20.5 is logged as 20.
    std::string what = e.is_key() ? "key:" + key_name(e.key) + (e.pressed ? "+" : "-")
                       : e.is_mouse_button()
                           ? "button" + std::string(e.pressed ? "+" : "-") + "@" +
                                 std::to_string(static_cast<int>(e.position.x)) + "," +
                                 std::to_string(static_cast<int>(e.position.y))
                           : "motion";
    log_->push_back(std::to_string(frames) + " " + what);
  }
  void _notification(int what) override {
    if (what == NOTIFICATION_WM_CLOSE_REQUEST) {
      log_->push_back(std::to_string(frames) + " close");
      // Logged from the deferred queue, so this entry appears only if the loop still runs deferred
      // calls after the close request. Code that saves on closing may depend on that.
      tree()->call_deferred([this] { log_->push_back("deferred after close"); });
    }
  }
  // Counts finished _process calls. Events of the frame now running therefore carry the number of
  // frames before it.
  int frames = 0;

 private:
  std::vector<std::string>* log_;
};

std::vector<InputScriptEvent> script(const std::string& text) {
  auto r = parse_input_script(text);
  // EXPECT, not ASSERT: a fatal gtest assertion can only be used in a function that returns void.
  EXPECT_TRUE(r.ok) << r.error;
  return r.events;
}

}  // namespace

TEST(MainLoop, FrameLimitClosesLikeAWindowThenWritesTheScreenshot) {
  std::vector<std::string> log;
  SceneTree tree;
  // The tree takes ownership and hands back a base pointer, so the cast restores the type for
  // reading the counters later.
  auto* rec = static_cast<Recorder*>(tree.set_current_scene(std::make_unique<Recorder>(&log)));
  // The scene fills the 160 x 90 canvas, so at scale 2 the picture has to be 320 x 180 with green
  // right up to its last pixel.
  rec->set_size({160, 90});
  rec->set_color(Color(0, 1, 0));
  HeadlessPlatform platform(4);
  // The process id keeps test processes that run at the same time from writing to the same file.
  auto shot = (fs::temp_directory_path() / ("sv_loop_" + std::to_string(::getpid()) + ".png")).string();
  MainLoopOptions o;
  o.frames = 3;
  o.scale = 2;
  o.screenshot_path = shot;
  MainLoop loop(tree, platform, o);
  EXPECT_EQ(loop.run(), 0);
  EXPECT_EQ(rec->frames, 3);
  // One close request after the third frame, then the deferred call it queued, and nothing else.
  EXPECT_EQ(log, (std::vector<std::string>{"3 close", "deferred after close"}));
  Image img;
  ASSERT_TRUE(img.load_png(shot));
  EXPECT_EQ(img.size(), Vec2i(320, 180));
  EXPECT_EQ(img.get_pixel(319, 179), Color(0, 1, 0));
  fs::remove(shot);
}

TEST(MainLoop, SecondsCountFixedFramesAndAdvanceTheFakeClock) {
  FakeClock fake(1'000'000);
  HeadlessPlatform platform;
  // The services refer to the clock and the platform, so both are declared first and destroyed
  // last.
  EngineServices services(fake, platform, AppConfig{});
  std::vector<std::string> log;
  SceneTree tree(services);
  auto* rec = static_cast<Recorder*>(tree.set_current_scene(std::make_unique<Recorder>(&log)));
  MainLoopOptions o;
  o.seconds = 2.0;
  MainLoop loop(tree, platform, o);
  loop.run();
  // Fixed frames last 1/60 s, so 2.0 s make 120 frames, and the fake clock moves on by 2 s from
  // 1000000.
  EXPECT_EQ(rec->frames, 120);
  EXPECT_EQ(fake.unix_time(), 1000002);
  EXPECT_EQ(&rec->tree()->services().clock(), &fake) << "nodes read the clock the loop advances";
}

TEST(MainLoop, ScriptEventsArriveThroughTheInputPathAtTheirGameTime) {
  std::vector<std::string> log;
  SceneTree tree;
  auto* rec = static_cast<Recorder*>(tree.set_current_scene(std::make_unique<Recorder>(&log)));
  auto* target = rec->add_child(std::make_unique<ColorRect>("Button"));
  // A node click lands in the middle of the rectangle: 100 + 10 / 2 = 105 and 50 + 4 / 2 = 52.
  target->set_position({100, 50});
  target->set_size({10, 4});
  HeadlessPlatform platform(3);
  MainLoopOptions o;
  // Far beyond the scripted quit, so it is the quit that ends the run.
  o.frames = 100;
  o.script = script(
      "0 key F11\n"
      "0.5 click 12 34\n"
      "1 click_node Button\n"
      "1.2 quit\n");
  MainLoop loop(tree, platform, o);
  EXPECT_EQ(loop.run(), 0);
  // The tags are time multiplied by 60: 0.5 s is frame 30, 1 s is 60 and 1.2 s is 72. A click is a
  // motion to the spot, a press and a release within one frame, so hover state is set before the
  // button goes down. A key is likewise pressed and released in one frame.
  EXPECT_EQ(log, (std::vector<std::string>{"0 key:F11+", "0 key:F11-", "30 motion", "30 button+@12,34",
                                           "30 button-@12,34", "60 motion", "60 button+@105,52", "60 button-@105,52",
                                           "72 close", "deferred after close"}));
  EXPECT_EQ(rec->frames, 73) << "quit closes at the end of its frame";
}

TEST(MainLoop, ClickOnAMissingNodeFailsTheRunAndTreeQuitEndsIt) {
  std::vector<std::string> log;
  SceneTree tree;
  tree.set_current_scene(std::make_unique<Recorder>(&log));
  HeadlessPlatform platform;
  MainLoopOptions o;
  o.script = script("0 click_node Nowhere\n");
  // Neither frames nor seconds is set, so this timer is what brings the run to an end.
  tree.create_timer(0.1)->timeout.connect([&] { tree.quit(); });
  MainLoop loop(tree, platform, o);
  EXPECT_EQ(loop.run(), 1);
  EXPECT_TRUE(std::find(log.begin(), log.end(), "7 close") == log.end()) << "quit() is no close request";
}

namespace {

// A window that is not there: scripted events per frame, presented frames counted.
class FakeWindow : public Platform {
 public:
  bool open(const PlatformConfig&) override { return true; }
  bool is_headless() const override { return false; }
  // Time goes by in fixed steps, since monotonic_seconds below stands still at 0.
  bool uses_fixed_timestep() const override { return true; }
  void set_window_mode(WindowMode m) override { mode = m; }
  WindowMode get_window_mode() const override { return mode; }
  Vec2i get_window_size() const override { return {330, 190}; }  // scale 2, 5 px bars
  // The loop polls once per frame and before _process, so on the second poll the recorder has
  // counted one frame and on the fourth it has counted three.
  void poll_events(std::vector<PlatformEvent>& out) override {
    ++polls;
    if (polls == 2) {
      PlatformEvent e;
      e.input = InputEvent::mouse_button_event(MouseButton::LEFT, true, {});
      // Physical 46, 65 is canvas (46 - 5) / 2 = 20.5 and (65 - 5) / 2 = 30. The extra pixel in x
      // checks that the second half of a doubled pixel still belongs to canvas column 20.
      e.input.physical_position = {5 + 2 * 20 + 1, 5 + 2 * 30};
      out.push_back(e);
      // push_back stored a copy, so changing the kind here leaves the queued button press as it
      // was.
      e.kind = PlatformEvent::Kind::FOCUS_OUT;
      out.push_back(e);
    }
    if (polls == 4) request_quit();  // as the game's own quit does
  }
  void present(const Image& frame, const std::vector<Rect2i>&) override {
    ++presented;
    last_size = frame.size();
  }
  double monotonic_seconds() const override { return 0.0; }

  WindowMode mode = WindowMode::WINDOWED;
  int polls = 0;
  int presented = 0;
  Vec2i last_size;
};

}  // namespace

TEST(MainLoop, WindowEventsMapToTheCanvasAndNotifyTheTree) {
  std::vector<std::string> log;
  SceneTree tree;
  auto* rec = static_cast<Recorder*>(tree.set_current_scene(std::make_unique<Recorder>(&log)));
  struct Focus : Node {
    std::vector<std::string>* log;
    void _notification(int what) override {
      if (what == NOTIFICATION_WM_FOCUS_OUT) log->push_back("focus out");
    }
  };
  // The pointer is set after the node has joined the tree. _notification may therefore use it for
  // focus loss only, which cannot come before the loop runs.
  rec->create_child<Focus>()->log = &log;
  FakeWindow window;
  MainLoop loop(tree, window, MainLoopOptions{});
  EXPECT_EQ(loop.run(), 0);
  // The input and the focus loss keep the order in which the window queued them, both in frame 1.
  EXPECT_EQ(log, (std::vector<std::string>{"1 button+@20,30", "focus out", "3 close", "deferred after close"}));
  EXPECT_EQ(rec->frames, 4);
  EXPECT_GE(window.presented, 1);
  // The presented picture has the size of the window, bars included, not the 320 x 180 of the
  // scaled canvas.
  EXPECT_EQ(window.last_size, Vec2i(330, 190));
}

TEST(UiDump, ListsVisibleControlsWithPathsRectsTextsAndDisabledFlags) {
  SceneTree tree;
  // Paths in the dump start below the node that is passed in, so Room itself does not appear in
  // "UI/Title".
  Node* scene = tree.set_current_scene(std::make_unique<Node>("Room"));
  auto* layer = scene->create_child<Node>("UI");
  auto* label = layer->create_child<Label>("Title");
  label->set_position({4, 6});
  label->set_size({30, 3});
  label->set_text("Уход");
  auto* button = layer->create_child<Button>("Water");
  button->set_position({10, 20});
  button->set_size({37, 9});
  button->set_text("Полито");
  button->set_disabled(true);
  auto* hidden = layer->create_child<Label>("Hidden");
  // Hiding covers the whole branch: UnderHidden is not hidden itself, yet it must be missing from
  // the dump too.
  hidden->hide();
  hidden->create_child<Label>("UnderHidden")->set_text("x");
  layer->create_child<ColorRect>("NotAControl");

  auto parsed = parse_json(dump_ui_json(*scene));
  ASSERT_TRUE(parsed.has_value());
  ASSERT_NE(parsed->get("nodes").array(), nullptr);
  // Copied within one expression, so that first and second below refer to elements this test owns.
  const VariantArray nodes = *parsed->get("nodes").array();
  ASSERT_EQ(nodes.size(), 2u) << "hidden controls, their children and plain items are left out";
  const Variant& first = nodes[0];
  EXPECT_EQ(first.get("path").as_string(), "UI/Title");
  EXPECT_EQ(first.get("type").as_string(), "Label");
  EXPECT_EQ(first.get("text").as_string(), "Уход");
  EXPECT_FALSE(first.get("disabled").as_bool(true));
  const Variant& second = nodes[1];
  EXPECT_EQ(second.get("path").as_string(), "UI/Water");
  EXPECT_TRUE(second.get("disabled").as_bool());
  EXPECT_TRUE(second.get("visible").as_bool());
  ASSERT_NE(second.get("rect").array(), nullptr);
  // The order is x, y, width, height.
  const VariantArray rect = *second.get("rect").array();
  ASSERT_EQ(rect.size(), 4u);
  EXPECT_EQ(rect[0].as_int(), 10);
  EXPECT_EQ(rect[1].as_int(), 20);
  EXPECT_EQ(rect[2].as_int(), 37);
  EXPECT_EQ(rect[3].as_int(), 9);
}

namespace {

// A window whose clock moves only while the loop sleeps in it; it keeps every sleep.
class SleepyWindow : public Platform {
 public:
  bool open(const PlatformConfig&) override { return true; }
  bool is_headless() const override { return false; }
  void set_window_mode(WindowMode) override {}
  WindowMode get_window_mode() const override { return WindowMode::WINDOWED; }
  Vec2i get_window_size() const override { return {160, 90}; }
  void poll_events(std::vector<PlatformEvent>&) override {}
  void present(const Image&, const std::vector<Rect2i>&) override { ++presented; }
  // Stores the time the loop asked for, without the oversleep, so tests can compare its plan with
  // the schedule. Moving the clock here is what lets the run advance without real waiting.
  void wait_for_events(double seconds) override {
    sleeps.push_back(seconds);
    now += seconds + oversleep;
  }
  double monotonic_seconds() const override { return now; }

  // Starts away from zero, so the loop has to work with differences between readings.
  double now = 100.0;
  double oversleep = 0.0;  // a busy machine wakes the loop this much late
  std::vector<double> sleeps;
  int presented = 0;
};

// Steps every 5 s of the time it is given, and keeps the times it was given and its keys.
class FiveSecondStepper : public Node {
 public:
  FiveSecondStepper() : Node("Stepper") { set_process(true); }
  // Takes at most one step per call and carries the overshoot over: a delta of 5.2 from the start
  // leaves -0.2, and after the step 4.8 s remain.
  void _process(double delta) override {
    deltas.push_back(delta);
    left -= delta;
    if (left <= 0.0) {
      ++steps;
      left += 5.0;
    }
  }
  // Tells the loop how long it may sleep before this node has work to do.
  double _time_to_next_process() const override { return left; }
  void _input(InputEvent& e) override {
    // Presses only, so that one scripted key gives one entry and not a second one for its release.
    if (e.is_key() && e.pressed) keys.push_back(e.key);
  }
  double left = 5.0;
  int steps = 0;
  std::vector<double> deltas;
  std::vector<Key> keys;
};

}  // namespace

TEST(MainLoop, AWindowSleepsUntilTheNextDueStepScriptEventOrLimitAndHandsOverTheWholeSleep) {
  SceneTree tree;
  auto* stepper = static_cast<FiveSecondStepper*>(tree.set_current_scene(std::make_unique<FiveSecondStepper>()));
  SleepyWindow window;
  MainLoopOptions o;
  o.seconds = 12.0;
  o.script = script("7 key F1\n");
  MainLoop loop(tree, window, o);
  EXPECT_EQ(loop.run(), 0);

  // Asleep from the first frame to 5 s, to the key at 7 (handled by the frame after it), to the
  // step at 10 and to the limit at 12: a handful of wake-ups instead of 720 frames.
  ASSERT_EQ(window.sleeps.size(), 5u);
  // The first frame takes 1/60 s without a sleep, which is why this one is shorter than 5 s.
  EXPECT_NEAR(window.sleeps[0], 5.0 - 1.0 / 60.0, 0.01);
  EXPECT_NEAR(window.sleeps[1], 2.0, 0.01);
  EXPECT_LE(window.sleeps[2], 1.0 / 60.0);
  EXPECT_NEAR(window.sleeps[3], 3.0 - 1.0 / 60.0, 0.01);
  EXPECT_NEAR(window.sleeps[4], 2.0, 0.01);
  // Due at 5 s and 10 s; the third step would come at 15 s, after the limit.
  EXPECT_EQ(stepper->steps, 2);
  EXPECT_EQ(stepper->keys, (std::vector<Key>{Key::F1}));
  // A sleep the loop chose is no stall: the node gets all of it, not a clamped half second.
  ASSERT_GE(stepper->deltas.size(), 2u);
  // deltas[0] belongs to the frame before the first sleep, so deltas[1] is the one that carries
  // it.
  EXPECT_NEAR(stepper->deltas[1], window.sleeps[0], 1e-9);
}

TEST(MainLoop, AWindowWokenLateStillRunsEveryScriptEventAtItsTimeBeforeTheLimit) {
  SceneTree tree;
  auto* stepper = static_cast<FiveSecondStepper*>(tree.set_current_scene(std::make_unique<FiveSecondStepper>()));
  SleepyWindow window;
  // Longer than the whole 1.5 s run, so a single late wake-up passes both events and the limit.
  window.oversleep = 2.0;
  MainLoopOptions o;
  o.seconds = 1.5;
  o.script = script("1 key F1\n1.3 key F2\n");
  MainLoop loop(tree, window, o);
  EXPECT_EQ(loop.run(), 0);
  EXPECT_EQ(stepper->keys, (std::vector<Key>{Key::F1, Key::F2}));
  // The steps stop at each event and at the limit however late the wake-ups came.
  double total = 0.0;
  // Game time may not run past the limit: the deltas add up to 1.5 s although the window's clock
  // has moved on further.
  for (double d : stepper->deltas) total += d;
  EXPECT_NEAR(total, 1.5, 1e-6);
}

namespace {

// Steps every `interval` of the time it is given and keeps its schedule (a late step makes the
// next one no later); records how late each step came.
class ScheduledStepper : public Node {
 public:
  ScheduledStepper(std::string name, double interval, double slack)
      : Node(std::move(name)), interval_(interval), slack_(slack), left_(interval) {
    set_process(true);
  }
  void _process(double delta) override {
    left_ -= delta;
    // The small tolerance absorbs the rounding left by repeated subtraction. Without it a step
    // that is due could miss its wake-up and need another.
    if (left_ <= 1e-9) {
      // With an interval of 0.5 and a delta of 0.54, left_ is -0.04: the step is 0.04 s late and
      // the next is due in 0.46 s, so lateness does not add up.
      lateness.push_back(-left_);
      left_ += interval_;
    }
  }
  // Never negative, also when a step is overdue after a long delta.
  double _time_to_next_process() const override { return std::max(0.0, left_); }
  double _process_slack() const override { return slack_; }
  std::vector<double> lateness;

 private:
  double interval_, slack_, left_;
};

}  // namespace

TEST(MainLoop, AStepWithSlackSharesTheWakeUpOfAnotherStepAndKeepsItsRate) {
  SceneTree tree;
  Node* main = tree.set_current_scene(std::make_unique<Node>("Main"));
  // Rain-like steps every 0.18 s on time; a sway every 0.5 s that may come up to 0.2 s late.
  auto* rain = static_cast<ScheduledStepper*>(main->add_child(std::make_unique<ScheduledStepper>("Rain", 0.18, 0.0)));
  auto* sway = static_cast<ScheduledStepper*>(main->add_child(std::make_unique<ScheduledStepper>("Sway", 0.5, 0.2)));
  SleepyWindow window;
  MainLoopOptions o;
  // Rain fits 50 times (50 x 0.18 = 9.0) and the sway 18 times (18 x 0.5 = 9.0); the last 0.05 s
  // give the limit a wake-up of its own.
  o.seconds = 9.05;
  MainLoop loop(tree, window, o);
  EXPECT_EQ(loop.run(), 0);

  // Every wake-up but the limit's is a rain step: the sway wakes nothing of its own, yet keeps
  // its rate, each step late by no more than its slack.
  EXPECT_EQ(rain->lateness.size(), 50u);
  EXPECT_EQ(window.sleeps.size(), rain->lateness.size() + 1);
  EXPECT_EQ(sway->lateness.size(), 18u);
  // Rain falls due every 0.18 s, which is less than the 0.2 s of slack, so there is always a rain
  // step in time to carry the sway: the one due at 0.5 s runs with the rain at 0.54 s.
  for (double late : sway->lateness) EXPECT_LE(late, 0.2 + 0.01);
  for (double late : rain->lateness) EXPECT_LE(late, 0.002);
}
