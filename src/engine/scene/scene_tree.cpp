#include "engine/scene/scene_tree.h"

#include <algorithm>

#include "engine/core/log.h"

namespace sv {

namespace {
// A deferred call that keeps queueing more would never end the frame.
constexpr int kMaxDeferredRounds = 1000;
}  // namespace

struct SceneTree::OwnServices {
  SystemClock clock;
  DetachedWindow window;
  EngineServices services{clock, window, AppConfig{}};
};

SceneTree::SceneTree() : own_services_(std::make_unique<OwnServices>()), services_(&own_services_->services) {
  root_ = std::make_unique<Node>("root");
  root_->enter_tree_recursive(this);
  root_->ready_recursive();
}

SceneTree::SceneTree(EngineServices& services) : services_(&services), root_(std::make_unique<Node>("root")) {
  root_->enter_tree_recursive(this);
  root_->ready_recursive();
}

SceneTree::~SceneTree() {
  deferred_.clear();
  tweens_.clear();
  timers_.clear();
  root_->exit_tree_recursive();
  root_.reset();
}

Node* SceneTree::set_current_scene(std::unique_ptr<Node> scene) {
  if (current_scene_ != nullptr) current_scene_->queue_free();
  current_scene_ = nullptr;
  if (!scene) return nullptr;
  current_scene_ = root_->add_child_node(std::move(scene));
  return current_scene_;
}

void SceneTree::make_current_scene(Node* node) {
  if (node != nullptr && node->get_parent() != root_.get()) return;
  current_scene_ = node;
}

void SceneTree::set_paused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  mark_redraw();
}

void SceneTree::call_deferred(std::function<void()> fn) {
  if (fn) deferred_.push_back(std::move(fn));
}

std::shared_ptr<SceneTreeTimer> SceneTree::create_timer(double seconds, bool process_always) {
  auto timer = std::make_shared<SceneTreeTimer>(seconds, process_always);
  timers_.push_back(timer);
  return timer;
}

std::shared_ptr<Tween> SceneTree::create_tween() {
  auto tween = std::make_shared<Tween>();
  tweens_.push_back(tween);
  return tween;
}

void SceneTree::_add_tween(std::shared_ptr<Tween> tween) { tweens_.push_back(std::move(tween)); }

void SceneTree::quit(int exit_code) {
  quit_requested_ = true;
  exit_code_ = exit_code;
}

bool SceneTree::tween_runs(const Tween& tween) const {
  // A bound tween pauses as its node does.
  if (!tween.is_bound()) return !paused_ || tween.process_always();
  const Node* node = tween.bound_node();
  return node != nullptr && node->can_process();
}

void SceneTree::collect(Node* node, std::vector<Node*>& out) const {
  out.push_back(node);
  for (const auto& c : node->children()) collect(c.get(), out);
}

void SceneTree::process_frame(double delta) {
  if (delta < 0.0) delta = 0.0;

  // Timers: fired ones leave the list before their slots run (a slot may make new timers).
  {
    std::vector<std::shared_ptr<SceneTreeTimer>> fired;
    for (auto it = timers_.begin(); it != timers_.end();) {
      auto& t = *it;
      if (paused_ && !t->process_always_) {
        ++it;
        continue;
      }
      t->time_left_ -= delta;
      if (t->time_left_ <= 0.0) {
        t->time_left_ = 0.0;
        fired.push_back(t);
        it = timers_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& t : fired) t->timeout.emit();
  }

  // Tweens.
  {
    std::vector<std::shared_ptr<Tween>> snapshot = tweens_;
    std::vector<const Tween*> over;
    for (auto& tw : snapshot) {
      if (!tw->bound_node_alive()) tw->kill();
      if (!tw->is_valid()) {
        over.push_back(tw.get());
        continue;
      }
      if (!tween_runs(*tw)) continue;
      // A pure wait changes nothing on screen.
      if (tw->time_until_change() <= delta) mark_redraw();
      if (!tw->step(delta)) over.push_back(tw.get());
    }
    if (!over.empty()) {
      std::erase_if(tweens_, [&over](const std::shared_ptr<Tween>& t) {
        return std::find(over.begin(), over.end(), t.get()) != over.end();
      });
    }
  }

  // _process in tree order, only the processing nodes; those freed, detached or turned off on
  // the way are skipped. A node turned on during the walk still runs in this frame when it comes
  // after the node that turned it on; nodes that entered the tree during the walk wait for the
  // next frame.
  {
    in_process_walk_ = true;
    entered_during_walk_.clear();
    std::vector<Node*> nodes = processing_nodes();
    std::vector<Node*> visited;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      Node* n = nodes[i];
      if (live_.count(n) == 0) continue;
      if (!n->is_processing() || n->is_queued_for_deletion() || !n->can_process()) continue;
      n->_process(delta);
      visited.push_back(n);
      if (!process_order_dirty_) continue;
      // The list changed: go on in the tree order of now, after the last visited node that is
      // still in the tree.
      std::vector<Node*> all;
      collect(root_.get(), all);
      std::size_t from = 0;
      for (auto v = visited.rbegin(); v != visited.rend(); ++v) {
        if (live_.count(*v) == 0) continue;
        auto at = std::find(all.begin(), all.end(), *v);
        if (at != all.end()) {
          from = static_cast<std::size_t>(at - all.begin()) + 1;
          break;
        }
      }
      nodes.clear();
      for (std::size_t k = from; k < all.size(); ++k)
        if (processing_.count(all[k]) != 0 && entered_during_walk_.count(all[k]) == 0) nodes.push_back(all[k]);
      i = static_cast<std::size_t>(-1);  // the loop's ++ starts the new list at 0
      process_order_.clear();
      for (Node* node : all)
        if (processing_.count(node) != 0) process_order_.push_back(node);
      process_order_dirty_ = false;
    }
    in_process_walk_ = false;
    entered_during_walk_.clear();
  }

  flush_deferred();
}

