/*
 * Checks the scene tree and what runs on it: node paths and ownership, the order of hooks,
 * pausing, timers, signals and tweens. Most tests build a small tree, advance it by hand with
 * process_frame and a chosen time step, then compare a journal of strings or captured variables
 * with the expected outcome. No real clock is involved, so the timing results follow from the
 * steps alone. Journal-keeping nodes hold a plain pointer to a vector owned by the test, which is
 * declared before the tree so that it outlives the nodes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/signal.h"
#include "engine/scene/tween.h"

using namespace sv;

namespace {

// Records its hooks into a shared journal.
class Probe : public Node {
 public:
  // Processing is switched on here because a plain Node has it off.
  Probe(std::string name, std::vector<std::string>* log) : Node(std::move(name)), log_(log) { set_process(true); }
  void _ready() override { log_->push_back("ready:" + get_name()); }
  void _process(double) override { log_->push_back("process:" + get_name()); }
  void _input(InputEvent& e) override {
    // The entry is written before the event is consumed, so a node that stops an event still shows
    // up in the journal.
    log_->push_back("input:" + get_name());
    if (consume) e.consume();
  }
  void _notification(int what) override { log_->push_back("note:" + get_name() + ":" + std::to_string(what)); }
  bool consume = false;

 private:
  // Not owned. The vector must live at least as long as the node.
  std::vector<std::string>* log_;
};

// Keeps the entries that start with the prefix, in their original order. rfind with position 0 can
// match only at the very start, so it works as a starts-with test.
std::vector<std::string> only(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : log)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

}  // namespace

TEST(Node, PathsResolveChildrenParentsAndTheRoot) {
  SceneTree tree;
  auto* main = tree.set_current_scene(std::make_unique<Node>("Main"));
  auto* layers = main->create_child<Node>("Layers");
  auto* plant = layers->create_child<Node>("Plant");
  layers->create_child<Node>("Pot");
  auto* ui = main->create_child<Node>("UIOverlay");

  EXPECT_EQ(main->get_node("Layers/Plant"), plant);
  EXPECT_EQ(plant->get_node(".."), layers);
  EXPECT_EQ(plant->get_node("../../UIOverlay"), ui);
  EXPECT_EQ(plant->get_node("."), plant);
  // An absolute path names the root itself first, then the current scene. Pot was created after
  // Plant, so it is child 1 of Layers.
  EXPECT_EQ(ui->get_node("/root/Main/Layers/Pot"), layers->get_child(1));
  EXPECT_EQ(plant->get_path(), "/root/Main/Layers/Plant");
  // Among the failures: climbing above the root, an absolute path that leaves out "root", and a
  // step below a leaf. Each gives null.
  for (const char* missing : {"Layers/Nope", "Nope", "../../../../x", "", "/Main", "Layers/Plant/Deeper"})
    EXPECT_EQ(main->get_node(missing), nullptr) << missing;
  EXPECT_EQ(main->find_child("Pot"), layers->get_child(1));
  // With false the search stops at direct children, and Pot is a grandchild of Main.
  EXPECT_EQ(main->find_child("Pot", false), nullptr);
  EXPECT_EQ(main->get_node_as<Node>("Layers"), layers);
}

TEST(Node, ReadyRunsOnceChildrenFirstWhenEnteringTheTree) {
  std::vector<std::string> log;
  SceneTree tree;
  auto scene = std::make_unique<Probe>("A", &log);
  auto* b = scene->add_child(std::make_unique<Probe>("B", &log));
  b->add_child(std::make_unique<Probe>("C", &log));
  scene->add_child(std::make_unique<Probe>("D", &log));
  EXPECT_TRUE(log.empty()) << "no hooks outside a tree";
  Node* a = tree.set_current_scene(std::move(scene));
  // Each node follows its own children: C before B, then B's sibling D, and A after its whole
  // subtree.
  EXPECT_EQ(only(log, "ready"), (std::vector<std::string>{"ready:C", "ready:B", "ready:D", "ready:A"}));
  // Moving a ready node elsewhere does not run _ready again.
  auto detached = a->remove_child(b);
  EXPECT_FALSE(b->is_inside_tree());
  a->add_child_node(std::move(detached));
  // Still the four entries from the first entry into the tree; B and C added none when they came
  // back.
  EXPECT_EQ(only(log, "ready").size(), 4u);
  EXPECT_TRUE(b->is_inside_tree());
}

TEST(Node, GroupsAndMeta) {
  SceneTree tree;
  auto* main = tree.set_current_scene(std::make_unique<Node>("Main"));
  auto* a = main->create_child<Node>("A");
  auto* b = a->create_child<Node>("B");
  main->create_child<Node>("C");
  // B joins before its parent A, yet the result below lists A first. Order in a group comes from
  // the tree, not from the order of joining.
  b->add_to_group("dust");
  a->add_to_group("dust");
  EXPECT_EQ(tree.get_nodes_in_group("dust"), (std::vector<Node*>{a, b})) << "tree order";
  a->remove_from_group("dust");
  EXPECT_FALSE(a->is_in_group("dust"));
  EXPECT_TRUE(tree.get_nodes_in_group("nothing").empty());

  main->set_meta("started_from_splash", true);
  EXPECT_TRUE(main->has_meta("started_from_splash"));
  EXPECT_TRUE(main->get_meta("started_from_splash", false).as_bool());
  // A missing key gives back the caller's fallback.
  EXPECT_EQ(main->get_meta("missing", 7).as_int(), 7);
  main->remove_meta("started_from_splash");
  EXPECT_FALSE(main->has_meta("started_from_splash"));
}

TEST(Node, QueueFreeWaitsForTheEndOfTheFrame) {
  std::vector<std::string> log;
  SceneTree tree;
  auto* main = tree.set_current_scene(std::make_unique<Node>("Main"));
  auto* a = main->add_child(std::make_unique<Probe>("A", &log));
  // The weak pointer expires when the node is destroyed, so the test can watch for the deletion
  // without touching a pointer that may dangle.
  std::weak_ptr<void> alive = a->lifetime();
  a->queue_free();
  a->queue_free();  // twice is harmless
  EXPECT_FALSE(alive.expired());
  // One frame both skips the node's process step and deletes it at the end.
  tree.process_frame(0.016);
  EXPECT_TRUE(alive.expired());
  EXPECT_EQ(main->get_child_count(), 0);
  EXPECT_TRUE(only(log, "process").empty()) << "a node queued for deletion no longer processes";
}

TEST(Node, AQueuedFreeDiesWithItsNodeAndSparesANewNodeAtTheSameAddress) {
  SceneTree tree;
  auto* main = tree.set_current_scene(std::make_unique<Node>("Main"));
  Node* queued = main->create_child<Node>("Queued");
  queued->queue_free();
  // The returned unique_ptr is discarded, so the node is destroyed on this line while its request
  // to be freed is still queued.
  main->remove_child(queued);  // destroyed before the frame ends
  // The allocator tends to hand the same block straight back.
  std::vector<std::weak_ptr<void>> fresh;
  // Several nodes raise the chance that one lands on the old address. A queue that remembered bare
  // addresses would then delete a fresh node by mistake.
  for (int i = 0; i < 4; ++i) fresh.push_back(main->create_child<Node>("Fresh")->lifetime());
  tree.process_frame(0.016);
  for (const auto& f : fresh) EXPECT_FALSE(f.expired());
  EXPECT_EQ(main->get_child_count(), 4);
}

TEST(Node, NodesFreedDuringProcessAreSkippedNotTouched) {
  std::vector<std::string> log;
  SceneTree tree;
  auto* main = tree.set_current_scene(std::make_unique<Node>("Main"));
  // Removes another node in the middle of the process walk, when the victim's turn in that same
  // frame is still to come.
  struct Killer : Node {
    Killer() { set_process(true); }
    Node* victim = nullptr;
    void _process(double) override {
      if (victim) get_parent()->remove_child(victim);  // destroyed at once
      victim = nullptr;
    }
  };
  // The killer must be added before the victim: the walk follows tree order, and the other way
  // round the victim would already have processed.
  auto* killer = main->create_child<Killer>();
  killer->victim = main->add_child(std::make_unique<Probe>("Victim", &log));
  tree.process_frame(0.016);
  EXPECT_TRUE(only(log, "process").empty());
}

// The process mode passes down until a descendant sets its own. Bridge hands ALWAYS to its child,
// while the node under Menu opts back into pausing; Main and Room keep the default and stop as
// well.
TEST(SceneTree, PauseLetsOnlyAlwaysSubtreesProcessAndReceiveInput) {
  std::vector<std::string> log;
  SceneTree tree;
  auto* main = tree.set_current_scene(std::make_unique<Probe>("Main", &log));
  auto* bridge = main->add_child(std::make_unique<Probe>("Bridge", &log));
  bridge->set_process_mode(Node::PROCESS_MODE_ALWAYS);
  bridge->add_child(std::make_unique<Probe>("BridgeChild", &log));  // inherits ALWAYS
  auto* menu = main->add_child(std::make_unique<Probe>("Menu", &log));
  menu->set_process_mode(Node::PROCESS_MODE_ALWAYS);
  auto* stops = menu->add_child(std::make_unique<Probe>("Pausable", &log));
  stops->set_process_mode(Node::PROCESS_MODE_PAUSABLE);
  main->add_child(std::make_unique<Probe>("Room", &log));

  tree.set_paused(true);
  // Drops what was recorded while the tree was being built, such as the ready entries.
  log.clear();
  tree.process_frame(0.016);
  InputEvent e = InputEvent::key_event(Key::ESCAPE, true);
  tree.dispatch_input(e);
  EXPECT_EQ(only(log, "process"),
            (std::vector<std::string>{"process:Bridge", "process:BridgeChild", "process:Menu"}));
  // Input runs through the same three nodes as processing did, but in reverse tree order.
  EXPECT_EQ(only(log, "input"), (std::vector<std::string>{"input:Menu", "input:BridgeChild", "input:Bridge"}));

  tree.set_paused(false);
  log.clear();
  tree.process_frame(0.016);
  // All six probes run again: Main, Bridge, BridgeChild, Menu, Pausable and Room.
  EXPECT_EQ(only(log, "process").size(), 6u);
}

TEST(SceneTree, InputGoesInReverseTreeOrderAndStopsWhenConsumed) {
  std::vector<std::string> log;
  SceneTree tree;
  auto* main = tree.set_current_scene(std::make_unique<Probe>("Main", &log));
  auto* a = main->add_child(std::make_unique<Probe>("A", &log));
  a->add_child(std::make_unique<Probe>("A1", &log));
  auto* b = main->add_child(std::make_unique<Probe>("B", &log));
  InputEvent e = InputEvent::key_event(Key::F11, true);
  tree.dispatch_input(e);
  // Tree order is Main, A, A1, B. Reversed, the last sibling hears the event first and a child
  // hears it before its parent.
  EXPECT_EQ(only(log, "input"), (std::vector<std::string>{"input:B", "input:A1", "input:A", "input:Main"}));
  log.clear();
  // B comes first in the reversed order, so once it consumes the event neither A's branch nor Main
  // hears of it.
  b->consume = true;
  InputEvent e2 = InputEvent::key_event(Key::F11, true);
  tree.dispatch_input(e2);
  EXPECT_TRUE(e2.consumed);
  EXPECT_EQ(only(log, "input"), (std::vector<std::string>{"input:B"}));
}

TEST(SceneTree, NotificationsReachEveryNodeParentsFirst) {
  std::vector<std::string> log;
  SceneTree tree;
  auto* main = tree.set_current_scene(std::make_unique<Probe>("Main", &log));
  // add_child returns the added node, so the second call hangs A1 under A, not under Main.
  main->add_child(std::make_unique<Probe>("A", &log))->add_child(std::make_unique<Probe>("A1", &log));
  tree.notify_all(Node::NOTIFICATION_WM_CLOSE_REQUEST);
  std::string w = std::to_string(Node::NOTIFICATION_WM_CLOSE_REQUEST);
  EXPECT_EQ(only(log, "note"), (std::vector<std::string>{"note:Main:" + w, "note:A:" + w, "note:A1:" + w}));
}

TEST(SceneTree, FrameOrderIsTimersTweensProcessDeferredThenFrees) {
  std::vector<std::string> log;
  SceneTree tree;
  auto* main = tree.set_current_scene(std::make_unique<Probe>("Main", &log));
  // Clears the ready entry that Main wrote on entering the tree.
  log.clear();
  auto timer = tree.create_timer(0.01);
  timer->timeout.connect([&] { log.push_back("timer"); });
  auto tween = main->create_tween();
  tween->tween_callback([&] { log.push_back("tween"); });
  tree.call_deferred([&] {
    log.push_back("deferred1");
    // Queued by a deferred call: still this frame.
    tree.call_deferred([&] { log.push_back("deferred2"); });
  });
  // The 0.016 s step is longer than the 0.01 s timer, so the timer fires in this one frame along
  // with everything else. The deferred queue is drained until empty, which is why the nested call
  // runs too.
  tree.process_frame(0.016);
  EXPECT_EQ(log, (std::vector<std::string>{"timer", "tween", "process:Main", "deferred1", "deferred2"}));
}

TEST(SceneTree, TimersCountGameTimeAndHonourPause) {
  SceneTree tree;
  int fired = 0, fired_always = 0;
  // The second argument says whether the timer keeps counting while the tree is paused.
  tree.create_timer(0.05, false)->timeout.connect([&] { ++fired; });
  tree.create_timer(0.05, true)->timeout.connect([&] { ++fired_always; });
  tree.set_paused(true);
  // Five steps of 0.02 s make 0.1 s. The unpaused timer passes 0.05 s on the third step and does
  // not fire again, as a timer is one-shot.
  for (int i = 0; i < 5; ++i) tree.process_frame(0.02);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(fired_always, 1);
  tree.set_paused(false);
  // The paused timer lost nothing and still has its full 0.05 s to go.
  EXPECT_NEAR(tree.time_to_next_event(), 0.05, 1e-9);
  for (int i = 0; i < 3; ++i) tree.process_frame(0.02);
  EXPECT_EQ(fired, 1);
  // With no timer left and no processing node, nothing is scheduled, and infinity says so.
  EXPECT_EQ(tree.time_to_next_event(), std::numeric_limits<double>::infinity());
}

// A node with work at a known time: it says when, and counts its frames.
class Stepper : public Node {
 public:
  Stepper(std::string name, std::vector<std::string>* log, double due) : Node(std::move(name)), log_(log), due_(due) {
    set_process(true);
  }
  void _process(double) override { log_->push_back("process:" + get_name()); }
  // Seconds until this node next has work; the tree takes it into account when it works out
  // time_to_next_event.
  double _time_to_next_process() const override { return due_; }
  // How many seconds past its due time the node can wait in order to share a wake-up with
  // something else.
  double _process_slack() const override { return slack_; }
  // Public so that a test can change the schedule after the node has joined the tree.
  double due_;
  double slack_ = 0.0;

 private:
  std::vector<std::string>* log_;
};

TEST(SceneTree, OnlyProcessingNodesAreVisitedInTreeOrderAsTheyTurnOnAndOff) {
  std::vector<std::string> log;
  SceneTree tree;
  auto* main = tree.set_current_scene(std::make_unique<Node>("Main"));
  auto* a = main->add_child(std::make_unique<Probe>("A", &log));
  auto* idle = main->create_child<Node>("Idle");  // a plain node does not process
  auto* b = idle->add_child(std::make_unique<Probe>("B", &log));
  EXPECT_FALSE(idle->is_processing());
  // Idle does not process, yet its child B is listed: a parent that is off does not switch off its
  // subtree.
  EXPECT_EQ(tree.processing_nodes(), (std::vector<Node*>{a, b}));

  tree.process_frame(0.016);
  EXPECT_EQ(only(log, "process"), (std::vector<std::string>{"process:A", "process:B"}));

  log.clear();
  main->move_child(idle, 0);  // B now comes first
  // With A off, B should run alone, which also shows that the list of processing nodes is brought
  // up to date after the move.
  a->set_process(false);
  tree.process_frame(0.016);
  EXPECT_EQ(only(log, "process"), (std::vector<std::string>{"process:B"}));

  log.clear();
  a->set_process(true);
  // Only the parent is removed, but B has to drop out of the walk with it, even though its own
  // processing flag stays on.
  std::unique_ptr<Node> detached = main->remove_child(idle);  // B leaves with its parent
  tree.process_frame(0.016);
  EXPECT_EQ(only(log, "process"), (std::vector<std::string>{"process:A"}));
  EXPECT_EQ(tree.processing_nodes(), (std::vector<Node*>{a}));

  log.clear();
  main->add_child(std::move(detached));  // and comes back processing
  tree.process_frame(0.016);
  // Idle was appended this time, so B now follows A.
  EXPECT_EQ(only(log, "process"), (std::vector<std::string>{"process:A", "process:B"}));
}

TEST(SceneTree, ANodeTurnedOnDuringTheWalkRunsThisFrameOnlyWhenItComesLater) {
  std::vector<std::string> log;
  SceneTree tree;
  auto* main = tree.set_current_scene(std::make_unique<Node>("Main"));
  // Turns other nodes on from inside its own process step, then empties the list so that it acts
  // once.
  struct Switch : Node {
    Switch() { set_process(true); }
    std::vector<Node*> turn_on;
    void _process(double) override {
      for (Node* n : turn_on) n->set_process(true);
      turn_on.clear();
    }
  };
  auto* earlier = main->add_child(std::make_unique<Probe>("Earlier", &log));
  // The position between Earlier and Later is the point of the test: one neighbour is behind the
  // walk and the other ahead of it.
  auto* sw = main->create_child<Switch>();
  auto* later = main->add_child(std::make_unique<Probe>("Later", &log));
  earlier->set_process(false);
  later->set_process(false);
  sw->turn_on = {earlier, later};
  tree.process_frame(0.016);
  // The walk had already passed Earlier, so that node waits for the next frame; Later was still
  // ahead and runs at once.
  EXPECT_EQ(only(log, "process"), (std::vector<std::string>{"process:Later"}));
  log.clear();
  tree.process_frame(0.016);
  EXPECT_EQ(only(log, "process"), (std::vector<std::string>{"process:Earlier", "process:Later"}));
}

TEST(SceneTree, TheNextEventIsTheEarliestOfTimersAndProcessingNodesThatMayRun) {
  std::vector<std::string> log;
  SceneTree tree;
  auto* main = tree.set_current_scene(std::make_unique<Node>("Main"));
  auto* slow = main->add_child(std::make_unique<Stepper>("Slow", &log, 30.0));
  auto* soon = main->add_child(std::make_unique<Stepper>("Soon", &log, 2.5));
  tree.create_timer(10.0);
  // The candidates are 30, 10 and 2.5 seconds, and the smallest wins.
  EXPECT_DOUBLE_EQ(tree.time_to_next_event(), 2.5);

  soon->set_process(false);  // a node that does not process wakes nobody
  EXPECT_DOUBLE_EQ(tree.time_to_next_event(), 10.0);

  soon->set_process(true);
  soon->set_process_mode(Node::PROCESS_MODE_PAUSABLE);
  // Slow still counts during the pause, but its 30 s lies beyond the 10 s timer.
  slow->set_process_mode(Node::PROCESS_MODE_ALWAYS);
  tree.set_paused(true);  // a paused node neither; the timer runs on while paused
  EXPECT_DOUBLE_EQ(tree.time_to_next_event(), 10.0);

  tree.set_paused(false);
  soon->due_ = std::numeric_limits<double>::infinity();
  // A time in the past is raised to zero, so the caller never gets a negative wait.
  slow->due_ = -1.0;  // overdue counts as now
  EXPECT_DOUBLE_EQ(tree.time_to_next_event(), 0.0);
}

TEST(SceneTree, AStepWithSlackWaitsForTheNextDueStepWithinItsSlack) {
  struct Step {
    double due, slack;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    double timer;  // < 0: none
    double wake;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The expected values follow one rule: take the smallest due + slack as the limit, then wake at
  // the latest due time not beyond it. In the case with three steps the limits are 0.15, 0.62 and
  // 0.2, so the limit is 0.15; of the due times 0.05, 0.12 and 0.2, the latest that fits is 0.12.
  // A timer counts as a step without slack.
  const std::vector<Case> cases = {
      {"alone it is on time", {{0.05, 0.2}}, -1.0, 0.05},
      {"it waits for a step within its slack", {{0.05, 0.2}, {0.15, 0.0}}, -1.0, 0.15},
      {"and for a timer", {{0.05, 0.2}}, 0.2, 0.2},
      {"not past its slack", {{0.05, 0.2}, {0.3, 0.0}}, -1.0, 0.05},
      {"a step before it is not delayed", {{0.05, 0.0}, {0.15, 0.2}}, -1.0, 0.05},
      {"two with slack meet at the later", {{0.05, 0.2}, {0.2, 0.2}}, -1.0, 0.2},
      {"the earliest limit bounds both", {{0.05, 0.1}, {0.12, 0.5}, {0.2, 0.0}}, -1.0, 0.12},
      {"nothing scheduled", {{inf, 0.2}}, -1.0, inf},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    SceneTree tree;
    auto* main = tree.set_current_scene(std::make_unique<Node>("Main"));
    // Slack is set through the returned pointer, before the tree is asked for its next event.
    for (const Step& st : c.steps) main->add_child(std::make_unique<Stepper>("S", &log, st.due))->slack_ = st.slack;
    if (c.timer >= 0.0) tree.create_timer(c.timer);
    EXPECT_DOUBLE_EQ(tree.time_to_next_event(), c.wake) << c.name;
  }
}

TEST(Signal, SlotsMayDisconnectThemselvesAndOthersDuringEmit) {
  Signal<int> s;
  std::vector<std::string> log;
  // Declared ahead of the first slot, which needs it before the second connection exists. The
  // capture is by reference, so the slot reads the id assigned later.
  int second = 0;
  int first = s.connect([&](int v) {
    log.push_back("first" + std::to_string(v));
    s.disconnect(first);
    s.disconnect(second);
  });
  second = s.connect([&](int v) { log.push_back("second" + std::to_string(v)); });
  s.connect([&](int v) {
    log.push_back("third" + std::to_string(v));
    // Every run of the third slot adds one more connection. The second emit therefore reports
    // "late" once, from the slot added by the first emit, and the one it adds itself stays silent.
    s.connect([&](int) { log.push_back("late"); });  // waits for the next emit
  });
  s.emit(1);
  // The first slot removed the second before its turn came, so "second1" is absent although the
  // emit was already under way.
  EXPECT_EQ(log, (std::vector<std::string>{"first1", "third1"}));
  log.clear();
  s.emit(2);
  EXPECT_EQ(log, (std::vector<std::string>{"third2", "late"}));
  EXPECT_FALSE(s.is_connected(first));
}

TEST(Signal, GuardedSlotsStopWhenTheirNodeIsGone) {
  Signal<> s;
  int calls = 0;
  auto node = std::make_unique<Node>("Listener");
  // The node's lifetime guards the connection: once the node is gone, the slot is no longer
  // called.
  s.connect([&] { ++calls; }, node->lifetime());
  s.emit();
  node.reset();
  s.emit();
  EXPECT_EQ(calls, 1);
  // The connection to the dead node is no longer counted either, so nobody has to disconnect it by
  // hand.
  EXPECT_EQ(s.connection_count(), 0u);
}

TEST(Tween, EasingsStartAtZeroEndAtOneAndBendTheRightWay) {
  struct Case {
    Tween::Ease ease;
    double at_quarter;
  };
  // Values at t = 0.25: quadratic in is 0.25² = 0.0625, out is 1 - 0.75² = 0.4375, in-out is 2 ·
  // 0.25² = 0.125; cubic in is 0.25³ = 0.015625 and out is 1 - 0.75³ = 0.578125.
  const Case cases[] = {{Tween::LINEAR, 0.25},      {Tween::QUAD_IN, 0.0625},    {Tween::QUAD_OUT, 0.4375},
                        {Tween::QUAD_IN_OUT, 0.125}, {Tween::CUBIC_IN, 0.015625}, {Tween::CUBIC_OUT, 0.578125}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(Tween::ease(c.ease, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(Tween::ease(c.ease, 1.0), 1.0);
    EXPECT_NEAR(Tween::ease(c.ease, 0.25), c.at_quarter, 1e-12) << c.ease;
    EXPECT_DOUBLE_EQ(Tween::ease(c.ease, 2.0), 1.0) << "clamped";
  }
  EXPECT_DOUBLE_EQ(Tween::ease(Tween::QUAD_IN_OUT, 0.5), 0.5);
  // The second half mirrors the first: 1 - 2 · 0.25² = 0.875.
  EXPECT_NEAR(Tween::ease(Tween::QUAD_IN_OUT, 0.75), 0.875, 1e-12);
}

TEST(Tween, StepsRunInSequenceWithExactEndValuesAndCarryOverTime) {
  SceneTree tree;
  auto* main = tree.set_current_scene(std::make_unique<Node>("Main"));
  std::vector<std::string> log;
  float alpha = -1.0f;
  Color tint;
  auto tw = main->create_tween();
  // Steps queue up in call order, and each starts when the one before it has ended.
  tw->tween_float([&](float v) { alpha = v; }, 0.0f, 0.7f, 0.5, Tween::QUAD_OUT)
      .tween_interval(0.25)
      .tween_callback([&] { log.push_back("after interval"); })
      .tween_color([&](const Color& c) { tint = c; }, Color::white(), Color(0.2f, 0.3f, 0.4f, 0.5f), 0.5);
  bool finished = false;
  tw->finished.connect([&] { finished = true; });

  // Half of the 0.5 s fade: quadratic out at 0.5 is 1 - 0.5² = 0.75, so alpha is 0.7 · 0.75 =
  // 0.525.
  tree.process_frame(0.25);
  EXPECT_NEAR(alpha, 0.7 * 0.75, 1e-6);
  tree.process_frame(0.5);  // ends the float (exactly 0.7) and the interval in one frame
  // Compared exactly, because a finished step must deliver its end value without rounding left
  // over from the interpolation.
  EXPECT_EQ(alpha, 0.7f);
  EXPECT_EQ(log, (std::vector<std::string>{"after interval"}));
  EXPECT_FALSE(finished);
  // The colour step is linear and half done: red goes from 1 to 0.2 and stands at 0.6.
  tree.process_frame(0.25);
  EXPECT_NEAR(tint.r, 0.6f, 1e-6);
  // Far more time than the step has left; the colour stops at its end value and does not
  // overshoot.
  tree.process_frame(1.0);
  EXPECT_EQ(tint, Color(0.2f, 0.3f, 0.4f, 0.5f));
  EXPECT_TRUE(finished);
  EXPECT_FALSE(tw->is_valid());
}

TEST(Tween, ParallelStepsRunTogether) {
  SceneTree tree;
  float a = 0, b = 0, c = 0;
  auto tw = tree.create_tween();
  // parallel() joins the next step to the one before it. The first two form a group that lasts as
  // long as its longer member, one second, and the third starts after that.
  tw->tween_float([&](float v) { a = v; }, 0, 1, 1.0)
      .parallel()
      .tween_float([&](float v) { b = v; }, 0, 1, 0.5)
      .tween_float([&](float v) { c = v; }, 0, 1, 1.0);
  tree.process_frame(0.5);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_FLOAT_EQ(b, 1.0f);
  EXPECT_FLOAT_EQ(c, 0.0f) << "waits for the parallel group";
  // The first step reaches its end here and closes the group, leaving no time over for the third.
  tree.process_frame(0.5);
  EXPECT_FLOAT_EQ(a, 1.0f);
  tree.process_frame(0.5);
  EXPECT_FLOAT_EQ(c, 0.5f);

  float x = 0, y = 0;
  auto all = tree.create_tween();
  // set_parallel() makes the steps that follow run side by side, with no need for parallel()
  // between them.
  all->set_parallel().tween_float([&](float v) { x = v; }, 0, 1, 1.0).tween_float([&](float v) { y = v; }, 0, 2, 1.0);
  tree.process_frame(0.5);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_FLOAT_EQ(y, 1.0f);
}

TEST(Tween, KilledOrOrphanedTweensStopWithoutFinishing) {
  SceneTree tree;
  auto* main = tree.set_current_scene(std::make_unique<Node>("Main"));
  auto* n = main->create_child<Node>("Fading");
  float v = 0;
  int finished = 0;
  // Created through the node, so the tween is tied to it. The one made through the tree below has
  // no node and is stopped by hand.
  auto bound = n->create_tween();
  bound->tween_float([&](float x) { v = x; }, 0, 1, 1.0);
  bound->finished.connect([&] { ++finished; });
  auto killed = tree.create_tween();
  killed->tween_callback([&] { ++finished; });
  killed->kill();
  tree.process_frame(0.25);
  n->queue_free();
  tree.process_frame(0.25);  // frees the node at the end of this frame
  // The node is gone by now. The value is noted so that the next frame, long enough to complete
  // the fade, can show that it no longer moves.
  float before = v;
  tree.process_frame(1.0);
  EXPECT_FLOAT_EQ(v, before);
  // Neither the finished signal of the orphaned tween nor the callback of the killed one has run.
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(bound->is_valid());

  // A bound tween pauses with its node.
  auto* still = main->create_child<Node>("Still");
  float s = 0;
  still->create_tween()->tween_float([&](float x) { s = x; }, 0, 1, 1.0);
  tree.set_paused(true);
  tree.process_frame(0.5);
  EXPECT_FLOAT_EQ(s, 0.0f);
  // The tree is still paused; the changed mode of the node alone lets its tween run on, 0.5 s into
  // a one-second fade.
  still->set_process_mode(Node::PROCESS_MODE_ALWAYS);
  tree.process_frame(0.5);
  EXPECT_FLOAT_EQ(s, 0.5f);
}

TEST(Tween, AWaitLetsTheLoopSleepAndNeedsNoRedraw) {
  SceneTree tree;
  float v = 0;
  auto tw = tree.create_tween();
  tw->tween_interval(2.0).tween_float([&](float x) { v = x; }, 0, 1, 1.0);
  // Starts from a cleared flag, so the check below reflects the waiting frame alone.
  tree.clear_redraw();
  tree.process_frame(0.5);
  EXPECT_FALSE(tree.needs_redraw());
  // 2.0 s of waiting less the 0.5 s already spent. The loop can sleep that long because a wait
  // changes nothing on screen.
  EXPECT_DOUBLE_EQ(tree.time_to_next_event(), 1.5);
  tree.process_frame(1.75);  // the wait ends inside this frame, the fade begins
  EXPECT_TRUE(tree.needs_redraw());
  // 1.5 s of the 1.75 s step finish the wait, and the remaining 0.25 s goes into the one-second
  // fade.
  EXPECT_FLOAT_EQ(v, 0.25f);
  // A running fade has something new to show on each frame, so the next one is due at once.
  EXPECT_DOUBLE_EQ(tree.time_to_next_event(), 0.0);
}
