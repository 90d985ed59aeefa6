/*
 * Checks that pausing and resuming through Utils reaches a node and its whole subtree once each,
 * leaves the rest of the tree alone and accepts null. The nodes count the calls they get, so one
 * that is missed or visited twice shows in its count.
 */
#include <gtest/gtest.h>

#include "engine/base/scene/Node.h"
#include "hero/Utils.h"

namespace tavelorn {
namespace {

// Calls the base first, so the node still pauses and resumes as usual and the counting only adds
// to it.
class CountingNode : public engine::Node {
public:
    void pause() override {
        engine::Node::pause();
        ++pauses;
    }
    void resume() override {
        engine::Node::resume();
        ++resumes;
    }
    int pauses = 0;
    int resumes = 0;
};

// A root with two children, one of which has a child of its own.
class UtilsNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test keeps this reference until TearDown(); the children are held through the root.
        root = new CountingNode();
        for (CountingNode*& node : nodes) {
            node = new CountingNode();
        }
        root->addChild(nodes[0]);
        root->addChild(nodes[1]);
        nodes[1]->addChild(nodes[2]);
        for (CountingNode* node : nodes) {
            node->release(); // the tree holds them now
        }
    }
    void TearDown() override { root->release(); }

    CountingNode* root = nullptr;
    CountingNode* nodes[3] = {};
};

TEST_F(UtilsNodeTest, PauseAndResumeReachEveryDescendant) {
    Utils::pauseNode(root);
    EXPECT_EQ(root->pauses, 1);
    for (CountingNode* node : nodes) {
        EXPECT_EQ(node->pauses, 1);
        EXPECT_EQ(node->resumes, 0);
    }
    Utils::resumeNode(root);
    EXPECT_EQ(root->resumes, 1);
    for (CountingNode* node : nodes) {
        EXPECT_EQ(node->resumes, 1);
    }
}

TEST_F(UtilsNodeTest, SubtreeOnlyAndNullIgnored) {
    // Only nodes[2] hangs below nodes[1]; the root and the sibling must stay untouched.
    Utils::pauseNode(nodes[1]);
    EXPECT_EQ(root->pauses, 0);
    EXPECT_EQ(nodes[0]->pauses, 0);
    EXPECT_EQ(nodes[1]->pauses, 1);
    EXPECT_EQ(nodes[2]->pauses, 1);
    Utils::pauseNode(nullptr);
    Utils::resumeNode(nullptr);
}

} // namespace
} // namespace tavelorn
