// Composes the game's music and sound effects from code and writes them as Ogg Vorbis.
//
//   sillvane_composer <audio-dir>
//
// writes <audio-dir>/music/main_theme, <audio-dir>/sfx/water_plant and <audio-dir>/sfx/wipe_window,
// each as .ogg and as .wav (for players without Ogg Vorbis). The theme's WAV is at half the rate
// (22.05 kHz), which keeps the file near 8 MB and loses nothing the music box and pad need.
//
// Everything is deterministic: noise comes from a seeded PCG32, sines from one table, and the Ogg
// stream serial is fixed, so the same source always writes the same bytes. The theme is rendered
// as a circle: note tails wrap around to the start and the effects run over the loop twice, so the
// last sample flows into the first and the director can restart it without a click.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifdef SV_HAVE_VORBIS
#include <vorbis/vorbisenc.h>
#endif

namespace {

constexpr int RATE = 44100;
constexpr double PI = 3.14159265358979323846;
constexpr double TWO_PI = 2.0 * PI;

// ---- small deterministic helpers --------------------------------------------------------------

// The C library may pick different code for exp and sin on different processors (with or without
// FMA), and one bit of difference changes the encoded file. These use only +, −, × and ÷, which
// IEEE arithmetic rounds the same everywhere, so every machine composes the same bytes.
constexpr double LN2 = 0.69314718055994530942;
constexpr double LN10 = 2.30258509299404568402;

double det_exp(double x) {
  if (x < -700) return 0.0;
  if (x > 700) x = 700;
  const double k = std::nearbyint(x / LN2);
  const double r = x - k * LN2;  // |r| <= ln2 / 2
  double term = 1.0, sum = 1.0;
  for (int n = 1; n <= 18; ++n) {
    term *= r / n;
    sum += term;
  }
  return std::ldexp(sum, static_cast<int>(k));
}

double det_sin(double x) {
  x -= TWO_PI * std::nearbyint(x / TWO_PI);  // [-pi, pi]
  if (x > PI / 2) x = PI - x;
  if (x < -PI / 2) x = -PI - x;               // [-pi/2, pi/2]
  const double x2 = x * x;
  double term = x, sum = x;
  for (int n = 1; n <= 12; ++n) {
    term *= -x2 / ((2.0 * n) * (2.0 * n + 1.0));
    sum += term;
  }
  return sum;
}

double det_cos(double x) { return det_sin(x + PI / 2); }

class Pcg32 {
 public:
  explicit Pcg32(uint64_t seed) {
    state_ = 0;
    next();
    state_ += seed;
    next();
  }
  uint32_t next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
  double uniform() { return next() / 4294967296.0; }               // [0, 1)
  double range(double a, double b) { return a + (b - a) * uniform(); }
  double bipolar() { return uniform() * 2.0 - 1.0; }

 private:
  uint64_t state_;
};

// One sine table read with linear interpolation: fast, and identical wherever it runs.
class SineTable {
 public:
  static constexpr int SIZE = 4096;
  SineTable() {
    for (int i = 0; i <= SIZE; ++i) table_[i] = det_sin(TWO_PI * i / SIZE);
  }
  // `phase` in cycles, any value.
  double operator()(double phase) const {
    double p = phase - std::floor(phase);
    double x = p * SIZE;
    int i = static_cast<int>(x);
    if (i >= SIZE) i = SIZE - 1;
    double f = x - i;
    return table_[i] + (table_[i + 1] - table_[i]) * f;
  }

 private:
  std::array<double, SIZE + 1> table_{};
};

const SineTable& sine() {
  static const SineTable table;
  return table;
}

double midi_hz(double note) { return 440.0 * det_exp((note - 69.0) / 12.0 * LN2); }
double db_gain(double db) { return det_exp(db / 20.0 * LN10); }

// Smooth 0→1 over [0, 1].
double smooth(double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  return 0.5 - 0.5 * det_cos(PI * x);
}

// RBJ biquad, direct form I.
class Biquad {
 public:
  static Biquad lowpass(double hz, double q) { return make(hz, q, 0); }
  static Biquad highpass(double hz, double q) { return make(hz, q, 1); }
  static Biquad bandpass(double hz, double q) { return make(hz, q, 2); }
  double process(double x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }
  // Moves the corner without resetting the state (for swept filters).
  void retune(double hz, double q, int kind) { *this = make_keep(hz, q, kind); }

