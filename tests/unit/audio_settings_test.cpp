// The audio settings on the buses and the room's sounds: the theme's start, loop, platform
// pause and resume, the player's mute and the effects, heard through the headless backend.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio/headless_audio_backend.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "game/audio/audio_settings_service.h"
#include "game/audio/room_audio.h"
#include "game/persistence/save_service.h"
#include "support/audio_files.h"

namespace sv {
namespace {

// The server takes ownership of the backend, so the raw pointer kept beside it is valid only as
// long as the server lives. The tests here reach the service without a RoomAudio, so the rig adds
// the buses itself.
struct BusRig {
  HeadlessAudioBackend* backend;
  std::unique_ptr<AudioServer> server;
  BusRig() {
    auto b = std::make_unique<HeadlessAudioBackend>();
    // The pointer has to be taken before the move below, which leaves b null.
    backend = b.get();
    server = std::make_unique<AudioServer>(std::move(b));
    AudioSettingsService::add_buses(*server);
  }
};

TEST(AudioSettingsService, SettingsRecordsBecomeBusStates) {
  struct Case {
    const char* name;
    VariantDict record;
    // The wanted decibels per bus. NAN stands for a mute because silence has no finite decibel
    // value, and it has to be tested with std::isnan since NAN never equals itself.
    double master_db, music_db, sfx_db;  // NAN: muted
  };
  // Half volume in decibels: 20 * log10(0.5) is about -6.02.
  const double m6 = 20 * std::log10(0.5);
  const Case cases[] = {
      {"missing keys are full volume", {}, 0, 0, 0},
      {"half music", {{"music_volume", 0.5}}, 0, m6, 0},
      {"integers from a page", {{"sfx_volume", 0}, {"master_volume", 1}}, 0, 0, NAN},
      {"out of range clamps", {{"master_volume", 3.0}, {"music_volume", -1.0}}, 0, NAN, 0},
      {"a text is no volume", {{"music_volume", "loud"}}, 0, 0, 0},
      {"the player's mute silences every bus", {{"muted", true}, {"music_volume", 0.5}}, NAN, NAN, NAN},
  };
  for (const Case& c : cases) {
    // A new rig per case, so a mute or volume left by one record cannot carry over into the next.
    BusRig rig;
    AudioSettingsService s(rig.server.get());
    s.apply_settings(c.record);
    const std::pair<const char*, double> want[] = {
        {"Master", c.master_db}, {"Music", c.music_db}, {"SFX", c.sfx_db}};
    for (const auto& [bus, db] : want) {
      // For a muted bus just the flag is compared, because a mute leaves the old decibels on the
      // bus.
      EXPECT_EQ(rig.server->is_bus_mute(bus), std::isnan(db)) << c.name << " " << bus;
      if (!std::isnan(db)) {
        EXPECT_NEAR(rig.server->get_bus_volume_db(bus), db, 1e-9) << c.name << " " << bus;
      }
    }
  }
}

TEST(AudioSettingsService, ZeroMutesAndKeepsTheLastDecibelsUntilRaised) {
  BusRig rig;
  AudioSettingsService s(rig.server.get());
  s.set_music_volume(0.25);
  // Zero would be minus infinity in decibels. The bus keeps the value for 0.25, about -12.04 dB,
  // and the mute flag alone makes it silent.
  s.set_music_volume(0.0);
  EXPECT_TRUE(rig.server->is_bus_mute("Music"));
  EXPECT_NEAR(rig.server->get_bus_volume_db("Music"), 20 * std::log10(0.25), 1e-9);
  s.set_music_volume(0.5);
  EXPECT_FALSE(rig.server->is_bus_mute("Music"));
  EXPECT_NEAR(rig.server->get_bus_volume_db("Music"), -6.0206, 1e-4);

  // The platform's mute goes through the Master bus and must not touch the stored settings, so the
  // music volume still reads 0.5 afterwards.
  s.set_platform_muted(true);
  EXPECT_TRUE(rig.server->is_bus_mute("Master"));
  s.set_platform_muted(false);
  EXPECT_FALSE(rig.server->is_bus_mute("Master"));
  EXPECT_EQ(s.get_settings().music_volume, 0.5);
}

TEST(AudioSettingsService, RoundTripsThroughTheSave) {
  test::AudioTempDir dir;
  SystemClock clock;
  SaveService save(clock);
  save.load_game_from_text("", dir.file("save.cfg"), false, "2026-07-14");
  AudioSettingsService a;  // no server: the values are kept all the same
  // The order is master, music, effects, muted. Three different volumes make a swapped key show up
  // after the round trip.
  a.apply_settings(AudioSettings{0.3, 0.6, 0.9, true});
  a.store_to(save);
  AudioSettingsService b;
  b.load_from(save);
  const AudioSettings got = b.get_settings();
  EXPECT_DOUBLE_EQ(got.master_volume, 0.3);
  EXPECT_DOUBLE_EQ(got.music_volume, 0.6);
  EXPECT_DOUBLE_EQ(got.sfx_volume, 0.9);
  EXPECT_TRUE(got.muted);
}

// The room's sounds over the committed assets.
class RoomAudioTest : public ::testing::Test {
 protected:
  // Tests also call this in mid-run to get a fresh room with an empty event list, so it must
  // replace every object and not just fill in the null ones.
  void SetUp() override {
    audio.reset();  // players go before their server
    auto b = std::make_unique<HeadlessAudioBackend>();
    backend = b.get();
    server = std::make_unique<AudioServer>(std::move(b));
    settings = std::make_unique<AudioSettingsService>(server.get());
    audio = std::make_unique<RoomAudio>(*server, *settings, SILLVANE_SOURCE_DIR);
    audio->setup_players();
    // Remembered so that count() can tell the theme's events from those of the effects.
    theme = audio->music_player()->stream_path();
  }
  // Advances the server in frames of 1/60 s, so 3.0 seconds are 180 updates. Rounding keeps a
  // product that lands just under a whole number from losing a frame.
  void step(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) server->update(1.0 / 60);
  }
  // The gain the backend reports for the player's file, 1 at full volume and 0 when silent. It
  // takes in the bus volumes and mutes, which the player's own state would not show.
  double heard(const AudioStreamPlayer* p) const { return backend->audible_gain(p->stream_path()); }
  int count(HeadlessAudioBackend::Event::Kind kind) const {
    int n = 0;
    for (const auto& e : backend->events()) n += e.kind == kind && e.path == theme;
    return n;
  }

