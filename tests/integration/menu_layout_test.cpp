// The open menu as a player sees it, over a table of language x scale x plant state x page:
// nothing spills out of its panel, a dead plant's replant button is in sight without scrolling,
// texts are readable on their faces (measured from the drawn frame), and the wheel over a slider
// scrolls the page instead of changing the volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/render/compositor.h"
#include "engine/render/image.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/h_slider.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/text_block.h"
#include "game/menu/main_menu_controller.h"
#include "game/menu/menu_module.h"
#include "game/menu/menu_snapshot.h"
#include "game/room/day_view.h"
#include "support/room_harness.h"

namespace sv {
namespace {

enum class PlantCase { SPROUT, ADULT, TOPIARY, DEAD };
const char* name_of(PlantCase c) {
  switch (c) {
    case PlantCase::SPROUT:
      return "sprout";
    case PlantCase::ADULT:
      return "adult";
    case PlantCase::TOPIARY:
      return "topiary";
    case PlantCase::DEAD:
      return "dead";
  }
  return "?";
}

class MenuLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.set_touch_screen(touch);
    h.set_now("2026-07-14T12:00");
    h.start();
    h.step_frames(3);
    menu = h.director().get_node_as<MainMenuController>(MenuModule::MENU_PATH);
    ASSERT_NE(menu, nullptr);
    menu->open_menu();
    h.step_seconds(MainMenuController::OPEN_DURATION + 0.2);
    ASSERT_EQ(menu->slide_state(), MainMenuController::SlideState::OPEN);
  }
  RoomContext& ctx() { return h.director().context(); }

  void set_plant(PlantCase c) {
    PlantState& p = ctx().plant;
    p.plant_new("2026-06-10");
    p.is_dead = false;
    p.topiary_active = false;
    p.active_topiary_id = "";
    ctx().window_dust.set_dust_level(5);
    switch (c) {
      case PlantCase::SPROUT:
        p.plant_new("2026-07-10");
        p.is_sprouting = true;
        p.dry_days = 2;
        break;
      case PlantCase::ADULT:
        p.is_sprouting = false;
        p.successful_growth_days = 24;
        p.plant_stage = 8;
        p.visual_growth_phase = PlantState::PHASE_ADULT;
        break;
      case PlantCase::TOPIARY:
        p.is_sprouting = false;
        p.successful_growth_days = 24;
        p.plant_stage = 8;
        p.topiary_active = true;
        p.active_topiary_id = "christmas_tree";
        p.topiary_started_date = "2026-07-14";
        p.topiary_expires_date = "2026-07-16";
        p.visual_growth_phase = PlantState::PHASE_TOPIARY;
        break;
      case PlantCase::DEAD:
        p.is_dead = true;
        p.plant_stage = 0;
        p.visual_growth_phase = PlantState::PHASE_DEAD;
        break;
    }
    update_day_view(ctx(), true);
    menu->set_snapshot(build_menu_snapshot(ctx(), false));
  }
  void set_language(const std::string& locale) {
    ctx().translations.set_locale(locale);
    menu->refresh_texts();
  }
  void lay_out(int scale) {
    menu->set_layout_scale(scale);
    menu->update_layout();
  }
  Image draw(int scale) {
    Compositor compositor;
    Image frame;
    compositor.compose_frame(h.tree().root(), ViewportMapping::exact(scale), frame);
    return frame;
  }
  ScrollContainer* page(const std::string& name) {
    return menu->get_node_as<ScrollContainer>("MenuPanel/MainVBox/Body/PageHost/" + name);
  }

  test::RoomHarness h;
  MainMenuController* menu = nullptr;
  bool touch = false;
};

class MenuTouchLayoutTest : public MenuLayoutTest {
 protected:
  MenuTouchLayoutTest() { touch = true; }
};

// Every visible control of a subtree, with the nearest scrolling page above it (or null).
void collect(Control* c, ScrollContainer* page, std::vector<std::pair<Control*, ScrollContainer*>>& out) {
  if (!c->is_visible()) return;
  out.emplace_back(c, page);
  auto* as_page = dynamic_cast<ScrollContainer*>(c);
  for (int i = 0; i < c->get_child_count(); ++i)
    if (auto* child = dynamic_cast<Control*>(c->get_child(i))) collect(child, as_page ? as_page : page, out);
}

std::string describe(const Control* c, const Rect2i& r) {
  return c->get_name() + " [" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
         std::to_string(r.h) + "]";
}

