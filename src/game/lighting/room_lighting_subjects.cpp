/*
 * Matches the subject table against the nodes under `layers` and registers with the controller
 * those that are canvas items.
 */
#include "game/lighting/room_lighting_subjects.h"

#include "engine/render/canvas_item.h"
#include "game/lighting/time_of_day_controller.h"

namespace sv::lighting {

int register_room_lighting_subjects(TimeOfDayController& controller, Node* layers) {
  int found = 0;
  if (layers) {
    for (const RoomSubject& s : ROOM_LIGHTING_SUBJECTS) {
      auto* item = dynamic_cast<CanvasItem*>(layers->find_child(s.node_name));
      if (!item) continue;
      controller.register_subject(item, s.role);
      ++found;
    }
  }
  // Runs even when `layers` is null; what it finds is not in the returned count.
  controller.scan_group_subjects();
  return found;
}

}  // namespace sv::lighting
