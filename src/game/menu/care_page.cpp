#include "game/menu/care_page.h"

#include "engine/core/strings.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/localization/ui_text_lookup.h"
#include "game/menu/menu_styles.h"

namespace sv {

namespace {

using menu_styles::add_page_title;
using menu_styles::add_value_label;
using menu_styles::style_menu_button;

HBoxContainer* add_centred_row(VBoxContainer& box, const char* name) {
  auto* row = box.create_child<HBoxContainer>(name);
  row->set_alignment(Control::ALIGN_CENTER);
  row->set_separation(2);
  return row;
}

// A disabled trim button keeps the normal background (only its text dims), so the row does not
// read as broken while the plant is too young.
void apply_trim_look(Button& button) {
  for (const char* name : {"normal", "hover", "pressed"}) {
    StyleBoxFlat look = button.get_theme_stylebox(name);
    look.margin_top = look.margin_bottom = 0;
    button.add_theme_stylebox_override(name, look);
    if (std::string(name) == "normal") button.add_theme_stylebox_override("disabled", look);
  }
  // Dimmed, yet still readable on the light face (at least 3:1).
  button.add_theme_color_override("font_disabled_color", Color::from_hex("#7A6650"));
  // It keeps the theme's focus frame: a keyboard player must see that Tab has landed here.
  button.set_v_size_flags(Control::SIZE_SHRINK_CENTER);
}

std::string line(UiTextLookup& t, const char* key, const std::string& value) {
  return format("%s: %s", t.tr(key).c_str(), value.c_str());
}

}  // namespace

void CarePage::build(VBoxContainer& box, UiTextLookup& t) {
  title = add_page_title(box, "PAGE_CARE");
  // The only thing left to do for a dead plant comes first, where no scrolling is needed; it
  // takes no room while there is nothing to show.
  replant_slot = add_centred_row(box, "ReplantSlot");
  replant_slot->set_custom_minimum_size({60, 9});
  replant_button = replant_slot->create_child<Button>("ReplantButton");
  style_menu_button(*replant_button, {58, 9});

  // What the plant needs today.
  plant_state = add_value_label(box, "plant_state");
  growth_progress = add_value_label(box, "growth_progress");
  plant_age = add_value_label(box, "plant_age");
  watered_today = add_value_label(box, "watered_today");
  dry_days = add_value_label(box, "dry_days");
  sprout_status = add_value_label(box, "sprout_status");

  care_actions_row = add_centred_row(box, "CareActionsRow");
  water_button = care_actions_row->create_child<Button>("WaterButton");
  style_menu_button(*water_button, {37, 9});

  // Then the window.
  window_title = add_page_title(box, "CARE_WINDOW_TITLE");
  window_dust_level = add_value_label(box, "window_dust_level");
  window_status = add_value_label(box, "window_status");
  HBoxContainer* window_actions = add_centred_row(box, "WindowActionsRow");
  wipe_window_button = window_actions->create_child<Button>("WipeWindowButton");
  style_menu_button(*wipe_window_button, {43, 9});

  // Then shaping.
  trim_actions_row = add_centred_row(box, "TrimActionsRow");
  trim_button = trim_actions_row->create_child<Button>("TrimButton");
  style_menu_button(*trim_button, {32, 8});
  apply_trim_look(*trim_button);
  trim_status_label = trim_actions_row->create_child<Label>("TrimStatusLabel");
  trim_status_label->set_custom_minimum_size({48, 8});
  trim_status_label->add_theme_font_size_override(menu_styles::TEXT_FONT_SIZE);
  trim_status_label->set_vertical_alignment(TextAlign::CENTER);
  trim_status_label->set_autowrap(true);
  // The status takes what the button leaves of the row, so a long line wraps instead of
  // widening the page.
  trim_status_label->set_h_size_flags(Control::SIZE_EXPAND_FILL);

  water_button->set_text(t.tr("CARE_WATER"));
  wipe_window_button->set_text(t.tr_or_fallback("CARE_WIPE_WINDOW", "Протереть"));
  replant_button->set_text(t.tr("CARE_REPLANT"));

  water_button->pressed.connect([this] { water_requested.emit(); });
  wipe_window_button->pressed.connect([this] { wipe_window_requested.emit(); });
  trim_button->pressed.connect([this] { trim_requested.emit(); });
  replant_button->pressed.connect([this] { replant_requested.emit(); });
}

namespace {
// A line that has nothing to say takes no room.
void set_line(Label& label, const std::string& text) {
  label.set_text(text);
  label.set_visible(!text.empty());
}
}  // namespace

void CarePage::refresh(const MenuSnapshot& s, UiTextLookup& t) {
  if (water_button == nullptr || s.plant_state == nullptr) return;
  const PlantState& plant = *s.plant_state;
  const std::string& today = s.date_info.date_key;
  const bool dead = plant.is_dead;
  const bool watered = plant.watered_today;

  // A dead plant has no growth, age or watering to speak of: one line says what happened.
  set_line(*plant_state, dead ? t.tr("CARE_PLANT_DEAD") : "");
  set_line(*growth_progress, dead ? "" : growth_text(s, plant, t));
  set_line(*plant_age, dead ? "" : line(t, "CARE_PLANT_AGE", std::to_string(plant.get_age_days(today))));
  std::string need;
  // On a settled day the status line says when care resumes; nothing asks for care meanwhile.
  if (!dead && !s.day_settled) {
    if (!watered) {
      need = t.tr("CARE_NOT_WATERED");
    } else if (s.window_dust_blocks_growth) {
      need = t.tr_or_fallback("CARE_WATER_NOT_COUNTING", "Протрите окно, чтобы полив засчитался");
    } else {
      need = t.tr("CARE_NEXT_DAY");
    }
  }
  set_line(*watered_today, need);
  set_line(*dry_days, !dead && plant.dry_days > 0 ? line(t, "CARE_DRY_DAYS", std::to_string(plant.dry_days)) : "");
  set_line(*sprout_status, care_status_text(s, t));
  refresh_window_block(s, t);

  // The row holds Water alone: it goes with the button.
  care_actions_row->set_visible(!dead);
  water_button->set_disabled(watered || dead || s.day_settled);
  water_button->set_text(t.tr(watered ? "CARE_WATERED" : "CARE_WATER"));
  refresh_trim_row(s, plant, t);
  refresh_replant_button(s, t);
}

std::string CarePage::growth_text(const MenuSnapshot& s, const PlantState& plant, UiTextLookup& t) {
  if (plant.topiary_active) {
    const TopiaryDefinition* def = PlantTopiaryController::get_definition(plant.active_topiary_id);
    const std::string shape = localized_topiary_name(def ? std::string(def->name_key) : "TOPIARY_UNKNOWN", t);
    return t.safe_label_text(
        UiTextLookup::fill_placeholders(t.tr_or_fallback("CARE_GROWTH_TOPIARY", "Подстрижено: {shape}"), {{"shape", shape}}),
        shape, "CARE_GROWTH_TOPIARY");
  }
  if (s.successful_growth_days >= s.growth_total_before_adult)
    return UiTextLookup::fill_placeholders(
        t.tr("CARE_GROWTH_ADULT"),
        {{"stage", std::to_string(s.adult_stage)}, {"max", std::to_string(s.adult_stage_max)}});
  return t.safe_label_text(
      UiTextLookup::fill_placeholders(t.tr_or_fallback("CARE_GROWTH_SPROUT", "Росток, день {current} из {max}"),
                                      {{"current", std::to_string(s.successful_growth_days + 1)},
                                       {"max", std::to_string(s.growth_total_before_adult)}}),
      "Росток", "CARE_GROWTH_SPROUT");
}

// The confirmations of the four care actions repeat what the page already shows (a dimmed
// button, a new line), so only other messages (a refusal, say) get a line of their own.
std::string CarePage::care_status_text(const MenuSnapshot& s, UiTextLookup& t) {
  const std::string& key = s.care_status_key;
  if (key.empty() || key == "CARE_WATERED" || key == "CARE_WINDOW_WIPED" || key == "CARE_REPLANTED" ||
      key == "CARE_TRIMMED")
    return "";
  return UiTextLookup::fill_placeholders(t.tr_or_fallback(key), {{"date", s.care_resume_date}});
}

void CarePage::refresh_window_block(const MenuSnapshot& s, UiTextLookup& t) {
  const int level = s.window_dust_level;
  set_line(*window_dust_level,
           level > 0 ? UiTextLookup::fill_placeholders(t.tr("CARE_WINDOW_DUST_LEVEL"),
                                                       {{"current", std::to_string(level)},
                                                        {"max", std::to_string(s.window_dust_max)}})
                     : "");
  const char* status = s.window_dust_blocks_growth    ? "CARE_WINDOW_BLOCKING_LIGHT"
                       : level >= DIRTY_DUST_LEVEL    ? "CARE_WINDOW_DIRTY"
                       : level >= 1                   ? "CARE_WINDOW_LIGHT_DUST"
                                                      : "CARE_WINDOW_CLEAN";
  set_line(*window_status, t.tr_or_fallback(status));

  if (s.window_wiped_today) {
    wipe_window_button->set_text(t.tr_or_fallback("CARE_WINDOW_WIPED_SHORT", "Протёрто"));
  } else if (level >= 1) {
    wipe_window_button->set_text(t.tr_or_fallback("CARE_WIPE_WINDOW_SHORT", "Протереть"));
  } else {
    wipe_window_button->set_text(t.tr_or_fallback("CARE_WINDOW_CLEAN_SHORT", "Чисто"));
  }
  wipe_window_button->set_disabled(s.window_wiped_today || level == 0 || s.day_settled);
}

std::string CarePage::localized_topiary_name(const std::string& name_key, UiTextLookup& t) {
  const std::string key = name_key.empty() ? "TOPIARY_UNKNOWN" : name_key;
  const std::string text = t.tr(key);
  if (text != key) return text;
  return t.tr_or_fallback("TOPIARY_UNKNOWN", "Фигура");
}

void CarePage::refresh_trim_row(const MenuSnapshot& s, const PlantState& plant, UiTextLookup& t) {
  // Nothing to shape in an empty pot.
  trim_actions_row->set_visible(!plant.is_dead);
  trim_button->set_text(t.tr_or_fallback("CARE_TRIM", "Постричь"));
  if (plant.is_dead) {
    trim_button->set_disabled(true);
    trim_status_label->set_text("");
    return;
  }
  if (plant.topiary_active) {
    // The button keeps its short text (a held shape is the status's to say, where it can wrap).
    trim_button->set_disabled(true);
    const std::string text = UiTextLookup::fill_placeholders(
        t.tr_or_fallback("CARE_TOPIARY_HOLD_DAY", "Форма держится: день {day} из 2"),
        {{"day", std::to_string(s.topiary_display_day)}});
    trim_status_label->set_text(t.safe_label_text(text, "Форма держится", "CARE_TOPIARY_HOLD_DAY"));
    return;
  }
  const TopiaryEligibility& e = s.topiary_eligibility;
  trim_button->set_disabled(e.reason == "missing_asset" || s.day_settled);
  const std::string next = t.safe_label_text(
      UiTextLookup::fill_placeholders(t.tr_or_fallback("CARE_NEXT_TOPIARY", "Следующая форма: {shape}"),
                                      {{"shape", localized_topiary_name(e.shape_name_key, t)}}),
      "Следующая форма", "CARE_NEXT_TOPIARY");
  std::string why;
  if (e.allowed) {
    why = t.safe_label_text(t.tr_or_fallback("CARE_TRIM_READY", "Стрижка доступна"), "Стрижка доступна",
                            "CARE_TRIM_READY");
  } else if (e.first_trim && s.visual_growth_phase != PlantState::PHASE_ADULT) {
    why = t.tr_or_fallback("CARE_TRIM_WAIT_MATURE", "Стрижка откроется у взрослого растения");
  } else if (e.first_trim) {
    why = t.safe_label_text(
        UiTextLookup::fill_placeholders(
            t.tr_or_fallback("CARE_TRIM_ADULT_STAGE", "До стрижки: взрослая стадия {current}/{required}"),
            {{"current", std::to_string(e.current_stage)},
             {"required", std::to_string(PlantState::FIRST_TRIM_REQUIRED_ADULT_STAGE)}}),
        "Стрижка откроется у взрослого растения", "CARE_TRIM_ADULT_STAGE");
  } else {
    const int required = e.required_waterings > 0 ? e.required_waterings : PlantState::WATERINGS_BETWEEN_TRIMS;
    why = t.safe_label_text(
        UiTextLookup::fill_placeholders(
            t.tr_or_fallback("CARE_TRIM_WATERINGS", "До следующей стрижки: поливы {current}/{required}"),
            {{"current", std::to_string(e.current_waterings)}, {"required", std::to_string(required)}}),
        "До следующей стрижки", "CARE_TRIM_WATERINGS");
  }
  trim_status_label->set_text(next + "\n" + why);
}

void CarePage::refresh_replant_button(const MenuSnapshot& s, UiTextLookup& t) {
  refresh_replant_state(s, t);
  replant_slot->set_visible(replant_button->is_visible());
}

void CarePage::refresh_replant_state(const MenuSnapshot& s, UiTextLookup& t) {
  if (s.death_animation_playing) {
    replant_button->show();
    replant_button->set_disabled(true);
    replant_button->set_text(t.tr("CARE_PLANT_FALLING"));
  } else if (s.can_replant) {
    replant_button->show();
    replant_button->set_disabled(s.day_settled);
    replant_button->set_text(t.tr("CARE_REPLANT"));
  } else if (s.replanted_today) {
    replant_button->show();
    replant_button->set_disabled(true);
    replant_button->set_text(t.tr("CARE_REPLANTED_BUTTON"));
  } else {
    replant_button->hide();
  }
}

}  // namespace sv
