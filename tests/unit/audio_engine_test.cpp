// The audio layer: bus arithmetic, the file choice, and what a player does over time, read
// back from the recording headless backend; plus the SDL2_mixer backend on the dummy driver.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/audio/audio_probe.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/audio/sdl/sdl_audio_backend.h"
#include "support/audio_files.h"

namespace sv {
namespace {

using test::AudioTempDir;

struct Rig {
  HeadlessAudioBackend* backend;
  std::unique_ptr<AudioServer> server;
  Rig() {
    auto b = std::make_unique<HeadlessAudioBackend>();
    backend = b.get();
    server = std::make_unique<AudioServer>(std::move(b));
    server->add_bus("Music");
    server->add_bus("SFX");
  }
  void step(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) server->update(1.0 / 60);
  }
};

TEST(AudioBuses, GainIsEveryBusOnTheWayToMasterAndNothingWhenOneIsMuted) {
  struct Case {
    const char* name;
    double master_db, music_db;
    bool master_mute, music_mute;
    const char* player_bus;
    double expected;
  };
  const double half = std::pow(10.0, -6.0 / 20.0);
  const Case cases[] = {
      {"all at 0 dB", 0, 0, false, false, "Music", 1.0},
      {"music -6 dB", 0, -6, false, false, "Music", half},
      {"both -6 dB multiply", -6, -6, false, false, "Music", half * half},
      {"master muted silences music", 0, 0, true, false, "Music", 0.0},
      {"music muted", 0, 0, false, true, "Music", 0.0},
      {"music muted leaves SFX", -6, 0, false, true, "SFX", half},
      {"unknown bus goes through master", -6, -20, false, false, "Nowhere", half},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.server->set_bus_volume_db("Master", c.master_db);
    rig.server->set_bus_volume_db("Music", c.music_db);
    rig.server->set_bus_mute("Master", c.master_mute);
    rig.server->set_bus_mute("Music", c.music_mute);
    AudioStreamPlayer p(*rig.server, c.player_bus);
    EXPECT_NEAR(p.effective_gain(), c.expected, 1e-9) << c.name;
  }
}

TEST(AudioBuses, DecibelConversionsAndMissingBuses) {
  EXPECT_NEAR(linear_to_db(0.5), -6.0206, 1e-4);
  EXPECT_DOUBLE_EQ(linear_to_db(1.0), 0.0);
  EXPECT_EQ(linear_to_db(0.0), -80.0);
  EXPECT_NEAR(db_to_linear(linear_to_db(0.25)), 0.25, 1e-12);

  Rig rig;
  EXPECT_TRUE(rig.server->has_bus("Master"));
  EXPECT_FALSE(rig.server->has_bus("Voice"));
  rig.server->set_bus_volume_db("Voice", -12);
  rig.server->set_bus_mute("Voice", true);
  EXPECT_FALSE(rig.server->has_bus("Voice"));
  EXPECT_EQ(rig.server->get_bus_volume_db("Voice"), 0.0);
  EXPECT_FALSE(rig.server->is_bus_mute("Voice"));
}

TEST(AudioBuses, APlayingVoiceFollowsBusChanges) {
  AudioTempDir dir;
  test::write_wav(dir.file("tone.wav"), 2.0);
  Rig rig;
  AudioStreamPlayer p(*rig.server, "Music");
  ASSERT_TRUE(p.set_stream({dir.file("tone.wav")}));
  p.play();
  rig.server->set_bus_volume_db("Music", linear_to_db(0.5));
  EXPECT_NEAR(rig.backend->audible_gain(dir.file("tone.wav")), 0.5, 1e-9);
  rig.server->set_bus_mute("Master", true);
  EXPECT_EQ(rig.backend->audible_gain(dir.file("tone.wav")), 0.0);
  rig.server->set_bus_mute("Master", false);
  EXPECT_NEAR(rig.backend->audible_gain(dir.file("tone.wav")), 0.5, 1e-9);
}

TEST(AudioFileChoice, FirstCandidateThatDecodesWins) {
  enum File { MISSING, GOOD, BROKEN };
  struct Case {
    const char* name;
    File ogg, mp3, wav;  // no MP3 encoder at hand: an MP3 is missing or broken
    const char* chosen;  // "" for no sound
  };
  const Case cases[] = {
      {"ogg first", GOOD, BROKEN, GOOD, "s.ogg"},
      {"missing ogg falls to wav", MISSING, MISSING, GOOD, "s.wav"},
      {"broken ogg counts as missing", BROKEN, MISSING, GOOD, "s.wav"},
      {"broken mp3 is skipped too", MISSING, BROKEN, GOOD, "s.wav"},
      {"nothing usable", BROKEN, BROKEN, MISSING, ""},
      {"nothing at all", MISSING, MISSING, MISSING, ""},
  };
  const std::string real_ogg = (std::string(SILLVANE_SOURCE_DIR) + "/" + "assets/audio/sfx/wipe_window.ogg");
  for (const Case& c : cases) {
    AudioTempDir dir;
    auto make = [&](File f, const std::string& name, bool is_ogg) {
      if (f == BROKEN) test::write_not_a_sound(dir.file(name));
      if (f == GOOD && is_ogg) std::filesystem::copy_file(real_ogg, dir.file(name));
      if (f == GOOD && !is_ogg) test::write_wav(dir.file(name), 0.5);
    };
    make(c.ogg, "s.ogg", true);
    make(c.mp3, "s.mp3", false);
    make(c.wav, "s.wav", false);
    Rig rig;
    AudioStreamPlayer p(*rig.server, "SFX");
    const bool ok = p.set_stream(audio_file_candidates(dir.file("s")));
    const std::string want = *c.chosen ? dir.file(c.chosen) : "";
    EXPECT_EQ(ok, !want.empty()) << c.name;
    EXPECT_EQ(p.stream_path(), want) << c.name;
    // Without a sound every call is harmless and nothing plays.
    p.play();
    EXPECT_EQ(p.is_playing(), ok) << c.name;
    EXPECT_EQ(rig.backend->active_voices().size(), ok ? 1u : 0u) << c.name;
  }
}

TEST(AudioProbe, ReadsLengthsAndRefusesWhatIsNoSound) {
  EXPECT_NEAR(probe_audio_bytes(test::wav_bytes(1.5)).length_seconds, 1.5, 1e-9);
  EXPECT_FALSE(probe_audio_bytes("").ok);
  EXPECT_FALSE(probe_audio_bytes(test::wav_bytes(1.5).substr(0, 30)).ok) << "header cut short";
  EXPECT_FALSE(probe_audio_bytes("OggS but nothing else").ok);
  const AudioProbe theme = probe_audio_file((std::string(SILLVANE_SOURCE_DIR) + "/" + "assets/audio/music/main_theme.ogg"));
  ASSERT_TRUE(theme.ok);
  EXPECT_NEAR(theme.length_seconds, 90.0, 0.1);
  EXPECT_EQ(theme.channels, 2);
}

TEST(AudioStreamPlayer, PlaysFromAPositionPausesInPlaceAndReportsTheEndOnce) {
  AudioTempDir dir;
  test::write_wav(dir.file("clip.wav"), 3.0);
  Rig rig;
  AudioStreamPlayer p(*rig.server, "Music");
  ASSERT_TRUE(p.set_stream({dir.file("clip.wav")}));
  EXPECT_NEAR(p.stream_length(), 3.0, 1e-9);
  int ends = 0;
  p.on_finished = [&] { ++ends; };

  p.play(1.0);
  rig.step(0.5);
  EXPECT_NEAR(p.get_playback_position(), 1.5, 1e-6);
  p.set_stream_paused(true);
  EXPECT_FALSE(p.is_playing());
  EXPECT_EQ(rig.backend->audible_gain(dir.file("clip.wav")), 0.0);
  rig.step(5.0);
  EXPECT_NEAR(p.get_playback_position(), 1.5, 1e-6) << "a paused voice keeps its place";
  EXPECT_EQ(ends, 0);
  p.set_stream_paused(false);
  rig.step(1.0);
  EXPECT_NEAR(p.get_playback_position(), 2.5, 1e-6);
  rig.step(1.0);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(p.is_playing());
  rig.step(1.0);
  EXPECT_EQ(ends, 1);

  p.play();
  p.stop();
  rig.step(4.0);
  EXPECT_EQ(ends, 1) << "a stop is not an end";
}

TEST(AudioStreamPlayer, ALoopWrapsForeverAndPlayReplacesTheVoice) {
  AudioTempDir dir;
  test::write_wav(dir.file("loop.wav"), 2.0);
  Rig rig;
  AudioStreamPlayer p(*rig.server, "Music");
  ASSERT_TRUE(p.set_stream({dir.file("loop.wav")}));
  p.set_loop(true);
  int ends = 0;
  p.on_finished = [&] { ++ends; };
  p.play();
  rig.step(7.0);
  EXPECT_TRUE(p.is_playing());
  EXPECT_NEAR(p.get_playback_position(), 1.0, 1e-6);
  EXPECT_EQ(ends, 0);
  p.play();
  EXPECT_EQ(rig.backend->active_voices().size(), 1u);
  EXPECT_NEAR(p.get_playback_position(), 0.0, 1e-9);
}

TEST(SdlAudioBackend, DecodesOnceAndPlaysOnTheDummyDevice) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // never a real sound card from a test
  SdlAudioBackend sdl;
  if (!sdl.open()) GTEST_SKIP() << "no SDL audio driver";
  AudioTempDir dir;
  test::write_not_a_sound(dir.file("bad.ogg"));
  EXPECT_EQ(sdl.load_clip(dir.file("bad.ogg")), AudioBackend::INVALID_ID);
  EXPECT_EQ(sdl.load_clip(dir.file("missing.wav")), AudioBackend::INVALID_ID);
  const auto clip = sdl.load_clip((std::string(SILLVANE_SOURCE_DIR) + "/" + "assets/audio/sfx/water_plant.ogg"));
  ASSERT_NE(clip, AudioBackend::INVALID_ID);
  const AudioProbe probe = probe_audio_file((std::string(SILLVANE_SOURCE_DIR) + "/" + "assets/audio/sfx/water_plant.ogg"));
  EXPECT_NEAR(sdl.clip_length(clip), probe.length_seconds, 0.01);

