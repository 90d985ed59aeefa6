/*
 * Runs PhysicsSceneLoader::loadFromFile on real files in a scratch folder. The fixture saves the
 * root path and search paths of the shared FileUtils instance, redirects them, and puts them back
 * after each test. Tests write scenes through write() and then load them by bare file name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <box2d/box2d.h>

#include "engine/base/storage/FileUtils.h"
#include "engine/physics/PhysicsSceneLoader.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// Points the engine's file access at a scratch folder for one test.
class SceneFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.path() / "scenes");
        engine::FileUtils& files = engine::FileUtils::getInstance();
        // Both settings must be saved before the setters below replace them, since TearDown has no
        // other source for the old values.
        previousRoot = files.getDefaultResourceRootPath();
        previousPaths = files.getSearchPaths();
        files.setDefaultResourceRootPath(folder.path().string());
        // The search path is relative to the root set above, so "crate.json" resolves to
        // scenes/crate.json in the scratch folder.
        files.setSearchPaths({"scenes/"});
    }
    void TearDown() override {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setDefaultResourceRootPath(previousRoot);
        files.setSearchPaths(previousPaths);
    }
    void write(const std::string& name, const std::string& text) {
        folder.write("scenes/" + name, text);
    }

    testsupport::TempFolder folder;
    std::string previousRoot;
    std::vector<std::string> previousPaths;
};

} // namespace

TEST_F(SceneFolder, ScenesAreFoundThroughTheSearchPaths) {
    write("crate.json", R"({"body": [{"name": "crate", "type": 2,
        "fixture": [{"density": 1, "circle": {"radius": 0.5}}]}]})");
    b2World world(b2Vec2(0.0f, -20.0f));
    engine::PhysicsSceneLoader loader;
    ASSERT_TRUE(loader.loadFromFile("crate.json", world, b2Vec2(3.0f, 4.0f)));
    ASSERT_NE(loader.getBodyByName("crate"), nullptr);
    // The file gives the crate no position, so what remains is the offset passed to the load.
    EXPECT_EQ(loader.getBodyByName("crate")->GetPosition(), b2Vec2(3.0f, 4.0f));
}

TEST_F(SceneFolder, MissingEmptyAndBrokenFilesAreLoggedByName) {
    write("empty.json", "");
    write("broken.json", "{\"body\": [{\"type\": 2,");
    struct Case {
        const char* file;
        const char* logged;
    };
    for (const Case& c : {Case{"missing.json", "physics scene missing.json: missing or empty"},
                          Case{"empty.json", "physics scene empty.json: missing or empty"},
                          Case{"broken.json", "physics scene broken.json: not valid JSON"}}) {
        // A fresh capture for each case keeps a message from an earlier file from satisfying this
        // one.
        testsupport::LogCapture log;
        b2World world(b2Vec2(0.0f, -20.0f));
        engine::PhysicsSceneLoader loader;
        EXPECT_FALSE(loader.loadFromFile(c.file, world, b2Vec2(0.0f, 0.0f))) << c.file;
        EXPECT_EQ(world.GetBodyCount(), 0);
        EXPECT_TRUE(log.contains(c.logged)) << c.file;
    }
}
