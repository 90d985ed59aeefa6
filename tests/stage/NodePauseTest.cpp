/*
 * Checks that NodePause restarts just the nodes that a pause has stopped. The calls go in a fixed
 * order: begin looks at the tree before anything is paused, the game pauses and partly resumes it,
 * settle takes stock of the result, and end restarts what was recorded. The fixture builds a small
 * tree under root for this.
 */
#include <gtest/gtest.h>

#include "engine/base/scene/Node.h"
#include "engine/base/scene/Scene.h"
#include "hero/Utils.h"
#include "stage/NodePause.h"
#include "support/DirectorFixture.h"

namespace {

using tavelorn::NodePause;
using tavelorn::Utils;

class NodePauseTest : public testsupport::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        engine::Scene* scene = runScene();
        root = engine::Node::create();
        scene->addChild(root);
        // std::ref lets the loop assign to the fields themselves; a plain list of the pointers
        // would hold copies.
        for (engine::Node*& node : {std::ref(kept), std::ref(held), std::ref(pausedBefore)}) {
            node = engine::Node::create();
            root->addChild(node);
        }
        inside = engine::Node::create();
        kept->addChild(inside);
    }

    engine::Node* root = nullptr;
    engine::Node* kept = nullptr; // resumed by the pause, as the terrain is
    engine::Node* held = nullptr;
    engine::Node* pausedBefore = nullptr;
    engine::Node* inside = nullptr;
};

// The game's pause: the whole tree, then some of it running again.
TEST_F(NodePauseTest, TheEndRestartsWhatThePauseStoppedAndNothingElse) {
    pausedBefore->pause();
    inside->pause();
    NodePause pause;
    pause.begin(root);
    Utils::pauseNode(root);
    Utils::resumeNode(kept);
    pause.settle(root);

    EXPECT_TRUE(NodePause::isPaused(root));
    EXPECT_TRUE(NodePause::isPaused(held));
    EXPECT_FALSE(NodePause::isPaused(kept));
    EXPECT_TRUE(NodePause::isPaused(inside)) << "paused before, not restarted by the pause";
    // The two are root and held. The nodes pausedBefore and inside were already paused at begin,
    // and kept is running again when settle is called.
    EXPECT_EQ(pause.stoppedCount(), 2u);

    pause.end();
    EXPECT_FALSE(NodePause::isPaused(root));
    EXPECT_FALSE(NodePause::isPaused(held));
    EXPECT_TRUE(NodePause::isPaused(pausedBefore));
    EXPECT_TRUE(NodePause::isPaused(inside));
    EXPECT_FALSE(pause.isUnderWay());
}

TEST_F(NodePauseTest, ASecondPauseKeepsTheFirstsRecordAndAnEndWithoutOneDoesNothing) {
    NodePause pause;
    pause.end();
    EXPECT_FALSE(NodePause::isPaused(root));

    pause.begin(root);
    Utils::pauseNode(root);
    pause.settle(root);
    pause.begin(root); // everything is paused now: it must not count as paused before
    pause.settle(root);
    pause.end();
    EXPECT_FALSE(NodePause::isPaused(held));
    // Nothing was paused ahead in this test, so this node has to run again as well, despite its
    // name.
    EXPECT_FALSE(NodePause::isPaused(pausedBefore));
}

TEST_F(NodePauseTest, ANodeTakenOffTheStageMeanwhileIsNotRestarted) {
    NodePause pause;
    pause.begin(root);
    Utils::pauseNode(root);
    pause.settle(root);
    // Holds a reference across removeFromParent, which gives up the parent's one, so the node can
    // still be asked for its state at the end.
    engine::RefPtr<engine::Node> gone(held);
    held->removeFromParent();
    pause.end();
    EXPECT_FALSE(NodePause::isPaused(root));
    EXPECT_TRUE(NodePause::isPaused(gone.get()));
}

} // namespace
