// Pictures of the hero's three skeletons for review: every animation at a few moments, bare
// and with each quality of equipment, drawn by the engine's own skeleton node through its
// OpenGL ES renderer offscreen (Mesa's software renderer), so what is seen is what the game
// draws. Where no offscreen OpenGL ES is to be had it says so and writes nothing.
//
//   tavelorn_skeleton_review --assets <asset root> --out <folder> [--stamp <file>]
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/render/device/gl/EglOffscreenContext.h"
#include "engine/render/device/gl/GLDevice.h"
#include "engine/render/device/recording/RecordingDevice.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/shapes/LayerColor.h"
#include "engine/render/text/Label.h"
#include "engine/render/textures/Image.h"
#include "engine/render/textures/TextureCache.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonNode.h"

namespace {

using engine::Color4B;

// The largest sheet: a label column and six moments of twelve animations.
constexpr int FRAME_WIDTH = 1480;
constexpr int FRAME_HEIGHT = 2900;
constexpr int LABEL_WIDTH = 270;
constexpr int CELL_WIDTH = 200;
constexpr int CELL_HEIGHT = 235;
constexpr int HEADER = 50;
constexpr int MOMENTS = 6;

const Color4B kPaper(240, 234, 214, 255);
const Color4B kCell(226, 216, 190, 255);
const Color4B kGround(120, 88, 52, 255);
const Color4B kInk(51, 34, 18, 255);

using Attachments = std::vector<std::pair<std::string, std::string>>;

struct Look {
    std::string name;
    Attachments attachments;
};

struct SkeletonSpec {
    std::string stem;
    float scale;     // on the sheet
    float gameScale; // pixels per unit on a phone 1080 pixels high; 0: as large as the sheet
    bool mirrored;   // shown turned round, as the game shows it
    float ground;    // where the soles are, in skeleton units
    std::vector<Look> looks;
};

Attachments runningLook(const std::string& q) {
    return {{"torso_base", "torso_" + q},  {"head_base", "head_" + q}, {"wrist_base", "wrist_" + q},
            {"wrist_base2", "wrist_" + q}, {"foot_base", "foot_" + q}, {"foot_base2", "foot_" + q}};
}

Attachments pushLook(const std::string& q, const std::string& us, const std::string& ds) {
    return {
        {"torso", "profile_chest_" + q},   {"head", "head_" + q}, {"US_lowerArm", "lower_arm_" + q},
        {"DS_lowerArm", "lower_arm_" + q}, {"US_foot", us},       {"DS_foot", ds}};
}

Attachments menuLook(const std::string& q) {
    return {{"chest", "chest_" + q},
            {"helmet", "helmet_" + q},
            {"left_lower_arm", "wrist_" + q + "_left"},
            {"right_lower_arm", "wrist_" + q + "_right"},
            {"left_foot", "foot_" + q + "_left"},
            {"right_foot", "foot_" + q + "_right"}};
}

std::vector<SkeletonSpec> skeletons() {
    return {
        // The run's camera shows about 20 m over the screen's height: 0.004 m per unit is
        // 0.22 px per unit on 1080 lines.
        {"skeleton",
         0.3f,
         0.218f,
         false,
         -313,
         {{"bare", {}},
          {"normal", runningLook("common")},
          {"rare", runningLook("rare")},
          {"epic", runningLook("epic")}}},
        {"tavelorn_gameplay_push",
         0.3f,
         0.218f,
         true,
         -313,
         {{"bare", {}},
          {"normal", pushLook("common", "foot_common", "foot_common2")},
          {"rare", pushLook("rare", "foot_rare", "foot_rare2")},
          {"epic", pushLook("epic", "foot_epic3", "foot_epic2")}}},
        {"tavelorn_menu",
         0.18f,
         0.0f,
         false,
         0,
         {{"bare", {}},
          {"normal", menuLook("normal")},
          {"rare", menuLook("rare")},
          {"epic", menuLook("epic")}}},
    };
}

engine::Director* director() {
    return engine::Director::getInstance();
}

void rectangle(engine::Node* parent, Color4B colour, float x, float y, float w, float h) {
    engine::LayerColor* layer = engine::LayerColor::create(colour, w, h);
    layer->setPosition(x, y);
    parent->addChild(layer);
}

void text(engine::Node* parent, const std::string& s, float size, float x, float y) {
    engine::Label* label = engine::Label::createWithTTF(s, "font.ttf", size);
    if (label == nullptr) {
        return;
    }
    label->setTextColor(kInk);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(x, y);
    parent->addChild(label);
}

// Where across a cell the figure's origin goes: the push figure reaches far ahead of it.
float middle(const SkeletonSpec& spec) {
    return spec.mirrored ? 0.62f : 0.5f;
}

std::string seconds(double t) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f s", t);
    return buffer;
}