 private:
  static Biquad make(double hz, double q, int kind) {
    Biquad b;
    b.set(hz, q, kind);
    return b;
  }
  Biquad make_keep(double hz, double q, int kind) const {
    Biquad b = *this;
    b.set(hz, q, kind);
    return b;
  }
  void set(double hz, double q, int kind) {
    double w = TWO_PI * hz / RATE;
    double c = det_cos(w), s = det_sin(w);
    double alpha = s / (2.0 * q);
    double a0 = 1 + alpha;
    double b0, b1, b2;
    if (kind == 0) {
      b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2;
    } else if (kind == 1) {
      b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2;
    } else {
      b0 = alpha; b1 = 0; b2 = -alpha;
    }
    b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0;
    a1_ = -2 * c / a0; a2_ = (1 - alpha) / a0;
  }
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class OnePole {
 public:
  explicit OnePole(double hz) : k_(1.0 - det_exp(-TWO_PI * hz / RATE)) {}
  double process(double x) { return y_ += k_ * (x - y_); }

 private:
  double k_;
  double y_ = 0;
};

// Freeverb-style reverb (parallel damped combs into series allpasses), one per channel.
class Reverb {
 public:
  Reverb(double room, double damp, int spread) {
    static const int combs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int alls[4] = {556, 441, 341, 225};
    feedback_ = 0.28 * room + 0.7;
    damp_ = 0.4 * damp;
    for (int i = 0; i < 8; ++i) comb_[i].assign(combs[i] + spread, 0.0);
    for (int i = 0; i < 4; ++i) all_[i].assign(alls[i] + spread, 0.0);
  }
  double process(double x) {
    double in = x * 0.015;
    double out = 0;
    for (int i = 0; i < 8; ++i) {
      auto& buf = comb_[i];
      double y = buf[comb_pos_[i]];
      comb_store_[i] = y * (1 - damp_) + comb_store_[i] * damp_;
      buf[comb_pos_[i]] = in + comb_store_[i] * feedback_;
      if (++comb_pos_[i] >= buf.size()) comb_pos_[i] = 0;
      out += y;
    }
    for (int i = 0; i < 4; ++i) {
      auto& buf = all_[i];
      double b = buf[all_pos_[i]];
      buf[all_pos_[i]] = out + b * 0.5;
      out = b - out;
      if (++all_pos_[i] >= buf.size()) all_pos_[i] = 0;
    }
    return out;
  }