  const auto voice = sdl.play(clip, 0.5, false, 0.5);
  ASSERT_NE(voice, AudioBackend::INVALID_ID);
  EXPECT_TRUE(sdl.is_active(voice));
  EXPECT_GE(sdl.position(voice), 0.5 - 1e-3);
  sdl.set_paused(voice, true);
  sdl.stop(voice);
  EXPECT_FALSE(sdl.is_active(voice));
  std::vector<AudioBackend::VoiceId> ended;
  sdl.update(0.0, ended);
  EXPECT_TRUE(ended.empty()) << "a stop is not an end";
}

// The device's thread plays on its own clock: wait for what it does, with a generous bound.
bool wait_until(const std::function<bool()>& done) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Counts the device's mixed buffers that carry sound and those that are silence.
struct Heard {
  std::atomic<int> loud{0};
  std::atomic<int> silent{0};
  static void post_mix(void* user, unsigned char* stream, int len) {
    auto* heard = static_cast<Heard*>(user);
    for (int i = 0; i < len; ++i)
      if (stream[i] != 0) {
        heard->loud.fetch_add(1);
        return;
      }
    heard->silent.fetch_add(1);
  }
  // Waits for a silent buffer mixed after this call.
  bool silence_comes() {
    const int before = silent.load();
    return wait_until([&] { return silent.load() > before + 1; });
  }
  bool sound_comes() {
    const int before = loud.load();
    return wait_until([&] { return loud.load() > before + 1; });
  }
};

