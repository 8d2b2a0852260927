// The interface language in the room: the stored choice applied at start-up ("auto" follows the
// platform's language, else the operating system's), the platform's report and the menu's pick.
// A change of locale goes to ctx.translations and then, as NOTIFICATION_TRANSLATION_CHANGED, to
// every node of the tree.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/language/language_selection.h"
#include "game/room/room_module.h"

namespace sv {

class SceneTree;

class LanguageModule : public RoomModule {
 public:
  // `os_language` answers the operating system's language ("" when unknown); tests give their own.
  explicit LanguageModule(LanguageSelection::LanguageSource os_language = {});

  void bind(Node& room, RoomContext& ctx) override;
  void on_save_reloaded(RoomContext& ctx) override;

  // The platform bridge's preferred language, asked whenever "auto" is resolved.
  void set_bridge_language_source(LanguageSelection::LanguageSource source);
  // The platform reported the player's language. Applied only while the stored choice reads as
  // "auto" (the language is kept for later "auto" picks); when applied the menu's snapshot is
  // marked. True when applied.
  bool on_platform_language_received(RoomContext& ctx, const std::string& language);
  // The menu picked "auto", "ru", "en", "es" or "tr": stored (the flush saves) and applied.
  void on_menu_language_changed(RoomContext& ctx, const std::string& choice);

  // The stored choice as the game reads it ("auto" for anything unknown).
  static std::string stored_choice(const RoomContext& ctx);
  const LanguageSelection& selection() const { return *selection_; }

 private:
  void apply_locale(const std::string& locale);

  LanguageSelection::LanguageSource os_language_;
  LanguageSelection::LanguageSource bridge_language_;
  std::unique_ptr<LanguageSelection> selection_;
  RoomContext* ctx_ = nullptr;
  Node* room_ = nullptr;
};

}  // namespace sv