// What spills: a control outside the panel (or, inside a page, outside the page's width left of
// its scroll bar), and a single-line text wider than its control.
std::vector<std::string> spills(Panel& panel) {
  std::vector<std::string> out;
  const Rect2i pr = panel.get_global_rect();
  std::vector<std::pair<Control*, ScrollContainer*>> all;
  collect(&panel, nullptr, all);
  for (auto [c, page] : all) {
    const Rect2i r = c->get_global_rect();
    if (r.x < pr.x || r.x + r.w > pr.x + pr.w) out.push_back("outside the panel: " + describe(c, r));
    if (page == nullptr && c != &panel && (r.y < pr.y || r.y + r.h > pr.y + pr.h))
      out.push_back("below or above the panel: " + describe(c, r));
    if (page != nullptr) {
      const Rect2i g = page->get_global_rect();
      const int right =
          g.x + g.w - (page->is_v_scrollbar_visible() ? page->get_theme_constant("scrollbar_width", 3) : 0);
      if (r.x < g.x || r.x + r.w > right) out.push_back("over the page's edge or scroll bar: " + describe(c, r));
    }
    const int scale = c->get_layout_scale();
    if (auto* b = dynamic_cast<Button*>(c); b != nullptr && !b->get_text().empty()) {
      const Vec2i text = TextBlock::measure(b->get_theme(), b->get_text(), b->get_theme_font_size(), scale, 0);
      if (text.x > r.w - 2) out.push_back("text cut: " + describe(c, r) + " '" + b->get_text() + "'");
    }
    if (auto* l = dynamic_cast<Label*>(c); l != nullptr && !l->has_autowrap() && !l->get_text().empty()) {
      const Vec2i text = TextBlock::measure(l->get_theme(), l->get_text(), l->get_theme_font_size(), scale, 0);
      if (text.x > r.w) out.push_back("text cut: " + describe(c, r) + " '" + l->get_text() + "'");
    }
  }
  return out;
}

TEST_F(MenuLayoutTest, NothingSpillsAtAnyScaleInAnyLanguageForAnyPlant) {
  const char* pages[][2] = {
      {"care", "CarePage"}, {"journal", "JournalPage"}, {"info", "InfoPage"}, {"settings", "SettingsPage"}};
  int checked = 0;
  for (const char* locale : {"ru", "en", "es", "tr"}) {
    set_language(locale);
    for (PlantCase plant : {PlantCase::SPROUT, PlantCase::ADULT, PlantCase::TOPIARY, PlantCase::DEAD}) {
      set_plant(plant);
      for (int scale : {2, 3, 4, 6, 8, 12}) {
        for (const auto& [id, name] : pages) {
          for (bool credits : {false, true}) {
            if (credits && std::string(id) != "settings") continue;
            menu->settings_page().music_info_panel->set_visible(credits);
            menu->show_page(id, false);
            lay_out(scale);
            SCOPED_TRACE(std::string(locale) + " " + name_of(plant) + " x" + std::to_string(scale) + " " + id +
                         (credits ? " with the credits" : ""));
            for (const std::string& s : spills(*menu->menu_panel())) ADD_FAILURE() << s;
            ++checked;
          }
        }
        if (plant == PlantCase::DEAD) {
          // The only thing left to do is in sight without scrolling.
          menu->show_page("care", false);
          lay_out(scale);
          ScrollContainer* care = page("CarePage");
          ASSERT_EQ(care->get_v_scroll(), 0);
          Button* replant = menu->care_page().replant_button;
          ASSERT_TRUE(replant->is_visible_in_tree());
          const Rect2i r = replant->get_global_rect(), g = care->get_global_rect();
          EXPECT_TRUE(r.y >= g.y && r.y + r.h <= g.y + g.h) << locale << " x" << scale << ": " << describe(replant, r);
          EXPECT_EQ(replant->get_visible_rect().h, r.h) << locale << " x" << scale;
        }
      }
    }
  }
  EXPECT_EQ(checked, 4 * 4 * 6 * 5);
}