TEST(SdlAudioBackend, TheThemeKeepsItsPlaceAcrossAPauseLoopsAndEndsOnce) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudioBackend sdl;
  if (!sdl.open()) GTEST_SKIP() << "no SDL audio driver";
  const std::string theme = std::string(SILLVANE_SOURCE_DIR) + "/assets/audio/music/main_theme.ogg";
  const auto clip = sdl.load_clip(theme);
  ASSERT_NE(clip, AudioBackend::INVALID_ID);
  const double length = sdl.clip_length(clip);
  EXPECT_NEAR(length, probe_audio_file(theme).length_seconds, 0.05);
  ASSERT_GT(length, 20.0);
  std::vector<AudioBackend::VoiceId> ended;
  Heard heard;
  sdl.set_post_mix(&Heard::post_mix, &heard);

  const auto voice = sdl.play(clip, 15.0, true, 0.5);
  ASSERT_NE(voice, AudioBackend::INVALID_ID);
  EXPECT_NEAR(sdl.position(voice), 15.0, 0.1);
  ASSERT_TRUE(wait_until([&] { return sdl.position(voice) > 15.2; })) << "the stream plays on";
  EXPECT_TRUE(heard.sound_comes());

  // Paused, it holds its place; resumed (before the pause's fade is over), it goes on from there.
  sdl.set_paused(voice, true);
  const double paused_at = sdl.position(voice);
  sdl.update(0.0, ended);
  EXPECT_TRUE(sdl.is_active(voice));
  EXPECT_DOUBLE_EQ(sdl.position(voice), paused_at);
  sdl.set_paused(voice, false);
  EXPECT_NEAR(sdl.position(voice), paused_at, 0.1);
  ASSERT_TRUE(wait_until([&] { return sdl.position(voice) > paused_at + 0.1; }));
  EXPECT_LT(sdl.position(voice), paused_at + 5.0);
  // Paused until its fade-out has silenced the stream, it still resumes where it was.
  sdl.set_paused(voice, true);
  const double held_at = sdl.position(voice);
  ASSERT_TRUE(heard.silence_comes());
  sdl.update(0.0, ended);
  EXPECT_TRUE(sdl.is_active(voice));
  EXPECT_TRUE(ended.empty()) << "a pause is not an end";
  sdl.set_paused(voice, false);
  EXPECT_NEAR(sdl.position(voice), held_at, 0.1);
  EXPECT_TRUE(heard.sound_comes());

  // A looping voice started near the end wraps to the start and reports no end.
  const auto looping = sdl.play(clip, length - 0.3, true, 1.0);
  sdl.stop(voice);
  ASSERT_TRUE(wait_until([&] {
    sdl.update(0.0, ended);
    return sdl.position(looping) < 1.0;
  }));
  EXPECT_TRUE(sdl.is_active(looping));
  EXPECT_TRUE(ended.empty());
  sdl.stop(looping);

  // A voice that does not loop ends once, at its end.
  const auto once = sdl.play(clip, length - 0.3, false, 1.0);
  EXPECT_LE(sdl.time_to_next_update(), 0.5);
  ASSERT_TRUE(wait_until([&] {
    sdl.update(0.0, ended);
    return !ended.empty();
  }));
  EXPECT_EQ(ended, std::vector<AudioBackend::VoiceId>{once});
  EXPECT_FALSE(sdl.is_active(once));

  // A stop reports no end.
  ended.clear();
  const auto stopped = sdl.play(clip, 0.0, false, 1.0);
  ASSERT_TRUE(heard.sound_comes());
  sdl.stop(stopped);
  EXPECT_FALSE(sdl.is_active(stopped));
  ASSERT_TRUE(heard.silence_comes());
  sdl.update(0.0, ended);
  EXPECT_TRUE(ended.empty());
  sdl.set_post_mix(nullptr, nullptr);
}

