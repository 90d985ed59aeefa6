/*
 * Loads the obstacle scenes from the asset folder into Box2D worlds and checks their bodies,
 * joints, pictures and measurements against the tables in the code. The scenes are read once and
 * shared by the tests through library(). For a single scene, loadScene builds the bodies at a
 * fixed placement and a Recorder notes what the reader reports about them; the box helpers then
 * measure the fixtures. The worlds are not stepped, so bodies are measured where the loader put
 * them. Besides the general rules, there are tests for the scenes used in the tutorial and for the
 * wooden horse with its rider.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <json/json.h>

#include "app/shared/AssetFolders.h"
#include "engine/base/storage/FileUtils.h"
#include "stage/ObstacleFactory.h"
#include "stage/ObstacleImage.h"
#include "stage/ObstacleNames.h"
#include "stage/ObstaclesLoader.h"
#include "support/LogCapture.h"

// The committed obstacle scenes, read the way the game reads them, checked for what the game
// relies on.

namespace {

using tavelorn::ObstacleNames;

const std::string assets = TAVELORN_ASSETS_DIR;

const tavelorn::ObstaclesLoader& library() {
    // Loaded on the first call and kept until the process ends, so the returned reference stays
    // valid for whichever test asks first.
    static const tavelorn::ObstaclesLoader* loaded = [] {
        engine::FileUtils files;
        files.setDefaultResourceRootPath(assets);
        for (const auto& folder : tavelorn::AssetFolders::searchOrder()) {
            files.addSearchPath(folder);
        }
        auto* result = new tavelorn::ObstaclesLoader();
        testsupport::LogCapture log;
        result->load([&](const std::string& name) { return files.getStringFromFile(name); });
        // A line in the log during loading counts as a failure. The message after << is evaluated
        // only when the check fails, so front() is not called on an empty list.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        return result;
    }();
    return *loaded;
}

// What the handler would make of every body, recorded.
struct BodyRecord {
    b2Body* body = nullptr;
    std::string image;
    std::string type;
    bool sensor = false;
    int key = 0;
    std::vector<b2Joint*> joints;
};

// Collects the reader's callbacks by body. Each callback goes through operator[], which creates
// the record on first use, so the order of the callbacks for a body does not matter. The map is
// sorted by pointer, not by the order in the scene, and its keys are usable only while the world
// lives.
class Recorder : public tavelorn::ObstacleReader {
public:
    void beginBody(b2Body* body) override { records[body].body = body; }
    void onImage(b2Body* body, const std::string& key) override { records[body].image = key; }
    void onSensor(b2Body* body, int key, const std::vector<b2Joint*>& joints) override {
        // Kept as a flag of its own, because key is 0 in a fresh record too and could not tell a
        // switch from another body.
        records[body].sensor = true;
        records[body].key = key;
        records[body].joints = joints;
    }
    void onType(b2Body* body, const std::string& type) override { records[body].type = type; }
    void endBody(b2Body*) override {}

    std::map<b2Body*, BodyRecord> records;
};

// A bounding box that starts inside out, so the first point sets all four sides: after add of (2,
// 3), left and right are 2, bottom and top are 3. While nothing has been added, left is greater
// than right, which is how empty() recognises it.
struct Box {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    void add(b2Vec2 p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    bool empty() const { return left > right; }
};

// Outline of a fixture in the body's frame (circles by their bounding square).
std::vector<b2Vec2> outline(const b2Fixture* fixture) {
    std::vector<b2Vec2> points;
    const b2Shape* shape = fixture->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
        const auto* c = static_cast<const b2CircleShape*>(shape);
        for (float dx : {-1.0f, 1.0f}) {
            for (float dy : {-1.0f, 1.0f}) {
                // A circle at (0, 1) with radius 0.5 gives the corners from (-0.5, 0.5) to (0.5,
                // 1.5).
                points.push_back(c->m_p + c->m_radius * b2Vec2(dx, dy));
            }
        }
    } else if (shape->GetType() == b2Shape::e_polygon) {
        const auto* p = static_cast<const b2PolygonShape*>(shape);
        points.assign(p->m_vertices, p->m_vertices + p->m_count);
    }
    // Other shapes, such as edges and chains, give no points and so add nothing to a box.
    return points;
}

// Measures in the body's own frame, so the result does not depend on where the body stands or how
// it is turned. That makes it comparable with the size of a picture.
Box localBox(const b2Body* body) {
    Box box;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        for (b2Vec2 p : outline(f)) {
            box.add(p);
        }
    }
    return box;
}

// Turns each outline point into world coordinates and then takes it relative to origin. For a
// turned circle the box can be larger than the circle: with radius 1 at 45 degrees, the corner (1,
// 1) lands about 1.41 from the centre along an axis.
Box worldBox(const b2Body* body, b2Vec2 origin) {
    Box box;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        for (b2Vec2 p : outline(f)) {
            box.add(body->GetWorldPoint(p) - origin);
        }
    }
    return box;
}

// Can a running hero touch this body? Solid fixtures that collide with his category.
bool solid(const b2Body* body) {
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        // One matching fixture is enough. Sensors are passed over because they report contacts
        // without stopping anything.
        if (!f->IsSensor() && (f->GetFilterData().maskBits & 1) != 0) {
            return true;
        }
    }
    return false;
}

// Tells a body that collides with nothing by the empty mask of the first fixture in its list. A
// body without fixtures is not a backdrop, so it still reaches the extent check below.
bool backdrop(const b2Body* body) {
    const b2Fixture* f = body->GetFixtureList();
    return f && f->GetFilterData().maskBits == 0;
}

// Keeps the loader next to the records made from it. The tests declare this after the world, so it
// is destroyed before the world its body pointers belong to.
struct Loaded {
    std::shared_ptr<engine::PhysicsSceneLoader> loader;
    Recorder recorder;
};

// Away from the world's origin on purpose of the checks: a body that was not shifted along with
// its scene would fall far outside the expected extent.
const b2Vec2 placement(1200.0f, -300.0f);

void loadScene(b2World& world, const tavelorn::ObstaclesLoader& lib, bool simple, int id,
               Loaded& out) {
    tavelorn::ObstacleFactory factory(&world, &lib);
    // The third component carries the scene's id, not a coordinate; the factory picks the scene by
    // it.
    const tavelorn::Vec3 p{placement.x, placement.y, static_cast<float>(id)};
    out.loader = simple ? factory.createSimpleObstacle(p) : factory.createObstacle(p);
    tavelorn::ObstacleFactory::readObstacle(*out.loader, out.recorder);
}

} // namespace

TEST(ObstacleContentTest, EverySceneIsThereUnderItsId) {
    const tavelorn::ObstaclesLoader& lib = library();
    // Assets and code have to agree on these counts, so adding or removing a scene means changing
    // the number here.
    ASSERT_EQ(lib.allObstacles().size(), 57u);
    ASSERT_EQ(lib.allSimpleObstacles().size(), 20u);
    for (const auto* list : {&lib.allObstacles(), &lib.allSimpleObstacles()}) {
        for (size_t i = 0; i < list->size(); ++i) {
            const tavelorn::ObstacleValue& value = (*list)[i];
            // The id has to equal the position in the list, so a gap or a swapped pair shows up
            // here.
            EXPECT_EQ(value.id, static_cast<int>(i));
            EXPECT_TRUE(value.json.isObject()) << i;
            EXPECT_GT(value.distance, 0.0f) << i;
            EXPECT_GE(value.height, 0.0f) << i;
            // Steeper than this and the hero's ray test forces him into a slide.
            EXPECT_LE(value.height, 0.5f * value.distance) << i;
        }
    }
    // World levels 1 to 3 store their level as the scene's int value.
    EXPECT_EQ(lib.getObstacle(0).intValue, 1);
    EXPECT_EQ(lib.getObstacle(17).intValue, 2);
    EXPECT_EQ(lib.getObstacle(56).intValue, 3);
    EXPECT_TRUE(lib.getAttachable(0).isObject());
}

TEST(ObstacleContentTest, BodiesUseTheVocabularyPicturesAndSizesOfTheTables) {
    const tavelorn::ObstaclesLoader& lib = library();
    int treasures = 0;
    // Body sizes by picture, gathered over all scenes and compared with the size table once the
    // loops are done.
    std::map<std::string, std::vector<std::pair<float, float>>> sizes;
    for (int simple = 0; simple < 2; ++simple) {
        const auto& list = simple ? lib.allSimpleObstacles() : lib.allObstacles();
        for (const tavelorn::ObstacleValue& value : list) {
            SCOPED_TRACE((simple ? "simple " : "complex ") + std::to_string(value.id));
            testsupport::LogCapture log;
            // A new world for each scene, so bodies of different scenes cannot mix.
            b2World world(b2Vec2(0.0f, -20.0f));
            Loaded scene;
            loadScene(world, lib, simple, value.id, scene);
            EXPECT_TRUE(log.lines().empty());
            ASSERT_FALSE(scene.loader->getBodies().empty());

            Box extent;
            std::set<int> sensorKeys;
            for (b2Body* body : scene.loader->getBodies()) {
                const auto it = scene.recorder.records.find(body);
                // A body the reader did not mention gets an empty record. It then counts as having
                // no type, picture or switch, and a solid one fails for lack of a picture.
                const BodyRecord record =
                    it == scene.recorder.records.end() ? BodyRecord{} : it->second;
                const std::string name = scene.loader->getBodyName(body);
                SCOPED_TRACE(name);
                if (!record.type.empty()) {
                    EXPECT_TRUE(ObstacleNames::isObstacleType(record.type)) << record.type;
                }
                treasures += record.type == ObstacleNames::treasure_obstacle;
                // Anything the hero can run into is seen.
                if (solid(body)) {
                    EXPECT_FALSE(record.image.empty()) << "a solid body without a picture";
                }
                if (!record.image.empty()) {
                    const tavelorn::ObstacleImage* image =
                        tavelorn::ObstacleImage::find(record.image);
                    ASSERT_NE(image, nullptr) << record.image;
                    // The picture is drawn only for a body that has a game object to move it.
                    EXPECT_FALSE(record.type.empty());
                    const Box box = localBox(body);
                    if (body->GetType() == b2_dynamicBody) {
                        // Moving bodies are drawn at their centre of mass: the picture's centre.
                        EXPECT_NEAR(body->GetLocalCenter().x, (box.left + box.right) / 2, 0.02f);
                        EXPECT_NEAR(body->GetLocalCenter().y, (box.bottom + box.top) / 2, 0.02f);
                    } else {
                        // Static and kinematic bodies need their outline centred on the body's
                        // origin instead: a box from -1.5 to 1.5 has its middle at 0.
                        EXPECT_NEAR((box.left + box.right) / 2, 0.0f, 0.02f);
                        EXPECT_NEAR((box.bottom + box.top) / 2, 0.0f, 0.02f);
                    }
                    sizes[record.image].push_back({box.right - box.left, box.top - box.bottom});
                }
                if (record.sensor) {
                    EXPECT_FALSE(record.joints.empty()) << "a switch that switches nothing";
                    // Remembered until all bodies are through, because the joint check below needs
                    // the complete set of keys.
                    sensorKeys.insert(record.key);
                    for (b2Joint* joint : record.joints) {
                        const b2JointType type = joint->GetType();
                        // These three joint types have a motor in Box2D, unlike a weld or distance
                        // joint.
                        EXPECT_TRUE(type == e_revoluteJoint || type == e_prismaticJoint ||
                                    type == e_wheelJoint);
                    }
                    EXPECT_FALSE(solid(body)) << "a switch the hero would bump into";
                }
                if (record.type == ObstacleNames::thunder_obstacle ||
                    record.type == ObstacleNames::adrenaline_obstacle ||
                    record.type == ObstacleNames::treasure_obstacle ||
                    record.type == ObstacleNames::catapult_obstacle ||
                    record.type == ObstacleNames::slidable_killer_obstacle) {
                    EXPECT_FALSE(solid(body)) << record.type << " must let the hero through";
                }
                // Backdrops are left out of the extent, so they may reach beyond the limits
                // checked below.
                if (!backdrop(body)) {
                    const Box box = worldBox(body, placement);
                    if (!box.empty()) {
                        extent.add(b2Vec2(box.left, box.bottom));
                        extent.add(b2Vec2(box.right, box.top));
                    } else if (record.type == ObstacleNames::troy_horse_obstacle) {
                        // The horse's marker body may have no outline of its own, so its position
                        // is counted as a single point.
                        extent.add(body->GetPosition() - placement);
                    }
                }
            }
            // Every trap joint has its switch.
            for (b2Joint* joint : scene.loader->getJoints()) {
                // Only joints that carry the property belong to a trap; the others need no switch.
                if (auto key = scene.loader->getJointProperties(joint).getInt(
                        ObstacleNames::property_joint_type)) {
                    EXPECT_TRUE(sensorKeys.count(*key)) << "joint without a switch: " << *key;
                }
                EXPECT_TRUE(joint->GetBodyA() && joint->GetBodyB());
            }
            // "distance" is the real horizontal extent; nothing sinks far below the drop or
            // starts behind the run-up.
            EXPECT_GE(extent.left, -1.0f);
            // With a distance of 30, the rightmost point has to lie between 29 and 30.05.
            EXPECT_LE(extent.right, value.distance + 0.05f);
            EXPECT_GE(extent.right, value.distance - 1.0f);
            // The terrain drops by height over the scene, and 4 more are allowed below that: for a
            // height of 3 the lowest point is -7.
            EXPECT_GE(extent.bottom, -value.height - 4.0f);
            EXPECT_LE(extent.top, 45.0f);
        }
    }
    EXPECT_GE(treasures, 8) << "a share of the scenes hides a treasure";

    // All bodies of a key have the size its picture shows at the table's scale, as the
    // picture size table for the asset maker says.
    std::ifstream in(assets + "/obstacle_image_sizes.json");
    Json::Value table;
    Json::CharReaderBuilder builder;
    std::string errors;
    ASSERT_TRUE(Json::parseFromStream(builder, in, &table, &errors)) << errors;
    EXPECT_EQ(table["version"].asInt(), 1);
    std::set<std::string> listed;
    for (const Json::Value& entry : table["images"]) {
        const std::string key = entry["key"].asString();
        listed.insert(key);
        const tavelorn::ObstacleImage* image = tavelorn::ObstacleImage::find(key);
        ASSERT_NE(image, nullptr) << key;
        EXPECT_FLOAT_EQ(entry["scale"].asFloat(), image->scale) << key;
        // Turns the picture's size in pixels into world units: 200 pixels at a scale of 0.02 would
        // be 4 wide.
        const float w = entry["width"].asFloat() * image->scale;
        const float h = entry["height"].asFloat() * image->scale;
        // A key that no scene uses yields an empty list here, so the table may hold pictures
        // without a body to compare.
        for (const auto& [bw, bh] : sizes[key]) {
            EXPECT_NEAR(bw, w, 0.02f) << key;
            EXPECT_NEAR(bh, h, 0.02f) << key;
        }
        // A picture between these sizes shows well in a sheet.
        EXPECT_GE(std::min(entry["width"].asInt(), entry["height"].asInt()), 20) << key;
        EXPECT_LE(std::max(entry["width"].asInt(), entry["height"].asInt()), 1024) << key;
    }
    // The loop above looks up each table entry in the code; this one goes the other way, so a
    // picture cannot be missing from either side.
    for (const tavelorn::ObstacleImage& image : tavelorn::ObstacleImage::all()) {
        EXPECT_TRUE(listed.count(image.key)) << image.key << " has no intended size";
    }
}

TEST(ObstacleContentTest, TheTutorialObstaclesTeachWhatTheCourseSays) {
    const tavelorn::ObstaclesLoader& lib = library();
    // Simple obstacle 1 is jumped (and crashed into in the recovery lesson), 12 is slid
    // under, 13 carries spikes.
    struct Lesson {
        // Each recorded body must have one of the allowed types, and at least one must have the
        // needed type. A body without a type has an empty string there and fails.
        int id;
        std::set<std::string> allowed;
        std::string needed;
    };
    const Lesson lessons[] = {
        {1, {ObstacleNames::default_obstacle}, ObstacleNames::default_obstacle},
        {12,
         {ObstacleNames::slidable_obstacle, ObstacleNames::static_obstacle},
         ObstacleNames::slidable_obstacle},
        {13, {ObstacleNames::killer_obstacle}, ObstacleNames::killer_obstacle},
    };
    for (const Lesson& lesson : lessons) {
        SCOPED_TRACE(lesson.id);
        b2World world(b2Vec2(0.0f, -20.0f));
        Loaded scene;
        loadScene(world, lib, true, lesson.id, scene);
        bool found = false;
        for (const auto& [body, record] : scene.recorder.records) {
            EXPECT_TRUE(lesson.allowed.count(record.type)) << record.type;
            found = found || record.type == lesson.needed;
            if (record.type == ObstacleNames::static_obstacle) {
                EXPECT_TRUE(backdrop(body)) << "only supports may stand in the slide lesson";
            }
            if (lesson.id == 13) {
                // Searching backwards from position 0 can only match at the start, so this tests
                // for the prefix.
                EXPECT_EQ(record.image.rfind("pike_", 0), 0u) << record.image;
            }
        }
        EXPECT_TRUE(found);
        // The tutorial lays them on flat ground of its own.
        EXPECT_EQ(lib.getSimpleObstacle(lesson.id).height, 0.0f);
    }
    // The slide lesson is too tall to jump: the hero's feet reach 5.5 m at most.
    b2World world(b2Vec2(0.0f, -20.0f));
    Loaded gate;
    loadScene(world, lib, true, 12, gate);
    // Starts far below any body, so the final check also fails if the scene has no slidable body
    // at all.
    float top = -1e9f;
    for (const auto& [body, record] : gate.recorder.records) {
        if (record.type == ObstacleNames::slidable_obstacle) {
            top = std::max(top, worldBox(body, placement).top);
        }
    }
    // Leaves 0.3 above the highest reach of the feet, so the jump fails clearly and not by a hair.
    EXPECT_GT(top, 5.8f);
}

TEST(ObstacleContentTest, TheWoodenHorseHasItsNamedPartsAndRoomForItsRider) {
    const Json::Value& scene = library().getAttachable(0);
    b2World world(b2Vec2(0.0f, -20.0f));
    engine::PhysicsSceneLoader loader;
    // Set down 0.02 above the ground, which this test takes to be at y = 5.
    ASSERT_TRUE(loader.load(scene, world, b2Vec2(10.0f, 5.02f), "troy_horse.json"));
    b2Body* horse = loader.getBodyByName("horse");
    ASSERT_NE(horse, nullptr);
    EXPECT_EQ(horse->GetType(), b2_dynamicBody);
    ASSERT_EQ(loader.getBodiesByName("wheel").size(), 2u);
    for (const char* name : {"left", "right"}) {
        b2Joint* joint = loader.getJointByName(name);
        ASSERT_NE(joint, nullptr) << name;
        EXPECT_EQ(joint->GetType(), e_wheelJoint) << name;
        // The order of the two bodies matters: the horse has to be body A and the wheel body B.
        EXPECT_EQ(joint->GetBodyA(), horse);
        EXPECT_EQ(loader.getBodyName(joint->GetBodyB()), "wheel");
    }
    // The scene's origin is where the wheels meet the ground.
    for (b2Body* wheel : loader.getBodiesByName("wheel")) {
        // Measured from the ground at 5.0 and not from the placement at 5.02, so the expected
        // value is about 0.02, within the tolerance of 0.05.
        EXPECT_NEAR(worldBox(wheel, b2Vec2(10.0f, 5.0f)).bottom, 0.0f, 0.05f);
    }
    // The rider is hinged at (0.06, 1.66) of the horse, his wheel 0.79 below his centre: no
    // part of the horse may be where he sits.
    b2PolygonShape rider;
    // SetAsBox takes half sizes, so the rider fills x from -0.40 to 0.52 and y from 0.87 to 2.45
    // in the horse's frame.
    rider.SetAsBox(0.46f, 0.79f, b2Vec2(0.06f, 1.66f), 0.0f);
    b2CircleShape riderWheel;
    // The height is 1.66 - 0.79 = 0.87. With its radius of 0.76 the wheel reaches down to 0.11.
    riderWheel.m_p.Set(0.06f, 0.87f);
    riderWheel.m_radius = 0.76f;
    // The horse's shapes and the rider's are both given in the horse's frame, so one identity
    // transform serves for both and the horse's place in the world plays no part.
    const b2Transform identity(b2Vec2(0.0f, 0.0f), b2Rot(0.0f));
    for (b2Fixture* f = horse->GetFixtureList(); f; f = f->GetNext()) {
        // Box2D counts the shapes' radii here, including the thin skin around polygons, so parts
        // that merely touch are reported as overlapping too.
        EXPECT_FALSE(b2TestOverlap(f->GetShape(), 0, &rider, 0, identity, identity));
        EXPECT_FALSE(b2TestOverlap(f->GetShape(), 0, &riderWheel, 0, identity, identity));
    }
    // The picture is drawn at the centre of mass: the middle of the horse's outline.
    const Box box = localBox(horse);
    EXPECT_NEAR(horse->GetLocalCenter().x, (box.left + box.right) / 2, 0.02f);
    EXPECT_NEAR(horse->GetLocalCenter().y, (box.bottom + box.top) / 2, 0.02f);
}
