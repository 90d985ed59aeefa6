/*
 * Checks how a node's position, rotation, scale and anchor become matrices, and how those matrices
 * reach the draw calls. The first tests convert points between world and node space and try the
 * matrix maths alone. The tests that walk a tree call visit() on its root and read what a probe
 * node was handed in draw(). They hold the walk to two rules: an unchanged subtree is not marked
 * dirty, and a change above a node still arrives, even one made while hidden.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/base/EngineFixture.h"
#include "engine/base/events/Touch.h"
#include "engine/base/math/Mat4.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Node.h"

namespace {

using engine::Mat4;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

// A failure is reported at these two lines and not at the caller's, so the label has to tell the
// calls apart.
void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

class NodeTransformTest : public enginetest::EngineTest {};

TEST_F(NodeTransformTest, AnchorScaleAndClockwiseRotationPlaceTheContent) {
    Node* node = Node::create();
    node->setContentSize(engine::Size(20, 10));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(Vec2(100, 50));
    // The anchor in content units is 0.5 * (20, 10) = (10, 5), and that point must land on the
    // position.
    expectNear(node->convertToWorldSpace(Vec2(10, 5)), Vec2(100, 50), "anchor at the position");
    expectNear(node->convertToWorldSpace(Vec2(0, 0)), Vec2(90, 45), "lower-left corner");
    node->setScale(2.0f);
    // The offset from the anchor, (10, 5), doubles to (20, 10), while the anchor itself stays at
    // (100, 50).
    expectNear(node->convertToWorldSpace(Vec2(20, 10)), Vec2(120, 60), "scaled about the anchor");
    node->setScale(1.0f);
    node->setRotation(90.0f);
    // Clockwise: the content's +x now points down.
    expectNear(node->convertToWorldSpace(Vec2(20, 5)), Vec2(100, 40), "+x turned to -y");
    // The box is axis-aligned in the parent's space, so a quarter turn makes the 20 by 10 content
    // 10 wide and 20 high.
    const engine::Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.size.width, 10.0f, 1e-3f);
    EXPECT_NEAR(box.size.height, 20.0f, 1e-3f);
    expectNear(node->convertToNodeSpace(Vec2(100, 40)), Vec2(20, 5), "and back");
    // Plain node space gives (10, 5) here; this variant also takes the anchor point off, which
    // leaves zero.
    expectNear(node->convertToNodeSpaceAR(Vec2(100, 50)), Vec2(0, 0), "anchor-relative");
}

TEST_F(NodeTransformTest, NestedTransformsCompose) {
    Node* parent = Node::create();
    parent->setPosition(Vec2(10, 10));
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setPosition(Vec2(5, 5));
    parent->addChild(child);
    // The parent's scale acts on the child's position but not on the parent's own: 10 + 2 * 5 = 20
    // on both axes.
    expectNear(child->convertToWorldSpace(Vec2()), Vec2(20, 20), "child origin");
    expectNear(child->convertToNodeSpace(Vec2(22, 24)), Vec2(1, 2), "world to child");
    engine::Touch* touch = engine::Touch::create();
    touch->setTouchInfo(0, 22, 24);
    expectNear(child->convertTouchToNodeSpace(touch), Vec2(1, 2), "touch in the child");

    // A turn about y of 90 degrees sends +x to -z (counter-clockwise looking down +y).
    Node* turned = Node::create();
    turned->setRotation3D(Vec3(0, 90, 0));
    const Vec3 p = turned->getNodeToWorldTransform().transformPoint(Vec3(1, 0, 0));
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.z, -1.0f, 1e-5f);
}

TEST_F(NodeTransformTest, MatrixInverseAndProjections) {
    const Mat4 m =
        Mat4::translation(Vec3(3, -2, 7)) * Mat4::rotationZ(0.7f) * Mat4::scaling(Vec3(2, 0.5f, 3));
    const Mat4 identity = m * m.inverse();
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(identity.m[i], Mat4::IDENTITY.m[i], 1e-5f) << i;
    }
    // A zero scale on x has no inverse; the rule is to return identity exactly instead of dividing
    // by a zero determinant.
    EXPECT_EQ(Mat4::scaling(Vec3(0, 1, 1)).inverse(), Mat4::IDENTITY) << "singular";
    const Mat4 perspective = Mat4::perspective(60, 1.5f, 10, 1000);
    // The view looks down -z, so the near distance 10 is z = -10. Depth reaches -1 and 1 only
    // after the division by w, which transformPoint has to include.
    EXPECT_NEAR(perspective.transformPoint(Vec3(0, 0, -10)).z, -1.0f, 1e-4f) << "near plane";
    EXPECT_NEAR(perspective.transformPoint(Vec3(0, 0, -1000)).z, 1.0f, 1e-4f) << "far plane";
    const Mat4 ortho = Mat4::orthographic(0, 100, 0, 50, 0, 10);
    const Vec3 corner = ortho.transformPoint(Vec3(100, 50, -10));
    EXPECT_NEAR(corner.x, 1.0f, 1e-6f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-6f);
    EXPECT_NEAR(corner.z, 1.0f, 1e-6f);
}

// Notes the transform and flags each draw receives.
class TransformProbe : public Node {
public:
    static TransformProbe* create() { return engine::createObject<TransformProbe>(); }
    void draw(engine::Renderer*, const Mat4& transform, uint32_t flags) override {
        last = transform;
        dirty = (flags & FLAGS_TRANSFORM_DIRTY) != 0;
        ++draws;
    }
    Mat4 last;
    bool dirty = false;
    int draws = 0;
};

TEST_F(NodeTransformTest, TheDrawingWalkHandsDownWorldTransformsAndDirtyFlags) {
    Node* root = Node::create();
    // The test holds its own reference to root until the release at the end; the nodes below are
    // kept by their parents.
    root->retain();
    Node* parent = Node::create();
    TransformProbe* child = TransformProbe::create();
    child->setPosition(Vec2(1, 2));
    parent->addChild(child);
    root->addChild(parent);

    root->visit();
    EXPECT_TRUE(child->dirty) << "first walk";
    root->visit();
    EXPECT_FALSE(child->dirty) << "nothing moved";
    parent->setPosition(Vec2(10, 0));
    root->visit();
    EXPECT_TRUE(child->dirty) << "the parent moved";
    // Elements 12 and 13 hold the translation: the parent's 10 plus the child's 1, and the child's
    // 2 unchanged.
    EXPECT_NEAR(child->last.m[12], 11.0f, 1e-6f);
    EXPECT_NEAR(child->last.m[13], 2.0f, 1e-6f);

    parent->setVisible(false);
    // The walk does not draw below a hidden parent, so this change cannot be passed on yet. It
    // must stay pending until the parent shows again, giving 20 + 1 = 21.
    parent->setPosition(Vec2(20, 0));
    root->visit();
    parent->setVisible(true);
    root->visit();
    EXPECT_NEAR(child->last.m[12], 21.0f, 1e-6f) << "moved while hidden";
    // Five walks, one of them with the parent hidden.
    EXPECT_EQ(child->draws, 4);
    root->release();
}

// The node-to-parent matrix as the product of its factors.
Mat4 productOfFactors(const Node& node) {
    constexpr float degrees = 3.14159265358979f / 180.0f;
    const Vec3 r = node.getRotation3D();
    const Vec2 anchor(node.getAnchorPoint().x * node.getContentSize().width,
                      node.getAnchorPoint().y * node.getContentSize().height);
    Mat4 m = Mat4::translation(node.getPosition3D());
    // Turns by zero add no factor. Since the result is compared bit by bit, the choice of factors
    // and their order z, y, x are part of the expectation. The minus sign makes positive degrees
    // turn clockwise.
    if (r.z != 0.0f) {
        m = m * Mat4::rotationZ(-r.z * degrees);
    }
    if (r.y != 0.0f) {
        m = m * Mat4::rotationY(r.y * degrees);
    }
    if (r.x != 0.0f) {
        m = m * Mat4::rotationX(r.x * degrees);
    }
    // The rightmost factor acts on a point first: the anchor goes to the origin, then scale, turns
    // and position follow.
    m = m * Mat4::scaling(node.getScale3D());
    if (anchor.x != 0.0f || anchor.y != 0.0f) {
        m = m * Mat4::translation(Vec3(-anchor.x, -anchor.y, 0.0f));
    }
    return m;
}

TEST_F(NodeTransformTest, NodeToParentIsTheProductOfItsFactorsToTheBit) {
    struct Case {
        const char* what;
        Vec3 position, rotation, scale;
        Vec2 anchor;
        engine::Size size;
    };
    const Case cases[] = {
        {"identity", {}, {}, {1, 1, 1}, {}, {}},
        {"placed, negative zero", {-0.0f, 3, -0.0f}, {}, {1, 1, 1}, {}, {}},
        {"2-D turn about the anchor", {100, 50, 0}, {0, 0, 33}, {1, 1, 1}, {0.5f, 0.5f}, {20, 10}},
        {"mirrored and scaled", {-7, 2, 1}, {0, 0, -190}, {-2, 0.3f, 1}, {0.2f, 1}, {64, 32}},
        {"turned about y", {0.5f, -0.25f, 4}, {0, 97, 0}, {0.7f, 0.7f, 0.7f}, {}, {}},
        {"turned about x", {1, 2, 3}, {-45, 0, 0}, {1, 2, 3}, {1, 0}, {5, 5}},
        {"all three axes",
         {13, -8, 0.1f},
         {12.5f, -200, 77},
         {1.5f, -0.5f, 2},
         {0.3f, 0.9f},
         {17, 23}},
        {"tiny scale",
         {1e6f, -1e6f, 0},
         {0, 0, 359.9f},
         {0.03f, 0.03f, 0.03f},
         {0.5f, 0.5f},
         {128, 128}},
        {"zero scale", {4, 4, 0}, {0, 30, 60}, {0, 0, 0}, {0.5f, 0.5f}, {8, 8}},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // And awkward values, where any other order of the sums would round differently somewhere.
    uint32_t seed = 12345;
    // The fixed seed gives the same cases on each run. Unsigned overflow wraps, the upper 24 bits
    // fit a float exactly, and the result lies between -range and range.
    auto next = [&seed](float range) {
        seed = seed * 1664525u + 1013904223u;
        return (static_cast<float>(seed >> 8) / 16777216.0f * 2.0f - 1.0f) * range;
    };
    for (int i = 0; i < 200; ++i) {
        // Every other one turned in the plane only, as most nodes are.
        const bool flat = i % 2 == 0;
        // Braced lists are evaluated from left to right, so the sequence of numbers is fixed. A
        // flat case draws two fewer.
        all.push_back({flat ? "generated, flat" : "generated",
                       {next(1000), next(1000), next(10)},
                       {flat ? 0.0f : next(360), flat ? 0.0f : next(360), next(360)},
                       {next(3), next(3), next(3)},
                       {next(1), next(1)},
                       {next(300), next(300)}});
    }
    for (const Case& c : all) {
        Node* node = Node::create();
        node->setPosition3D(c.position);
        node->setRotation3D(c.rotation);
        node->setScale3D(c.scale);
        node->setAnchorPoint(c.anchor);
        node->setContentSize(c.size);
        const Mat4 expected = productOfFactors(*node);
        const Mat4& actual = node->getNodeToParentTransform();
        for (int i = 0; i < 16; ++i) {
            // 0.0f == -0.0f holds, so the equality below would miss a zero of the wrong sign.
            EXPECT_EQ(std::signbit(actual.m[i]), std::signbit(expected.m[i])) << c.what << " " << i;
            EXPECT_EQ(actual.m[i], expected.m[i]) << c.what << " " << i;
        }
    }
}

TEST_F(NodeTransformTest, WorldTransformsFollowEveryChangeAboveThemBetweenWalks) {
    Node* root = Node::create();
    root->retain();
    Node* left = Node::create();
    left->setPosition(Vec2(10, 0));
    Node* right = Node::create();
    right->setPosition(Vec2(0, 30));
    TransformProbe* child = TransformProbe::create();
    child->setPosition(Vec2(1, 2));
    left->addChild(child);
    root->addChild(left);
    root->addChild(right);
    // Exact comparison works because the sums are small whole numbers, which a float holds without
    // rounding.
    auto placed = [&](const char* what, float x, float y) {
        EXPECT_EQ(child->last.m[12], x) << what;
        EXPECT_EQ(child->last.m[13], y) << what;
    };

    root->visit();
    placed("first walk", 11, 2);
    // The flags passed are 0, so nothing announces the new root transform and the walk has to
    // notice it by itself: 100 + 10 + 1 = 111.
    root->visit(nullptr, Mat4::translation(Vec3(100, 0, 0)), 0);
    placed("another root transform", 111, 2);
    root->visit();
    placed("the first one again", 11, 2);

    // Removal drops the old parent's reference, so this one keeps the child alive until right has
    // taken it over.
    child->retain();
    child->removeFromParentAndCleanup(false);
    right->addChild(child);
    child->release();
    root->visit();
    placed("moved to another parent", 1, 32);

    child->setPosition(Vec2(5, 5));
    // Reading the local matrix between the change and the walk must not hide the change.
    (void)child->getBoundingBox();
    root->visit();
    placed("moved, its matrix read before the walk", 5, 35);

    right->setScale(2.0f);
    root->visit();
    // The child did not change, yet its offset doubles: 0 + 2 * 5 and 30 + 2 * 5.
    placed("the parent scaled", 10, 40);
    root->release();
}

} // namespace
