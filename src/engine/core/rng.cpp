#include "engine/core/rng.h"

#include <chrono>
#include <random>

namespace sv {

void Rng::seed(uint64_t s) {
  // pcg32_srandom_r with a fixed stream.
  state_ = 0;
  inc_ = (0xda3e39cb94b95bdbULL << 1u) | 1u;
  next_u32();
  state_ += s;
  next_u32();
}

void Rng::randomize() {
  std::random_device rd;
  uint64_t s = (static_cast<uint64_t>(rd()) << 32) ^ rd();
  s ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  seed(s);
}

uint32_t Rng::next_u32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int64_t Rng::randi_range(int64_t from, int64_t to) {
  if (from > to) std::swap(from, to);
  // Unsigned arithmetic: to - from overflows int64 for ranges wider than half the integers.
  uint64_t span = static_cast<uint64_t>(to) - static_cast<uint64_t>(from) + 1u;
  if (span == 0) {  // the whole int64 range
    return static_cast<int64_t>((static_cast<uint64_t>(next_u32()) << 32) | next_u32());
  }
  if (span <= 0xffffffffULL) {
    // Rejection sampling keeps the pick unbiased.
    uint32_t bound = static_cast<uint32_t>(span);
    uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
    for (;;) {
      uint32_t r = next_u32();
      if (r >= threshold) return from + static_cast<int64_t>(r % bound);
    }
  }
  uint64_t r = (static_cast<uint64_t>(next_u32()) << 32) | next_u32();
  return static_cast<int64_t>(static_cast<uint64_t>(from) + r % span);
}

double Rng::randf() {
  return static_cast<double>(next_u32()) / 4294967296.0;
}

double Rng::randf_range(double from, double to) {
  // Divides by 2^32 - 1 so that both ends can come up.
  double t = static_cast<double>(next_u32()) / 4294967295.0;
  return from + (to - from) * t;
}

}  // namespace sv