// A stereo 16-bit WAV at the device's rate whose every frame says its own index.
std::string numbered_frames_wav(uint32_t frames) {
  const uint32_t rate = 44100;
  std::string pcm;
  for (uint32_t i = 0; i < frames; ++i) pcm += test::le16(i & 0x7FFF) + test::le16((i >> 15) + 1);
  return "RIFF" + test::le32(36 + pcm.size()) + "WAVEfmt " + test::le32(16) + test::le16(1) + test::le16(2) +
         test::le32(rate) + test::le32(rate * 4) + test::le16(4) + test::le16(16) + "data" +
         test::le32(pcm.size()) + pcm;
}

// That clip, `frames` long, written to `dir` and loaded.
AudioBackend::ClipId load_numbered_clip(SdlAudioBackend& sdl, AudioTempDir& dir, uint32_t frames) {
  test::write_all(dir.file("frames.wav"), numbered_frames_wav(frames));
  return sdl.load_clip(dir.file("frames.wav"));
}

// Reads the mixed buffers of one voice playing that clip: a buffer that is the clip itself
// (consecutive frames) must end where the voice's position says it is.
struct FrameCheck {
  SdlAudioBackend* sdl = nullptr;
  uint32_t frames = 0;
  std::atomic<AudioBackend::VoiceId> voice{AudioBackend::INVALID_ID};
  std::atomic<int> exact{0};     // buffers that were the clip, unscaled, at the right place
  std::atomic<int> scaled{0};    // buffers that were not the clip as it stands (a ramp, a gain)
  std::atomic<int> misplaced{0}; // the clip, but the position said another frame
  static void post_mix(void* user, unsigned char* stream, int len) {
    auto* check = static_cast<FrameCheck*>(user);
    const auto id = check->voice.load();
    if (id == AudioBackend::INVALID_ID) return;
    const auto* s = reinterpret_cast<const int16_t*>(stream);
    const int n = len / 4;
    auto frame_at = [&](int k) {
      return static_cast<uint32_t>(static_cast<uint16_t>(s[2 * k])) | (static_cast<uint32_t>(s[2 * k + 1] - 1) << 15);
    };
    for (int k = 1; k < n; ++k)
      if (s[2 * k + 1] < 1 || frame_at(k) != (frame_at(k - 1) + 1) % check->frames) {
        check->scaled.fetch_add(1);
        return;
      }
    const auto at = static_cast<uint32_t>(std::lround(check->sdl->position(id) * 44100.0));
    (at == (frame_at(n - 1) + 1) % check->frames ? check->exact : check->misplaced).fetch_add(1);
  }
  bool exact_buffers_come(int count) {
    const int before = exact.load();
    return wait_until([&] { return exact.load() >= before + count; });
  }
};

