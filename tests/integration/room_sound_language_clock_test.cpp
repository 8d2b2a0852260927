// The room's sound (through the headless backend's record), the language applied at start-up,
// the clock in the corner and the start-up splash handing over the room.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/audio/headless_audio_backend.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "game/audio/audio_module.h"
#include "game/clock/clock_module.h"
#include "game/language/language_module.h"
#include "support/room_harness.h"

namespace sv {
namespace {

using test::RoomHarness;

// Dereferences what find_module returns without a test, so it suits only a started room that holds
// the module; the two helpers below ask the same.
AudioModule& audio_of(RoomDirector& room) { return *room.find_module<AudioModule>(); }
// Needs an audio module that plays through the headless backend, since its record of events is
// what the sound tests read.
HeadlessAudioBackend& backend_of(RoomDirector& room) { return *audio_of(room).headless_backend(); }
const ClockModule& clock_of(RoomDirector& room) { return *room.find_module<ClockModule>(); }

// The RoomAudio constant has no folder and no extension. Both are added here because count_plays
// compares whole paths, so one differing character would make it count 0.
std::string theme_path() { return std::string(SILLVANE_SOURCE_DIR) + "/" + RoomAudio::MAIN_THEME + ".ogg"; }
std::string water_path() { return std::string(SILLVANE_SOURCE_DIR) + "/" + RoomAudio::WATER_PLANT_SFX + ".ogg"; }

// Each comparison adds 0 or 1. The count covers the whole record since the backend was made, so a
// test that expects silence looks for an unchanged number, not for 0.
int count_plays(const HeadlessAudioBackend& backend, const std::string& path) {
  int n = 0;
  for (const auto& e : backend.events()) n += e.kind == HeadlessAudioBackend::Event::Kind::PLAY && e.path == path;
  return n;
}

// Writes settings into the file the next start reads.
void store_settings(RoomHarness& h, const VariantDict& settings) {
  // A run is started and closed first, so the settings are added to a file that a room has left,
  // and no running room can write over them.
  h.start();
  h.close();
  SaveService save = h.read_save();
  for (const auto& [key, value] : settings) save.set_setting(key, value);
  // ASSERT leaves only the function it stands in, which must return void. After a failure here the
  // calling test still goes on.
  ASSERT_TRUE(save.save());
}

// Sets an environment variable for as long as the object lives and then puts the old state back.
// The environment belongs to the whole process, so without this one test's locale would leak into
// the next. Declare it before the harness: locals are destroyed in reverse order, and the room
// then never outlives the setting.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may no longer be
    // good after the variable changes.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value, 1);
  }
  // A variable that was unset is removed again and not set to an empty text, which a reader of the
  // environment can tell apart.
  ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive the object; a string literal does.
  const char* name_;
  std::string old_;
  // Tells a variable that was set but empty from one that was not set; old_ is empty in both
  // cases.
  bool had_ = false;
};

// ---- sound --------------------------------------------------------------------------------------

TEST(RoomSound, ThemeStartsAtOnceWithoutTheSplashAndWateringPlaysItsEffectOnce) {
  RoomHarness h;
  RoomDirector& room = h.start();
  HeadlessAudioBackend& backend = backend_of(room);
  // No splash holds the room back here, so the theme's play is on record by the time start()
  // returns, with no frame stepped.
  EXPECT_EQ(count_plays(backend, theme_path()), 1);
  EXPECT_GT(backend.audible_gain(theme_path()), 0.99);

  ASSERT_TRUE(h.care(CareAction::WATER).done);
  EXPECT_EQ(count_plays(backend, water_path()), 1);
  // A refused second watering is silent.
  EXPECT_FALSE(h.care(CareAction::WATER).done);
  // The record only grows, so a count that is still 1 shows that the refused care added no play.
  EXPECT_EQ(count_plays(backend, water_path()), 1);
  // Headless runs tell the log what would be heard.
  EXPECT_GE(h.count_log_lines_containing("Audio: play " + water_path()), 1);
}

