// The scene tree: the root node, pausing, deferred calls, timers, tweens and the frame step.
#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/engine_services.h"
#include "engine/scene/input_event.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree_timer.h"
#include "engine/scene/tween.h"

namespace sv {

class SceneTree {
 public:
  // A tree on its own services: the system clock, a detached window and unresolved folders
  // (for tests and tools that run no application).
  SceneTree();
  // `services` must outlive the tree.
  explicit SceneTree(EngineServices& services);
  ~SceneTree();
  SceneTree(const SceneTree&) = delete;
  SceneTree& operator=(const SceneTree&) = delete;

  // The clock, the window and the folders, for every node in the tree.
  EngineServices& services() const { return *services_; }

  // The root node, named "root"; it is always inside the tree.
  Node* root() const { return root_.get(); }
  // Puts `scene` under the root (replacing the current scene, which is freed at frame end).
  Node* set_current_scene(std::unique_ptr<Node> scene);
  Node* current_scene() const { return current_scene_; }
  // Names a node already under the root as the current scene (a loading scene hands over to
  // the scene it loaded this way); the previous current scene stays where it is.
  void make_current_scene(Node* node);

  void set_paused(bool paused);
  bool is_paused() const { return paused_; }

  // Runs at the end of the frame, after every _process; calls queued by deferred calls run in
  // the same flush.
  void call_deferred(std::function<void()> fn);
  // One-shot timer; `process_always` lets it count down while the tree is paused.
  std::shared_ptr<SceneTreeTimer> create_timer(double seconds, bool process_always = true);
  // An unbound tween (see Node::create_tween for one that dies with a node).
  std::shared_ptr<Tween> create_tween();

  // Ends the main loop after this frame.
  void quit(int exit_code = 0);
  // Called by a node while it handles a close request: the window stays open and the loop goes on.
  void cancel_close() { close_cancelled_ = true; }
  bool take_close_cancelled() {
    const bool cancelled = close_cancelled_;
    close_cancelled_ = false;
    return cancelled;
  }
  bool is_quit_requested() const { return quit_requested_; }
  int exit_code() const { return exit_code_; }

  // One frame: timers → tweens → _process of nodes (tree order) → deferred calls → frees.
  void process_frame(double delta);
  // Deferred calls, then queued frees (also the tail of process_frame).
  void flush_deferred();
  // Input to the nodes in reverse tree order until one consumes it.
  void dispatch_input(InputEvent& event);
  // A notification to every node (see Node::propagate_notification).
  void notify_all(int what);

  std::vector<Node*> get_nodes_in_group(const std::string& group) const;
  void call_group(const std::string& group, const std::function<void(Node*)>& fn);

  // Something visible changed since the last composition.
  void mark_redraw() { redraw_needed_ = true; }
  bool needs_redraw() const { return redraw_needed_; }
  void clear_redraw() { redraw_needed_ = false; }
  // Seconds until the next timer fires, tween step is due or processing node has work (its
  // _time_to_next_process): 0 while a tween runs, infinity when nothing is scheduled. A window
  // sleeps this long at most. A node with slack (_process_slack) may be passed by up to its
  // slack so that its step shares the frame of the next due thing.
  double time_to_next_event() const;
  // The nodes whose _process runs, in tree order (the list the frame walks).
  const std::vector<Node*>& processing_nodes();
  // Whether a tween is under way (its waits included): something slides or fades.
  bool has_running_tweens() const;

  // Internal: nodes entering/leaving.
  void _node_entered(Node* node);
  void _node_exited(Node* node);
  void _queue_free(Node* node);
  void _node_processing_changed(Node* node);
  void _node_order_changed();
  void _add_tween(std::shared_ptr<Tween> tween);

 private:
  void collect(Node* node, std::vector<Node*>& out) const;
  bool tween_runs(const Tween& tween) const;
  void free_queued();

  // Only set when the tree was built without services; declared first so it outlives the rest.
  struct OwnServices;
  std::unique_ptr<OwnServices> own_services_;
  EngineServices* services_ = nullptr;
  std::unique_ptr<Node> root_;
  Node* current_scene_ = nullptr;
  std::unordered_set<Node*> live_;
  // Nodes in the tree with processing on; their tree order is rebuilt only after a change.
  std::unordered_set<Node*> processing_;
  std::vector<Node*> process_order_;
  bool process_order_dirty_ = false;
  bool in_process_walk_ = false;
  std::unordered_set<Node*> entered_during_walk_;
  std::vector<std::function<void()>> deferred_;
  std::vector<std::shared_ptr<SceneTreeTimer>> timers_;
  std::vector<std::shared_ptr<Tween>> tweens_;
  std::vector<Node*> free_queue_;
  bool paused_ = false;
  bool quit_requested_ = false;
  bool close_cancelled_ = false;
  int exit_code_ = 0;
  bool redraw_needed_ = true;
};

}  // namespace sv