// A backend on the dummy driver with the numbered clip (half a second: a dozen buffers between
// wraps) loaded and `check` watching what is mixed; the tests name the voice it follows.
class SdlAudioBackendNumberedClip : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!sdl.open()) GTEST_SKIP() << "no SDL audio driver";
    check.sdl = &sdl;
    check.frames = 22050;
    clip = load_numbered_clip(sdl, dir, check.frames);
    ASSERT_NE(clip, AudioBackend::INVALID_ID);
  }
  AudioTempDir dir;
  FrameCheck check;
  AudioBackend::ClipId clip = AudioBackend::INVALID_ID;
  SdlAudioBackend sdl;  // last: closed first, so no mix reaches `check` once it is gone
};

TEST_F(SdlAudioBackendNumberedClip, AVoiceAtGainOneMixesTheClipItselfAndKeepsItsPlaceThroughRampsAndPauses) {
  ASSERT_NEAR(sdl.clip_length(clip), 0.5, 1e-6);
  sdl.set_post_mix(&FrameCheck::post_mix, &check);
  std::vector<AudioBackend::VoiceId> ended;

  const auto voice = sdl.play(clip, 0.0, true, 1.0);
  ASSERT_NE(voice, AudioBackend::INVALID_ID);
  check.voice.store(voice);
  EXPECT_TRUE(std::isinf(sdl.time_to_next_update())) << "nothing to ramp, nothing to poll";
  EXPECT_TRUE(check.exact_buffers_come(14)) << "through a wrap";

  // A gain and a pause ramp on the audio thread alone (nothing for update() to do, so a resting
  // room is not woken for them, but once to close the device of a paused one); back at 1 the
  // clip is mixed as it is, at its place.
  struct Step { double gain; bool pause; };
  for (const Step step : {Step{0.5, false}, Step{0.0, true}}) {
    SCOPED_TRACE(step.pause ? "pause" : "gain");
    const int scaled_before = check.scaled.load();
    if (step.pause)
      sdl.set_paused(voice, true);
    else
      sdl.set_gain(voice, step.gain);
    EXPECT_TRUE(wait_until([&] { return check.scaled.load() > scaled_before; }));
    if (step.pause)
      EXPECT_LE(sdl.time_to_next_update(), SdlAudioBackend::CLOSE_AFTER_SILENCE) << "due to close the device";
    else
      EXPECT_TRUE(std::isinf(sdl.time_to_next_update())) << "a ramp is not polled";
    sdl.update(0.0, ended);
    if (step.pause)
      sdl.set_paused(voice, false);
    else
      sdl.set_gain(voice, 1.0);
    EXPECT_TRUE(std::isinf(sdl.time_to_next_update())) << "a ramp is not polled";
    EXPECT_TRUE(check.exact_buffers_come(14));
  }
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(check.misplaced.load(), 0);
  sdl.set_post_mix(nullptr, nullptr);
}