 private:
  double feedback_, damp_;
  std::vector<double> comb_[8], all_[4];
  std::size_t comb_pos_[8] = {}, all_pos_[4] = {};
  double comb_store_[8] = {};
};

struct Stereo {
  std::vector<double> l, r;
  explicit Stereo(std::size_t n = 0) : l(n, 0.0), r(n, 0.0) {}
  std::size_t size() const { return l.size(); }
};

// Adds a mono voice into a stereo loop at `start`, wrapping past the end to the beginning.
void add_wrapped(Stereo& dst, long start, const std::vector<double>& voice, double pan, double gain) {
  const long n = static_cast<long>(dst.size());
  double gl = gain * det_cos((pan + 1) * PI / 4), gr = gain * det_sin((pan + 1) * PI / 4);
  for (std::size_t i = 0; i < voice.size(); ++i) {
    long k = ((start + static_cast<long>(i)) % n + n) % n;
    dst.l[k] += voice[i] * gl;
    dst.r[k] += voice[i] * gr;
  }
}

// ---- instruments ------------------------------------------------------------------------------

// Soft electric keys: two-operator FM with a gently falling index, so the attack has a little
// glow and the tail is nearly a pure tone.
std::vector<double> keys_voice(double note, double velocity, double hold_seconds) {
  const double f = midi_hz(note);
  const double decay = 2.6 - 0.02 * (note - 60);            // lower notes ring longer
  const double release = 0.6;
  const double length = std::min(hold_seconds, 6.0) + release + 0.05;
  const std::size_t n = static_cast<std::size_t>(length * RATE);
  std::vector<double> out(n);
  const double index0 = 0.9 * velocity + 0.25;
  double pc = 0, pm = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / RATE;
    double attack = smooth(t / 0.012);
    double env = attack * det_exp(-t / decay);
    if (t > hold_seconds) env *= det_exp(-(t - hold_seconds) / (release / 4));
    double index = index0 * det_exp(-t / 0.45) + 0.12;
    double mod = sine()(pm) * index;
    double y = sine()(pc + mod / TWO_PI) + 0.08 * sine()(2.0 * pc + 0.25);
    out[i] = y * env * velocity;
    pc += f / RATE;
    pm += f / RATE;
  }
  // Fade the last milliseconds to silence so no note ends on a step.
  const std::size_t tail = std::min<std::size_t>(n, 441);
  for (std::size_t i = 0; i < tail; ++i) out[n - 1 - i] *= static_cast<double>(i) / tail;
  return out;
}

// Music box: a bright fundamental over a few quickly fading, slightly stretched partials.
std::vector<double> music_box_voice(double note, double velocity) {
  const double f = midi_hz(note);
  const double length = 3.2;
  const std::size_t n = static_cast<std::size_t>(length * RATE);
  std::vector<double> out(n);
  struct Partial { double ratio, amp, decay; };
  const Partial partials[] = {{1.0, 1.0, 1.25}, {2.0, 0.18, 0.45}, {3.01, 0.07, 0.22}, {4.16, 0.025, 0.1}};
  for (std::size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / RATE;
    double attack = smooth(t / 0.006);
    double y = 0;
    for (const auto& p : partials) {
      if (f * p.ratio > 6000.0) continue;  // keep the highs soft
      y += p.amp * det_exp(-t / p.decay) * sine()(f * p.ratio * t);
    }
    double fade = t > length - 0.3 ? (length - t) / 0.3 : 1.0;
    out[i] = y * attack * fade * velocity;
  }
  return out;
}

// Warm pad: a band-limited wavetable (harmonics falling off fast) in three slightly detuned copies
// with slow attack and release, played through a low-pass.
std::vector<double> pad_table() {
  const int size = 2048;
  std::vector<double> t(size + 1);
  const double amps[] = {1.0, 0.45, 0.26, 0.14, 0.08, 0.045, 0.025, 0.014};
  for (int i = 0; i <= size; ++i) {
    double v = 0;
    for (int h = 0; h < 8; ++h) v += amps[h] * det_sin(TWO_PI * (h + 1) * i / size);
    t[i] = v / 1.6;
  }
  return t;
}

double read_table(const std::vector<double>& t, double phase) {
  const int size = static_cast<int>(t.size()) - 1;
  double p = phase - std::floor(phase);
  double x = p * size;
  int i = std::min(static_cast<int>(x), size - 1);
  double f = x - i;
  return t[i] + (t[i + 1] - t[i]) * f;
}

void add_pad_note(Stereo& dst, long start, double note, double hold, double gain, Pcg32& rng) {
  static const std::vector<double> table = pad_table();
  const double attack = 1.6, release = 2.8;
  const double length = hold + release;
  const std::size_t n = static_cast<std::size_t>(length * RATE);
  const double f = midi_hz(note);
  const double detune[3] = {-0.07, 0.0, 0.065};  // semitones
  const double pans[3] = {-0.55, 0.0, 0.55};
  std::vector<double> voice(n);
  for (int c = 0; c < 3; ++c) {
    double fc = f * det_exp(detune[c] / 12.0 * LN2);
    double phase = rng.uniform();
    double lfo_rate = rng.range(0.11, 0.19), lfo_phase = rng.uniform();
    for (std::size_t i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / RATE;
      double env = smooth(t / attack);
      if (t > hold) env *= 1.0 - smooth((t - hold) / release);
      double lfo = 1.0 + 0.12 * sine()(lfo_phase + lfo_rate * t);
      voice[i] = read_table(table, phase) * env * lfo;
      phase += fc / RATE;
    }
    add_wrapped(dst, start, voice, pans[c], gain / 3.0);
  }
}

std::vector<double> bass_voice(double note, double hold, double velocity) {
  const double f = midi_hz(note);
  const double release = 2.0;
  const std::size_t n = static_cast<std::size_t>((hold + release) * RATE);
  std::vector<double> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / RATE;
    double env = smooth(t / 0.25) * (0.55 + 0.45 * det_exp(-t / 1.5));
    if (t > hold) env *= 1.0 - smooth((t - hold) / release);
    double y = sine()(f * t) + 0.22 * sine()(2 * f * t) + 0.05 * sine()(3 * f * t);
    out[i] = y * env * velocity;
  }
  return out;
}