// WCAG relative luminance and contrast of two colours.
double luminance(const Color& c) {
  auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double contrast(const Color& a, const Color& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Inside a control's rectangle (a button's border left out), the face is the most common colour; the
// text is, of the colours that make up a good part of the rest, the one that stands out most.
// Returns 0 when nothing but the face is drawn there.
double measured_contrast(const Image& frame, const Rect2i& canvas_rect, int scale, int inset) {
  std::map<uint32_t, int> counts;
  for (int y = (canvas_rect.y + inset) * scale; y < (canvas_rect.y + canvas_rect.h - inset) * scale; ++y)
    for (int x = (canvas_rect.x + inset) * scale; x < (canvas_rect.x + canvas_rect.w - inset) * scale; ++x)
      if (x >= 0 && y >= 0 && x < frame.width() && y < frame.height()) ++counts[frame.get_pixel_rgba8(x, y)];
  if (counts.size() < 2) return 0.0;
  auto face = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
  int rest = 0;
  for (auto& [c, n] : counts)
    if (c != face->first) rest += n;
  auto colour = [](uint32_t v) {
    const auto* b = reinterpret_cast<const unsigned char*>(&v);
    return Color(b[0] / 255.0f, b[1] / 255.0f, b[2] / 255.0f, 1.0f);
  };
  double best = 0.0;
  for (auto& [c, n] : counts)
    if (c != face->first && n * 10 >= rest) best = std::max(best, contrast(colour(c), colour(face->first)));
  return best;
}

TEST_F(MenuLayoutTest, EveryTextIsReadableOnItsFaceInTheDrawnFrame) {
  constexpr int kScale = 8;
  const char* pages[] = {"care", "journal", "info", "settings"};
  int measured = 0;
  int disabled_measured = 0;
  for (PlantCase plant : {PlantCase::SPROUT, PlantCase::ADULT, PlantCase::TOPIARY, PlantCase::DEAD}) {
    for (bool done_today : {false, true}) {
      set_plant(plant);
      if (done_today) {
        // Watered and a clean window: Water and Wipe show their dimmed looks.
        ctx().plant.water_today("2026-07-14");
        ctx().window_dust.set_dust_level(0);
        update_day_view(ctx(), true);
        menu->set_snapshot(build_menu_snapshot(ctx(), false));
      }
      for (const char* id : pages) {
        menu->show_page(id, false);
        lay_out(kScale);
        // The pointer away from every control, so nothing shows its hover look.
        InputEvent away = InputEvent::mouse_motion_event(Vec2(158.0f, 88.0f));
        h.tree().dispatch_input(away);
        const Image frame = draw(kScale);
        std::vector<std::pair<Control*, ScrollContainer*>> all;
        collect(menu->menu_panel(), nullptr, all);
        for (auto [c, page] : all) {
          std::string text;
          bool disabled = false;
          if (auto* b = dynamic_cast<Button*>(c)) {
            text = b->get_text();
            disabled = b->is_disabled();
          } else if (auto* l = dynamic_cast<Label*>(c)) {
            text = l->get_text();
          }
          if (text.empty() || text == "i") continue;
          // Only what is fully in sight is measured (a page scrolls the rest into view).
          if (c->get_visible_rect().h != c->get_size().y || c->get_visible_rect().w != c->get_size().x) continue;
          const double ratio = measured_contrast(frame, c->get_global_rect(), kScale, dynamic_cast<Button*>(c) ? 1 : 0);
          const double need = disabled ? 3.0 : 4.5;
          EXPECT_GE(ratio, need) << name_of(plant) << " " << id << ": " << c->get_name() << " '" << text << "'"
                                 << (disabled ? " (disabled)" : "");
          ++measured;
          if (disabled) ++disabled_measured;
        }
      }
    }
  }
  EXPECT_GT(measured, 120);
  EXPECT_GE(disabled_measured, 8) << "the dimmed trim, Water and Wipe buttons were measured";
}

// A player on the keyboard sees where Tab has landed: every control Tab can reach on each page
// looks different in the drawn frame while it has the focus, and the line that holds it is in
// sight.
TEST_F(MenuLayoutTest, EveryTabStopShowsTheFocusInTheDrawnFrame) {
  constexpr int kScale = 4;
  InputEvent away = InputEvent::mouse_motion_event(Vec2(158.0f, 88.0f));
  h.tree().dispatch_input(away);
  int stops = 0;
  // Water, Wipe and Trim are all enabled for both plants; a sprout's trim status runs to three
  // lines in English.
  for (const char* locale : {"ru", "en", "es", "tr"}) {
    for (PlantCase plant : {PlantCase::SPROUT, PlantCase::ADULT}) {
      set_language(locale);
      set_plant(plant);
      for (const char* id : {"care", "journal", "info", "settings"}) {
        SCOPED_TRACE(std::string(locale) + " " + name_of(plant) + " " + id);
        menu->show_page(id, false);
        lay_out(kScale);
        std::vector<std::pair<Control*, ScrollContainer*>> all;
        collect(menu->menu_panel(), nullptr, all);
        for (auto [c, page] : all) {
          if (c->get_focus_mode() != Control::FOCUS_ALL || !c->can_take_focus()) continue;
          c->grab_focus();
          menu->update_layout();  // a page scrolls a focused control into view
          const Rect2i r = c->get_global_rect();
          if (page != nullptr) {
            // The whole line of the page that holds it is in sight (Trim with its status beside it).
            Control* line = c;
            while (line->get_parent() != nullptr && line->get_parent()->get_parent() != page)
              line = dynamic_cast<Control*>(line->get_parent());
            const Rect2i l = line->get_global_rect(), g = page->get_global_rect();
            EXPECT_TRUE(l.y >= g.y && l.end_y() <= g.end_y()) << describe(line, l) << " cut by the page";
          }
          const Image focused = draw(kScale);
          c->release_focus();
          const Image plain = draw(kScale);
          ASSERT_EQ(c->get_global_rect(), r) << c->get_name();
          int changed = 0;
          for (int y = r.y * kScale; y < r.end_y() * kScale; ++y)
            for (int x = r.x * kScale; x < r.end_x() * kScale; ++x)
              if (x >= 0 && y >= 0 && x < focused.width() && y < focused.height() &&
                  focused.get_pixel_rgba8(x, y) != plain.get_pixel_rgba8(x, y))
                ++changed;
          EXPECT_GT(changed, 0) << describe(c, r) << " shows no focus";
          ++stops;
        }
      }
    }
  }
  EXPECT_GT(stops, 4 * 2 * 12);
}

TEST_F(MenuLayoutTest, TheWheelOverASliderScrollsThePageAndLeavesTheVolumes) {
  ctx().save.set_setting("master_volume", 0.5);
  ctx().save.set_setting("music_volume", 0.5);
  ctx().save.set_setting("sfx_volume", 0.5);
  menu->set_snapshot(build_menu_snapshot(ctx(), false));
  menu->show_page("settings", false);
  lay_out(4);
  SettingsPage& settings = menu->settings_page();
  for (HSlider* slider : {settings.master_volume, settings.music_volume, settings.sfx_volume}) {
    SCOPED_TRACE(slider->get_name());
    const Rect2i r = slider->get_global_rect();
    const Vec2 at(static_cast<float>(r.x) + static_cast<float>(r.w) / 2.0f, static_cast<float>(r.y) + 3.0f);
    InputEvent move = InputEvent::mouse_motion_event(at);
    h.tree().dispatch_input(move);
    for (MouseButton wheel : {MouseButton::WHEEL_UP, MouseButton::WHEEL_DOWN, MouseButton::WHEEL_DOWN}) {
      for (bool pressed : {true, false}) {
        InputEvent e = InputEvent::mouse_button_event(wheel, pressed, at);
        h.tree().dispatch_input(e);
      }
    }
    h.step_frames(1);
    EXPECT_DOUBLE_EQ(slider->get_value(), 0.5);
    EXPECT_DOUBLE_EQ(ctx().save.get_setting(slider->get_name()).as_float(), 0.5);
  }
  // A slider the player picked with the keyboard takes the wheel.
  settings.sfx_volume->grab_focus();
  const Rect2i r = settings.sfx_volume->get_global_rect();
  const Vec2 at(static_cast<float>(r.x) + 2.0f, static_cast<float>(r.y) + 3.0f);
  for (bool pressed : {true, false}) {
    InputEvent e = InputEvent::mouse_button_event(MouseButton::WHEEL_UP, pressed, at);
    h.tree().dispatch_input(e);
  }
  h.step_frames(1);
  EXPECT_DOUBLE_EQ(ctx().save.get_setting("sfx_volume").as_float(), 0.55);
}

// The three sliders start and end in line, apart from the scroll bar, their level shows in its own
// colour, and a toggle that is on shows a tick (ink along the
// bottom middle and the top right, none in the top-left corner where an "X" would have it).
TEST_F(MenuLayoutTest, SlidersLineUpAndTogglesShowACheckMark) {
  constexpr int kScale = 8;
  menu->show_page("settings", false);
  lay_out(kScale);
  SettingsPage& settings = menu->settings_page();
  const Rect2i a = settings.master_volume->get_global_rect(), b = settings.music_volume->get_global_rect(),
               c = settings.sfx_volume->get_global_rect();
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.x, c.x);
  EXPECT_EQ(a.w, b.w);
  EXPECT_EQ(a.w, c.w);

  // At 100 % the handle keeps apart from the page's scroll bar.
  ScrollContainer* page_box = page("SettingsPage");
  ASSERT_TRUE(page_box->is_v_scrollbar_visible());
  const Rect2i pg = page_box->get_global_rect();
  const int bar_x = pg.x + pg.w - page_box->get_theme_constant("scrollbar_width", 3);
  for (const Rect2i& r : {a, b, c}) EXPECT_LE(r.x + r.w, bar_x - 1) << "a gap before the scroll bar";

  // Half way, the filled part shows in its own colour, the rest in the track's.
  settings.master_volume->set_value_no_signal(0.5);
  settings.show_clock_toggle->set_pressed_no_signal(true);
  const Image frame = draw(kScale);
  const int mid_y = (a.y + a.h / 2) * kScale;
  const Color filled = frame.get_pixel((a.x + a.w / 5) * kScale, mid_y);
  const Color empty = frame.get_pixel((a.x + a.w * 4 / 5) * kScale, mid_y);
  EXPECT_GT(contrast(filled, empty), 3.0) << "the level reads at a glance";
  const Rect2i t = settings.show_clock_toggle->get_global_rect();
  const Color face = frame.get_pixel((t.x + 1) * kScale + 1, (t.y + 1) * kScale + 1);
  auto ink = [&](float fx, float fy) {
    const int x = static_cast<int>((t.x + 1 + fx * (t.w - 2)) * kScale),
              y = static_cast<int>((t.y + 1 + fy * (t.h - 2)) * kScale);
    int n = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) n += contrast(frame.get_pixel(x + dx, y + dy), face) > 3.0 ? 1 : 0;
    return n;
  };
  EXPECT_GT(ink(0.42f, 0.76f), 0) << "the tick's bottom";
  EXPECT_GT(ink(0.82f, 0.22f), 0) << "the tick's top right";
  EXPECT_EQ(ink(0.18f, 0.18f), 0) << "nothing in the top-left corner";
  EXPECT_EQ(settings.show_clock_toggle->get_text(), "");
}