TEST_F(SdlAudioBackendNumberedClip, ALoopStartedInsideTheClipWrapsInPlaceWithoutTheMainThread) {
  sdl.set_post_mix(&FrameCheck::post_mix, &check);
  // A theme resumed after a pause: from inside the clip, looping. No update() runs here.
  const auto voice = sdl.play(clip, 0.4, true, 1.0);
  ASSERT_NE(voice, AudioBackend::INVALID_ID);
  check.voice.store(voice);
  EXPECT_TRUE(std::isinf(sdl.time_to_next_update())) << "a loop is never due";
  EXPECT_TRUE(check.exact_buffers_come(14)) << "through two wraps";
  EXPECT_EQ(check.scaled.load(), 0) << "no silence at the wrap";
  EXPECT_EQ(check.misplaced.load(), 0);
  EXPECT_TRUE(sdl.is_active(voice));
  sdl.set_post_mix(nullptr, nullptr);
}

TEST_F(SdlAudioBackendNumberedClip, ADeviceWithNothingToSoundClosesAndOpensAgainForAResumeOrANewVoice) {
  ASSERT_NEAR(sdl.clip_length(clip), 0.5, 1e-6);  // decoded
  sdl.set_close_after_silence(0.0);
  sdl.set_post_mix(&FrameCheck::post_mix, &check);
  std::vector<AudioBackend::VoiceId> ended;

  // Playing, it stays open.
  const auto voice = sdl.play(clip, 0.0, true, 1.0);
  check.voice.store(voice);
  EXPECT_TRUE(check.exact_buffers_come(3));
  sdl.update(0.0, ended);
  EXPECT_TRUE(sdl.is_device_open());

  // Paused (the room lost the focus): once the fade is over, the device closes.
  sdl.set_paused(voice, true);
  EXPECT_LE(sdl.time_to_next_update(), 0.05) << "the fade is watched";
  ASSERT_TRUE(wait_until([&] {
    sdl.update(0.0, ended);
    return !sdl.is_device_open();
  })) << "a paused voice leaves nothing to sound";
  EXPECT_TRUE(std::isinf(sdl.time_to_next_update())) << "closed, nothing is due";
  const double held_at = sdl.position(voice);
  EXPECT_TRUE(sdl.is_active(voice));

  // The resume opens it again and goes on from the held frame.
  const int exact_before = check.exact.load();
  sdl.set_paused(voice, false);
  EXPECT_TRUE(sdl.is_device_open());
  EXPECT_NEAR(sdl.position(voice), held_at, 1e-9);
  EXPECT_TRUE(wait_until([&] { return check.exact.load() > exact_before + 2; }));
  EXPECT_EQ(check.misplaced.load(), 0);

  // Stopped, then a new voice: the same.
  sdl.stop(voice);
  check.voice.store(AudioBackend::INVALID_ID);
  ASSERT_TRUE(wait_until([&] {
    sdl.update(0.0, ended);
    return !sdl.is_device_open();
  }));
  const auto next = sdl.play(clip, 0.25, false, 1.0);
  ASSERT_NE(next, AudioBackend::INVALID_ID);
  EXPECT_TRUE(sdl.is_device_open());
  ASSERT_TRUE(wait_until([&] {
    sdl.update(0.0, ended);
    return !ended.empty();
  })) << "it plays to its end";
  EXPECT_EQ(ended, std::vector<AudioBackend::VoiceId>{next});
  sdl.set_post_mix(nullptr, nullptr);
}


// What one output's device mixed: how many buffers, their size, and where a numbered clip's
// sound first came (the buffer, and the frame inside it).
struct OutputLog {
  std::atomic<int> buffers{0};
  std::atomic<int> frames{0};            // of the last buffer
  std::atomic<int> first_loud{0};        // the buffer's number, counted from 1; 0 while silent
  std::atomic<int> first_loud_frame{-1}; // the frame inside it where the sound starts
  std::atomic<int> first_loud_clip_frame{-1};  // the clip's frame there
  static void post_mix(void* user, unsigned char* stream, int len) {
    auto* log = static_cast<OutputLog*>(user);
    const int n = len / 4;
    const auto* s = reinterpret_cast<const int16_t*>(stream);
    const int number = log->buffers.load() + 1;
    log->frames.store(n);
    if (log->first_loud.load() == 0)
      for (int k = 0; k < n; ++k)
        if (s[2 * k] != 0 || s[2 * k + 1] != 0) {
          log->first_loud_frame.store(k);
          log->first_loud_clip_frame.store(static_cast<uint16_t>(s[2 * k]) | ((s[2 * k + 1] - 1) << 15));
          log->first_loud.store(number);
          break;
        }
    log->buffers.store(number);
  }
  void reset_loud() {
    first_loud_frame.store(-1);
    first_loud_clip_frame.store(-1);
    first_loud.store(0);
  }
};