void SceneTree::flush_deferred() {
  int rounds = 0;
  while (!deferred_.empty()) {
    if (++rounds > kMaxDeferredRounds) {
      log_warning("SceneTree: deferred calls keep queueing more; the rest waits for the next frame");
      break;
    }
    std::vector<std::function<void()>> batch;
    batch.swap(deferred_);
    for (auto& fn : batch) fn();
  }
  free_queued();
}

void SceneTree::free_queued() {
  while (!free_queue_.empty()) {
    std::vector<Node*> batch;
    batch.swap(free_queue_);
    for (Node* n : batch) {
      // Only nodes still in the tree: a node detached after queue_free belongs to its taker.
      // One destroyed early may have left its address to a new node that was never queued.
      if (live_.count(n) == 0 || !n->is_queued_for_deletion()) continue;
      Node* parent = n->get_parent();
      if (parent == nullptr) continue;  // the root is never freed
      if (n == current_scene_) current_scene_ = nullptr;
      std::unique_ptr<Node> owned = parent->remove_child(n);
      owned.reset();
    }
  }
}

void SceneTree::dispatch_input(InputEvent& event) {
  std::vector<Node*> nodes;
  collect(root_.get(), nodes);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    Node* n = *it;
    if (live_.count(n) == 0) continue;
    if (!n->is_processing_input() || n->is_queued_for_deletion() || !n->can_process()) continue;
    n->_input(event);
    if (event.consumed) break;
  }
}

void SceneTree::notify_all(int what) { root_->propagate_notification(what); }

std::vector<Node*> SceneTree::get_nodes_in_group(const std::string& group) const {
  std::vector<Node*> nodes;
  collect(root_.get(), nodes);
  std::erase_if(nodes, [&group](Node* n) { return !n->is_in_group(group); });
  return nodes;
}

void SceneTree::call_group(const std::string& group, const std::function<void(Node*)>& fn) {
  for (Node* n : get_nodes_in_group(group))
    if (live_.count(n) != 0) fn(n);
}

bool SceneTree::has_running_tweens() const {
  for (const auto& tw : tweens_)
    if (tw->is_valid() && tween_runs(*tw)) return true;
  return false;
}

double SceneTree::time_to_next_event() const {
  double next = std::numeric_limits<double>::infinity();
  for (const auto& tw : tweens_)
    if (tw->is_valid() && tween_runs(*tw)) next = std::min(next, tw->time_until_change());
  for (const auto& t : timers_) {
    if (paused_ && !t->process_always_) continue;
    next = std::min(next, std::max(0.0, t->time_left_));
  }
  if (!deferred_.empty() || !free_queue_.empty()) next = 0.0;
  // Each step may come as late as its slack (0 for most, and for timers and tweens): the wake-up
  // is the latest step due by the earliest of those limits, so every step comes on time or within
  // its slack, in as few wake-ups as that allows.
  const auto runs = [](const Node* n) { return !n->is_queued_for_deletion() && n->can_process(); };
  double limit = next;
  for (const Node* n : processing_) {
    if (limit <= 0.0) return 0.0;
    if (runs(n)) limit = std::min(limit, std::max(0.0, n->_time_to_next_process()) + std::max(0.0, n->_process_slack()));
  }
  if (limit <= 0.0 || limit == std::numeric_limits<double>::infinity()) return limit;
  double wake = next <= limit ? next : 0.0;
  for (const Node* n : processing_) {
    if (!runs(n)) continue;
    const double at = std::max(0.0, n->_time_to_next_process());
    if (at <= limit) wake = std::max(wake, at);
  }
  return wake;
}

const std::vector<Node*>& SceneTree::processing_nodes() {
  if (process_order_dirty_) {
    process_order_dirty_ = false;
    process_order_.clear();
    if (!processing_.empty()) {
      std::vector<Node*> all;
      collect(root_.get(), all);
      for (Node* n : all)
        if (processing_.count(n) != 0) process_order_.push_back(n);
    }
  }
  return process_order_;
}

void SceneTree::_node_processing_changed(Node* node) {
  if (node->is_processing()) {
    processing_.insert(node);
  } else {
    processing_.erase(node);
  }
  process_order_dirty_ = true;
}

void SceneTree::_node_order_changed() {
  if (!processing_.empty()) process_order_dirty_ = true;
}

void SceneTree::_node_entered(Node* node) {
  live_.insert(node);
  if (in_process_walk_) entered_during_walk_.insert(node);
  if (node->is_processing()) {
    processing_.insert(node);
    process_order_dirty_ = true;
  }
  mark_redraw();
}

void SceneTree::_node_exited(Node* node) {
  live_.erase(node);
  if (processing_.erase(node) != 0) process_order_dirty_ = true;
  if (node == current_scene_) current_scene_ = nullptr;
  mark_redraw();
}

void SceneTree::_queue_free(Node* node) { free_queue_.push_back(node); }

}  // namespace sv