  // Not owned: the server holds the backend, and each SetUp() points this at the new one.
  HeadlessAudioBackend* backend = nullptr;
  // Members are destroyed in reverse order of declaration, so the room's audio goes first, then
  // the settings, then the server both of them were given.
  std::unique_ptr<AudioServer> server;
  std::unique_ptr<AudioSettingsService> settings;
  std::unique_ptr<RoomAudio> audio;
  std::string theme;
};

TEST_F(RoomAudioTest, ChoosesTheCommittedFilesOnTheirBuses) {
  EXPECT_EQ(theme, (std::string(SILLVANE_SOURCE_DIR) + "/" + "assets/audio/music/main_theme.ogg"));
  EXPECT_EQ(audio->music_player()->bus(), "Music");
  EXPECT_TRUE(audio->music_player()->loop());
  EXPECT_EQ(audio->water_sfx_player()->bus(), "SFX");
  EXPECT_EQ(audio->wipe_window_sfx_player()->stream_path(),
            (std::string(SILLVANE_SOURCE_DIR) + "/" + "assets/audio/sfx/wipe_window.ogg"));
}

TEST_F(RoomAudioTest, StartsAtOnceWithoutTheSplashAndAfterTheRevealWithIt) {
  audio->begin(false);
  EXPECT_TRUE(audio->is_main_theme_playing());

  // A second room within the same test. Its backend is new as well, so the PLAY count at the end
  // covers this half alone.
  SetUp();
  audio->begin(true);
  EXPECT_FALSE(audio->is_main_theme_playing());
  audio->resume_after_platform();  // a focus gain before the reveal must not start it
  EXPECT_FALSE(audio->is_main_theme_playing());
  audio->complete_startup_reveal();
  EXPECT_TRUE(audio->is_main_theme_playing());
  step(3.0);
  audio->complete_startup_reveal();
  // After 180 updates the position is about 3.0; a restart would have put it back to 0.
  EXPECT_GT(audio->main_theme_position(), 2.9) << "a second reveal does not restart it";
  EXPECT_EQ(count(HeadlessAudioBackend::Event::Kind::PLAY), 1);
}

TEST_F(RoomAudioTest, LoopsWithoutEnd) {
  audio->begin(false);
  // Two whole passes and 5 seconds more, so the position must read 5.0 again. The tolerance of
  // 0.05 leaves room for a length that is no whole number of frames.
  step(2 * audio->music_player()->stream_length() + 5.0);
  EXPECT_TRUE(audio->is_main_theme_playing());
  EXPECT_NEAR(audio->main_theme_position(), 5.0, 0.05);
  // The wrap happens inside one playback: no END is reported and no second PLAY follows.
  EXPECT_EQ(count(HeadlessAudioBackend::Event::Kind::END), 0);
  EXPECT_EQ(count(HeadlessAudioBackend::Event::Kind::PLAY), 1);
}

TEST_F(RoomAudioTest, APlatformPauseSilencesAtOnceAndTheResumeContinuesInPlace) {
  audio->begin(false);
  step(10.0);
  const double at = audio->main_theme_position();
  audio->pause_for_platform();
  audio->pause_for_platform();  // focus lost twice: still one pause
  EXPECT_EQ(heard(audio->music_player()), 0.0);
  audio->play_water_sfx();
  EXPECT_EQ(heard(audio->water_sfx_player()), 0.0) << "the effects are muted too";
  // The server keeps updating for 30 seconds, so a position that stands still proves the pause and
  // not a stopped clock.
  step(30.0);
  EXPECT_NEAR(audio->main_theme_position(), at, 1e-9);
  // One resume undoes both pauses, so pauses must not be counted.
  audio->resume_after_platform();
  EXPECT_TRUE(audio->is_main_theme_playing());
  EXPECT_NEAR(audio->main_theme_position(), at, 1e-9);
  EXPECT_NEAR(heard(audio->music_player()), 1.0, 1e-9);
  EXPECT_EQ(count(HeadlessAudioBackend::Event::Kind::PLAY), 1) << "unpaused, not restarted";
}

TEST_F(RoomAudioTest, TheMusicComesBackAfterAMuteAndUnmuteDuringThePause) {
  audio->begin(false);
  step(10.0);
  audio->pause_for_platform();
  // Unmuting normally starts the theme by itself. During a platform pause that start has to wait,
  // yet it must not be lost when the resume comes.
  audio->set_user_muted(true);
  audio->set_user_muted(false);
  EXPECT_FALSE(audio->is_main_theme_playing()) << "nothing starts while the platform holds the game";
  audio->resume_after_platform();
  EXPECT_TRUE(audio->is_main_theme_playing());
  EXPECT_NEAR(heard(audio->music_player()), 1.0, 1e-9);
}

TEST_F(RoomAudioTest, ThePlayersMuteSilencesEffectsAndKeepsTheThemeOffAfterAResume) {
  audio->begin(false);
  audio->set_user_muted(true);
  EXPECT_FALSE(audio->is_main_theme_playing());
  audio->play_water_sfx();
  EXPECT_EQ(heard(audio->water_sfx_player()), 0.0);
  audio->pause_for_platform();
  // The resume lifts the platform's hold and nothing more; the player's mute still keeps the theme
  // off.
  audio->resume_after_platform();
  EXPECT_FALSE(audio->is_main_theme_playing());
  audio->set_user_muted(false);
  EXPECT_TRUE(audio->is_main_theme_playing());
  EXPECT_NEAR(audio->main_theme_position(), 0.0, 1e-9) << "unmuting starts from the top";
}

TEST_F(RoomAudioTest, SavedSettingsMoveTheThemeWithTheMute) {
  test::AudioTempDir dir;
  SystemClock clock;
  SaveService save(clock);
  save.load_game_from_text("", dir.file("save.cfg"), false, "2026-07-14");
  save.set_setting("muted", true);
  audio->begin(false);
  audio->apply_saved_settings(save);  // a cloud save that mutes
  EXPECT_FALSE(audio->is_main_theme_playing());
  save.set_setting("muted", false);
  save.set_setting("music_volume", 0.5);
  audio->apply_saved_settings(save);  // and one that unmutes
  EXPECT_TRUE(audio->is_main_theme_playing());
  // The 0.5 goes onto the bus as about -6.02 dB and comes back as a linear gain of 0.5.
  EXPECT_NEAR(heard(audio->music_player()), 0.5, 1e-9);

  // The save still says unmuted, so in this new room the splash is the one thing that holds the
  // theme back.
  SetUp();
  audio->begin(true);
  audio->apply_saved_settings(save);
  EXPECT_FALSE(audio->is_main_theme_playing()) << "the splash still holds the theme back";
}

TEST_F(RoomAudioTest, AnEffectPlayedAgainStartsOver) {
  audio->play_wipe_window_sfx();
  step(0.3);
  audio->play_wipe_window_sfx();
  // The theme was never begun here, so the single voice is the effect: the second play replaced
  // the first and did not overlap it.
  EXPECT_EQ(backend->active_voices().size(), 1u);
  EXPECT_NEAR(audio->wipe_window_sfx_player()->get_playback_position(), 0.0, 1e-9);
  EXPECT_NEAR(heard(audio->wipe_window_sfx_player()), 1.0, 1e-9);
  step(2.0);
  EXPECT_FALSE(audio->wipe_window_sfx_player()->is_playing());
}

TEST(RoomAudioMissingFiles, SilentPlayersAndAWarningEach) {
  test::AudioTempDir dir;
  int warnings = 0;
  // The sink holds a reference to the local counter, so it must be taken down before the test
  // returns.
  set_log_sink([&](LogLevel level, const std::string&) { warnings += level == LogLevel::Warning; });
  {
    // The inner block destroys the audio objects while the sink is still in place, so a warning
    // during teardown would be counted too.
    AudioServer server(std::make_unique<HeadlessAudioBackend>());
    AudioSettingsService settings(&server);
    RoomAudio audio(server, settings, dir.path());
    audio.setup_players();
    audio.begin(false);
    audio.play_water_sfx();
    audio.pause_for_platform();
    audio.resume_after_platform();
    EXPECT_FALSE(audio.is_main_theme_playing());
    EXPECT_FALSE(audio.music_player()->has_stream());
  }
  set_log_sink(nullptr);
  // A total for the whole run: an extra warning from beginning, playing, pausing or resuming would
  // break it.
  EXPECT_EQ(warnings, 3);
}

}  // namespace
}  // namespace sv
