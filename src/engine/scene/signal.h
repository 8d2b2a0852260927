// A typed signal: slots connect and get an id back; a slot may disconnect itself (or others)
// while the signal is being emitted.
#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sv {

template <class... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  int connect(Slot slot) { return add(std::move(slot), {}, false); }
  // The slot is skipped (and dropped) once `guard` has expired: a node's lifetime() token.
  int connect(Slot slot, std::weak_ptr<void> guard) { return add(std::move(slot), std::move(guard), true); }

  void disconnect(int id) {
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->connected = false;
        slots_.erase(it);
        return;
      }
    }
  }
  void disconnect_all() {
    for (auto& s : slots_) s->connected = false;
    slots_.clear();
  }
  bool is_connected(int id) const {
    for (const auto& s : slots_)
      if (s->id == id) return true;
    return false;
  }
  std::size_t connection_count() const { return slots_.size(); }

  void emit(Args... args) {
    // A snapshot: slots added during the emit wait for the next one, removed ones are skipped.
    std::vector<std::shared_ptr<Entry>> snapshot = slots_;
    bool expired = false;
    for (auto& entry : snapshot) {
      if (!entry->connected) continue;
      if (entry->guarded && entry->guard.expired()) {
        entry->connected = false;
        expired = true;
        continue;
      }
      entry->slot(args...);
    }
    if (expired) std::erase_if(slots_, [](const std::shared_ptr<Entry>& e) { return !e->connected; });
  }

 private:
  struct Entry {
    int id = 0;
    Slot slot;
    std::weak_ptr<void> guard;
    bool guarded = false;
    bool connected = true;
  };

  int add(Slot slot, std::weak_ptr<void> guard, bool guarded) {
    auto entry = std::make_shared<Entry>();
    entry->id = next_id_++;
    entry->slot = std::move(slot);
    entry->guard = std::move(guard);
    entry->guarded = guarded;
    slots_.push_back(entry);
    return entry->id;
  }

  std::vector<std::shared_ptr<Entry>> slots_;
  int next_id_ = 1;
};

}  // namespace sv
