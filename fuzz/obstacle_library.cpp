// One obstacle scene file's bytes the way the game reads its obstacle library: found on the
// search paths and read by ObstaclesLoader::load() as a complex and a simple obstacle, then put
// into a physics world by the obstacle factory, walked as the gameplay stage walks it, and
// stepped. The file lives in a temporary folder, removed when the fuzzer exits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <box2d/box2d.h>

#include "engine/base/log/Log.h"
#include "engine/base/storage/FileUtils.h"
#include "stage/ObstacleFactory.h"
#include "stage/ObstacleReader.h"
#include "stage/ObstaclesLoader.h"

namespace {

class SceneFolder {
public:
    SceneFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavelorn-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        path_ = pattern;
        std::filesystem::create_directories(path_ / "complex_obstacles");
    }
    ~SceneFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    SceneFolder(const SceneFolder&) = delete;
    SceneFolder& operator=(const SceneFolder&) = delete;

    // A plain write: the game only reads these, and a synced atomic write would slow every run.
    void write(const std::string& name, const uint8_t* data, size_t size) const {
        std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
        if (size > 0) {
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        }
    }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Touches what the gameplay stage reads of each body.
class Walker : public tavelorn::ObstacleReader {
public:
    void beginBody(b2Body* body) override { sum_ += body->GetPosition().x; }
    void onImage(b2Body*, const std::string& key) override { sum_ += float(key.size()); }
    void onSensor(b2Body*, int key, const std::vector<b2Joint*>& joints) override {
        for (b2Joint* joint : joints) {
            sum_ += float(key) + joint->GetAnchorA().x;
        }
    }
    void onType(b2Body*, const std::string& type) override { sum_ += float(type.size()); }
    void endBody(b2Body* body) override { sum_ += body->GetMass(); }

private:
    float sum_ = 0.0f;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const SceneFolder folder;
    static const bool ready = [] {
        engine::setLogSink([](const std::string&) {});
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setDefaultResourceRootPath(folder.path());
        files.setSearchPaths({folder.path()});
        return true;
    }();
    (void)ready;
    folder.write("complex_obstacles/obstacle_1.1.json", data, size);
    folder.write("simple_obstacle_1.json", data, size);

    tavelorn::ObstaclesLoader library;
    library.load();
    b2World world(b2Vec2(0.0f, -20.0f));
    tavelorn::ObstacleFactory factory(&world, &library);
    Walker walker;
    for (const auto& loader : {factory.createObstacle({4.0f, -2.0f, 0.0f}),
                               factory.createSimpleObstacle({30.0f, -5.0f, 0.0f})}) {
        tavelorn::ObstacleFactory::readObstacle(*loader, walker);
    }
    std::mt19937 random(1);
    (void)library.randomObstacle(1, random);
    (void)library.randomSimpleObstacle(random);
    (void)library.getAttachable(0);
    for (int i = 0; i < 30; ++i) {
        world.Step(1.0f / 60.0f, 8, 6);
    }
    return 0;
}