TEST(RoomSound, MuteSilencesEveryBusAndHalfVolumeIsMinusSixDecibels) {
  RoomHarness h;
  RoomDirector& room = h.start();
  AudioModule& audio = audio_of(room);
  audio.set_master_volume(room.context(), 0.5);
  // Half the amplitude is 20 * log10(0.5) = -6.02 dB; the audible gain below turns that back into
  // 0.5.
  EXPECT_NEAR(audio.server().get_bus_volume_db("Master"), -6.02, 0.01);
  EXPECT_NEAR(backend_of(room).audible_gain(theme_path()), 0.5, 1e-6);

  // Muting must leave the chosen volume alone: the file read at the end holds muted = true next to
  // a master volume of 0.5.
  audio.set_user_muted(room.context(), true);
  for (const char* bus : {"Master", "Music", "SFX"}) EXPECT_TRUE(audio.server().is_bus_mute(bus)) << bus;
  EXPECT_FALSE(audio.room_audio().is_main_theme_playing());
  h.step_frames(1);  // the flush saves the settings
  EXPECT_TRUE(h.read_save().get_setting("muted", false).as_bool());
  EXPECT_NEAR(h.read_save().get_setting("master_volume", 1.0).as_float(), 0.5, 1e-9);
}

TEST(RoomSound, FocusLossSilencesAndTheThemeGoesOnFromWhereItWas) {
  RoomHarness h;
  RoomDirector& room = h.start();
  HeadlessAudioBackend& backend = backend_of(room);
  h.step_seconds(2.0);
  const double before = audio_of(room).room_audio().main_theme_position();
  // The theme must be well past its beginning, or a restart from 0 would look the same as going
  // on.
  ASSERT_GT(before, 1.5);

  h.tree().notify_all(Node::NOTIFICATION_WM_FOCUS_OUT);
  EXPECT_EQ(backend.audible_gain(theme_path()), 0.0);
  // The server keeps running while the scene is paused; the theme stays where it stopped.
  h.step_seconds(3.0);
  // Three seconds have been stepped, so a theme that still ran would be far outside this
  // tolerance.
  EXPECT_NEAR(audio_of(room).room_audio().main_theme_position(), before, 1e-6);

  h.resume();
  EXPECT_GT(backend.audible_gain(theme_path()), 0.99);
  // No frame has been stepped since the resume, so the position must be the very one noted before
  // the focus was lost.
  EXPECT_NEAR(audio_of(room).room_audio().main_theme_position(), before, 1e-6);
  EXPECT_EQ(count_plays(backend, theme_path()), 1);  // continued, not restarted
}

// ---- language -----------------------------------------------------------------------------------

struct LanguageCase {
  const char* name;
  // Goes into the save file as the "language" setting: a language code or "auto".
  const char* stored;
  // Goes into LC_ALL, which takes precedence over the other locale variables, so the settings of
  // the machine running the tests do not matter.
  const char* os_locale;
  const char* expected;
};

// googletest finds this by the type's namespace, so it must stay in the same one as LanguageCase.
// Without it a failing case is printed as raw bytes.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class RoomLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(RoomLanguage, StoredChoiceIsAppliedAtStartUp) {
  const LanguageCase& c = GetParam();
  // Set before store_settings, which starts a room of its own, so both starts see the same system
  // language.
  ScopedEnv env("LC_ALL", c.os_locale);
  RoomHarness h;
  store_settings(h, {{"language", Variant(std::string(c.stored))}});
  RoomDirector& room = h.start();
  EXPECT_EQ(room.context().translations.get_locale(), c.expected);
}