// Two devices need a driver with room for two: SDL's disk driver, writing to nowhere, in real
// time.
bool open_on_the_disk_driver(SdlAudioBackend& sdl) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  unsetenv("SDL_DISKAUDIODELAY");
  return sdl.open();
}

TEST(SdlAudioBackend, LoopsPlayOnTheLongBufferAndOneShotsOnTheShortOneFromItsNextBuffer) {
  using Output = SdlAudioBackend::Output;
  SdlAudioBackend sdl;
  if (!open_on_the_disk_driver(sdl)) GTEST_SKIP() << "no SDL disk audio driver";
  AudioTempDir dir;
  const auto clip = load_numbered_clip(sdl, dir, 22050);
  ASSERT_NEAR(sdl.clip_length(clip), 0.5, 1e-6);
  OutputLog loops, one_shots;
  sdl.set_post_mix(Output::Loops, &OutputLog::post_mix, &loops);
  sdl.set_post_mix(Output::OneShots, &OutputLog::post_mix, &one_shots);
  sdl.set_close_after_silence(0.0);
  std::vector<AudioBackend::VoiceId> ended;
  sdl.update(0.0, ended);
  EXPECT_FALSE(sdl.is_device_open(Output::OneShots)) << "nothing to sound, nothing open";

  // The theme: on the loops' device, with its long buffer; the one-shots' stays closed.
  const auto theme = sdl.play(clip, 0.0, true, 1.0);
  ASSERT_NE(theme, AudioBackend::INVALID_ID);
  EXPECT_EQ(sdl.output_of(theme), Output::Loops);
  ASSERT_TRUE(wait_until([&] { return loops.first_loud.load() > 0 && loops.buffers.load() > 3; }));
  EXPECT_EQ(loops.frames.load(), SdlAudioBackend::LOOP_BUFFER_FRAMES);
  sdl.update(0.0, ended);
  EXPECT_FALSE(sdl.is_device_open(Output::OneShots));
  EXPECT_EQ(one_shots.buffers.load(), 0);

  // A button: its own device opens for it, and the sound is the first frame of the first
  // buffer. Once more while that device is open: it comes in the buffer after the one being
  // mixed as play() asks, so a button waits at most one short buffer.
  for (const bool device_was_open : {false, true}) {
    SCOPED_TRACE(device_was_open ? "device open" : "device closed");
    one_shots.reset_loud();
    const int before = one_shots.buffers.load();
    const auto button = sdl.play(clip, 0.0, false, 1.0);
    ASSERT_NE(button, AudioBackend::INVALID_ID);
    EXPECT_EQ(sdl.output_of(button), Output::OneShots);
    EXPECT_TRUE(sdl.is_device_open(Output::OneShots));
    ASSERT_TRUE(wait_until([&] { return one_shots.first_loud.load() > 0; }));
    EXPECT_EQ(one_shots.frames.load(), SdlAudioBackend::ONE_SHOT_BUFFER_FRAMES);
    EXPECT_EQ(one_shots.first_loud_clip_frame.load(), 0) << "from its start";
    if (!device_was_open) {
      EXPECT_EQ(one_shots.first_loud.load(), before + 1);
      EXPECT_EQ(one_shots.first_loud_frame.load(), 0);
    } else {
      EXPECT_LE(one_shots.first_loud.load(), before + 2);
    }
    // The theme plays on, on its own device.
    EXPECT_TRUE(sdl.is_active(theme));
    EXPECT_TRUE(sdl.is_device_open(Output::Loops));
    if (!device_was_open) {
      sdl.stop(button);
      // A silent buffer after the stop's fade, and the device still there (no update() ran).
      const int later = one_shots.buffers.load() + 2;
      ASSERT_TRUE(wait_until([&] { return one_shots.buffers.load() > later; }));
    }
  }
  ASSERT_TRUE(wait_until([&] {
    sdl.update(0.0, ended);
    return !ended.empty();
  }));
  EXPECT_EQ(ended.size(), 1u);
  sdl.set_post_mix(nullptr, nullptr);
}

