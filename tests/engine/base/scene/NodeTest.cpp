/*
 * Exercises the node tree: the order of children, lookup, refused additions, removal, entering and
 * exiting, and what a node passes down to its descendants. Tests that need running nodes put them
 * under a scene and step the director with frames(), while the rest work on a loose tree. Lifetime
 * matters throughout: created and removed nodes stay valid until the autorelease pool is cleared,
 * which also happens at the end of a frame. A test that uses an unparented node beyond that point
 * therefore retains it and releases it at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/EngineFixture.h"
#include "engine/base/actions/DelayTime.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerCustom.h"
#include "engine/base/objects/AutoreleasePool.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Node.h"
#include "engine/base/scene/Scene.h"
#include "support/LogCapture.h"

namespace {

using engine::Node;
using enginetest::EngineTest;
using enginetest::ProbeNode;

using NodeTest = EngineTest;

// Reads the children in their stored order, so a test can compare the order as a list of names.
std::vector<std::string> namesOf(const Node* parent) {
    std::vector<std::string> names;
    for (const Node* child : parent->getChildren()) {
        names.push_back(child->getName());
    }
    return names;
}

Node* named(const std::string& name) {
    Node* node = Node::create();
    node->setName(name);
    return node;
}

TEST_F(NodeTest, ChildrenAreOrderedByLocalZThenByOrderOfAddition) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> additions;
        std::vector<std::string> expected;
    };
    // In the last case b and d share z 0 and come first in the order they were added; a and c
    // follow at z 1 in theirs.
    const std::vector<Case> cases = {
        {"same z keeps addition order", {{"a", 0}, {"b", 0}, {"c", 0}}, {"a", "b", "c"}},
        {"lower z first", {{"a", 2}, {"b", -1}, {"c", 0}}, {"b", "c", "a"}},
        {"ties after their group", {{"a", 1}, {"b", 0}, {"c", 1}, {"d", 0}}, {"b", "d", "a", "c"}},
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        for (const auto& [name, z] : c.additions) {
            parent->addChild(named(name), z);
        }
        EXPECT_EQ(namesOf(parent), c.expected) << c.what;
    }
}

TEST_F(NodeTest, ReorderingMovesAChildBehindItsNewEquals) {
    Node* parent = Node::create();
    Node* a = named("a");
    parent->addChild(a, 0);
    parent->addChild(named("b"), 1);
    parent->addChild(named("c"), 1);
    // Joining z 1 counts as arriving there last, so a goes behind b and c although it was added
    // before them.
    a->setLocalZOrder(1);
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"b", "c", "a"}));
    a->setLocalZOrder(1); // unchanged z keeps the place
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"b", "c", "a"}));
    parent->reorderChild(a, -2);
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(NodeTest, LookupByTagAndNameFindsTheFirstMatch) {
    Node* parent = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    parent->addChild(first, 0, 7);
    parent->addChild(second, 0, 7);
    parent->addChild(Node::create(), 0, std::string("label"));
    EXPECT_EQ(parent->getChildByTag(7), first);
    // The string overload sets a name and leaves the tag unset, so such a child cannot be found by
    // a real tag.
    EXPECT_EQ(parent->getChildByName("label")->getTag(), Node::INVALID_TAG);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(parent->getChildByName("missing"), nullptr);
    // Takes out just the first match, which makes the second child with tag 7 the one found next.
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), second);
    parent->removeChildByName("label");
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(NodeTest, AdditionsThatWouldBreakTheTreeAreRefused) {
    testsupport::LogCapture log;
    Node* root = Node::create();
    Node* child = Node::create();
    Node* grandChild = Node::create();
    root->addChild(child);
    child->addChild(grandChild);

    Node* other = Node::create();
    // Four additions that must change nothing. A second parent would leave the child in two lists,
    // and a cycle would give recursive walks such as enter, cleanup and visit no end.
    other->addChild(child);     // already has a parent
    grandChild->addChild(root); // cycle
    root->addChild(root);       // itself
    root->addChild(nullptr);

    EXPECT_EQ(child->getParent(), root);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    EXPECT_TRUE(log.contains("already has a parent"));
    EXPECT_TRUE(log.contains("cycle"));
    EXPECT_TRUE(log.contains("null child"));
}

TEST_F(NodeTest, RemovingChildrenWhileWalkingThemIsSafeAndTheyLiveToTheEndOfTheFrame) {
    Node* parent = Node::create();
    // The pool is about to be cleared and the parent has no parent of its own, so without this it
    // would be destroyed along with its children.
    parent->retain();
    for (int i = 0; i < 5; ++i) {
        parent->addChild(Node::create());
    }
    engine::AutoreleasePool::getInstance().clear(); // only the parent holds them now
    std::vector<Node*> walked;
    // The loop must walk the list as it was at the start. The first step removes two children and
    // the next three remove one each, so the live list is empty after four steps, yet all five are
    // visited.
    for (Node* child : parent->getChildren()) {
        walked.push_back(child);
        // From the second step on the child has already been removed as the front of the list, so
        // this call must do nothing for a node without a parent.
        child->removeFromParent();
        // Removing the next sibling too must not spoil the walk.
        if (!parent->getChildren().empty()) {
            parent->removeChild(parent->getChildren().front());
        }
        EXPECT_EQ(child->getParent(), nullptr); // still readable: released at frame end
    }
    EXPECT_EQ(walked.size(), 5u);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // Taken before the clear: a drop of exactly five afterwards proves that the removed children
    // were still alive here, held by the pool alone.
    const size_t alive = engine::Ref::getLiveObjectCount();
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(engine::Ref::getLiveObjectCount(), alive - 5);
    parent->release();
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningSceneDownTheTree) {
    engine::Scene* scene = engine::Scene::create();
    ProbeNode* parent = ProbeNode::create("parent", &journal);
    ProbeNode* child = ProbeNode::create("child", &journal);
    parent->addChild(child);
    scene->addChild(parent);
    EXPECT_FALSE(child->isRunning());

    director()->runWithScene(scene);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    // Children enter before their parent, so a parent's own entry code finds its subtree already
    // running. On exit the order is reversed, parent first.
    EXPECT_EQ(journal, (std::vector<std::string>{"child:enter", "parent:enter"}));

    journal.clear();
    ProbeNode* late = ProbeNode::create("late", &journal);
    // The parent is already running, so the new child enters at once, without waiting for a frame.
    parent->addChild(late);
    EXPECT_TRUE(late->isRunning());
    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    EXPECT_FALSE(late->isRunning());
    EXPECT_EQ(journal,
              (std::vector<std::string>{"late:enter", "parent:exit", "child:exit", "late:exit"}));
}

TEST_F(NodeTest, ScheduledUpdatesRunOnlyWhileTheNodeRuns) {
    engine::Scene* scene = runScene();
    ProbeNode* node = ProbeNode::create("n");
    // The node is outside the tree during whole frames, and the pool drain at the end of the first
    // would destroy it.
    node->retain();
    node->scheduleUpdate(); // not running yet: held
    frames(3);
    EXPECT_EQ(node->updates, 0);

    scene->addChild(node);
    frames(3);
    EXPECT_EQ(node->updates, 3);

    // Without cleanup the scheduled update survives the exit and picks up again on re-entry, which
    // takes the count from 3 to 5 with no new scheduleUpdate() call.
    node->removeFromParentAndCleanup(false); // exits: paused, but still scheduled
    frames(3);
    EXPECT_EQ(node->updates, 3);
    scene->addChild(node);
    frames(2);
    EXPECT_EQ(node->updates, 5);

    node->removeFromParent(); // with cleanup: the update is gone for good
    scene->addChild(node);
    frames(2);
    EXPECT_EQ(node->updates, 5);
    node->release();
}

TEST_F(NodeTest, PauseAndResumeHoldTheNodesOwnUpdatesActionsAndListenersOnly) {
    engine::Scene* scene = runScene();
    ProbeNode* parent = ProbeNode::create("parent");
    ProbeNode* child = ProbeNode::create("child");
    parent->addChild(child);
    scene->addChild(parent);
    parent->scheduleUpdate();
    child->scheduleUpdate();
    parent->runAction(engine::DelayTime::create(10.0f));

    // Holds this node alone: the child keeps getting its four updates, and the parent's action
    // stays registered while it is held.
    parent->pause();
    frames(4);
    EXPECT_EQ(parent->updates, 0);
    EXPECT_EQ(child->updates, 4);
    EXPECT_EQ(parent->getNumberOfRunningActions(), 1u);

    parent->resume();
    frames(1);
    EXPECT_EQ(parent->updates, 1);
}

TEST_F(NodeTest, ANodeMayRemoveItselfFromInsideItsOwnUpdate) {
    engine::Scene* scene = runScene();
    ProbeNode* node = ProbeNode::create("n");
    scene->addChild(node);
    node->scheduleUpdate();
    // The function being run is stored in the node itself, so destroying the node on removal would
    // pull the running code's captures from under it.
    node->onUpdate = [node](float) {
        node->removeFromParent();
        node->setPosition(1.0f, 2.0f); // still alive inside the call
    };
    frames(1); // the pool drain at the frame's end destroys it
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // A second frame shows that the scheduler kept no entry for the destroyed node; a leftover one
    // would be called here.
    frames(1);
}

TEST_F(NodeTest, CleanupDropsActionsCallbacksAndListenersOfTheWholeSubtree) {
    engine::Scene* scene = runScene();
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    child->runAction(engine::DelayTime::create(5.0f));
    child->schedule([](float) {}, 1.0f, "tick");
    auto* dispatcher = director()->getEventDispatcher();
    int heard = 0;
    auto* listener =
        engine::EventListenerCustom::create("ping", [&](engine::EventCustom*) { ++heard; });
    dispatcher->addEventListenerWithSceneGraphPriority(listener, child);

    // Only the parent is removed, so the checks on the child show that cleanup goes down the tree.
    // No frame runs afterwards, so the child can still be read.
    parent->removeFromParent();
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);
    // The listener count alone might hide one that is merely unlisted, so the event is sent to
    // show that nobody hears it.
    dispatcher->dispatchCustomEvent("ping");
    EXPECT_EQ(heard, 0);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyFromParentsThatCascade) {
    struct Case {
        bool cascade;
        uint8_t parentOpacity;
        uint8_t childOpacity;
        uint8_t displayed;
    };
    // A cascading parent scales the child: 255 * 128 / 255 = 128, 200 * 0 / 255 = 0 and 100 * 255
    // / 255 = 100. Without cascade the child shows its own 200.
    for (const Case& c : {Case{true, 128, 255, 128}, Case{true, 0, 200, 0},
                          Case{true, 255, 100, 100}, Case{false, 128, 200, 200}}) {
        Node* parent = Node::create();
        Node* child = Node::create();
        parent->setCascadeOpacityEnabled(c.cascade);
        parent->setCascadeColorEnabled(c.cascade);
        parent->addChild(child);
        parent->setOpacity(c.parentOpacity);
        child->setOpacity(c.childOpacity);
        parent->setColor(engine::Color3B(255, 0, 51));
        EXPECT_EQ(child->getDisplayedOpacity(), c.displayed);
        // Cascading changes only what is displayed; the opacity set on the child stays readable,
        // so it can be shown again later.
        EXPECT_EQ(child->getOpacity(), c.childOpacity);
        EXPECT_EQ(child->getDisplayedColor(),
                  c.cascade ? engine::Color3B(255, 0, 51) : engine::Color3B());
    }
}

TEST_F(NodeTest, CascadeReachesGrandchildrenAndEndsWhenTheChildLeaves) {
    Node* root = Node::create();
    Node* middle = Node::create();
    Node* leaf = Node::create();
    root->setCascadeOpacityEnabled(true);
    // Each link passes opacity on only if its parent cascades, so the root's value reaches the
    // leaf only with the flag set on middle too.
    middle->setCascadeOpacityEnabled(true);
    root->addChild(middle);
    middle->addChild(leaf);
    root->setOpacity(51);
    middle->setOpacity(128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 25); // 255 * 51/255 * 128/255, rounded down
    middle->removeChild(leaf);
    // Leaving the parent has to recompute the displayed value at once, back to the leaf's own 255,
    // or a removed node would stay dim.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
}

TEST_F(NodeTest, CameraMaskIsAppliedToDescendantsUnlessAskedNotTo) {
    Node* root = Node::create();
    Node* child = Node::create();
    Node* grandChild = Node::create();
    root->addChild(child);
    child->addChild(grandChild);
    EXPECT_EQ(grandChild->getCameraMask(), Node::DEFAULT_CAMERA_MASK);
    root->setCameraMask(4);
    EXPECT_EQ(grandChild->getCameraMask(), 4);
    // Passing false limits the change to the root, so the child keeps the 4 it received from the
    // call before.
    root->setCameraMask(2, false);
    EXPECT_EQ(root->getCameraMask(), 2);
    EXPECT_EQ(child->getCameraMask(), 4);
}

TEST_F(NodeTest, TwoDimensionalRotationIsTheZOfTheThreeDimensionalOne) {
    Node* node = Node::create();
    node->setRotation3D(engine::Vec3(10.0f, 20.0f, 30.0f));
    EXPECT_EQ(node->getRotation(), 30.0f);
    node->setRotation(45.0f);
    // Setting the 2D angle replaces z only; the x and y angles survive.
    EXPECT_EQ(node->getRotation3D(), engine::Vec3(10.0f, 20.0f, 45.0f));

    node->setScale(2.0f);
    EXPECT_EQ(node->getScale3D(), engine::Vec3(2.0f, 2.0f, 2.0f));
    node->setScale(3.0f, 4.0f);
    // The two-argument form leaves z alone, so the 2 is what the uniform setScale() above put
    // there.
    EXPECT_EQ(node->getScale3D(), engine::Vec3(3.0f, 4.0f, 2.0f));
    node->setPosition3D(engine::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(node->getPosition(), engine::Vec2(1.0f, 2.0f));
    EXPECT_EQ(node->getPositionZ(), 3.0f);
}

// Writes its name to a list instead of drawing, so a visit can be checked without a renderer.
class DrawRecorder : public Node {
public:
    static DrawRecorder* create(const std::string& name, std::vector<std::string>* drawn) {
        auto* node = engine::createObject<DrawRecorder>();
        node->setName(name);
        node->drawn_ = drawn;
        return node;
    }
    void draw(engine::Renderer*, const engine::Mat4&, uint32_t) override {
        drawn_->push_back(getName());
    }

private:
    // Not owned, and set only after construction. draw() uses it unchecked, so nodes have to be
    // made through create() and the list must outlive their last visit.
    std::vector<std::string>* drawn_ = nullptr;
};

TEST_F(NodeTest, VisitDrawsNegativeZChildrenFirstAndSkipsHiddenSubtrees) {
    std::vector<std::string> drawn;
    DrawRecorder* root = DrawRecorder::create("root", &drawn);
    // The root has no parent; this reference keeps it and its subtree alive until the release at
    // the end.
    root->retain();
    DrawRecorder* behind = DrawRecorder::create("behind", &drawn);
    DrawRecorder* front = DrawRecorder::create("front", &drawn);
    DrawRecorder* hidden = DrawRecorder::create("hidden", &drawn);
    hidden->addChild(DrawRecorder::create("under-hidden", &drawn));
    hidden->setVisible(false);
    // Added in the opposite order to their z values, so the expected result cannot come from the
    // order of addition.
    root->addChild(front, 1);
    root->addChild(behind, -1);
    root->addChild(hidden, 0);
    root->visit();
    // A node draws itself after its children with negative z and before the others. The hidden
    // child would come between root and front, but neither it nor its visible child is drawn.
    EXPECT_EQ(drawn, (std::vector<std::string>{"behind", "root", "front"}));
    root->release();
}

} // namespace
