// Drawing helpers shared by every picture: shapes, text-grid pixel maps, outlines, dithering and
// shading ramps. All of them clip to the image and write opaque pixels.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "image.h"

namespace sv::art {

void fill_rect(Image& img, int x, int y, int w, int h, Rgba c);
void hline(Image& img, int x0, int x1, int y, Rgba c);
void vline(Image& img, int x, int y0, int y1, Rgba c);
void line(Image& img, int x0, int y0, int x1, int y1, Rgba c);
// Filled ellipse inside the box (x, y, w, h).
void fill_ellipse(Image& img, int x, int y, int w, int h, Rgba c);
bool in_ellipse(int px, int py, int x, int y, int w, int h);

// A pixel map is a text grid: one character a pixel, '.' or ' ' transparent, every other
// character looked up in the key.
using PixelKey = std::map<char, Rgba>;
void stamp(Image& img, int x, int y, const std::vector<std::string>& rows, const PixelKey& key,
           bool mirror = false);

// Ordered 4x4 Bayer threshold in 0..15, for two-colour dithering.
int bayer4(int x, int y);
// Chooses `b` over `a` where the Bayer threshold is below level (0..16).
Rgba dither(int x, int y, Rgba a, Rgba b, int level);
// Fills the box with a vertical ramp: colours top to bottom, dithered where they meet.
void vertical_ramp(Image& img, int x, int y, int w, int h, std::initializer_list<Rgba> ramp);

// Draws `ink` on every clear pixel that touches (4-neighbour) an opaque one.
void outline(Image& img, Rgba ink);
// Clears every pixel inside the box.
void clear_rect(Image& img, int x, int y, int w, int h);

// Deterministic integer hash for scattering texture (same on every platform).
uint32_t hash2(int x, int y, uint32_t salt = 0);

}  // namespace sv::art

namespace sv::art {
// Trigonometry from plain arithmetic (and sqrt, which IEEE rounds exactly), so that every
// machine paints the same bytes whatever libm code path it picks.
double sin_deg(double deg);
double cos_deg(double deg);
double atan2_deg(double y, double x);
}  // namespace sv::art