// ---- the main theme ---------------------------------------------------------------------------

constexpr double BPM = 64.0;
constexpr double BEAT = 60.0 / BPM;
constexpr int BEATS_PER_BAR = 4;

struct Chord {
  int bass;
  std::array<int, 4> pad;  // voiced around the middle of the keyboard
  int bars;
};

// F major. A: Fmaj7 Am7 Bbmaj7 Cadd9; B: Dm9 Bbmaj7 Gm7 C7sus4–C7; A': Fmaj7 Am7 Bbmaj9 Bbm6,
// whose minor plagal turn leads back to the first Fmaj7 of the loop.
const std::vector<Chord>& progression() {
  static const std::vector<Chord> chords = {
      {41, {53, 57, 60, 64}, 2},  // Fmaj7
      {45, {52, 55, 60, 64}, 2},  // Am7
      {46, {53, 57, 62, 65}, 2},  // Bbmaj7
      {48, {55, 60, 62, 64}, 2},  // Cadd9
      {38, {53, 57, 60, 64}, 2},  // Dm9
      {46, {53, 57, 62, 65}, 2},  // Bbmaj7
      {43, {55, 58, 62, 65}, 2},  // Gm7
      {48, {53, 58, 60, 67}, 1},  // C7sus4
      {48, {52, 58, 60, 67}, 1},  // C7
      {41, {53, 57, 60, 64}, 2},  // Fmaj7
      {45, {52, 55, 60, 64}, 2},  // Am7
      {46, {57, 60, 62, 65}, 2},  // Bbmaj9
      {46, {55, 58, 61, 65}, 2},  // Bbm6
  };
  return chords;
}

struct Note {
  double beat;
  int pitch;
  double beats;
};

// The music-box melody, in beats from the start of the loop.
const std::vector<Note>& melody() {
  static const std::vector<Note> notes = {
      // A
      {0, 84, 1}, {1, 81, 1}, {2, 79, 0.5}, {2.5, 81, 1.5},
      {4, 76, 2}, {6.5, 77, 0.5}, {7, 79, 1},
      {8, 81, 1.5}, {9.5, 79, 0.5}, {10, 76, 2},
      {12, 74, 1}, {13, 76, 1}, {14, 72, 2},
      {16, 86, 1}, {17, 84, 1}, {18, 81, 1}, {19, 77, 1},
      {20, 81, 2.5}, {22.5, 79, 0.5}, {23, 77, 1},
      {24, 79, 2}, {26, 76, 1}, {27, 74, 1},
      {28, 76, 3},
      // B
      {32, 77, 1}, {33, 81, 1}, {34, 84, 1.5}, {35.5, 86, 0.5},
      {36, 84, 2}, {38, 81, 2},
      {40, 86, 1.5}, {41.5, 84, 0.5}, {42, 81, 1}, {43, 77, 1},
      {44, 79, 3},
      {48, 82, 1}, {49, 81, 1}, {50, 79, 1}, {51, 74, 1},
      {52, 77, 2}, {54, 79, 1}, {55, 81, 1},
      {56, 82, 2}, {58, 81, 1}, {59, 79, 1},
      {60, 79, 2}, {62, 76, 2},
      // A'
      {64, 84, 1}, {65, 81, 1}, {66, 79, 0.5}, {66.5, 81, 1.5},
      {68, 84, 2}, {70.5, 86, 0.5}, {71, 84, 1},
      {72, 81, 1.5}, {73.5, 79, 0.5}, {74, 76, 2},
      {76, 79, 1}, {77, 76, 1}, {78, 74, 1}, {79, 76, 1},
      {80, 77, 2}, {82, 74, 1}, {83, 72, 1},
      {84, 74, 3},
      {88, 77, 2}, {90, 73, 1}, {91, 72, 1},
      {92, 77, 3},
  };
  return notes;
}

long beat_sample(double beat) { return std::lround(beat * BEAT * RATE); }