// The case name becomes the end of the test's name, so it must be unique and made of letters and
// digits. In the last case the stored "de" is not a language the game offers, so es_ES decides and
// gives "es"; in the third the system's own German has no match either and the result is "ru".
INSTANTIATE_TEST_SUITE_P(
    Choices, RoomLanguage,
    ::testing::Values(LanguageCase{"ChosenWinsOverTheSystem", "en", "tr_TR.UTF-8", "en"},
                      LanguageCase{"AutoFollowsTheSystem", "auto", "tr_TR.UTF-8", "tr"},
                      LanguageCase{"AutoWithAnOtherLanguageIsRussian", "auto", "de_DE.UTF-8", "ru"},
                      LanguageCase{"UnknownStoredReadsAsAuto", "de", "es_ES.UTF-8", "es"}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

// Counts translation-changed notices reaching the room's tree.
class TranslationListener : public Node {
 public:
  TranslationListener() : Node("TranslationListener") {}
  void _notification(int what) override { notices += what == NOTIFICATION_TRANSLATION_CHANGED; }
  int notices = 0;
};

TEST(RoomLanguage, PlatformLanguageCountsOnlyUnderAutoAndTheMenuPickIsStored) {
  ScopedEnv env("LC_ALL", "en_US.UTF-8");
  RoomHarness h;
  RoomDirector& room = h.start();
  LanguageModule& language = *room.find_module<LanguageModule>();
  // Added after start(), so notices sent during the start-up are not counted. The room owns the
  // node; the raw pointer is good only while the room keeps it.
  auto* listener = room.add_child(std::make_unique<TranslationListener>());
  ASSERT_EQ(room.context().translations.get_locale(), "en");

  // The result says whether the report was applied. The region is dropped on the way: "tr-TR"
  // gives the locale "tr".
  EXPECT_TRUE(language.on_platform_language_received(room.context(), "tr-TR"));
  EXPECT_EQ(room.context().translations.get_locale(), "tr");
  EXPECT_EQ(listener->notices, 1);

  language.on_menu_language_changed(room.context(), "es");
  EXPECT_EQ(room.context().translations.get_locale(), "es");
  // Refused while the menu's "es" stands, yet remembered: the return to "auto" further down ends
  // at this "ru", although LC_ALL says English.
  EXPECT_FALSE(language.on_platform_language_received(room.context(), "ru"));
  EXPECT_EQ(room.context().translations.get_locale(), "es");
  // Back to auto: the platform's last report decides, not the system.
  language.on_menu_language_changed(room.context(), "auto");
  EXPECT_EQ(room.context().translations.get_locale(), "ru");
  h.step_frames(1);
  // The choice itself is stored, not the "ru" it led to, so a later start follows the platform or
  // the system again.
  EXPECT_EQ(h.read_save().get_setting("language", "").as_string(), "auto");
}

// ---- clock --------------------------------------------------------------------------------------

TEST(RoomClock, TextChangesOnlyWithTheMinuteAndShowsMidnightWithinASecond) {
  RoomHarness h;
  h.set_now("2026-07-14T23:59:30");
  RoomDirector& room = h.start();
  const ClockModule& clock = clock_of(room);
  ASSERT_NE(clock.label(), nullptr);
  EXPECT_EQ(clock.label()->get_text(), "23:59");
  // Taken after start(), so the first text is already in the count and only later changes show up
  // against it.
  const int updates = clock.text_updates();

  // Stops at 23:59:59.5, half a second short of midnight. The many frames stepped on the way must
  // not set the text again.
  h.step_seconds(29.5);
  EXPECT_EQ(clock.label()->get_text(), "23:59");
  EXPECT_EQ(clock.text_updates(), updates);

  h.step_seconds(1.5);  // 00:00:01
  EXPECT_EQ(clock.label()->get_text(), "00:00");
  EXPECT_EQ(clock.text_updates(), updates + 1);
}

TEST(RoomClock, HiddenByTheSettingAndShowingItAgainShowsTheTimeAtOnce) {
  RoomHarness h;
  h.set_now("2026-07-14T08:05");
  store_settings(h, {{"show_clock", Variant(false)}});
  RoomDirector& room = h.start();
  ClockModule& clock = *room.find_module<ClockModule>();
  EXPECT_FALSE(clock.is_clock_visible());

  // 08:05:00 plus 125 s is 08:07:05, two minute changes that pass while the clock is hidden.
  h.step_seconds(125.0);
  clock.set_clock_visible(room.context(), true);
  EXPECT_TRUE(clock.is_clock_visible());
  // No frame lies between showing the clock and this check, so set_clock_visible has to bring the
  // text up to date itself.
  EXPECT_EQ(clock.label()->get_text(), "08:07");
  // The panel must be the first child of its parent, ahead of any siblings, also after it has been
  // hidden and shown.
  EXPECT_EQ(clock.panel()->get_parent()->get_child(0), clock.panel());
}

TEST(RoomClock, DisplayTimeText) {
  const struct {
    // Values outside one day wrap round: -60 becomes 1380, which is 23:00, and 1501 becomes 61,
    // which is 01:01.
    int minutes;
    const char* text;
  } cases[] = {{0, "00:00"}, {9 * 60 + 5, "09:05"}, {1439, "23:59"}, {-60, "23:00"}, {1440 + 61, "01:01"}};
  for (const auto& c : cases) EXPECT_EQ(ClockModule::display_time_text(c.minutes), c.text) << c.minutes;
}

// ---- splash -------------------------------------------------------------------------------------

// The background load runs on a thread of its own; frames in a test take no time, so wait for
// it before counting them.
void wait_for_background_load(RoomHarness& h, const char* path = StartupSplash::MAIN_SCENE_PATH) {
  ResourceLoader loader(h.tree().services().resource_dir());
  // Waits up to 2000 * 5 ms = 10 s of real time and then returns without failing, leaving the
  // verdict to the caller's checks. Any state other than in progress ends the wait at once, so the
  // caller must first step the frame that makes the request.
  for (int i = 0; i < 2000 && loader.load_threaded_get_status(path) ==
                                    ResourceLoader::THREAD_LOAD_IN_PROGRESS;
       ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TEST(StartupSplash, ZeroTimingsHandTheRoomOverWithin180Frames) {
  RoomHarness h;
  h.start_splash(SplashTimings::zero());
  h.step_frames(1);  // the request
  wait_for_background_load(h);
  // Starts at 1 because the frame that made the request counts towards the 180.
  int frames = 1;
  while (h.current_room() == nullptr && frames < 180) {
    h.step_frames(1);
    ++frames;
  }
  RoomDirector* room = h.current_room();
  ASSERT_NE(room, nullptr) << "no room after " << frames << " frames";
  EXPECT_TRUE(room->get_meta(RoomHost::STARTED_FROM_SPLASH_META, false).as_bool());
  EXPECT_FALSE(room->is_startup_reveal_pending());
  EXPECT_TRUE(audio_of(*room).room_audio().is_main_theme_playing());
  // The splash gets one more frame after the handover to leave the tree.
  h.step_frames(1);
  EXPECT_EQ(h.tree().root()->get_node("StartupSplash"), nullptr);
}

TEST(StartupSplash, ThemeWaitsForTheRevealAndTheRoomIsShownAfterFiveSeconds) {
  RoomHarness h;
  StartupSplash& splash = h.start_splash(SplashTimings{});
  h.step_frames(1);
  wait_for_background_load(h);
  h.step_seconds(3.5);  // the logo has been held; the room is beneath the white
  ASSERT_NE(splash.main_scene_instance(), nullptr);
  // The splash already holds a built room that is not yet the current one, so its audio record can
  // be read before the reveal.
  auto* room = dynamic_cast<RoomDirector*>(splash.main_scene_instance());
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(h.current_room(), nullptr);
  EXPECT_TRUE(room->is_startup_reveal_pending());
  EXPECT_EQ(count_plays(backend_of(*room), theme_path()), 0);

  h.step_seconds(2.0);  // 5.5 s
  // Compares pointers: the room handed over must be the instance seen beneath the white, not a
  // second one.
  ASSERT_EQ(h.current_room(), room);
  EXPECT_EQ(count_plays(backend_of(*room), theme_path()), 1);
}

TEST(StartupSplash, MissingRoomSceneLogsTheErrorAndKeepsTheLogo) {
  RoomHarness h;
  StartupSplash& splash = h.start_splash(SplashTimings::zero());
  // Must come before the first frame, which requests whatever path is set by then.
  splash.set_main_scene_path("ui/no_such_room.json");
  h.step_frames(1);
  wait_for_background_load(h, "ui/no_such_room.json");
  h.step_frames(20);
  EXPECT_EQ(splash.stage(), StartupSplash::Stage::FAILED);
  EXPECT_TRUE(splash.loading_failed());
  // Exactly one line after more than 20 frames: the failure is logged when it is met, not again on
  // each frame.
  EXPECT_EQ(h.count_log_lines_containing("StartupSplash: failed to load ui/no_such_room.json"), 1);
  EXPECT_EQ(h.current_room(), nullptr);
}

}  // namespace
}  // namespace sv
