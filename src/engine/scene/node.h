// The scene tree's node: a name, an owning list of children, hooks for start-up, frames, input
// and window notifications, groups, meta values and a process mode for pausing.
#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/scene/input_event.h"

namespace sv {

class CanvasItem;
class CanvasLayer;
class SceneTree;
class Tween;

class Node {
 public:
  enum ProcessMode { PROCESS_MODE_INHERIT, PROCESS_MODE_PAUSABLE, PROCESS_MODE_ALWAYS };

  static constexpr int NOTIFICATION_WM_CLOSE_REQUEST = 1006;
  static constexpr int NOTIFICATION_WM_FOCUS_IN = 1004;
  static constexpr int NOTIFICATION_WM_FOCUS_OUT = 1005;
  // The window changed size or mode (a browser enters full screen some time after it is asked).
  static constexpr int NOTIFICATION_WM_SIZE_CHANGED = 1008;
  static constexpr int NOTIFICATION_TRANSLATION_CHANGED = 2010;

  Node();
  explicit Node(std::string name);
  virtual ~Node();
  // What the compositor draws, without a dynamic_cast on every node of every frame.
  virtual CanvasItem* as_canvas_item() { return nullptr; }
  virtual CanvasLayer* as_canvas_layer() { return nullptr; }
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& get_name() const { return name_; }
  void set_name(const std::string& name) { name_ = name; }
  Node* get_parent() const { return parent_; }

  // Takes ownership; returns the child. Adding to a node inside the tree enters the child's
  // subtree and runs its _ready hooks (children first) once.
  Node* add_child_node(std::unique_ptr<Node> child);
  template <class T>
  T* add_child(std::unique_ptr<T> child) {
    T* raw = child.get();
    add_child_node(std::move(child));
    return raw;
  }
  template <class T, class... A>
  T* create_child(A&&... args) {
    return add_child(std::make_unique<T>(std::forward<A>(args)...));
  }
  // Detaches a direct child and hands it back (nullptr when it is not our child).
  std::unique_ptr<Node> remove_child(Node* child);
  void move_child(Node* child, int index);
  // Freed at the end of the frame (at once when not inside a tree).
  void queue_free();
  bool is_queued_for_deletion() const { return queued_free_; }

  int get_child_count() const { return static_cast<int>(children_.size()); }
  Node* get_child(int index) const;
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }

  // "A/B/C" relative to this node, ".." for the parent, "." for itself, a leading "/" from the
  // tree's root ("/root/Main/..."). nullptr when missing.
  Node* get_node(const std::string& path) const;
  template <class T>
  T* get_node_as(const std::string& path) const {
    return dynamic_cast<T*>(get_node(path));
  }
  bool has_node(const std::string& path) const { return get_node(path) != nullptr; }
  // The first descendant (depth first, tree order) with that name.
  Node* find_child(const std::string& name, bool recursive = true) const;
  // "/root/Main/Layers/Picture" inside a tree, else the path from the topmost ancestor.
  std::string get_path() const;

  SceneTree* tree() const { return tree_; }
  bool is_inside_tree() const { return tree_ != nullptr; }
  bool is_node_ready() const { return ready_; }

  // Hooks.
  virtual void _enter_tree() {}
  virtual void _exit_tree() {}
  virtual void _ready() {}
  virtual void _process(double delta) { (void)delta; }
  virtual void _input(InputEvent& event) { (void)event; }
  virtual void _notification(int what) { (void)what; }
  // Sends `what` to this node and its whole subtree (parents before children).
  void propagate_notification(int what);

  // _process runs only for nodes that ask for it: off until the node turns it on (a type whose
  // _process has work turns it on when it is made). The tree visits only these.
  void set_process(bool enabled);
  bool is_processing() const { return process_enabled_; }
  // Seconds until this node's _process next has something to do: 0 (the default) on every
  // frame, infinity when only something else (input, a timer, another node) can give it work.
  // A window sleeps until the earliest of these, the timers and the tweens.
  virtual double _time_to_next_process() const { return 0.0; }
  // How much later than that its next step may come: a window then wakes once for it and a
  // step due a little after it (one frame instead of two). 0: on time.
  virtual double _process_slack() const { return 0.0; }
  void set_process_input(bool enabled) { input_enabled_ = enabled; }
  bool is_processing_input() const { return input_enabled_; }

  void set_process_mode(ProcessMode mode) { process_mode_ = mode; }
  ProcessMode get_process_mode() const { return process_mode_; }
  // Whether the node processes and gets input now: always while the tree runs; while it is
  // paused only when its effective mode (INHERIT resolved through the parents) is ALWAYS.
  bool can_process() const;

  // Groups (scene-wide tags).
  void add_to_group(const std::string& group);
  void remove_from_group(const std::string& group);
  bool is_in_group(const std::string& group) const { return groups_.count(group) != 0; }
  const std::set<std::string>& get_groups() const { return groups_; }

  // Meta values (small named values stored on the node).
  void set_meta(const std::string& key, const Variant& value) { meta_[key] = value; }
  Variant get_meta(const std::string& key, const Variant& fallback = Variant()) const;
  bool has_meta(const std::string& key) const { return meta_.count(key) != 0; }
  void remove_meta(const std::string& key) { meta_.erase(key); }
  const VariantDict& get_meta_dict() const { return meta_; }

  // A property set by name (scene descriptions). Types add theirs and call the base for the
  // rest; false when the name or the value's type is not understood.
  virtual bool set_property(const std::string& name, const Variant& value);

  // A tween bound to this node: it stops with the node and pauses as the node does. Needs the
  // node to be inside a tree (else nullptr).
  std::shared_ptr<Tween> create_tween();
  // Expires when the node is destroyed (for Signal::connect guards).
  std::weak_ptr<void> lifetime() const { return alive_; }

 protected:
  // Marks the tree's redraw flag (when inside a tree).
  void request_redraw() const;

 private:
  friend class SceneTree;
  void enter_tree_recursive(SceneTree* tree);
  void exit_tree_recursive();
  void ready_recursive();

  std::string name_;
  Node* parent_ = nullptr;
  SceneTree* tree_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::set<std::string> groups_;
  VariantDict meta_;
  ProcessMode process_mode_ = PROCESS_MODE_INHERIT;
  bool ready_ = false;
  bool queued_free_ = false;
  bool process_enabled_ = false;
  bool input_enabled_ = true;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace sv