Stereo compose_main_theme() {
  int total_bars = 0;
  for (const auto& c : progression()) total_bars += c.bars;
  const double total_beats = total_bars * BEATS_PER_BAR;
  const std::size_t n = static_cast<std::size_t>(beat_sample(total_beats));
  Pcg32 rng(0x5111'7A4EULL);

  Stereo pad(n), keys(n), box(n), bass(n);

  // Pad, bass and the broken-chord keys follow the progression.
  double beat = 0;
  int bar_index = 0;
  for (const auto& chord : progression()) {
    const double hold = chord.bars * BEATS_PER_BAR * BEAT;
    for (int note : chord.pad) add_pad_note(pad, beat_sample(beat), note, hold, 0.16, rng);
    add_wrapped(bass, beat_sample(beat), bass_voice(chord.bass, hold, 0.42), 0.0, 1.0);
    for (int b = 0; b < chord.bars; ++b, ++bar_index) {
      // Two patterns of chord tones an octave up, alternating bar by bar.
      static const double pattern_beats[2][5] = {{0, 1, 2, 2.5, 3}, {0, 1.5, 2, 3, 3.5}};
      static const int pattern_tones[2][5] = {{0, 1, 2, 3, 1}, {0, 2, 1, 3, 2}};
      const int p = bar_index % 2;
      const int count = 5;
      for (int k = 0; k < count; ++k) {
        double at = beat + b * BEATS_PER_BAR + pattern_beats[p][k];
        int pitch = chord.pad[pattern_tones[p][k]] + (k == 0 ? 0 : 12);
        double vel = (k == 0 ? 0.42 : 0.3) + 0.04 * rng.bipolar();
        double held = (k == 0 ? 2.0 : 1.0) * BEAT;
        long jitter = std::lround(rng.bipolar() * 0.006 * RATE);
        double pan = std::clamp((pitch - 66) / 14.0, -0.6, 0.6);
        add_wrapped(keys, beat_sample(at) + jitter, keys_voice(pitch, vel, held), pan, 1.0);
      }
    }
    beat += chord.bars * BEATS_PER_BAR;
  }

  for (const auto& m : melody()) {
    // A touch louder through the middle section, softer at the turn back to the start.
    double vel = 0.55 + 0.05 * rng.bipolar();
    if (m.beat >= 32 && m.beat < 64) vel += 0.06;
    if (m.beat >= 88) vel -= 0.08;
    long jitter = std::lround(rng.bipolar() * 0.008 * RATE);
    add_wrapped(box, beat_sample(m.beat) + jitter, music_box_voice(m.pitch, vel), 0.18, 1.0);
  }

  // Mix and effects. The effects run over the loop twice and the second pass is kept, so every
  // filter, the delay and the reverb enter the loop with the state they leave it in.
  Stereo out(n);
  OnePole pad_lp_l(1500), pad_lp_r(1500);
  OnePole keys_lp_l(3200), keys_lp_r(3200);
  const std::size_t delay_len = static_cast<std::size_t>(0.75 * BEAT * RATE);
  std::vector<double> delay_l(delay_len, 0.0), delay_r(delay_len, 0.0);
  std::size_t delay_pos = 0;
  OnePole delay_lp_l(2200), delay_lp_r(2200);
  Reverb verb_l(0.86, 0.55, 0), verb_r(0.86, 0.55, 23);
  Biquad master_lp_l = Biquad::lowpass(7000, 0.707), master_lp_r = Biquad::lowpass(7000, 0.707);
  Biquad master_hp_l = Biquad::highpass(32, 0.707), master_hp_r = Biquad::highpass(32, 0.707);

  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < n; ++i) {
      double pl = pad_lp_l.process(pad.l[i]), pr = pad_lp_r.process(pad.r[i]);
      double kl = keys_lp_l.process(keys.l[i]), kr = keys_lp_r.process(keys.r[i]);
      double dry_l = pl * 1.0 + kl * 0.55 + box.l[i] * 0.5 + bass.l[i] * 0.6;
      double dry_r = pr * 1.0 + kr * 0.55 + box.r[i] * 0.5 + bass.r[i] * 0.6;

      // Ping-pong echo of the melody and keys.
      double dl = delay_l[delay_pos], dr = delay_r[delay_pos];
      double send_l = box.l[i] * 0.5 + kl * 0.2, send_r = box.r[i] * 0.5 + kr * 0.2;
      delay_l[delay_pos] = send_l + delay_lp_r.process(dr) * 0.32;
      delay_r[delay_pos] = send_r + delay_lp_l.process(dl) * 0.32;
      if (++delay_pos >= delay_len) delay_pos = 0;

      double wet_in_l = dry_l + dl * 0.5, wet_in_r = dry_r + dr * 0.5;
      double mono_in = (wet_in_l + wet_in_r) * 0.5;
      double vl = verb_l.process(mono_in + (wet_in_l - wet_in_r) * 0.3);
      double vr = verb_r.process(mono_in - (wet_in_l - wet_in_r) * 0.3);

      double l = dry_l + dl * 0.28 + vl * 0.55;
      double r = dry_r + dr * 0.28 + vr * 0.55;
      l = master_hp_l.process(master_lp_l.process(l));
      r = master_hp_r.process(master_lp_r.process(r));
      if (pass == 1) {
        out.l[i] = l;
        out.r[i] = r;
      }
    }
  }
  return out;
}

