// The compositor's budget: 30 full-canvas room layers composed into a 1280 × 720 frame should
// cost at most 3× a plain copy of that frame. Both are measured here, in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/rng.h"
#include "engine/render/canvas_item.h"
#include "engine/render/color_rect.h"
#include "engine/render/compositor.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"

namespace {

constexpr int kFrameW = 1280;
constexpr int kFrameH = 720;
constexpr int kLayers = 30;

// A room-like layer: the first is an opaque wall; the rest hold a few opaque props, a band of
// translucent light and scattered single pixels, the rest of the canvas left empty.
sv::Color random_color(sv::Rng& rng) {
  return {static_cast<float>(rng.randf()), static_cast<float>(rng.randf()), static_cast<float>(rng.randf()), 1.0f};
}

sv::TextureRef make_layer(int index, sv::Rng& rng) {
  sv::Image img(sv::CANVAS_WIDTH, sv::CANVAS_HEIGHT);
  if (index == 0) {
    img.fill(sv::Color(0.55f, 0.5f, 0.45f));
    return sv::Texture::create_from_image(std::move(img));
  }
  for (int i = 0; i < 3; ++i) {
    int w = static_cast<int>(rng.randi_range(6, 30)), h = static_cast<int>(rng.randi_range(4, 20));
    int x = static_cast<int>(rng.randi_range(0, sv::CANVAS_WIDTH - w));
    int y = static_cast<int>(rng.randi_range(0, sv::CANVAS_HEIGHT - h));
    img.fill_rect({x, y, w, h}, random_color(rng));
  }
  if (index % 3 == 0) {
    int y = static_cast<int>(rng.randi_range(0, sv::CANVAS_HEIGHT - 10));
    img.fill_rect({0, y, sv::CANVAS_WIDTH, 10}, sv::Color(1.0f, 0.9f, 0.6f, 0.25f));
  }
  for (int i = 0; i < 60; ++i)
    img.set_pixel(static_cast<int>(rng.randi_range(0, sv::CANVAS_WIDTH - 1)),
                  static_cast<int>(rng.randi_range(0, sv::CANVAS_HEIGHT - 1)), random_color(rng));
  return sv::Texture::create_from_image(std::move(img));
}

struct Room {
  sv::SceneTree tree;
  std::vector<sv::Sprite*> layers;
  Room() {
    sv::Rng rng;
    rng.seed(7);
    auto* root = tree.set_current_scene(std::make_unique<sv::CanvasItem>("Room"));
    for (int i = 0; i < kLayers; ++i) {
      auto* s = root->add_child(std::make_unique<sv::Sprite>());
      s->set_texture(make_layer(i, rng));
      // The evening tint on every other layer, as the lighting does.
      if (i % 2 == 1) s->set_modulate(sv::Color(0.8f, 0.7f, 0.9f, 1.0f));
      layers.push_back(s);
    }
  }
};

void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<uint8_t> src(static_cast<std::size_t>(kFrameW) * kFrameH * 4, 1), dst(src.size());
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(src.size()));
}
BENCHMARK(BM_MemcpyFrame);

void BM_ComposeRoom30Layers1280x720(benchmark::State& state) {
  Room room;
  sv::Compositor compositor;
  sv::Image frame;
  const auto mapping = sv::ViewportMapping::for_window(kFrameW, kFrameH);
  int tick = 0;
  for (auto _ : state) {
    // Something moved: every pass is a full recomposition.
    room.layers[5]->set_position({static_cast<float>(tick++ & 1), 0.0f});
    compositor.compose_frame(room.tree.root(), mapping, frame);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeRoom30Layers1280x720);

// A falling leaf: one pixel moves on the same room; only its rectangle is enlarged again.
void BM_UpdateFrameOnePixelMoves1280x720(benchmark::State& state) {
  Room room;
  auto* leaf = room.tree.current_scene()->add_child(std::make_unique<sv::ColorRect>("Leaf"));
  leaf->set_size({1, 1});
  leaf->set_color(sv::Color(0.4f, 0.3f, 0.1f));
  sv::Compositor compositor;
  const auto mapping = sv::ViewportMapping::for_window(kFrameW, kFrameH);
  compositor.update_frame(room.tree.root(), mapping);
  int tick = 0;
  for (auto _ : state) {
    leaf->set_position({30.0f, static_cast<float>(20 + (tick++ & 7))});
    auto changed = compositor.update_frame(room.tree.root(), mapping);
    benchmark::DoNotOptimize(changed.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UpdateFrameOnePixelMoves1280x720);

}  // namespace
