// The room's sound: owns the audio server, the player's audio settings and the room's players.
// The server is pumped by a child node that keeps running while the scene is paused, so fades
// and ends of playback are still handled during a pause.
#pragma once

#include <memory>

#include "engine/audio/audio_server.h"
#include "game/audio/audio_settings_service.h"
#include "game/audio/room_audio.h"
#include "game/room/room_module.h"

namespace sv {

class HeadlessAudioBackend;

class AudioModule : public RoomModule {
 public:
  // The node under the room that pumps the server.
  static constexpr const char* PLAYERS_NODE = "AudioPlayers";

  AudioModule();
  ~AudioModule() override;

  // Builds the buses and players, applies the saved settings and starts the theme unless the
  // room waits for the splash's reveal.
  void bind(Node& room, RoomContext& ctx) override;
  void on_care(RoomContext& ctx, const CareOutcome& outcome) override;
  // A developer day's care plays its sound here.
  void developer_refresh(RoomContext& ctx, const DeveloperRefresh& refresh) override;
  void on_pause(RoomContext& ctx) override;
  void on_resume(RoomContext& ctx) override;
  void on_startup_reveal(RoomContext& ctx) override;
  void on_save_reloaded(RoomContext& ctx) override;

  // The menu's settings ("master_volume", "music_volume", "sfx_volume", "muted"): stored in the
  // save (the flush writes it) and applied at once.
  void set_master_volume(RoomContext& ctx, double volume);
  void set_music_volume(RoomContext& ctx, double volume);
  void set_sfx_volume(RoomContext& ctx, double volume);
  void set_user_muted(RoomContext& ctx, bool muted);

  AudioServer& server() { return *server_; }
  AudioSettingsService& settings() { return *settings_; }
  RoomAudio& room_audio() { return *audio_; }
  // The device-less backend of headless runs and tests; nullptr with a real device.
  HeadlessAudioBackend* headless_backend();

 private:
  void store(RoomContext& ctx);

  // Declared in destruction order: the players go before the server.
  std::unique_ptr<AudioServer> server_;
  std::unique_ptr<AudioSettingsService> settings_;
  std::unique_ptr<RoomAudio> audio_;
};

}  // namespace sv