// ---- sound effects ----------------------------------------------------------------------------

std::vector<double> seconds_buffer(double seconds) {
  return std::vector<double>(static_cast<std::size_t>(seconds * RATE), 0.0);
}

// A small rising-pitch sine burst: the sound of one bubble or droplet.
void add_bubble(std::vector<double>& dst, double at, double hz, double rise, double dur, double amp) {
  long start = std::lround(at * RATE);
  // Long enough for the tail to die away (e^-9), then eased to zero so it ends without a click.
  long len = std::lround(dur * RATE * 9);
  double phase = 0;
  for (long i = 0; i < len && start + i < static_cast<long>(dst.size()); ++i) {
    double t = static_cast<double>(i) / RATE;
    double f = hz * (1.0 + rise * (1.0 - det_exp(-t / dur)));
    double env = smooth(t / 0.002) * det_exp(-t / dur) * (1.0 - smooth((t - dur * 6) / (dur * 3)));
    phase += f / RATE;
    dst[start + i] += amp * env * sine()(phase);
  }
}

void add_room(std::vector<double>& x, double wet, double room) {
  Reverb verb(room, 0.7, 0);
  for (auto& s : x) s += wet * verb.process(s);
}

void fade_edges(std::vector<double>& x, double in_seconds, double out_seconds) {
  const std::size_t n = x.size();
  const std::size_t fi = static_cast<std::size_t>(in_seconds * RATE);
  const std::size_t fo = static_cast<std::size_t>(out_seconds * RATE);
  for (std::size_t i = 0; i < fi && i < n; ++i) x[i] *= smooth(static_cast<double>(i) / fi);
  for (std::size_t i = 0; i < fo && i < n; ++i) x[n - 1 - i] *= smooth(static_cast<double>(i) / fo);
}

