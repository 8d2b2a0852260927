/*
 * Keeps the node hierarchy and its link to the scene tree in step as nodes are added, moved,
 * removed and destroyed. A parent owns its children, while parent_ and tree_ are plain back
 * pointers. Entering a tree runs from the top down; a second pass then calls _ready from the
 * bottom up, and leaving also goes children first. Hooks may change the hierarchy during these
 * walks, so the walks go by index, recheck bounds or hold weak references to alive_.
 */
#include "engine/scene/node.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"

namespace sv {

Node::Node() : name_("Node") {}
Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  // Children go first, while this node is still whole.
  children_.clear();
  // Reached with a tree only when the node is destroyed while still inside it; remove_child has
  // already reported the exit and cleared tree_.
  if (tree_ != nullptr) tree_->_node_exited(this);
}

Node* Node::add_child_node(std::unique_ptr<Node> child) {
  if (!child) return nullptr;
  if (child->parent_ != nullptr) {
    log_warning(format("Node: %s already has a parent", child->name_.c_str()));
    return nullptr;
  }
  Node* raw = child.get();
  // The parent link and the ownership are in place before any hook runs, so _enter_tree and _ready
  // can already look up the parent and siblings.
  raw->parent_ = this;
  children_.push_back(std::move(child));
  if (tree_ != nullptr) {
    raw->enter_tree_recursive(tree_);
    raw->ready_recursive();
  }
  return raw;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  // Moving the pointer out first keeps erase from destroying the node.
  std::unique_ptr<Node> owned = std::move(*it);
  children_.erase(it);
  // parent_ is cleared only after the exit hooks, so _exit_tree can still reach its ancestors,
  // though the parent no longer lists this node.
  if (owned->tree_ != nullptr) owned->exit_tree_recursive();
  owned->parent_ = nullptr;
  return owned;
}

void Node::set_process(bool enabled) {
  if (process_enabled_ == enabled) return;
  process_enabled_ = enabled;
  if (tree_ != nullptr) tree_->_node_processing_changed(this);
}

void Node::move_child(Node* child, int index) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
  if (it == children_.end()) return;
  std::unique_ptr<Node> owned = std::move(*it);
  children_.erase(it);
  // The index counts positions with the child already taken out: moving A to 2 in A, B, C leaves
  // B, C and gives B, C, A. Larger values also mean the end, negative ones the front.
  index = std::clamp(index, 0, static_cast<int>(children_.size()));
  children_.insert(children_.begin() + index, std::move(owned));
  if (tree_ != nullptr) tree_->_node_order_changed();
  request_redraw();
}

void Node::queue_free() {
  // Keeps a node from entering the tree's free queue twice.
  if (queued_free_) return;
  queued_free_ = true;
  if (tree_ != nullptr) {
    tree_->_queue_free(this);
  } else if (parent_ != nullptr) {
    // This node is gone once the statement ends, so no member may be used after it.
    parent_->remove_child(this);  // the returned owner frees it here
  }
  // A node outside any tree and without a parent is owned by the caller; nothing to free.
}

Node* Node::get_child(int index) const {
  // Negative indexes count from the end: with three children, -1 becomes 2, while -4 becomes -1
  // and gives nullptr.
  if (index < 0) index += static_cast<int>(children_.size());
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

Node* Node::get_node(const std::string& path) const {
  if (path.empty()) return nullptr;
  const Node* current = this;
  std::size_t start = 0;
  if (path[0] == '/') {
    if (tree_ == nullptr) return nullptr;
    // "/root/..." names the root itself first.
    current = nullptr;
    start = 1;
  }
  for (const std::string& part : split(path.substr(start), '/')) {
    if (part.empty() || part == ".") {
      if (current == nullptr) return nullptr;
      continue;
    }
    // Still null only at the start of an absolute path: in "/root/Main", "root" has to match the
    // root's name, and "Main" is then looked up among its children.
    if (current == nullptr) {
      if (part != tree_->root()->get_name()) return nullptr;
      current = tree_->root();
      continue;
    }
    if (part == "..") {
      current = current->parent_;
      if (current == nullptr) return nullptr;
      continue;
    }
    const Node* next = nullptr;
    // When siblings share a name, the first in child order wins.
    for (const auto& c : current->children_) {
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
  }
  return const_cast<Node*>(current);
}

Node* Node::find_child(const std::string& name, bool recursive) const {
  // Direct children are all tested before the search goes deeper, so a direct child X is found
  // ahead of an X under an earlier sibling.
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  if (!recursive) return nullptr;
  for (const auto& c : children_)
    if (Node* found = c->find_child(name, true)) return found;
  return nullptr;
}

std::string Node::get_path() const {
  std::vector<const Node*> chain;
  for (const Node* n = this; n != nullptr; n = n->parent_) chain.push_back(n);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (tree_ != nullptr || it != chain.rbegin()) out += "/";
    out += (*it)->name_;
  }
  return out;
}

void Node::propagate_notification(int what) {
  std::vector<Node*> nodes;
  std::vector<Node*> stack{this};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    nodes.push_back(n);
    // Pushed last to first so that the first child is popped first: A with children B and C is
    // listed as A, B, C. Nodes added by a handler later are not in the list.
    for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
  }
  // Handlers may free or detach nodes; only those still in place get the notification.
  std::vector<std::weak_ptr<int>> alive;
  alive.reserve(nodes.size());
  for (Node* n : nodes) alive.push_back(n->alive_);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (alive[i].expired()) continue;
    nodes[i]->_notification(what);
  }
}

