// PCG32 (O'Neill's pcg32, XSH-RR): a small seeded generator whose sequence repeats for a seed
// on every platform.
#pragma once

#include <cstdint>

namespace sv {

class Rng {
 public:
  Rng() { seed(0); }
  explicit Rng(uint64_t s) { seed(s); }

  void seed(uint64_t s);
  // Reseeds from the OS entropy source and the clock: for choices that need not repeat.
  void randomize();

  uint32_t next_u32();
  // Integer in [from, to], both ends included; the ends may come in either order.
  int64_t randi_range(int64_t from, int64_t to);
  // Real in [0, 1).
  double randf();
  // Real in [from, to].
  double randf_range(double from, double to);

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 1;
};

}  // namespace sv