std::vector<double> compose_water_plant() {
  Pcg32 rng(0xA7E2'0001ULL);
  std::vector<double> out = seconds_buffer(1.15);
  const std::size_t n = out.size();

  // The stream: band-passed noise with a slow, uneven swell.
  Biquad band = Biquad::bandpass(900, 0.7);
  Biquad soft = Biquad::lowpass(2600, 0.7);
  OnePole wobble(9);
  for (std::size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / RATE;
    double env = smooth(t / 0.09) * (1.0 - smooth((t - 0.55) / 0.25));
    double w = 0.7 + 0.9 * wobble.process(rng.bipolar() * 6.0);
    out[i] = soft.process(band.process(rng.bipolar())) * env * std::max(0.2, w) * 0.4;
  }
  // Many small bubbles in the stream give it its liquid voice.
  for (int k = 0; k < 150; ++k) {
    double at = rng.range(0.03, 0.74);
    double fade = smooth(at / 0.08) * (1.0 - smooth((at - 0.5) / 0.26));
    add_bubble(out, at, rng.range(380, 1200), rng.range(0.25, 0.8), rng.range(0.006, 0.016),
               rng.range(0.03, 0.11) * fade);
  }
  // A few last droplets after the pour.
  const double drops[][3] = {{0.78, 980, 0.2}, {0.9, 1250, 0.14}, {1.01, 1120, 0.1}};
  for (const auto& d : drops) add_bubble(out, d[0], d[1], 0.8, 0.03, d[2]);

  add_room(out, 0.8, 0.5);
  Biquad lp = Biquad::lowpass(5000, 0.707), hp = Biquad::highpass(90, 0.707);
  for (auto& s : out) s = hp.process(lp.process(s));
  fade_edges(out, 0.01, 0.06);
  return out;
}

std::vector<double> compose_wipe_window() {
  Pcg32 rng(0xC10A'7002ULL);
  std::vector<double> out = seconds_buffer(0.62);
  const std::size_t n = out.size();

  // Two strokes of cloth over glass: a soft band of noise that rises with the stroke's speed.
  Biquad band = Biquad::bandpass(1000, 1.2);
  Biquad lp = Biquad::lowpass(3500, 0.707);
  OnePole chatter(40);
  double phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / RATE;
    int stroke = t < 0.31 ? 0 : 1;
    double ts = (t - stroke * 0.31) / 0.31;               // 0..1 within the stroke
    double speed = det_sin(PI * std::clamp(ts, 0.0, 1.0));  // slow at the ends
    band.retune(800 + 500 * speed + 120 * stroke, 1.2, 2);
    double rub = lp.process(band.process(rng.bipolar())) * speed * 0.6;

    // The squeak: stick-slip of the cloth, a soft tone that catches and lets go.
    double pitch = (stroke == 0 ? 1120 : 1260) + 160 * speed;
    phase += pitch / RATE;
    double grip = std::max(0.0, chatter.process(rng.bipolar() * 4.0) + 0.35);
    double squeak_env = smooth((speed - 0.55) / 0.35);
    double squeak = (sine()(phase) + 0.22 * sine()(2 * phase)) * squeak_env * grip * 0.4;
    out[i] = rub + squeak;
  }
  add_room(out, 0.5, 0.35);
  Biquad hp = Biquad::highpass(150, 0.707), soft = Biquad::lowpass(4500, 0.707);
  for (auto& s : out) s = soft.process(hp.process(s));
  fade_edges(out, 0.01, 0.05);
  return out;
}

// ---- output -----------------------------------------------------------------------------------

// Scales so the loudest sample sits at `peak_db`.
void normalize(std::vector<std::vector<double>*> channels, double peak_db) {
  double peak = 0;
  for (auto* c : channels)
    for (double s : *c) peak = std::max(peak, std::fabs(s));
  if (peak <= 0) return;
  double g = db_gain(peak_db) / peak;
  for (auto* c : channels)
    for (double& s : *c) s *= g;
}

struct Track {
  std::string relative_path;  // without extension
  std::string title;
  std::vector<std::vector<double>> channels;
  float quality;
  uint32_t serial;
  bool half_rate_wav = false;
};

#ifdef SV_HAVE_VORBIS
bool write_ogg(const std::filesystem::path& path, const Track& track) {
  const int channels = static_cast<int>(track.channels.size());
  const long frames = static_cast<long>(track.channels[0].size());
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, RATE, track.quality) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", track.title.c_str());
  vorbis_comment_add_tag(&vc, "ARTIST", "the Sillvane team");
  vorbis_comment_add_tag(&vc, "LICENSE", "CC BY 4.0");

  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, static_cast<int>(track.serial));

  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  bool ok = f != nullptr;
  auto write_page = [&](const ogg_page& og) {
    if (!f) return;
    if (std::fwrite(og.header, 1, og.header_len, f) != static_cast<size_t>(og.header_len)) ok = false;
    if (std::fwrite(og.body, 1, og.body_len, f) != static_cast<size_t>(og.body_len)) ok = false;
  };

  ogg_packet header, header_comm, header_code;
  vorbis_analysis_headerout(&vd, &vc, &header, &header_comm, &header_code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &header_comm);
  ogg_stream_packetin(&os, &header_code);
  ogg_page og;
  while (ogg_stream_flush(&os, &og) != 0) write_page(og);

  const long chunk = 4096;
  long pos = 0;
  bool eos = false;
  while (!eos) {
    long count = std::min(chunk, frames - pos);
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(count));
      for (int c = 0; c < channels; ++c)
        for (long i = 0; i < count; ++i) buffer[c][i] = static_cast<float>(track.channels[c][pos + i]);
      vorbis_analysis_wrote(&vd, static_cast<int>(count));
      pos += count;
    } else {
      vorbis_analysis_wrote(&vd, 0);
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (!eos && ogg_stream_pageout(&os, &og) != 0) {
          write_page(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) std::filesystem::remove(path);
  return ok;
}
#endif

void put_u32(std::FILE* f, uint32_t v) {
  unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  std::fwrite(b, 1, 4, f);
}
void put_u16(std::FILE* f, uint16_t v) {
  unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}

// Half the sample rate: a 47-tap Blackman-windowed half-band low-pass, then every second sample.
// The taps are literals (no libm) so every machine writes the same bytes, and the filter reads
// around the end of the signal, so a loop stays seamless.
std::vector<double> halve_rate(const std::vector<double>& in) {
  static const double taps[] = {0.315883798406,  -0.099016831950, 0.052465979242, -0.030992063477,
                                0.018581654022,  -0.010847625758, 0.005996359575, -0.003052237967,
                                0.001371806503,  -0.000495818851, 0.000104510558};
  const std::size_t n = in.size();
  std::vector<double> out(n / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::size_t at = 2 * i;
    double acc = 0.500000939389 * in[at];
    for (std::size_t k = 0; k < std::size(taps); ++k) {
      const std::size_t off = 2 * k + 1;
      acc += taps[k] * (in[(at + off) % n] + in[(at + n - off % n) % n]);
    }
    out[i] = acc;
  }
  return out;
}

// 16-bit PCM WAV with triangular dither from a seeded generator.
bool write_wav(const std::filesystem::path& path, const Track& track, bool half_rate) {
  std::vector<std::vector<double>> halved;
  if (half_rate)
    for (const auto& c : track.channels) halved.push_back(halve_rate(c));
  const auto& data = half_rate ? halved : track.channels;
  const uint32_t rate = half_rate ? RATE / 2 : RATE;
  const uint16_t channels = static_cast<uint16_t>(data.size());
  const uint32_t frames = static_cast<uint32_t>(data[0].size());
  const uint32_t data_bytes = frames * channels * 2;
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) return false;
  std::fwrite("RIFF", 1, 4, f);
  put_u32(f, 36 + data_bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put_u32(f, 16);
  put_u16(f, 1);
  put_u16(f, channels);
  put_u32(f, rate);
  put_u32(f, rate * channels * 2);
  put_u16(f, static_cast<uint16_t>(channels * 2));
  put_u16(f, 16);
  std::fwrite("data", 1, 4, f);
  put_u32(f, data_bytes);
  Pcg32 dither(track.serial);
  for (uint32_t i = 0; i < frames; ++i) {
    for (uint16_t c = 0; c < channels; ++c) {
      double v = data[c][i] * 32767.0 + (dither.uniform() - dither.uniform());
      long s = std::clamp(std::lround(v), -32768L, 32767L);
      put_u16(f, static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
  }
  return std::fclose(f) == 0;
}

bool write_track(const std::filesystem::path& root, const Track& track) {
  std::error_code ec;
  std::filesystem::path base = root / track.relative_path;
  std::filesystem::create_directories(base.parent_path(), ec);
  bool ok = true;
#ifdef SV_HAVE_VORBIS
  std::filesystem::path ogg = base;
  ogg += ".ogg";
  if (write_ogg(ogg, track)) {
    std::printf("%s\n", ogg.string().c_str());
  } else {
    std::fprintf(stderr, "sillvane_composer: Ogg encoding failed for %s\n", ogg.string().c_str());
    ok = false;
  }
#endif
  std::filesystem::path wav = base;
  wav += ".wav";
  if (!write_wav(wav, track, track.half_rate_wav)) {
    std::fprintf(stderr, "sillvane_composer: could not write %s\n", wav.string().c_str());
    return false;
  }
  std::printf("%s\n", wav.string().c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sillvane_composer <audio-dir>\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];

  Stereo theme = compose_main_theme();
  std::vector<double> water = compose_water_plant();
  std::vector<double> wipe = compose_wipe_window();
  normalize({&theme.l, &theme.r}, -3.0);
  normalize({&water}, -4.0);
  normalize({&wipe}, -6.0);

  std::vector<Track> tracks;
  tracks.push_back({"music/main_theme", "Quiet Windowsill", {std::move(theme.l), std::move(theme.r)}, 0.5f, 0x53564D31, true});
  tracks.push_back({"sfx/water_plant", "Water the Plant", {std::move(water)}, 0.3f, 0x53565731});
  tracks.push_back({"sfx/wipe_window", "Wipe the Window", {std::move(wipe)}, 0.3f, 0x53565732});

  bool ok = true;
  for (const auto& t : tracks) ok = write_track(root, t) && ok;
  return ok ? 0 : 1;
}
