#include "Generator.h"

#include <cstdio>
#include <thread>

#include "art/Draw.h"
#include "art/ImageSizeTable.h"
#include "art/InterfaceArt.h"
#include "art/ItemArt.h"
#include "art/SceneryArt.h"
#include "art/WorldArt.h"
#include "core/Canvas.h"
#include "core/Files.h"
#include "core/TaskPool.h"
#include "review/ContactSheet.h"

namespace assetgen {

Generator::Generator(Options options) : options_(std::move(options)), root_(options_.outDir) {}

bool Generator::run() {
    const unsigned threads =
        options_.threads ? options_.threads : std::max(1u, std::thread::hardware_concurrency());
    if (!draw::loadDisplayFont(options_.fontFile)) {
        return false;
    }
    ImageSizeTable sizes;
    if (!options_.sizesFile.empty()) {
        sizes.load(options_.sizesFile);
    }
    addWorldFrames(specs_, sizes);
    addSceneryFrames(specs_);
    addItemFrames(specs_);
    addInterfaceFrames(specs_);
    if (!renderFrames(threads) || !writeSheets(threads)) {
        return false;
    }
    return writeReview();
}

bool Generator::renderFrames(unsigned threads) {
    frames_.resize(specs_.size());
    std::vector<Task> tasks;
    for (std::size_t i = 0; i < specs_.size(); ++i) {
        tasks.push_back({specs_[i].name, [this, i] {
                             const FrameSpec& spec = specs_[i];
                             Canvas canvas(spec.width, spec.height);
                             spec.paint(canvas.cr(), spec.width, spec.height);
                             frames_[i] = {spec.name, canvas.toImage()};
                             return true;
                         }});
    }
    return runTasks(tasks, threads);
}

std::vector<const RenderedFrame*> Generator::framesOf(SheetGroup group) const {
    std::vector<const RenderedFrame*> out;
    for (std::size_t i = 0; i < specs_.size(); ++i) {
        if (specs_[i].group == group) {
            out.push_back(&frames_[i]);
        }
    }
    return out;
}

bool Generator::writeSheets(unsigned threads) {
    struct SheetSet {
        SheetGroup group;
        std::vector<std::string> names;
        int maxSize;
    };
    // The large set needs 2048 px textures; the small one keeps to 1024. The architecture and
    // nature sheets belong to both sets, so they keep to 1024 too.
    const std::vector<SheetSet> sets = {
        {SheetGroup::Menu, {"menu_sheets_large_0"}, 2048},
        {SheetGroup::Gameplay, {"gameplay_sheets_0"}, 2048},
        {SheetGroup::Menu, {"menu_sheets_0", "menu_sheets_1", "menu_sheets_2"}, 1024},
        {SheetGroup::Gameplay,
         {"gameplay_sheets_small_0", "gameplay_sheets_small_1", "gameplay_sheets_small_2"},
         1024},
        {SheetGroup::Architecture, {"gameplay_sheets_architecture_0"}, 1024},
        {SheetGroup::Nature, {"gameplay_sheets_nature_0"}, 1024},
    };
    std::vector<std::vector<PackedSheet>> packed(sets.size());
    std::vector<Task> tasks;
    for (std::size_t s = 0; s < sets.size(); ++s) {
        tasks.push_back(
            {sets[s].names.front(), [this, s, &sets, &packed] {
                 if (!packSheets(framesOf(sets[s].group), sets[s].names, sets[s].maxSize,
                                 packed[s])) {
                     return false;
                 }
                 bool ok = true;
                 for (const PackedSheet& sheet : packed[s]) {
                     const auto dir = root_ / "common" / "sheets";
                     ok = writeFile(dir / (sheet.name + ".png"), encodePng(sheet.texture)) &&
                          writeFile(dir / (sheet.name + ".plist"), sheetPlist(sheet)) && ok;
                 }
                 return ok;
             }});
    }
    return runTasks(tasks, threads);
}

} // namespace assetgen

namespace assetgen {

bool Generator::writeReview() {
    if (options_.reviewDir.empty()) {
        return true;
    }
    std::vector<const RenderedFrame*> all;
    for (const RenderedFrame& f : frames_) {
        all.push_back(&f);
    }
    const std::filesystem::path dir(options_.reviewDir);
    return writeFile(dir / "contact_sheet.png", encodePng(contactSheet(all, 2000)));
}

} // namespace assetgen
