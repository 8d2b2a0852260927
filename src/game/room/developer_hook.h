// What a module tells the developer panel and offers it (developer builds only; room_module.h
// has the hooks). The panel lays the lines and buttons out; each module writes what it knows of
// its own state and runs its own actions, and asks its siblings for what follows through a
// DeveloperRefresh.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/plant/plant_state.h"
#include "game/room/care_outcome.h"

namespace sv {

struct RoomContext;

// The blocks of the status text, in the order the panel shows them.
enum class DeveloperBlock { TIME, TREES, PLANT, WINDOW, CARE, LIGHT, COUNT };

class DeveloperStatus {
 public:
  void line(DeveloperBlock block, std::string text) { blocks_[index(block)].push_back(std::move(text)); }
  // The whole text of a status label the panel's description names (its "status" meta).
  void label(const std::string& id, std::string text) { labels_[id] = std::move(text); }
  // The text an action's button shows now, when it differs from the action's own.
  void button_text(const std::string& action_id, std::string text) { button_texts_[action_id] = std::move(text); }

  const std::vector<std::string>& lines(DeveloperBlock block) const { return blocks_[index(block)]; }
  const std::map<std::string, std::string>& labels() const { return labels_; }
  const std::map<std::string, std::string>& button_texts() const { return button_texts_; }

 private:
  static std::size_t index(DeveloperBlock block) { return static_cast<std::size_t>(block); }
  std::array<std::vector<std::string>, static_cast<std::size_t>(DeveloperBlock::COUNT)> blocks_;
  std::map<std::string, std::string> labels_;
  std::map<std::string, std::string> button_texts_;
};

// What an action leaves for the other modules to redo at once (each module looks at its own).
struct DeveloperRefresh {
  bool clock = false;       // the displayed time changed: redraw the clock now
  bool lighting = false;    // the mode, weather or time changed: light the room and check the bird
  bool trees = false;       // the tree wind changed
  bool clouds = false;      // start the day's cloud scenario again
  bool cancel_death = false;  // drop a death animation that plays
  bool stop_leaves = false;   // stop the falling leaves and clear those in the air
  bool day_info = false;      // log the day's settings again
  CareSound sound = CareSound::NONE;
  // A developer day's death to play: the plant before its fatal day.
  std::optional<PlantState> death_of;
};

struct DeveloperAction {
  std::string id;
  // The button's text when the panel is built (and its node name when the description gives none).
  std::string text;
  std::function<void(RoomContext&, DeveloperRefresh&)> run;
};

class DeveloperActions {
 public:
  void add(std::string id, std::string text, std::function<void(RoomContext&, DeveloperRefresh&)> run) {
    actions_.push_back({std::move(id), std::move(text), std::move(run)});
  }
  const DeveloperAction* find(const std::string& id) const {
    for (const DeveloperAction& a : actions_)
      if (a.id == id) return &a;
    return nullptr;
  }
  const std::vector<DeveloperAction>& all() const { return actions_; }

 private:
  std::vector<DeveloperAction> actions_;
};

}  // namespace sv
