// The room's lighting subjects: which drawn node of the room scene takes which role, in the
// order they are registered. The nodes that draw are named, not their moving parents (the bird's
// and cat's sprites, the topiary sprite).
#pragma once
#include <array>

#include "game/calendar/lighting_codes.h"

namespace sv {
class Node;
}

namespace sv::lighting {

class TimeOfDayController;

struct RoomSubject {
  const char* node_name;  // searched under the room's `Layers` node
  const char* role;
};

inline constexpr std::array<RoomSubject, 31> ROOM_LIGHTING_SUBJECTS = {{
    {"SkyBlue", ROLE_SKY},          {"Cloud01", ROLE_CLOUDS},          {"Cloud02", ROLE_CLOUDS},
    {"Cloud03", ROLE_CLOUDS},       {"BirdSprite", ROLE_DECOR},        {"CatSprite", ROLE_DECOR},
    {"Bildings", ROLE_BUILDINGS},   {"Trees", ROLE_TREES},             {"TreeWindController", ROLE_TREES},
    {"WallBase", ROLE_ROOM_WALL},   {"Sticker01", ROLE_DECOR},         {"Sticker02", ROLE_DECOR},
    {"Sticker03", ROLE_DECOR},      {"Sticker04", ROLE_DECOR},         {"Calendar", ROLE_DECOR},
    {"Photo", ROLE_DECOR},          {"Paint", ROLE_DECOR},             {"Shelf", ROLE_FURNITURE},
    {"Table", ROLE_FURNITURE},      {"Chair", ROLE_FURNITURE},         {"GreenBook", ROLE_DECOR},
    {"Pen", ROLE_DECOR},            {"Cap", ROLE_DECOR},               {"Smoke", ROLE_DECOR},
    {"Lamps", ROLE_DECOR},
    {"ClayPot", ROLE_PLANT},        {"Plant", ROLE_PLANT},             {"PlantSproutController", ROLE_PLANT},
    {"TopiarySprite", ROLE_PLANT},  {"PlantDeathController", ROLE_PLANT}, {"LeafFallController", ROLE_PLANT},
}};

// Registers every subject of the table found under `layers` (a missing or undrawable node is
// skipped), then the tagged nodes of the scene. Returns how many table entries were found.
int register_room_lighting_subjects(TimeOfDayController& controller, Node* layers);

}  // namespace sv::lighting