// The figure in an animation at a moment: started from the setup pose, dressed, advanced to
// the moment and frozen there.
engine::SkeletonNode* figure(const std::shared_ptr<const engine::SkeletonData>& data,
                             const SkeletonSpec& spec, const Look& look,
                             const engine::Animation& animation, double t, float scale) {
    engine::SkeletonNode* node = engine::SkeletonNode::createWithData(data, scale);
    if (node == nullptr) {
        return nullptr;
    }
    if (spec.mirrored) {
        node->setScaleX(-scale);
    }
    for (const auto& [slot, attachment] : look.attachments) {
        node->setAttachment(slot, attachment);
    }
    // A looping animation's last moment is its first; show the ones before it.
    node->setAnimation(0, animation.name, true);
    node->update(float(t));
    node->setTimeScale(0);
    return node;
}

// Draws the scene once into the offscreen frame and writes its top-left w x h pixels.
bool capture(engine::Scene* scene, int w, int h, const std::filesystem::path& file) {
    director()->runWithScene(scene);
    director()->mainLoop();
    engine::Image frame;
    if (!engine::Renderer::getInstance()->captureFrame(frame)) {
        return false;
    }
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        std::memcpy(&rgba[size_t(y) * size_t(w) * 4],
                    &frame.getData()[size_t(y) * size_t(frame.getWidth()) * 4], size_t(w) * 4);
    }
    engine::Image cropped;
    cropped.initWithRawData(rgba.data(), w, h);
    const bool ok = cropped.saveToFile(file.string(), false);
    director()->reset();
    if (!ok) {
        std::fprintf(stderr, "skeleton review: cannot write %s\n", file.c_str());
    }
    return ok;
}

void resetRenderer(engine::EglOffscreenContext& context) {
    director()->reset();
    director()->setFrameSize(FRAME_WIDTH, FRAME_HEIGHT);
    engine::Renderer::getInstance()->setDevice(context.createDevice());
    engine::Renderer::getInstance()->setClearColor(engine::Color4F(0, 0, 0, 1));
    director()->setSceneRenderer(engine::Renderer::getInstance());
}

// One sheet: a row per animation, a column per moment.
bool animationSheet(engine::EglOffscreenContext& context,
                    const std::shared_ptr<const engine::SkeletonData>& data,
                    const SkeletonSpec& spec, const Look& look, const std::filesystem::path& out) {
    resetRenderer(context);
    const int rows = int(data->animations.size());
    const int w = LABEL_WIDTH + MOMENTS * CELL_WIDTH;
    const int h = HEADER + rows * CELL_HEIGHT;
    engine::Scene* scene = engine::Scene::create();
    rectangle(scene, kPaper, 0, 0, FRAME_WIDTH, FRAME_HEIGHT);
    const float top = float(FRAME_HEIGHT);
    text(scene,
         spec.stem + " - " + look.name + (spec.mirrored ? " (turned round as in the game)" : ""),
         26, 12, top - HEADER / 2.0f);
    for (int r = 0; r < rows; ++r) {
        const engine::Animation& animation = data->animations[size_t(r)];
        const float rowBottom = top - HEADER - float(r + 1) * CELL_HEIGHT;
        text(scene, animation.name, 17, 10, rowBottom + CELL_HEIGHT * 0.55f);
        text(scene, seconds(animation.duration), 15, 10, rowBottom + CELL_HEIGHT * 0.55f - 24);
        for (int c = 0; c < MOMENTS; ++c) {
            const float x = float(LABEL_WIDTH + c * CELL_WIDTH);
            rectangle(scene, kCell, x + 3, rowBottom + 3, CELL_WIDTH - 6, CELL_HEIGHT - 6);
            const float groundY = rowBottom + 42;
            rectangle(scene, kGround, x + 10, groundY - 1, CELL_WIDTH - 20, 2);
            // Moments spread over a loop, or up to the held end of a one-shot animation; a
            // looping animation is shown over its length, the last moment just before the end.
            const double t = animation.duration * c / (MOMENTS - 1) * 0.999;
            if (engine::SkeletonNode* node = figure(data, spec, look, animation, t, spec.scale)) {
                node->setPosition(x + CELL_WIDTH * middle(spec),
                                  groundY - spec.ground * spec.scale);
                scene->addChild(node);
            }
            text(scene, seconds(t), 14, x + 10, rowBottom + 18);
        }
    }
    return capture(scene, w, h, out);
}

