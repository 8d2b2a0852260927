// Small sound files for the audio tests: a temporary folder, a silent 16-bit WAV of a chosen
// length, and a file that only looks like a sound by its name.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_values.h"

namespace sv::test {

class AudioTempDir {
 public:
  AudioTempDir() {
    char tmpl[] = "/tmp/sv_audio_XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~AudioTempDir() { std::filesystem::remove_all(path_); }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline std::string le32(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}
inline std::string le16(uint16_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }

// Mono 16-bit PCM at 8 kHz.
inline std::string wav_bytes(double seconds) {
  const uint32_t rate = 8000;
  const uint32_t data = static_cast<uint32_t>(seconds * rate) * 2;
  return "RIFF" + le32(36 + data) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(rate) +
         le32(rate * 2) + le16(2) + le16(16) + "data" + le32(data) + std::string(data, '\0');
}

inline void write_wav(const std::string& path, double seconds) { write_all(path, wav_bytes(seconds)); }
inline void write_not_a_sound(const std::string& path) { write_all(path, "this is not a sound\n"); }

}  // namespace sv::test
