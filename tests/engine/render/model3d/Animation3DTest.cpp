/*
 * Checks keyframe evaluation by wrapping small models in an Animation3D and comparing the pose it
 * writes with values worked out by hand. The sampling and rotation tests use an in-memory model of
 * one node, while the last test goes through GltfLoader with the shared fixture. Evaluation
 * changes a pose in place, so a rest pose is made first and handed to it.
 */
#include "engine/render/model3d/Animation3D.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/base/objects/RefPtr.h"
#include "engine/render/model3d/GlbFixture.h"
#include "engine/render/model3d/GltfLoader.h"
#include "support/LogCapture.h"

namespace {

using engine::Animation3D;
using engine::ModelData;
using engine::NodePose;
using Channel = ModelData::Channel;

// One node and one animation with the given channels.
std::shared_ptr<const ModelData> modelWith(std::vector<Channel> channels) {
    auto model = std::make_shared<ModelData>();
    model->nodes.resize(1);
    // Not zero, so a property that no channel drives can be told apart from one that was reset.
    model->nodes[0].translation = {5, 5, 5};
    model->roots = {0};
    model->order = {0};
    ModelData::Animation animation;
    animation.name = "move";
    for (const Channel& c : channels) {
        // Reads the last key's time, so a channel needs at least one key. This has to run before
        // the channels are moved into the animation.
        animation.duration = std::max(animation.duration, c.times.back());
    }
    animation.channels = std::move(channels);
    model->animations.push_back(std::move(animation));
    return model;
}

// The target node is left at its default; the tests read the result from pose[0].
Channel channel(Channel::Path path, Channel::Interpolation interpolation, std::vector<float> times,
                std::vector<float> values) {
    Channel c;
    c.path = path;
    c.interpolation = interpolation;
    c.times = std::move(times);
    c.values = std::move(values);
    return c;
}

engine::Vec3 translationAt(const Animation3D& animation, float time) {
    std::vector<NodePose> pose = Animation3D::restPose(*animation.getModel());
    animation.evaluate(time, pose);
    return pose[0].translation;
}

TEST(Animation3D, SamplesTranslationsByInterpolation) {
    struct Case {
        Channel::Interpolation interpolation;
        std::vector<float> values;
        float time;
        float expectedX;
    };
    using I = Channel::Interpolation;
    // Cubic keys (in-tangent, value, out-tangent): 0 -> 2 with zero tangents is smoothstep.
    const std::vector<float> cubic = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0};
    // Linear at 0.25 gives 0.25 * 2 = 0.5. STEP still holds 0 at 0.99 and takes the new key
    // exactly at 1.0. The cubic at 0.25 gives 2 * (0.1875 - 0.03125) = 0.3125; its second value
    // starts at index 12, after one full key of 9 floats and an in-tangent.
    const Case cases[] = {
        {I::LINEAR, {0, 0, 0, 2, 0, 0}, 0.25f, 0.5f},
        {I::LINEAR, {0, 0, 0, 2, 0, 0}, -1.0f, 0.0f}, // before the first key
        {I::LINEAR, {0, 0, 0, 2, 0, 0}, 9.0f, 2.0f},  // after the last key
        {I::STEP, {0, 0, 0, 2, 0, 0}, 0.99f, 0.0f},
        {I::STEP, {0, 0, 0, 2, 0, 0}, 1.0f, 2.0f},
        {I::CUBICSPLINE, cubic, 0.5f, 1.0f},
        {I::CUBICSPLINE, cubic, 0.25f, 2.0f * (3 * 0.0625f - 2 * 0.015625f)},
    };
    for (const Case& c : cases) {
        engine::RefPtr<Animation3D> animation(Animation3D::createWithModel(
            modelWith({channel(Channel::Path::TRANSLATION, c.interpolation, {0, 1}, c.values)})));
        ASSERT_TRUE(animation);
        EXPECT_NEAR(translationAt(*animation, c.time).x, c.expectedX, 1e-5f) << c.time;
    }
}

TEST(Animation3D, RotationsTakeTheShortArc) {
    // Sine and cosine of 45 degrees, the half angle a 90 degree quaternion holds. The dot product
    // of the two keys is -s, so blending without a sign flip would reach -135 degrees at the
    // midpoint instead of 45.
    const float s = std::sqrt(0.5f);
    // Identity to 90 degrees about y; the second key is stored negated (the same rotation).
    engine::RefPtr<Animation3D> animation(Animation3D::createWithModel(
        modelWith({channel(Channel::Path::ROTATION, Channel::Interpolation::LINEAR, {0, 2},
                           {0, 0, 0, 1, 0, -s, 0, -s})})));
    ASSERT_TRUE(animation);
    std::vector<NodePose> pose = Animation3D::restPose(*animation->getModel());
    animation->evaluate(1.0f, pose);
    // Halfway is 45 degrees: the matrix maps x to (cos 45, 0, -sin 45).
    const engine::Vec3 x = pose[0].rotation.toMat4().transformVector({1, 0, 0});
    EXPECT_NEAR(x.x, std::cos(0.785398f), 1e-5f);
    EXPECT_NEAR(x.z, -std::sin(0.785398f), 1e-5f);
    // Untouched properties keep the rest pose.
    EXPECT_EQ(pose[0].translation, engine::Vec3(5, 5, 5));
}

TEST(Animation3D, FindsAnimationsByNameInModelFiles) {
    const auto model = engine::GltfLoader::load(rendertest::GlbFixture().build(), "fixture.glb");
    ASSERT_TRUE(model);
    engine::RefPtr<Animation3D> first(Animation3D::createWithModel(model));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getName(), "open");
    EXPECT_FLOAT_EQ(first->getDuration(), 1.0f);
    std::vector<NodePose> pose = Animation3D::restPose(*model);
    // The lid is node 1 and its keys run from (0, 0, 0) to (2, 4, 6), so half a second gives (1,
    // 2, 3).
    first->evaluate(0.5f, pose);
    EXPECT_EQ(pose[1].translation, engine::Vec3(1, 2, 3));

    testsupport::LogCapture logs;
    EXPECT_EQ(Animation3D::createWithModel(model, "close"), nullptr);
    EXPECT_TRUE(logs.contains("no animation 'close'"));
}

} // namespace
