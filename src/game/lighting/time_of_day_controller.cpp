/*
 * Reduces three inputs (mode, weather and month day) to one lighting profile that drives both
 * subject tints and layer settings. Subjects arrive directly or through a group scan, and both
 * routes end in _register, which keeps one live record per node. The untinted colour is stored on
 * the node itself, so tinting can be repeated without compounding. Subjects and layers are held as
 * raw pointers beside lifetime tokens, which are tested before the pointers are used.
 */
#include "game/lighting/time_of_day_controller.h"

#include <algorithm>

#include "engine/core/variant_conversions.h"
#include "engine/scene/scene_tree.h"

namespace sv::lighting {

namespace {

// Packs the channels as doubles in the order r, g, b, a.
Variant color_to_variant(const Color& c) {
  return Variant(VariantArray{Variant(static_cast<double>(c.r)), Variant(static_cast<double>(c.g)),
                              Variant(static_cast<double>(c.b)), Variant(static_cast<double>(c.a))});
}

}  // namespace

TimeOfDayController::TimeOfDayController() : TimeOfDayController("TimeOfDayController") {}

TimeOfDayController::TimeOfDayController(std::string name) : CanvasItem(std::move(name)) {
  set_process(false);
}

LightingProfile TimeOfDayController::get_profile() const {
  return build_lighting_profile(current_mode_, current_weather_mode_, current_month_day_index_);
}

std::string TimeOfDayController::get_moon_phase_name() const {
  return moon_phase_to_string(static_cast<int>(moon_phase_for_month_day_index(current_month_day_index_)));
}

void TimeOfDayController::setup(Node* layers_node) {
  layers_node_ = layers_node;
  layers_node_alive_ = layers_node ? layers_node->lifetime() : std::weak_ptr<void>();
  if (layers_node) {
    for (std::size_t i = 0; i < LAYERS.size(); ++i) {
      const LayerDef& def = LAYERS[i];
      // A layer already there under this name is reused, so repeating setup on the same parent
      // adds no duplicate. A child of that name but another type fails the cast, and a new layer
      // is created.
      auto* layer = dynamic_cast<PixelLightingLayer*>(layers_node->find_child(def.name, false));
      if (!layer) layer = layers_node->create_child<PixelLightingLayer>(def.name);
      // Absolute orders: the layers sit among the room's pictures whatever their parent's z.
      layer->set_z_as_relative(false);
      layer->set_z_index(def.z_index);
      layers_[i] = layer;
      layers_alive_[i] = layer->lifetime();
    }
  }
  // Runs for a null parent too: subjects are still tinted, and live layers from an earlier setup
  // are configured again.
  _apply_all();
}

// The lifetime test matters because a freed node's address can be reused by a new node that was
// never registered.
bool TimeOfDayController::is_subject_registered(const Node* node) const {
  return node && std::any_of(subjects_.begin(), subjects_.end(), [node](const LightingSubject& s) {
           return s.node == node && !s.alive.expired();
         });
}

PixelLightingLayer* TimeOfDayController::get_layer(LayerKind kind) const {
  for (std::size_t i = 0; i < LAYERS.size(); ++i) {
    if (LAYERS[i].kind == kind) return layers_alive_[i].expired() ? nullptr : layers_[i];
  }
  return nullptr;
}

void TimeOfDayController::_tint_subject(const LightingSubject& subject, const LightingProfile& profile) const {
  if (subject.alive.expired() || !subject.node) return;
  // Tinting starts from the stored colour, not the current one: a channel of 0.8 under a tint of
  // 0.5 gives 0.4 on every pass, where compounding would give 0.2 on the second.
  Color base = subject.base_modulate;
  color_from_variant(subject.node->get_meta(META_BASE_MODULATE), base);
  const Color tinted = base * profile.tint_for(subject.role);
  subject.node->set_self_modulate(tinted);  // an unchanged colour queues no redraw
}

void TimeOfDayController::_register(CanvasItem* node, const std::string& role, const LightingProfile* profile) {
  if (!node || role == ROLE_UI_DEBUG) return;
  // The untinted colour is captured once; later registrations never take a tinted one for it.
  if (!node->has_meta(META_BASE_MODULATE)) node->set_meta(META_BASE_MODULATE, color_to_variant(node->get_self_modulate()));
  Color base = node->get_self_modulate();
  color_from_variant(node->get_meta(META_BASE_MODULATE), base);
  // The role and group left on the node let a later scan find a directly registered subject too.
  node->set_meta(META_ROLE, Variant(role));
  if (!node->is_in_group(GROUP)) node->add_to_group(GROUP);

  // _apply_all hands its profile down so that one serves the whole scan; a null pointer makes this
  // call build its own.
  const LightingProfile own = profile ? LightingProfile() : get_profile();
  const LightingProfile& use = profile ? *profile : own;
  // A live record is updated in place, so registering again can change the role without a second
  // entry.
  for (LightingSubject& s : subjects_) {
    if (s.node == node && !s.alive.expired()) {
      s.role = role;
      s.base_modulate = base;
      _tint_subject(s, use);
      return;
    }
  }
  subjects_.push_back({node, node->lifetime(), role, base});
  _tint_subject(subjects_.back(), use);
}

void TimeOfDayController::register_subject(CanvasItem* node, const std::string& role) {
  _register(node, role, nullptr);
}

void TimeOfDayController::_scan(const LightingProfile* profile) {
  if (!is_inside_tree()) return;
  for (Node* n : tree()->get_nodes_in_group(GROUP)) {
    auto* item = dynamic_cast<CanvasItem*>(n);
    if (!item) continue;
    const Variant role = item->get_meta(META_ROLE);
    if (!role.is_string() || role.as_string().empty()) continue;
    _register(item, role.as_string(), profile);
  }
}

void TimeOfDayController::scan_group_subjects() { _scan(nullptr); }

void TimeOfDayController::_configure_layers(const LightingProfile& profile) {
  for (std::size_t i = 0; i < LAYERS.size(); ++i) {
    // Slots start with empty tokens, which count as expired, so calls made before setup skip the
    // layers.
    if (!layers_alive_[i].expired() && layers_[i]) layers_[i]->configure(LAYERS[i].kind, current_mode_, profile);
  }
}

void TimeOfDayController::_apply_all() {
  const LightingProfile profile = get_profile();
  _scan(&profile);
  // Reaches registered subjects the scan may not return, such as nodes outside the tree. A node
  // tinted twice ends with the same colour.
  for (const LightingSubject& s : subjects_) _tint_subject(s, profile);
  _configure_layers(profile);
}

// Out-of-range days are clamped: -1 becomes 0 and 35 becomes 29. Outside NIGHT the value is only
// stored, and the next profile built picks it up.
void TimeOfDayController::set_month_day_index(int month_day_index) {
  current_month_day_index_ = std::clamp(month_day_index, 0, 29);
  if (current_mode_ != LightingMode::NIGHT) return;
  const LightingProfile profile = get_profile();
  _configure_layers(profile);
}

void TimeOfDayController::set_weather_mode(int weather) {
  current_weather_mode_ = clamp_weather(weather);
  const LightingProfile profile = get_profile();
  // Retints known subjects without scanning, so newly tagged nodes wait for a scan or a mode
  // change.
  for (const LightingSubject& s : subjects_) _tint_subject(s, profile);
  _configure_layers(profile);
}

void TimeOfDayController::apply_mode(int mode) {
  current_mode_ = clamp_mode(mode);
  _apply_all();
}

void TimeOfDayController::apply_lighting(int month_day_index, int weather, int mode) {
  // All three values are stored before the profile is built, so no subject is tinted from a mix of
  // old and new settings.
  current_month_day_index_ = std::clamp(month_day_index, 0, 29);
  current_weather_mode_ = clamp_weather(weather);
  current_mode_ = clamp_mode(mode);
  _apply_all();
}

}  // namespace sv::lighting
