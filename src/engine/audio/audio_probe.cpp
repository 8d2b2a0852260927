/*
 * Recognises WAV, Ogg Vorbis and MP3 data from its headers and works out the length by arithmetic,
 * without decoding a sample. The file is read whole into one string, which goes to the three
 * format probes in turn until one accepts it. A probe fills in the result only once its checks
 * have passed, so a refusal leaves ok false and the other fields zero.
 */
#include "engine/audio/audio_probe.h"

#include <cstdint>

#include "engine/core/read_file.h"

namespace sv {

namespace {

uint32_t u32le(const std::string& b, std::size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t u16le(const std::string& b, std::size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                               static_cast<unsigned char>(b[at + 1]) << 8);
}

AudioProbe probe_wav(const std::string& b) {
  AudioProbe r;
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return r;
  // The format chunk has to come before the samples: a data chunk met first finds these still 0
  // and is refused.
  uint16_t format = 0, channels = 0, block_align = 0;
  uint32_t rate = 0;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id = b.substr(at, 4);
    const uint32_t size = u32le(b, at + 4);
    const std::size_t body = at + 8;
    if (id == "fmt " && size >= 16 && body + 16 <= b.size()) {
      format = u16le(b, body);
      channels = u16le(b, body + 2);
      rate = u32le(b, body + 4);
      block_align = u16le(b, body + 12);
    } else if (id == "data") {
      // PCM (1), IEEE float (3) or the extensible wrapper (0xFFFE) around either.
      const bool known = format == 1 || format == 3 || format == 0xFFFE;
      if (!known || channels == 0 || rate == 0 || block_align == 0) return r;
      const std::size_t available = b.size() - body;
      // The header may claim more bytes than the file holds, so only those present count: 176400
      // bytes at block_align 4 are 44100 frames, 1 second at 44100 Hz.
      const std::size_t bytes = size < available ? size : available;
      const std::size_t frames = bytes / block_align;
      if (frames == 0) return r;
      r.ok = true;
      r.sample_rate = static_cast<int>(rate);
      r.channels = channels;
      r.length_seconds = static_cast<double>(frames) / rate;
      return r;
    }
    // Chunks are padded to an even length and size leaves the pad byte out: a 5-byte body moves on
    // by 6.
    at = body + size + (size & 1);
  }
  return r;
}

AudioProbe probe_ogg(const std::string& b) {
  AudioProbe r;
  // The first page carries the Vorbis identification header right after a one-segment table.
  if (b.size() < 58 || b.compare(0, 4, "OggS") != 0 || b.compare(28, 7, "\x01vorbis") != 0) return r;
  // The packet starts at 28; 7 bytes of signature and 4 of version put the channel count at 39.
  const int channels = static_cast<unsigned char>(b[39]);
  const uint32_t rate = u32le(b, 40);
  if (channels == 0 || rate == 0) return r;
  // The last page's granule position is the number of samples in the stream.
  const std::size_t last = b.rfind("OggS");
  if (last == std::string::npos || last + 14 > b.size()) return r;
  uint64_t granule = 0;
  for (int i = 7; i >= 0; --i) granule = granule << 8 | static_cast<unsigned char>(b[last + 6 + i]);
  // All ones marks a page on which no packet ends, so it gives no length.
  if (granule == 0 || granule == ~uint64_t{0}) return r;
  r.ok = true;
  r.sample_rate = static_cast<int>(rate);
  r.channels = channels;
  r.length_seconds = static_cast<double>(granule) / rate;
  return r;
}

AudioProbe probe_mp3(const std::string& b) {
  AudioProbe r;
  std::size_t at = 0;
  if (b.size() >= 10 && b.compare(0, 3, "ID3") == 0) {
    // The tag size holds seven bits per byte and leaves out its own 10-byte header: 0, 0, 2, 1 is
    // 257, so the audio starts at 267.
    const std::size_t tag = (static_cast<std::size_t>(b[6] & 0x7F) << 21) |
                            (static_cast<std::size_t>(b[7] & 0x7F) << 14) |
                            (static_cast<std::size_t>(b[8] & 0x7F) << 7) |
                            static_cast<std::size_t>(b[9] & 0x7F);
    at = 10 + tag;
  }
  if (at + 4 > b.size()) return r;
  const auto h0 = static_cast<unsigned char>(b[at]), h1 = static_cast<unsigned char>(b[at + 1]),
             h2 = static_cast<unsigned char>(b[at + 2]), h3 = static_cast<unsigned char>(b[at + 3]);
  // MPEG-1 Layer III frame sync only; its bit rate gives the length of a constant-rate file.
  if (h0 != 0xFF || (h1 & 0xFE) != 0xFA) return r;
  static const int kbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  static const int rates[4] = {44100, 48000, 32000, 0};
  // With h2 = 0x90 the index is 9, so 128 kbps, and the rate is 44100; 160000 bytes then last 10
  // seconds.
  const int bitrate = kbps[h2 >> 4] * 1000;
  const int rate = rates[(h2 >> 2) & 3];
  if (bitrate == 0 || rate == 0) return r;
  r.ok = true;
  r.sample_rate = rate;
  r.channels = (h3 >> 6) == 3 ? 1 : 2;
  r.length_seconds = static_cast<double>(b.size() - at) * 8.0 / bitrate;
  return r;
}

}  // namespace

AudioProbe probe_audio_bytes(const std::string& bytes) {
  // MP3 comes last because its sync pattern is the shortest signature of the three.
  AudioProbe r = probe_wav(bytes);
  if (!r.ok) r = probe_ogg(bytes);
  if (!r.ok) r = probe_mp3(bytes);
  return r;
}

AudioProbe probe_audio_file(const std::string& path) {
  std::optional<std::string> bytes = read_file(path);
  return bytes ? probe_audio_bytes(*bytes) : AudioProbe{};
}

}  // namespace sv
