/*
 * Runs the game's real scenes on a fake clock and a headless platform, so that tests can step,
 * close and reopen them. Each start builds new services and a new tree around the same clock,
 * platform and data folder, which is how a save outlives a restart. Stepping moves the clock and
 * the tree together, while care, resume and close leave the clock alone and run the deferred calls
 * themselves. Stepping and drawing need a started tree, and care also needs the director, which is
 * set by start and cleared by close and start_splash.
 */
#include "support/room_harness.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/render/compositor.h"
#include "engine/render/image.h"
#include "engine/resources/resource_loader.h"
#include "engine/resources/scene_loader.h"
#include "engine/ui/control.h"
#include "game/game_entry.h"
#include "game/plant/plant_topiary_controller.h"

namespace sv::test {

namespace fs = std::filesystem;

namespace {

// mkdtemp replaces the X's inside the string itself, so the returned pattern is the path of the
// new folder. The caller has to remove it.
std::string make_temp_dir(const char* tag) {
  std::string pattern = (fs::temp_directory_path() / (std::string("sillvane_") + tag + "_XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

}  // namespace

RoomHarness::RoomHarness() : platform_(4) {
  // Local dates are the game's dates; pin the zone so that they do not depend on the machine.
  setenv("TZ", "UTC", 1);
  // Makes the C library take up the new TZ value before set_now converts a local time below.
  tzset();
  data_dir_ = make_temp_dir("data");
  ResourceLoader::clear_cache();
  platform_.open(PlatformConfig{});
  // The sink holds this harness, so the destructor must take it down. It is set before the types
  // are registered, so lines logged there are kept too.
  set_log_sink([this](LogLevel, const std::string& line) { log_lines_.push_back(line); });
  register_game_types();
  set_now("2026-07-14T12:00");
}

// The tree goes before the services it was built on, and the log sink goes after both, so lines
// logged during teardown still reach a live list. No close request is sent here; a test that wants
// one calls close().
RoomHarness::~RoomHarness() {
  tree_.reset();
  services_.reset();
  set_log_sink(nullptr);
  ResourceLoader::clear_cache();
  std::error_code ec;
  fs::remove_all(data_dir_, ec);
  // remove_all deletes the ui link itself and does not follow it, so the source folder survives.
  // The error code keeps a failed removal from throwing out of the destructor.
  if (!resource_root_.empty()) fs::remove_all(resource_root_, ec);
}

// Moves the clock straight to the given time, forwards or backwards, without running a frame. Text
// that cannot be parsed and a local time that does not exist both throw.
void RoomHarness::set_now(const std::string& local_date_time) {
  const auto local = parse_local_date_time(local_date_time);
  if (!local) throw std::runtime_error("bad local time " + local_date_time);
  const auto unix_time = local_to_unix(*local);
  if (!unix_time) throw std::runtime_error("no such local time " + local_date_time);
  clock_.set_unix_time(*unix_time);
}

RoomDirector& RoomHarness::start(const VariantDict& developer_flags, bool from_splash) {
  if (tree_) close();
  AppConfig config = game_app_config(data_dir_);
  config.resource_dir = resources();
  services_ = std::make_unique<EngineServices>(clock_, platform_, resolve_app_folders(config));
  services_->set_page(page_);
  tree_ = std::make_unique<SceneTree>(*services_);
  GameOptions options;
  options.no_splash = true;
  options.headless = headless_;
  options.developer_flags = developer_flags;
  std::unique_ptr<Node> scene = create_main_scene(options, ResourceLoader(resources()));
  // Borrowed before the scene is moved into the tree, which owns it from then on. The pointer
  // lasts until the next close or start.
  director_ = dynamic_cast<RoomDirector*>(scene.get());
  if (director_ == nullptr) throw std::runtime_error("the room scene has no RoomDirector root");
  // The splash mark and the release setting must be in place before set_current_scene, because the
  // room starts up once it joins the tree.
  if (from_splash) director_->set_meta(RoomHost::STARTED_FROM_SPLASH_META, true);
  if (release_build_) director_->developer_overrides().developer_build = false;
  tree_->set_current_scene(std::move(scene));
  // The end of the first frame: the deferred start-up calls.
  tree_->flush_deferred();
  return *director_;
}

// The page, headless and release settings do not apply here. director_ stays null even after the
// room has replaced the splash, so tests reach that room through current_room().
StartupSplash& RoomHarness::start_splash(const SplashTimings& timings) {
  if (tree_) close();
  AppConfig config = game_app_config(data_dir_);
  config.resource_dir = resources();
  services_ = std::make_unique<EngineServices>(clock_, platform_, resolve_app_folders(config));
  tree_ = std::make_unique<SceneTree>(*services_);
  GameOptions options;
  options.headless = true;
  std::unique_ptr<Node> scene = create_main_scene(options, ResourceLoader(resources()));
  auto* splash = dynamic_cast<StartupSplash*>(scene.get());
  if (splash == nullptr) throw std::runtime_error("the first scene is not the splash");
  splash->set_timings(timings);
  director_ = nullptr;
  tree_->set_current_scene(std::move(scene));
  tree_->flush_deferred();
  return *splash;
}

RoomDirector* RoomHarness::current_room() const {
  return tree_ ? dynamic_cast<RoomDirector*>(tree_->current_scene()) : nullptr;
}

// The request is sent while the tree is whole, and the flush lets work deferred by its handlers,
// such as a save, finish before the tree is destroyed. With no tree open it does nothing.
void RoomHarness::close() {
  if (!tree_) return;
  tree_->notify_all(Node::NOTIFICATION_WM_CLOSE_REQUEST);
  tree_->flush_deferred();
  tree_.reset();
  director_ = nullptr;
}

Image RoomHarness::frame(int scale) {
  Compositor compositor;
  Image frame;
  compositor.compose_frame(tree().root(), ViewportMapping::exact(scale), frame);
  // Text is measured for the scale it was last drawn at: lay out for this one and draw again.
  for (const auto& child : tree().root()->children()) {
    // Children without an overlay are passed over. Only the UI roots are asked for a layout; the
    // controls below them follow from their root.
    if (Node* overlay = child->get_node("UIOverlay")) {
      for (const auto& item : overlay->children())
        if (auto* control = dynamic_cast<Control*>(item.get()); control && control->is_ui_root()) control->update_layout();
    }
  }
  compositor.compose_frame(tree().root(), ViewportMapping::exact(scale), frame);
  return frame;
}

void RoomHarness::step_frames(int frames) {
  constexpr double kFrame = 1.0 / 60.0;
  for (int i = 0; i < frames; ++i) {
    // The clock moves first, so the frame already sees its new time.
    clock_.advance(kFrame);
    tree_->process_frame(kFrame);
  }
}

CareOutcome RoomHarness::care(CareAction action) {
  const CareOutcome outcome = director_->request_care(action);
  tree_->flush_deferred();
  return outcome;
}

void RoomHarness::resume() {
  tree_->notify_all(Node::NOTIFICATION_WM_FOCUS_IN);
  tree_->flush_deferred();
}

// Rounds to the nearest frame: 0.5 s gives 30.5, cut to 30 frames, while 0.005 s gives 0.8 and so
// none.
void RoomHarness::step_seconds(double seconds) { step_frames(static_cast<int>(seconds * 60.0 + 0.5)); }

std::string RoomHarness::save_path() const { return data_dir_ + "/sillvane_save.cfg"; }

// The edits run in order, each on the result of the one before, and replace every match. A pattern
// that matches nothing changes nothing and reports nothing, and a $ in a replacement can refer to
// a regex group.
void RoomHarness::edit_save(const std::vector<std::pair<std::string, std::string>>& edits) const {
  std::stringstream text;
  text << std::ifstream(save_path()).rdbuf();
  std::string save = text.str();
  for (const auto& [pattern, replacement] : edits) save = std::regex_replace(save, std::regex(pattern), replacement);
  std::ofstream(save_path(), std::ios::trunc) << save;
}

SaveService RoomHarness::read_save() const {
  SaveService save(clock_);
  save.load_game(save_path(), false);
  return save;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
int RoomHarness::count_log_lines_containing(const std::string& text) const {
  int n = 0;
  for (const std::string& line : log_lines_) n += line.find(text) != std::string::npos ? 1 : 0;
  return n;
}

// Only ui is linked, so other resources exist here only once a test writes them. A running room
// keeps the root it started with; the next start takes this one. Further calls keep the same
// folder.
void RoomHarness::use_private_resource_root() {
  if (!resource_root_.empty()) return;
  resource_root_ = make_temp_dir("res");
  fs::create_symlink(fs::path(SILLVANE_SOURCE_DIR) / "ui", fs::path(resource_root_) / "ui");
  ResourceLoader::clear_cache();
}

// The path must be relative, since joining an absolute one would drop the private root. The cache
// is cleared after writing so that an earlier load of the same path is not reused.
void RoomHarness::write_picture(const std::string& relative_path, int width, int height) {
  use_private_resource_root();
  const fs::path path = fs::path(resource_root_) / relative_path;
  fs::create_directories(path.parent_path());
  Image image(width, height);
  image.fill_rect({0, 0, 1, 1}, Color(0.2f, 0.6f, 0.3f, 1.0f));
  if (!image.save_png(path.string())) throw std::runtime_error("cannot write " + path.string());
  ResourceLoader::clear_cache();
}

void RoomHarness::write_topiary_pictures() {
  // The paths come from the game's own table, so a shape added there gets its picture without a
  // change here.
  for (const TopiaryDefinition& def : PlantTopiaryController::TOPIARY_DEFINITIONS) {
    write_picture(std::string(def.texture_path));
  }
}

}  // namespace sv::test
