/*
 * Connects the stored "language" setting to the room: the setting goes into a LanguageSelection,
 * which resolves it and calls back apply_locale with the locale to use. bind creates the
 * selection, so until it has run, the reload, platform and menu calls change no language.
 */
#include "game/language/language_module.h"

#include "engine/core/log.h"
#include "engine/core/system_info.h"
#include "engine/scene/scene_tree.h"
#include "game/persistence/save_service.h"

namespace sv {

LanguageModule::LanguageModule(LanguageSelection::LanguageSource os_language)
    : os_language_(os_language ? std::move(os_language) : LanguageSelection::LanguageSource(&os_locale_language)) {}

void LanguageModule::bind(Node& room, RoomContext& ctx) {
  // Both pointers are set before the selection is used, because apply_saved_language calls
  // apply_locale at once, and that returns early without ctx_.
  ctx_ = &ctx;
  room_ = &room;
  // The bridge callback looks at bridge_language_ on each call, so a source set after bind still
  // counts the next time "auto" is resolved.
  selection_ = std::make_unique<LanguageSelection>(
      [this](const std::string& locale) { apply_locale(locale); },
      [this] { return bridge_language_ ? bridge_language_() : std::string(); }, os_language_);
  selection_->apply_saved_language(stored_choice(ctx));
}

void LanguageModule::on_save_reloaded(RoomContext& ctx) {
  if (selection_) selection_->apply_saved_language(stored_choice(ctx));
  ctx.changes.menu = true;
}

void LanguageModule::set_bridge_language_source(LanguageSelection::LanguageSource source) {
  bridge_language_ = std::move(source);
}

std::string LanguageModule::stored_choice(const RoomContext& ctx) {
  const Variant stored = ctx.save.get_setting("language", LanguageSelection::AUTO);
  return LanguageSelection::read_choice(stored.is_string() ? stored.as_string() : std::string());
}

bool LanguageModule::on_platform_language_received(RoomContext& ctx, const std::string& language) {
  if (!selection_) return false;
  const bool applied = selection_->on_platform_language_received(stored_choice(ctx), language);
  if (applied) ctx.changes.menu = true;
  return applied;
}

void LanguageModule::on_menu_language_changed(RoomContext& ctx, const std::string& choice) {
  if (!selection_) return;
  ctx.save.set_setting("language", selection_->on_menu_language_changed(choice));
  ctx.changes.save = ctx.changes.menu = true;
}

void LanguageModule::apply_locale(const std::string& locale) {
  if (!ctx_) return;
  // An unchanged locale is still logged below but sends no notification, so the nodes are not told
  // to update for nothing.
  const bool changed = ctx_->translations.set_locale(locale);
  // One line per choice made: the browser tests read which language the interface took.
  log_info("Language: interface in " + locale);
  // Before start-up has put the room in the tree nobody is listening yet; the nodes read the
  // locale when they first draw.
  if (changed && room_ && room_->tree()) room_->tree()->notify_all(Node::NOTIFICATION_TRANSLATION_CHANGED);
}

}  // namespace sv