// On a touch screen every target of the menu (and the menu button) is at least 11 canvas pixels
// tall, which a phone held sideways shows at 44 CSS px or more; the pages still fit their panel.
TEST_F(MenuTouchLayoutTest, EveryTargetIsTallEnoughForAFingerAndNothingSpills) {
  ASSERT_TRUE(menu->uses_touch_sizes());
  auto* menu_button = h.director().get_node_as<Button>(MenuModule::MENU_BUTTON_PATH);
  ASSERT_NE(menu_button, nullptr);
  EXPECT_GE(menu_button->get_size().y, MainMenuController::TOUCH_TARGET_HEIGHT);
  int targets = 0;
  for (const char* locale : {"ru", "en", "es", "tr"}) {
    set_language(locale);
    for (PlantCase plant : {PlantCase::SPROUT, PlantCase::DEAD}) {
      set_plant(plant);
      for (const char* id : {"care", "journal", "info", "settings"}) {
        for (int scale : {4, 13}) {
          menu->show_page(id, false);
          lay_out(scale);
          SCOPED_TRACE(std::string(locale) + " " + name_of(plant) + " " + id + " x" + std::to_string(scale));
          for (const std::string& s : spills(*menu->menu_panel())) ADD_FAILURE() << s;
          std::vector<std::pair<Control*, ScrollContainer*>> all;
          collect(menu->menu_panel(), nullptr, all);
          for (auto [c, page] : all) {
            if (dynamic_cast<Button*>(c) == nullptr && dynamic_cast<HSlider*>(c) == nullptr) continue;
            EXPECT_GE(c->get_size().y, MainMenuController::TOUCH_TARGET_HEIGHT) << c->get_name();
            ++targets;
          }
        }
      }
    }
  }
  EXPECT_GT(targets, 100);
}

TEST_F(MenuLayoutTest, APointerKeepsTheCompactSizes) {
  EXPECT_FALSE(menu->uses_touch_sizes());
  EXPECT_EQ(menu->care_page().water_button->get_custom_minimum_size(), Vec2i(37, 9));
}

}  // namespace
}  // namespace sv
