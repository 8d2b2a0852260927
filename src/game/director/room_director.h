// The controller of the room scene `Sillvane`, and its conductor: it builds the room context
// (room_context.h), creates the feature modules (room_module.h) and holds the three orders of the
// game as short lists of calls: start-up, one frame, applying a day. What each step does lives in
// the care actions (src/game/care) and in the modules.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "game/care/care_actions.h"
#include "game/room/developer_overrides.h"
#include "game/room/room_context.h"
#include "game/room/room_host.h"
#include "game/room/room_module.h"

namespace sv {

class SaveService;
class DeveloperToolsModule;
class PlatformModule;
class WindowControl;

class RoomDirector : public Node, public RoomHost {
 public:
  RoomDirector();
  explicit RoomDirector(std::string name);
  ~RoomDirector() override;

  void _ready() override;
  void _process(double delta) override;
  // The clock's next minute, or a module's next step when that comes first.
  double _time_to_next_process() const override;
  // The clouds' steps may wait a little for another step's frame; the rest is on time.
  double _process_slack() const override;
  void _input(InputEvent& event) override;
  void _notification(int what) override;
  // The exported developer flags (scene description or the command line's --set).
  bool set_property(const std::string& name, const Variant& value) override;
  // A --headless run; set before the room enters the tree (it reaches the context at start-up).
  void set_headless_run(bool headless) { headless_run_ = headless; }

  void complete_startup_reveal() override;
  bool is_startup_reveal_pending() const { return startup_reveal_pending_; }

  CareOutcome request_care(CareAction action) override;

  // The exported flags and the developer state (tests set `developer_build` before start-up).
  DeveloperOverrides& developer_overrides() { return overrides_; }

  RoomContext& context() override { return *ctx_; }
  const RoomContext& context() const { return *ctx_; }
  PlatformModule& platform() override { return *platform_; }
  // The real date the room was last brought up to.
  const std::string& active_real_date_key() const { return active_real_date_key_; }
  // How many times a day has been applied to the room (logs and tests follow the loop by it).
  int get_day_application_count() const { return day_application_count_; }

 protected:
  const std::vector<std::unique_ptr<RoomModule>>& modules() const override { return modules_; }

 private:
  double next_process(double& limit) const;
  void build_context();
  void create_modules();
  void read_game_values();

  void check_real_date_rollover();
  void retry_unreadable_save(double delta);
  void take_real_date_key();
  void update_game_day(bool force);
  void apply_day();
  void apply_phase();
  void log_day_line() const;

  void save_now();
  void refresh_after_resume();
  void take_late_cloud_save(bool replaced);
  void on_close_requested();

  void handle(const CatchUpOutcome& outcome);
  void handle(const CareOutcome& outcome);
  void schedule_flush();
  // True when it wrote the file.
  bool flush();
  bool write_file(bool with_models);

  DeveloperOverrides overrides_;
  WindowControl* window_ = nullptr;
  std::unique_ptr<SaveService> save_;
  std::unique_ptr<RoomContext> ctx_;
  std::vector<std::unique_ptr<RoomModule>> modules_;
  DeveloperToolsModule* developer_tools_ = nullptr;
  PlatformModule* platform_ = nullptr;
  CatchUpGate catch_up_gate_;

  std::string active_real_date_key_;
  double real_date_check_accumulator_ = 0.0;
  double unreadable_retry_accumulator_ = 0.0;
  int applied_day_index_ = -1;
  DayPhase applied_phase_ = DayPhase::DAY;
  int day_application_count_ = 0;
  bool startup_reveal_pending_ = false;
  bool headless_run_ = false;
  bool flush_scheduled_ = false;
  int64_t last_resume_refresh_unix_ = 0;
  bool has_resume_refresh_ = false;
};

}  // namespace sv
