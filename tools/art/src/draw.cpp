/*
 * Draws shapes, text-grid stamps, ramps, outlines and noise into an Image, and supplies the
 * trigonometry that leaves are drawn with. Pixels are written through Image::set, which drops
 * coordinates outside the picture, so callers may pass boxes that hang over an edge. Dithering and
 * hashing depend on their arguments alone, so repainting gives the same pixels. The angle
 * functions fold their input into a small range first, because the series behind them converge
 * quickly only there.
 */
#include "draw.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace sv::art {

void fill_rect(Image& img, int x, int y, int w, int h, Rgba c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) img.set(i, j, c);
}

void hline(Image& img, int x0, int x1, int y, Rgba c) {
  if (x1 < x0) std::swap(x0, x1);
  for (int x = x0; x <= x1; ++x) img.set(x, y, c);
}

void vline(Image& img, int x, int y0, int y1, Rgba c) {
  if (y1 < y0) std::swap(y0, y1);
  for (int y = y0; y <= y1; ++y) img.set(x, y, c);
}

// Bresenham with dy kept negative. Both tests use the e2 taken before either step, so one pass can
// move diagonally. From (0,0) to (3,1) err starts at 2 and the pixels are (0,0), (1,0), (2,1),
// (3,1).
void line(Image& img, int x0, int y0, int x1, int y1, Rgba c) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    img.set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

bool in_ellipse(int px, int py, int x, int y, int w, int h) {
  // Integer test against the ellipse through the pixel centres of the box.
  const long cx2 = 2L * x + w, cy2 = 2L * y + h;  // doubled centre
  // Doubling keeps half-pixel centres in whole numbers. In a 4 x 4 box at the origin, pixel (0,0)
  // gives 288 > 256 and stays out, while (1,0) gives 160 and is in.
  const long dx = 2L * px + 1 - cx2, dy = 2L * py + 1 - cy2;
  const long rx = w, ry = h;
  return dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
}

void fill_ellipse(Image& img, int x, int y, int w, int h, Rgba c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (in_ellipse(i, j, x, y, w, h)) img.set(i, j, c);
}

void stamp(Image& img, int x, int y, const std::vector<std::string>& rows, const PixelKey& key,
           bool mirror) {
  for (size_t j = 0; j < rows.size(); ++j) {
    const std::string& row = rows[j];
    const int n = int(row.size());
    for (int i = 0; i < n; ++i) {
      const char ch = row[size_t(i)];
      if (ch == '.' || ch == ' ') continue;
      auto it = key.find(ch);
      if (it == key.end()) continue;
      // Mirroring turns each row about its own length, so rows of unequal length would shift
      // against each other.
      img.set(x + (mirror ? n - 1 - i : i), y + int(j), it->second);
    }
  }
}

int bayer4(int x, int y) {
  static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return m[y & 3][x & 3];
}

Rgba dither(int x, int y, Rgba a, Rgba b, int level) { return bayer4(x, y) < level ? b : a; }

void vertical_ramp(Image& img, int x, int y, int w, int h, std::initializer_list<Rgba> ramp) {
  const std::vector<Rgba> cs(ramp);
  const int n = int(cs.size());
  if (n == 0 || h <= 0) return;
  for (int j = 0; j < h; ++j) {
    // Position along the ramp in 1/16 steps.
    const int t = (n == 1) ? 0 : j * (n - 1) * 16 / (h > 1 ? h - 1 : 1);
    const int i0 = t / 16, frac = t % 16;
    // The last row lands exactly on the last colour, which has no successor, so b falls back to a.
    // With 3 colours and h = 5, row 1 has t = 8, an even mix of the first two, and row 4 has t =
    // 32, so i0 = 2.
    const Rgba a = cs[size_t(i0)], b = cs[size_t(i0 + 1 < n ? i0 + 1 : i0)];
    for (int i = x; i < x + w; ++i) img.set(i, y + j, dither(i, y + j, a, b, frac));
  }
}

void outline(Image& img, Rgba ink) {
  // Neighbours are tested on a copy; otherwise fresh ink would count as opaque and spread across
  // the picture.
  const Image src = img;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      if (src.opaque(x, y)) continue;
      if (src.opaque(x - 1, y) || src.opaque(x + 1, y) || src.opaque(x, y - 1) || src.opaque(x, y + 1))
        img.set(x, y, ink);
    }
}

void clear_rect(Image& img, int x, int y, int w, int h) { fill_rect(img, x, y, w, h, CLEAR); }

uint32_t hash2(int x, int y, uint32_t salt) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + salt * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

}  // namespace sv::art

namespace sv::art {

namespace {
constexpr double PI = 3.14159265358979323846;

double sin_rad_small(double x) {  // |x| <= pi/2
  const double x2 = x * x;
  double term = x, sum = x;
  for (int n = 1; n <= 10; ++n) {
    term = -term * x2 / double((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

// Two halvings bring x = 1 down to about 0.2, where twelve terms are enough; the final factor 4
// undoes them.
double atan_unit(double x) {  // |x| <= 1
  // Halve the angle twice (atan x = 2 atan(x / (1 + sqrt(1 + x^2)))), then the series.
  for (int i = 0; i < 2; ++i) x = x / (1.0 + std::sqrt(1.0 + x * x));
  const double x2 = x * x;
  double term = x, sum = x;
  for (int n = 1; n <= 12; ++n) {
    term = -term * x2;
    sum += term / double(2 * n + 1);
  }
  return sum * 4.0;
}
}  // namespace

double sin_deg(double deg) {
  // Reduce to [-180, 180), then to [-90, 90] by symmetry.
  deg = deg - 360.0 * double(int64_t((deg + 180.0) / 360.0 + (deg + 180.0 < 0 ? -1 : 0)));
  // Exact negative multiples come out of the reduction as 180: -540 counts as -2 turns and gives
  // 180, moved here to -180.
  if (deg >= 180.0) deg -= 360.0;
  if (deg > 90.0) deg = 180.0 - deg;
  if (deg < -90.0) deg = -180.0 - deg;
  return sin_rad_small(deg * PI / 180.0);
}

double cos_deg(double deg) { return sin_deg(deg + 90.0); }

double atan2_deg(double y, double x) {
  if (x == 0 && y == 0) return 0;
  double a;
  // Dividing the smaller by the larger keeps the argument within atan_unit's range.
  if (std::abs(x) >= std::abs(y)) {
    a = atan_unit(y / x);
    if (x < 0) a += (y >= 0 ? PI : -PI);
  } else {
    a = (y > 0 ? PI / 2 : -PI / 2) - atan_unit(x / y);
  }
  return a * 180.0 / PI;
}

}  // namespace sv::art