bool Node::can_process() const {
  if (tree_ == nullptr) return false;
  if (!tree_->is_paused()) return true;
  for (const Node* n = this; n != nullptr; n = n->parent_) {
    // The nearest mode other than INHERIT decides, so a PAUSABLE node under an ALWAYS parent stops
    // during a pause. If the whole chain inherits, the node stops too.
    if (n->process_mode_ != PROCESS_MODE_INHERIT) return n->process_mode_ == PROCESS_MODE_ALWAYS;
  }
  return false;
}

void Node::add_to_group(const std::string& group) { groups_.insert(group); }
void Node::remove_from_group(const std::string& group) { groups_.erase(group); }

Variant Node::get_meta(const std::string& key, const Variant& fallback) const {
  auto it = meta_.find(key);
  return it == meta_.end() ? fallback : it->second;
}

bool Node::set_property(const std::string& name, const Variant& value) {
  if (name == "process_mode") {
    std::string mode = value.as_string();
    if (mode == "INHERIT") process_mode_ = PROCESS_MODE_INHERIT;
    else if (mode == "PAUSABLE") process_mode_ = PROCESS_MODE_PAUSABLE;
    else if (mode == "ALWAYS") process_mode_ = PROCESS_MODE_ALWAYS;
    else return false;
    return true;
  }
  return false;
}

std::shared_ptr<Tween> Node::create_tween() {
  if (tree_ == nullptr) return nullptr;
  auto tween = std::make_shared<Tween>();
  // The raw pointer alone cannot tell whether the node still exists, so alive_ goes with it.
  tween->bind_node(this, alive_);
  tree_->_add_tween(tween);
  return tween;
}

void Node::request_redraw() const {
  if (tree_ != nullptr) tree_->mark_redraw();
}

void Node::enter_tree_recursive(SceneTree* tree) {
  // Set before the hook so that _enter_tree can already use the tree, for example to create a
  // tween.
  tree_ = tree;
  tree->_node_entered(this);
  _enter_tree();
  // By index: _enter_tree may add children (those enter through add_child_node).
  for (std::size_t i = 0; i < children_.size(); ++i) {
    Node* c = children_[i].get();
    // A child added by a hook has entered already and must not enter twice.
    if (c->tree_ == nullptr) c->enter_tree_recursive(tree);
  }
}

void Node::exit_tree_recursive() {
  for (std::size_t i = children_.size(); i-- > 0;) {
    // The bound is checked again because an _exit_tree hook may have removed siblings.
    if (i < children_.size() && children_[i]->tree_ != nullptr) children_[i]->exit_tree_recursive();
  }
  _exit_tree();
  if (tree_ != nullptr) tree_->_node_exited(this);
  tree_ = nullptr;
}

void Node::ready_recursive() {
  std::weak_ptr<int> alive = alive_;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    children_[i]->ready_recursive();
    // A child's _ready may have destroyed this node, so its members must not be read before this
    // check.
    if (alive.expired()) return;
  }
  // ready_ is not reset on exit, so a node that is removed and added again does not get a second
  // _ready. The tree check covers a node detached by a child's _ready.
  if (!ready_ && tree_ != nullptr) {
    ready_ = true;
    _ready();
  }
}

}  // namespace sv
