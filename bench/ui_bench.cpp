// A menu-like page of 30 controls (title, value labels, button rows, sliders, a scrolling
// list) at scale 8 in a 1280 × 720 frame: a full relayout and redraw after every text changed,
// and a frame where nothing changed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/canvas_layer.h"
#include "engine/render/compositor.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/h_slider.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"

namespace {

// Shared by the layout scale and the viewport mapping in both benchmarks, so text is laid out for
// the same scale it is drawn at.
constexpr int kScale = 8;

// The tree owns every node. The panel, label and button pointers only borrow from it, so they must
// not be used after the Page is gone.
struct Page {
  sv::SceneTree tree;
  sv::Panel* panel = nullptr;
  std::vector<sv::Label*> labels;
  std::vector<sv::Button*> buttons;
  int controls = 0;

  Page() {
    auto* layer = tree.root()->create_child<sv::CanvasLayer>("UI");
    panel = layer->create_child<sv::Panel>("Panel");
    panel->set_offset(sv::Control::SIDE_LEFT, 4);
    panel->set_offset(sv::Control::SIDE_TOP, 4);
    panel->set_offset(sv::Control::SIDE_RIGHT, 96);
    panel->set_offset(sv::Control::SIDE_BOTTOM, 86);
    auto* scroll = panel->create_child<sv::ScrollContainer>("Page");
    scroll->set_anchors_full_rect();
    auto* box = scroll->create_child<sv::VBoxContainer>("PageVBox");
    box->set_separation(2);
    // The panel, the scroll container and the box; the canvas layer is not counted.
    controls = 3;
    auto* title = box->create_child<sv::Label>("Title");
    title->add_theme_font_size_override(3);
    title->set_horizontal_alignment(sv::TextAlign::CENTER);
    labels.push_back(title);
    for (int i = 0; i < 12; ++i) {
      auto* l = box->create_child<sv::Label>("Value" + std::to_string(i));
      l->set_autowrap(true);
      labels.push_back(l);
    }
    for (int r = 0; r < 3; ++r) {
      auto* row = box->create_child<sv::HBoxContainer>("Row" + std::to_string(r));
      row->set_alignment(sv::Control::ALIGN_CENTER);
      for (int b = 0; b < 2; ++b) {
        auto* button = row->create_child<sv::Button>("B");
        button->set_custom_minimum_size({37, 9});
        buttons.push_back(button);
      }
      // Counts the row alone; its two buttons are added from the vector's size at the end.
      ++controls;
    }
    for (int s = 0; s < 3; ++s) {
      auto* row = box->create_child<sv::HBoxContainer>("SliderRow");
      auto* l = row->create_child<sv::Label>("L");
      l->set_h_size_flags(sv::Control::SIZE_EXPAND_FILL);
      labels.push_back(l);
      auto* slider = row->create_child<sv::HSlider>("S");
      slider->set_custom_minimum_size({46, 7});
      slider->set_value(0.3 * s);
      // The row, its label and its slider.
      controls += 3;
    }
    // The labels vector holds 16 entries: the title, 12 values and 3 slider labels. Those last 3
    // were counted with their rows, hence the subtraction. The total is 3 + 3 + 9 + 13 + 6 = 34.
    controls += static_cast<int>(labels.size()) - 3 + static_cast<int>(buttons.size());
    // Has to come last, because it only reaches controls already in the two vectors.
    set_texts(0);
  }

  // The round number is part of every string, so a new round changes the text of every label and
  // button. The mix of Cyrillic and Latin letters also takes the text through multi-byte UTF-8.
  void set_texts(int round) {
    const std::string tag = std::to_string(round);
    for (std::size_t i = 0; i < labels.size(); ++i)
      labels[i]->set_text("Растение растёт, окно чистое, день " + tag + " · line " + std::to_string(i));
    for (sv::Button* b : buttons) b->set_text("Полить " + tag);
  }
};

// The text change, the layout and the composition are all timed together. The compositor and the
// frame outlive the loop, so later passes can reuse what they hold.
void BM_UiPageRelayoutAndRedraw(benchmark::State& state) {
  Page page;
  page.panel->set_layout_scale(kScale);
  sv::Compositor compositor;
  sv::Image frame;
  const sv::ViewportMapping mapping = sv::ViewportMapping::exact(kScale);
  int round = 0;
  for (auto _ : state) {
    // Counts from 1, since the constructor has already set round 0; even the first pass therefore
    // brings new texts.
    page.set_texts(++round);
    page.panel->update_layout();
    compositor.compose_frame(page.tree.root(), mapping, frame);
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["controls"] = page.controls;
}
BENCHMARK(BM_UiPageRelayoutAndRedraw)->Unit(benchmark::kMicrosecond);

void BM_UiPageUnchangedFrame(benchmark::State& state) {
  Page page;
  page.panel->set_layout_scale(kScale);
  sv::Compositor compositor;
  sv::Image frame;
  const sv::ViewportMapping mapping = sv::ViewportMapping::exact(kScale);
  // One layout and one composition before the loop keep the first-time work out of the
  // measurement.
  page.panel->update_layout();
  compositor.compose_frame(page.tree.root(), mapping, frame);
  for (auto _ : state) {
    // The same two calls as in the relayout benchmark but with no new texts, so the gap between
    // the two results is the price of changing them.
    page.panel->update_layout();
    compositor.compose_frame(page.tree.root(), mapping, frame);
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["controls"] = page.controls;
}
BENCHMARK(BM_UiPageUnchangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
