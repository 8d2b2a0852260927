/*
 * Turns bus volumes and mutes into one linear gain per voice and passes the backend's ended voices
 * on to their players. Buses form a tree rooted at Master, and a change to one makes every
 * registered player apply its gain again. Each frame, update() collects the ended voices and finds
 * their players by voice id. Buses and clips are added but not removed.
 */
#include "engine/audio/audio_server.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_stream_player.h"

namespace sv {

namespace {
constexpr double SILENT_DB = -80.0;
}

double linear_to_db(double linear) {
  // Written as a negation so that NaN is silent too.
  if (!(linear > 0.0)) return SILENT_DB;
  return std::max(SILENT_DB, 20.0 * std::log10(linear));
}

double db_to_linear(double db) {
  // Minus infinity and NaN become silence, plus infinity unity gain.
  if (!std::isfinite(db)) return db > 0 ? 1.0 : 0.0;
  return std::pow(10.0, db / 20.0);
}

std::vector<std::string> audio_file_candidates(const std::string& base_path) {
  return {base_path + ".ogg", base_path + ".mp3", base_path + ".wav"};
}

AudioServer::AudioServer(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  buses_.push_back({MASTER_BUS, "", 0.0, false});
}

AudioServer::~AudioServer() = default;

void AudioServer::add_bus(const std::string& name, const std::string& send) {
  if (name.empty() || _find(name)) return;
  // The send is looked up before the new bus is added, so a bus naming itself goes to Master and
  // no loop can form.
  buses_.push_back({name, _find(send) ? send : MASTER_BUS, 0.0, false});
  _refresh_gains();
}

bool AudioServer::has_bus(const std::string& name) const { return _find(name) != nullptr; }

void AudioServer::set_bus_volume_db(const std::string& name, double db) {
  Bus* bus = _find(name);
  if (!bus) return;
  // NaN is stored as 0 dB; db_to_linear would have made it silence.
  bus->volume_db = std::isnan(db) ? 0.0 : db;
  _refresh_gains();
}

double AudioServer::get_bus_volume_db(const std::string& name) const {
  const Bus* bus = _find(name);
  return bus ? bus->volume_db : 0.0;
}

void AudioServer::set_bus_mute(const std::string& name, bool mute) {
  Bus* bus = _find(name);
  if (!bus) return;
  bus->mute = mute;
  _refresh_gains();
}

bool AudioServer::is_bus_mute(const std::string& name) const {
  const Bus* bus = _find(name);
  return bus && bus->mute;
}

double AudioServer::bus_gain(const std::string& name) const {
  const Bus* bus = _find(name);
  if (!bus) bus = _find(MASTER_BUS);
  double gain = 1.0;
  // Sends only ever point at buses added earlier, so the walk ends; the bound is a second guard.
  for (std::size_t hops = 0; bus && hops <= buses_.size(); ++hops) {
    if (bus->mute) return 0.0;
    // Gains multiply along the way: a bus at -20 dB into Master at -20 dB gives 0.1 × 0.1 = 0.01.
    gain *= db_to_linear(bus->volume_db);
    bus = bus->send.empty() ? nullptr : _find(bus->send);
  }
  return gain;
}

AudioBackend::ClipId AudioServer::load_clip(const std::string& path) {
  for (const auto& [p, clip] : clips_)
    if (p == path) return clip;
  AudioBackend::ClipId clip = backend_->load_clip(path);
  // A failed load is remembered as well, so the same path is not tried again.
  clips_.emplace_back(path, clip);
  return clip;
}

void AudioServer::update(double delta) {
  ended_.clear();
  backend_->update(delta, ended_);
  if (ended_.empty()) return;
  // A finished handler may create, delete or restart players: work on a copy and look each
  // player up again before telling it.
  const std::vector<AudioBackend::VoiceId> ended = ended_;
  for (AudioBackend::VoiceId voice : ended) {
    // A player that is gone or already on another voice matches nothing, and the end is dropped.
    auto it = std::find_if(players_.begin(), players_.end(),
                           [voice](const AudioStreamPlayer* p) { return p->voice_ == voice; });
    if (it != players_.end()) (*it)->_voice_ended(voice);
  }
}

const AudioServer::Bus* AudioServer::_find(const std::string& name) const {
  for (const Bus& b : buses_)
    if (b.name == name) return &b;
  return nullptr;
}

AudioServer::Bus* AudioServer::_find(const std::string& name) {
  for (Bus& b : buses_)
    if (b.name == name) return &b;
  return nullptr;
}

// The list does not own its players; each pointer has to be taken out before its player dies.
void AudioServer::_register(AudioStreamPlayer* player) { players_.push_back(player); }

void AudioServer::_unregister(AudioStreamPlayer* player) { std::erase(players_, player); }

void AudioServer::_refresh_gains() {
  for (AudioStreamPlayer* p : players_) p->_apply_gain();
}

}  // namespace sv