// The four looks side by side, large, at the first moment of each animation given.
bool looksSheet(engine::EglOffscreenContext& context,
                const std::shared_ptr<const engine::SkeletonData>& data, const SkeletonSpec& spec,
                const std::vector<std::pair<std::string, double>>& moments,
                const std::filesystem::path& out) {
    resetRenderer(context);
    // The push figure is wider than it is tall.
    const float scale = spec.scale * (spec.mirrored ? 1.8f : 2.2f);
    const int cellW = 340;
    const int cellH = 620;
    const int gameRow = spec.gameScale > 0 ? 200 : 0;
    const int w = int(spec.looks.size()) * cellW;
    const int h = HEADER + int(moments.size()) * cellH + gameRow;
    engine::Scene* scene = engine::Scene::create();
    rectangle(scene, kPaper, 0, 0, FRAME_WIDTH, FRAME_HEIGHT);
    const float top = float(FRAME_HEIGHT);
    text(scene, spec.stem + ": bare, normal, rare, epic", 26, 12, top - HEADER / 2.0f);
    for (size_t m = 0; m < moments.size(); ++m) {
        const engine::Animation* animation = data->findAnimation(moments[m].first);
        if (animation == nullptr) {
            continue;
        }
        const float rowBottom = top - HEADER - float(m + 1) * cellH;
        for (size_t l = 0; l < spec.looks.size(); ++l) {
            const float x = float(l * cellW);
            rectangle(scene, kCell, x + 4, rowBottom + 4, cellW - 8, cellH - 8);
            const float groundY = rowBottom + 50;
            rectangle(scene, kGround, x + 12, groundY - 1, cellW - 24, 3);
            engine::SkeletonNode* node =
                figure(data, spec, spec.looks[l], *animation, moments[m].second, scale);
            if (node != nullptr) {
                node->setPosition(x + cellW * middle(spec), groundY - spec.ground * scale);
                scene->addChild(node);
            }
            text(scene, spec.looks[l].name + ", " + animation->name, 15, x + 12, rowBottom + 24);
        }
    }
    if (gameRow > 0) {
        // The first moment again, at the size a phone shows it.
        const float rowBottom = top - float(h);
        const engine::Animation* animation = data->findAnimation(moments.front().first);
        for (size_t l = 0; animation != nullptr && l < spec.looks.size(); ++l) {
            const float x = float(l * cellW);
            rectangle(scene, kCell, x + 4, rowBottom + 4, cellW - 8, gameRow - 8);
            const float groundY = rowBottom + 40;
            rectangle(scene, kGround, x + 12, groundY - 1, cellW - 24, 2);
            engine::SkeletonNode* node = figure(data, spec, spec.looks[l], *animation,
                                                moments.front().second, spec.gameScale);
            if (node != nullptr) {
                node->setPosition(x + cellW * middle(spec), groundY - spec.ground * spec.gameScale);
                scene->addChild(node);
            }
            text(scene, "at phone size", 15, x + 12, rowBottom + 20);
        }
    }
    return capture(scene, w, h, out);
}

} // namespace

int main(int argc, char** argv) {
    std::string assets, outDir, stamp;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--assets") {
            assets = argv[i + 1];
        } else if (key == "--out") {
            outDir = argv[i + 1];
        } else if (key == "--stamp") {
            stamp = argv[i + 1];
        }
    }
    if (assets.empty() || outDir.empty()) {
        std::fprintf(stderr, "usage: %s --assets DIR --out DIR [--stamp FILE]\n", argv[0]);
        return 2;
    }
    const auto finish = [&](int code) {
        if (code == 0 && !stamp.empty()) {
            std::ofstream(stamp) << "ok\n";
        }
        return code;
    };
    std::string whyNot;
    // One context for the whole run, kept to the end of the process: objects released at exit
    // still free themselves through it, and Mesa's driver is never unloaded under them.
    static engine::EglOffscreenContext* const context =
        engine::EglOffscreenContext::create(FRAME_WIDTH, FRAME_HEIGHT, &whyNot).release();
    if (context == nullptr) {
        std::printf("skeleton review: no offscreen OpenGL ES here (%s); no pictures drawn\n",
                    whyNot.c_str());
        return finish(0);
    }
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setDefaultResourceRootPath(assets);
    files.addSearchPath("common/spine/");
    files.addSearchPath("common/fonts/");
    std::filesystem::create_directories(outDir);

    bool ok = true;
    for (const SkeletonSpec& spec : skeletons()) {
        const auto data = engine::SkeletonNode::loadData(spec.stem + ".json", spec.stem + ".atlas");
        if (!data) {
            std::fprintf(stderr, "skeleton review: %s does not load\n", spec.stem.c_str());
            ok = false;
            continue;
        }
        for (const Look& look : spec.looks) {
            ok = animationSheet(*context, data, spec, look,
                                std::filesystem::path(outDir) /
                                    (spec.stem + "_" + look.name + ".png")) &&
                 ok;
        }
        std::vector<std::pair<std::string, double>> moments;
        if (spec.stem == "skeleton") {
            moments = {{"Run", 0.0}, {"slide-B-loop", 0.0}};
        } else if (spec.stem == "tavelorn_gameplay_push") {
            moments = {{"pushLoop", 0.25}};
        } else {
            moments = {{"menu_idle", 0.0}, {"menu_itemSwitch", 0.5}};
        }
        ok = looksSheet(*context, data, spec, moments,
                        std::filesystem::path(outDir) / (spec.stem + "_looks.png")) &&
             ok;
    }
    director()->reset();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::Renderer::getInstance()->setDevice(std::make_unique<engine::RecordingDevice>());
    std::printf("skeleton review: pictures in %s\n", outDir.c_str());
    return finish(ok ? 0 : 1);
}