TEST(SdlAudioBackend, TheOneShotsDeviceClosesAfterItsLastVoiceAndOpensAgainForTheNext) {
  using Output = SdlAudioBackend::Output;
  SdlAudioBackend sdl;
  if (!open_on_the_disk_driver(sdl)) GTEST_SKIP() << "no SDL disk audio driver";
  AudioTempDir dir;
  const auto clip = load_numbered_clip(sdl, dir, 22050);
  ASSERT_NEAR(sdl.clip_length(clip), 0.5, 1e-6);
  OutputLog one_shots;
  sdl.set_post_mix(Output::OneShots, &OutputLog::post_mix, &one_shots);
  std::vector<AudioBackend::VoiceId> ended;
  const auto theme = sdl.play(clip, 0.0, true, 1.0);
  sdl.set_close_after_silence(0.3);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    one_shots.reset_loud();
    const int before = one_shots.buffers.load();
    const auto click = sdl.play(clip, 0.4, false, 1.0);  // a tenth of a second
    ASSERT_NE(click, AudioBackend::INVALID_ID);
    ASSERT_TRUE(wait_until([&] { return one_shots.first_loud.load() > 0; }));
    EXPECT_EQ(one_shots.first_loud.load(), before + 1) << "a device opened for it";
    EXPECT_EQ(one_shots.first_loud_clip_frame.load(), 17640);
    ASSERT_TRUE(wait_until([&] {
      sdl.update(0.0, ended);
      return !ended.empty();
    }));
    EXPECT_EQ(ended, std::vector<AudioBackend::VoiceId>{click});
    ended.clear();
    // Open a while with nothing to sound (a next click is quick), then closed; the update that
    // closes it is due, not polled.
    EXPECT_TRUE(sdl.is_device_open(Output::OneShots));
    const double due = sdl.time_to_next_update();
    EXPECT_GT(due, 0.1);
    EXPECT_LE(due, 0.3);
    ASSERT_TRUE(wait_until([&] {
      sdl.update(0.0, ended);
      return !sdl.is_device_open(Output::OneShots);
    }));
    EXPECT_TRUE(std::isinf(sdl.time_to_next_update())) << "only the theme is left";
    EXPECT_TRUE(sdl.is_device_open(Output::Loops)) << "the theme's device stays";
    EXPECT_TRUE(sdl.is_active(theme));
  }
  EXPECT_TRUE(ended.empty());
  sdl.set_post_mix(nullptr, nullptr);
}

TEST(SdlAudioBackend, ADriverWithRoomForOneDevicePlaysEveryVoiceOnItWithTheShortBuffer) {
  using Output = SdlAudioBackend::Output;
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // opens one device only
  SdlAudioBackend sdl;
  if (!sdl.open()) GTEST_SKIP() << "no SDL audio driver";
  AudioTempDir dir;
  const auto clip = load_numbered_clip(sdl, dir, 22050);
  ASSERT_NEAR(sdl.clip_length(clip), 0.5, 1e-6);
  OutputLog loops;
  sdl.set_post_mix(Output::Loops, &OutputLog::post_mix, &loops);
  const auto theme = sdl.play(clip, 0.0, true, 1.0);
  const auto button = sdl.play(clip, 0.0, false, 1.0);
  ASSERT_NE(button, AudioBackend::INVALID_ID);
  EXPECT_EQ(sdl.output_of(theme), Output::Loops);
  EXPECT_EQ(sdl.output_of(button), Output::Loops);
  EXPECT_FALSE(sdl.is_device_open(Output::OneShots));
  ASSERT_TRUE(wait_until([&] { return loops.first_loud.load() > 0; }));
  EXPECT_EQ(loops.frames.load(), SdlAudioBackend::ONE_SHOT_BUFFER_FRAMES);
  std::vector<AudioBackend::VoiceId> ended;
  ASSERT_TRUE(wait_until([&] {
    sdl.update(0.0, ended);
    return !ended.empty();
  }));
  EXPECT_EQ(ended, std::vector<AudioBackend::VoiceId>{button});
  sdl.set_post_mix(nullptr, nullptr);
}

}  // namespace
}  // namespace sv
