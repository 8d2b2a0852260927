#include "game/director/room_director.h"

#include <algorithm>
#include <limits>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/core/system_info.h"
#include "engine/core/engine_services.h"
#include "engine/resources/resource_loader.h"
#include "engine/scene/scene_tree.h"
#include "game/audio/audio_module.h"
#include "game/clock/clock_module.h"
#include "game/clouds/clouds_module.h"
#ifdef SILLVANE_DEV_BUILD
#include "game/debug/developer_tools_module.h"
#endif
#include "game/language/language_module.h"
#include "game/localization/ui_text_lookup.h"
#include "game/lighting/lighting_module.h"
#include "game/menu/menu_module.h"
#include "game/persistence/save_service.h"
#include "game/plant_view/plant_view_module.h"
#include "game/platform/platform_module.h"
#include "game/calendar/prop_state_texts.h"
#include "game/props/props_module.h"
#include "game/props/room_layers_module.h"
#include "game/save_notice/save_notice_module.h"
#include "game/screen/screen_module.h"
#include "game/visitors/visitors_module.h"
#include "game/trees/trees_module.h"
#include "game/window_view/window_dust_view_module.h"

namespace sv {

RoomDirector::RoomDirector() : RoomDirector("Sillvane") {}
RoomDirector::RoomDirector(std::string name) : Node(std::move(name)) { set_process(true); }
RoomDirector::~RoomDirector() = default;

bool RoomDirector::set_property(const std::string& name, const Variant& value) {
  if (DeveloperOverrides::is_flag(name)) return overrides_.set_flag(name, value);
  return Node::set_property(name, value);
}

// ---- start-up -----------------------------------------------------------------------------------

void RoomDirector::_ready() {
  if (ctx_) return;
  if (!overrides_.is_mode_active()) overrides_.switch_off();
  // Known from the flags alone, before anything is loaded: a developer fresh start must not
  // write defaults back.
  overrides_.debug_fresh_session = overrides_.is_mode_active() && overrides_.debug_start_fresh_plant_on_run;

  build_context();
#ifdef SILLVANE_DEV_BUILD
  DateService::run_debug_assertions();
#endif
  create_modules();

  // Only from here on may the models reach the file.
  read_game_values();
  if (overrides_.debug_fresh_session) {
#ifdef SILLVANE_DEV_BUILD
    developer_tools_->start_fresh_timeline(*ctx_);
#endif
  } else {
    handle(load_plant_for_today(*ctx_));
    active_real_date_key_ = ctx_->view.date_info.date_key;
  }
  regenerate_year_schedule_if_needed(*ctx_);
  if (!overrides_.debug_fresh_session) ctx_->changes.save = true;
  log_info(format("Sillvane: game_start_unix_time=%lld", static_cast<long long>(ctx_->game_start_unix_time)));
  log_info(format("Sillvane: year_seed=%lld", static_cast<long long>(ctx_->year_seed)));

  // The music waits for the splash's reveal.
  startup_reveal_pending_ = has_meta(STARTED_FROM_SPLASH_META);
  update_game_day(true);
  flush();
}

// The one place that reads the clock, the platform and the save folder.
void RoomDirector::build_context() {
  const EngineServices& services = tree()->services();
  window_ = &services.window();
  const Clock& room_clock = services.clock();
  const std::string today = DateService::get_today(room_clock).date_key;
  save_ = std::make_unique<SaveService>(room_clock);
  save_->set_file_commit_hook([&services](const std::string& path) { services.notify_file_committed(path); });
  save_->load_game(SaveService::default_save_path(services.data_dir()), !overrides_.debug_fresh_session, today);
  // The cloud save is merged before any model reads the file.
  auto platform = std::make_unique<PlatformModule>(
      services, PlatformModule::RoomSteps{[this] { save_now(); }, [this] { refresh_after_resume(); },
                                          [this](bool replaced) { take_late_cloud_save(replaced); }});
  platform->load_cloud_save(*save_, overrides_.debug_fresh_session, today);
  platform_ = platform.get();
  modules_.push_back(std::move(platform));
  ctx_ = std::make_unique<RoomContext>(*save_, room_clock, ResourceLoader(services.resource_dir()), overrides_);
  ctx_->stats = StatisticsRecord::from_dict(save_->get_stats());
  ctx_->window_dust.load_data(save_->get_window_dust_data(), today, save_->get_year_seed());
  load_ui_catalogues(ctx_->translations, services.resource_dir());
  ctx_->ui_theme = load_room_theme(tree()->services());
  ctx_->headless_run = headless_run_;
  ctx_->topiary_asset_exists = [loader = ctx_->resources](const std::string& path) { return loader.exists(path); };
}

// The modules in the order a day is applied to them; each binds its nodes here. The platform
// module is already first: it is made where the file is read.
void RoomDirector::create_modules() {
#ifdef SILLVANE_DEV_BUILD
  auto developer_tools = std::make_unique<DeveloperToolsModule>();
  developer_tools_ = developer_tools.get();
#endif
  // The language follows what the platform names, at start-up and later.
  auto language = std::make_unique<LanguageModule>();
  language->set_bridge_language_source([this] { return platform_->bridge().language(); });
  platform_->bridge().platform_language_received.connect([this, lang = language.get()](const std::string& code) {
    if (lang->on_platform_language_received(*ctx_, code)) schedule_flush();
  });
  modules_.push_back(std::move(language));
  modules_.push_back(std::make_unique<AudioModule>());
  modules_.push_back(std::make_unique<RoomLayersModule>());
  modules_.push_back(std::make_unique<PropsModule>());
  modules_.push_back(std::make_unique<trees::TreesModule>());
  modules_.push_back(std::make_unique<PlantViewModule>());
  modules_.push_back(std::make_unique<VisitorsModule>());
  modules_.push_back(std::make_unique<CloudsModule>());
  modules_.push_back(std::make_unique<WindowDustViewModule>());
  modules_.push_back(std::make_unique<lighting::LightingModule>());
#ifdef SILLVANE_DEV_BUILD
  // Release builds leave the developer panel and its tools out altogether.
  modules_.push_back(std::move(developer_tools));
#endif
  modules_.push_back(std::make_unique<ScreenModule>(*window_));
  modules_.push_back(std::make_unique<ClockModule>());
  modules_.push_back(std::make_unique<MenuModule>(*this, *window_));
  modules_.push_back(std::make_unique<SaveNoticeModule>());
  for (auto& module : modules_) module->bind(*this, *ctx_);
}

void RoomDirector::read_game_values() {
  ctx_->game_start_unix_time = save_->get_game_start_unix_time();
  ctx_->year_seed = save_->get_year_seed();
  ctx_->game_values_read = true;
}

void RoomDirector::complete_startup_reveal() {
  if (!startup_reveal_pending_ || !ctx_) return;
  startup_reveal_pending_ = false;
  for (auto& module : modules_) module->on_startup_reveal(*ctx_);
}

// ---- one frame ----------------------------------------------------------------------------------

void RoomDirector::_process(double delta) {
  if (!ctx_ || platform_->is_paused()) return;
  update_day_view(*ctx_);
  if (!overrides_.is_mode_active()) {
    real_date_check_accumulator_ += delta;
    if (real_date_check_accumulator_ >= 1.0) {
      real_date_check_accumulator_ = 0.0;
      check_real_date_rollover();
    }
  }
  retry_unreadable_save(delta);
  update_game_day(false);
  for (auto& module : modules_) module->update(*ctx_, delta);
  schedule_flush();
}

double RoomDirector::_time_to_next_process() const {
  double limit = 0.0;
  return next_process(limit);
}

double RoomDirector::_process_slack() const {
  double limit = 0.0;
  const double next = next_process(limit);
  return next < limit ? limit - next : 0.0;
}

// The earliest next step; `limit`: the earliest time plus slack of them all.
double RoomDirector::next_process(double& limit) const {
  limit = std::numeric_limits<double>::infinity();
  if (!ctx_ || platform_->is_paused()) return limit;
  // The day, its phase, the real date and the clock's text all change on a minute; the clock
  // reads whole seconds, so this never wakes before the minute has turned.
  double next = std::max(0, 60 - ctx_->clock.local_now().second);
  limit = next;
  for (const auto& module : modules_) {
    const double at = module->time_to_next_update(*ctx_);
    next = std::min(next, at);
    limit = std::min(limit, at + std::max(0.0, module->update_slack(*ctx_)));
  }
  // A save that could not be read is tried again once a second.
  if (save_->is_file_unreadable()) {
    const double retry = std::max(0.0, 1.0 - unreadable_retry_accumulator_);
    next = std::min(next, retry);
    limit = std::min(limit, retry);
  }
  return next;
}

// A save that exists but could not be read at start-up is tried again once a second; once it
// reads, the room takes everything from it, as at start-up, and shows it.
void RoomDirector::retry_unreadable_save(double delta) {
  if (!save_->is_file_unreadable()) return;
  unreadable_retry_accumulator_ += delta;
  if (unreadable_retry_accumulator_ < 1.0) return;
  unreadable_retry_accumulator_ = 0.0;
  const std::string today = DateService::get_today(ctx_->clock).date_key;
  if (!save_->retry_unreadable_file(!overrides_.debug_fresh_session, today)) return;
  ctx_->stats = StatisticsRecord::from_dict(save_->get_stats());
  ctx_->window_dust = WindowDustState();
  ctx_->window_dust.load_data(save_->get_window_dust_data(), today, save_->get_year_seed());
  read_game_values();
  ctx_->care_status_key.clear();
  for (auto& module : modules_) module->on_save_reloaded(*ctx_);
  if (!overrides_.debug_fresh_session) {
    ctx_->plant = PlantState();
    handle(load_plant_for_today(*ctx_));
  }
  update_day_view(*ctx_, true);
  regenerate_year_schedule_if_needed(*ctx_);
  ctx_->changes.save = ctx_->changes.menu = ctx_->changes.plant_view = ctx_->changes.dust_view = true;
  update_game_day(true);
}

// Compares date keys, not day indices: two real days can share a day index (the 16th and 17th
// of a 31-day month), and the room must still be brought up to the new date.
void RoomDirector::check_real_date_rollover() {
  const std::string& key = ctx_->view.date_info.date_key;
  if (key.empty() || key == active_real_date_key_) return;
  if (active_real_date_key_.empty()) {
    active_real_date_key_ = key;
    return;
  }
  take_real_date_key();
  update_game_day(true);
}

// A day application brings the room up to today's date, so the once-a-second check must not
// apply the same new date a second time when the day index got there first (midnight).
void RoomDirector::take_real_date_key() {
  if (overrides_.is_mode_active()) return;
  const std::string& key = ctx_->view.date_info.date_key;
  if (key.empty() || key == active_real_date_key_) return;
  if (!active_real_date_key_.empty())
    log_info(format("Sillvane: real date changed from %s to %s", active_real_date_key_.c_str(), key.c_str()));
  active_real_date_key_ = key;
}

void RoomDirector::update_game_day(bool force) {
  update_day_view(*ctx_);
  if (catch_up_gate_.is_due(*ctx_)) handle(catch_up_to_today(*ctx_, CatchUpMoment::NEW_DAY));
  const DayView& view = ctx_->view;
  if (!force && view.day_index == applied_day_index_) {
    if (view.phase == applied_phase_) return;
    applied_phase_ = view.phase;
    apply_phase();
    log_day_line();
    return;
  }
  applied_phase_ = view.phase;
  take_real_date_key();
  apply_day();
  apply_phase();
  log_day_line();
}

void RoomDirector::apply_day() {
  ++day_application_count_;
  applied_day_index_ = ctx_->view.day_index;
  for (auto& module : modules_) module->apply_day(*ctx_);
}

void RoomDirector::apply_phase() {
  for (auto& module : modules_) module->apply_phase(*ctx_);
}

void RoomDirector::log_day_line() const {
  const DayView& view = ctx_->view;
  log_info(format("Day %d/%d started: calendar=%s, phase=%s, cloudy=%s, wind=%s, stickers=%s", view.day_index + 1,
                  DateService::NORMALIZED_YEAR_DAYS, calendar_file_name_for_day(view.visual_day_index, view.calendar_page_day()).c_str(),
                  day_phase_to_string(applied_phase_), view.day_state.cloudy ? "true" : "false",
                  wind_direction_to_string(view.day_state.wind_direction),
                  sticker_ids_to_string(view.day_state.stickers).c_str()));
}

// ---- events ---------------------------------------------------------------------------------------

void RoomDirector::_input(InputEvent& event) {
  if (!ctx_ || !event.is_key() || !event.pressed || event.echo) return;
  for (auto& module : modules_) {
    if (module->on_key(*ctx_, event)) {
      event.consume();
      break;
    }
  }
  schedule_flush();
}

void RoomDirector::_notification(int what) {
  if (!ctx_) return;
  switch (what) {
    case NOTIFICATION_WM_CLOSE_REQUEST: on_close_requested(); break;
    case NOTIFICATION_WM_FOCUS_OUT: platform_->focus_lost(); break;
    case NOTIFICATION_WM_FOCUS_IN: platform_->focus_gained(); break;
    case NOTIFICATION_WM_SIZE_CHANGED:
      if (auto* screen = find_module<ScreenModule>()) screen->on_window_changed(*ctx_);
      schedule_flush();
      break;
    default: break;
  }
}

CareOutcome RoomDirector::request_care(CareAction action) {
  if (!ctx_) return CareOutcome{};
  const CareOutcome outcome = run_care_action(*ctx_, action);
  handle(outcome);
  schedule_flush();
  return outcome;
}

// The first step of a pause: the modules hear of it (the sound goes quiet), what is marked is
// written, and the file is saved in any case.
void RoomDirector::save_now() {
  if (!ctx_) return;
  for (auto& module : modules_) module->on_pause(*ctx_);
  if (!flush() && !overrides_.debug_fresh_session) write_file(false);
}

void RoomDirector::refresh_after_resume() {
  if (!ctx_) return;
  for (auto& module : modules_) module->on_resume(*ctx_);
  // Focus and platform resumes can arrive in bursts. A clock set backwards is not a burst: the
  // room must follow it rather than wait until the old time comes round again.
  const int64_t now = ctx_->clock.unix_time();
  const int64_t since_last = now - last_resume_refresh_unix_;
  if (has_resume_refresh_ && since_last >= 0 && since_last < 2) return;
  has_resume_refresh_ = true;
  last_resume_refresh_unix_ = now;

  update_day_view(*ctx_, true);
  handle(catch_up_to_today(*ctx_, CatchUpMoment::RESUME));
  update_game_day(true);
  ctx_->changes.save = ctx_->changes.menu = ctx_->changes.plant_view = true;
  schedule_flush();
}

// The platform read the player's data only after the room had started. A save that replaced the
// file is read as start-up reads it and shown at once; in either case the file and its cloud
// copy are written now (the platform has had nothing from this page yet).
void RoomDirector::take_late_cloud_save(bool replaced) {
  if (!ctx_) return;
  if (replaced) {
    update_day_view(*ctx_, true);
    ctx_->stats = StatisticsRecord::from_dict(save_->get_stats());
    ctx_->window_dust.load_data(save_->get_window_dust_data(), ctx_->view.date_info.date_key, save_->get_year_seed());
    read_game_values();
    for (auto& module : modules_) module->on_save_reloaded(*ctx_);
    handle(load_plant_for_today(*ctx_));
    regenerate_year_schedule_if_needed(*ctx_);
    update_game_day(true);
    ctx_->changes.menu = ctx_->changes.plant_view = ctx_->changes.dust_view = true;
  }
  ctx_->changes.save = true;
  flush();
}

// Also on a developer fresh start the file is written here (settings survive such a run).
// While saves are failing the write is tried once more; then a window asks before the progress,
// kept only while the game is open, goes. A file that cannot be read is not the player's
// progress: it is safe on disk, and nothing was to be written over it.
void RoomDirector::on_close_requested() {
  if (flush() || write_file(false)) return;
  if (save_->is_file_unreadable() || save_->failed_save_count() == 0) return;
  if (write_file(false) || headless_run_) return;
  UiTextLookup text(ctx_->translations);
  if (!window_->ask("Sillvane", text.tr_or_fallback("UI_QUIT_UNSAVED"), text.tr_or_fallback("UI_QUIT_ANYWAY"),
                    text.tr_or_fallback("UI_KEEP_PLAYING"))) {
    log_info("Sillvane: the player stays; the close is cancelled while the save fails");
    if (SceneTree* t = tree()) t->cancel_close();
  }
}

// ---- changes mark, one flush writes -----------------------------------------------------------------

void RoomDirector::handle(const CatchUpOutcome& outcome) {
  for (auto& module : modules_) module->on_catch_up(*ctx_, outcome);
}

void RoomDirector::handle(const CareOutcome& outcome) {
  for (auto& module : modules_) module->on_care(*ctx_, outcome);
}

void RoomDirector::schedule_flush() {
  if (flush_scheduled_ || !ctx_->changes.any()) return;
  SceneTree* t = tree();
  if (!t) {
    flush();
    return;
  }
  flush_scheduled_ = true;
  std::weak_ptr<void> alive = lifetime();
  t->call_deferred([this, alive] {
    if (!alive.expired()) flush();
  });
}

bool RoomDirector::flush() {
  flush_scheduled_ = false;
  update_day_view(*ctx_);
  for (auto& module : modules_) module->flush(*ctx_);
  const bool save = ctx_->changes.save;
  ctx_->changes = RoomChanges{};
  return save && write_file(true);
}

// Every write of the file goes through here, so that each is followed by one cloud copy.
bool RoomDirector::write_file(bool with_models) {
  const int failures_before = save_->failed_save_count();
  bool written = false;
  if (overrides_.debug_fresh_session) {
    written = save_->save_settings_only();
  } else {
    written = with_models ? save_room_state(*ctx_) : save_->save();
  }
  if (!written) {
    // A refused save tried nothing; only a write that failed is reported.
    if (save_->failed_save_count() != failures_before)
      for (auto& module : modules_) module->after_failed_save(*ctx_);
    return false;
  }
  // A developer fresh start writes the settings alone and sends no cloud copy.
  if (overrides_.debug_fresh_session) return true;
  for (auto& module : modules_) module->after_save(*ctx_);
  return true;
}

}  // namespace sv
