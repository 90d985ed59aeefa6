/*
 * Draws, synthesises and writes the game's assets below one output folder, with optional review
 * pictures in another. The work is cut into named tasks that return false on failure, and run()
 * hands them to runTasks in two batches. The first batch paints each entry of specs_ into the slot
 * of frames_ with the same index; the second packs those frames into sheets and makes the
 * pictures, particles, fonts, models, skeletons and audio. The second batch only reads specs_ and
 * frames_, so its tasks can share them without locks, provided the first batch has finished.
 */
#include "Generator.h"

#include <cstdio>
#include <thread>

#include "art/Draw.h"
#include "art/ImageSizeTable.h"
#include "art/InterfaceArt.h"
#include "art/ItemArt.h"
#include "art/PictureArt.h"
#include "art/SceneryArt.h"
#include "art/WorldArt.h"
#include "audio/Music.h"
#include "audio/OggVorbis.h"
#include "audio/SoundEffects.h"
#include "audio/Voices.h"
#include "core/Canvas.h"
#include "core/Files.h"
#include "fonts/BitmapFont.h"
#include "models/Models.h"
#include "particles/ParticleEffects.h"
#include "review/ContactSheet.h"
#include "review/WorldStrip.h"
#include "skeletons/SkeletonAsset.h"

namespace assetgen {

// root_ is built from options_, not from the parameter, which has been moved from by then. This
// needs options_ to be declared before root_ in the class, since members are initialised in that
// order.
Generator::Generator(Options options) : options_(std::move(options)), root_(options_.outDir) {}

bool Generator::run() {
    // A thread count of 0 means one per hardware thread. hardware_concurrency() may itself return
    // 0 when it can't tell, hence the floor of 1.
    const unsigned threads =
        options_.threads ? options_.threads : std::max(1u, std::thread::hardware_concurrency());
    // The font is loaded before any task exists, and the run ends here without it.
    if (!draw::loadDisplayFont(options_.fontFile)) {
        return false;
    }
    ImageSizeTable sizes;
    if (!options_.sizesFile.empty()) {
        sizes.load(options_.sizesFile);
    }
    // All specs must be in place before frameTasks(), which sizes frames_ by them and whose tasks
    // refer to them by index.
    addWorldFrames(specs_, sizes);
    addSceneryFrames(specs_);
    addItemFrames(specs_);
    addInterfaceFrames(specs_);

    // First every frame, which the sheets and the review need; then everything else at once.
    if (!runTasks(frameTasks(), threads)) {
        // Going on would pack sheets and review pictures from frames that may be unpainted.
        return false;
    }
    std::vector<Task> tasks = sheetTasks();
    // The returned vector lives until the loop ends, so its tasks can be moved out instead of
    // copied.
    for (Task& t : pictureTasks()) {
        tasks.push_back(std::move(t));
    }
    tasks.push_back({"particles", [this] { return writeParticles(); }});
    tasks.push_back({"fonts", [this] { return writeFonts(); }});
    tasks.push_back({"models", [this] { return writeModels(); }});
    for (Task& t : skeletonTasks()) {
        tasks.push_back(std::move(t));
    }
    if (!options_.skipAudio) {
        for (Task& t : audioTasks()) {
            tasks.push_back(std::move(t));
        }
    }
    tasks.push_back({"review", [this] { return writeReview(); }});
    return runTasks(tasks, threads);
}

std::vector<Task> Generator::frameTasks() {
    // All slots exist before a task runs. Each task then assigns only its own slot, and no growth
    // of the vector can move the slots under another thread.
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
    return tasks;
}

// Picks frames by the group of the spec at the same index: if specs 0 and 3 are in the group, the
// result points to frames 0 and 3, in that order. The pointers lead into frames_ and hold only
// while it is not resized.
std::vector<const RenderedFrame*> Generator::framesOf(SheetGroup group) const {
    std::vector<const RenderedFrame*> out;
    for (std::size_t i = 0; i < specs_.size(); ++i) {
        if (specs_[i].group == group) {
            out.push_back(&frames_[i]);
        }
    }
    return out;
}

// Makes one task per set of sheets. The menu and gameplay groups appear twice, packed once with
// one name at 2048 and once with three names at 1024, from the same painted frames.
std::vector<Task> Generator::sheetTasks() {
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
    std::vector<Task> tasks;
    tasks.reserve(sets.size());
    for (const SheetSet& set : sets) {
        // The set is captured by value because the local list is gone by the time the task runs.
        tasks.push_back(
            {set.names.front(), [this, set] {
                 std::vector<PackedSheet> packed;
                 // Packing comes before any writing, so a set that fails to pack leaves no new
                 // files.
                 if (!packSheets(framesOf(set.group), set.names, set.maxSize, packed)) {
                     return false;
                 }
                 const auto dir = root_ / "common" / "sheets";
                 bool ok = true;
                 for (const PackedSheet& sheet : packed) {
                     // ok stands last so that a failed sheet does not keep the later ones from
                     // being written. Within one sheet the plist is skipped when its picture could
                     // not be written.
                     ok = writeFile(dir / (sheet.name + ".png"), encodePng(sheet.texture)) &&
                          writeFile(dir / (sheet.name + ".plist"), sheetPlist(sheet)) && ok;
                 }
                 return ok;
             }});
    }
    return tasks;
}

std::vector<Task> Generator::pictureTasks() {
    std::vector<PictureSpec> pictures;
    addPictures(pictures);
    std::vector<Task> tasks;
    tasks.reserve(pictures.size());
    for (const PictureSpec& p : pictures) {
        // The task keeps its own copy of the spec, as the list ends with this function. make() is
        // called inside the task, so the drawing is spread over the threads too.
        tasks.push_back(
            {p.path, [this, p] { return writeFile(root_ / p.path, encodePng(p.make())); }});
    }
    return tasks;
}

bool Generator::writeParticles() {
    bool ok = true;
    const auto dir = root_ / "common" / "particles";
    for (const ParticleEffect& e : makeParticleEffects()) {
        // The write comes before ok in the condition: after one failure the other files are still
        // written, and the result stays false.
        ok = writeFile(dir / e.file, e.plist) && ok;
        ok = writeFile(dir / e.textureFile, encodePng(e.texture)) && ok;
    }
    return ok;
}

bool Generator::writeFonts() {
    const auto dir = root_ / "common" / "fonts";
    std::vector<std::uint8_t> ttf;
    if (!readFile(options_.fontFile, ttf)) {
        std::fprintf(stderr, "assetgen: cannot read %s\n", options_.fontFile.c_str());
        return false;
    }
    bool ok = writeFile(dir / "font.ttf", ttf);
    // The font's licence travels with it.
    std::vector<std::uint8_t> licence;
    // The licence is optional: with no path given, the fonts are written without it.
    if (!options_.fontLicence.empty() && readFile(options_.fontLicence, licence)) {
        ok = writeFile(dir / "font_licence.txt", licence) && ok;
    }
    BitmapFont font;
    // The page name passed here must match the file written at the end, since the font description
    // is made with it.
    if (!makeBitmapFont(options_.fontFile, 56, "font_bm.png", font)) {
        return false;
    }
    ok = writeFile(dir / "font_bm.fnt", font.fnt) && ok;
    return writeFile(dir / "font_bm.png", encodePng(font.page)) && ok;
}

bool Generator::writeModels() {
    bool ok = true;
    for (const ModelFile& m : makeModels()) {
        ok = writeFile(root_ / "common" / "3d" / m.name, m.bytes) && ok;
    }
    return ok;
}

std::vector<Task> Generator::skeletonTasks() {
    using Maker = bool (*)(skel::SkeletonAsset&);
    const std::pair<const char*, Maker> makers[] = {
        {"running skeleton", skel::makeRunningSkeleton},
        {"push skeleton", skel::makePushSkeleton},
        {"menu skeleton", skel::makeMenuSkeleton},
    };
    std::vector<Task> tasks;
    // Each task builds its own asset, so the three skeletons share no data while they are made.
    // The three files of one skeleton take the same stem, and the first failed write skips the
    // rest.
    for (const auto& [name, make] : makers) {
        // An init-capture: clang 14 cannot capture a structured binding.
        tasks.push_back({name, [this, make = make] {
                             skel::SkeletonAsset asset;
                             if (!make(asset)) {
                                 return false;
                             }
                             const auto dir = root_ / "common" / "spine";
                             return writeFile(dir / (asset.stem + ".json"), asset.json) &&
                                    writeFile(dir / (asset.stem + ".atlas"), asset.atlas) &&
                                    writeFile(dir / (asset.stem + ".png"), encodePng(asset.page));
                         }});
    }
    return tasks;
}

// Effects share one task and voices another, while each music track gets its own, so the tracks
// can be made side by side. The folder is captured by value because it is a local here.
std::vector<Task> Generator::audioTasks() {
    // Effects and voices mono, music stereo; the quality keeps loops and voices clean.
    const auto dir = root_ / "audio_android";
    std::vector<Task> tasks;
    tasks.push_back({"sound effects", [dir] {
                         bool ok = true;
                         for (const Sound& s : makeSoundEffects()) {
                             ok = writeFile(dir / (s.name + ".ogg"),
                                            encodeVorbis(s.samples, s.name, 0.4f)) &&
                                  ok;
                         }
                         return ok;
                     }});
    tasks.push_back({"voices", [this, dir] {
                         std::vector<Sound> voices;
                         // If the voices can't be made, this task fails before writing any of
                         // them.
                         if (!makeVoices(options_.espeak, voices)) {
                             return false;
                         }
                         bool ok = true;
                         for (const Sound& s : voices) {
                             ok = writeFile(dir / (s.name + ".ogg"),
                                            encodeVorbis(s.samples, s.name, 0.4f)) &&
                                  ok;
                         }
                         return ok;
                     }});
    for (int i = 0; i < 4; ++i) {
        tasks.push_back({"music " + std::to_string(i), [dir, i] {
                             const MusicTrack t = makeMusicTrack(i);
                             return writeFile(dir / (t.name + ".ogg"),
                                              encodeVorbis(t.samples, t.name, 0.35f));
                         }});
    }
    return tasks;
}

// With no review folder set there is nothing to do, and that counts as success so the run does not
// fail for it. Otherwise the first failed write ends the task.
bool Generator::writeReview() {
    if (options_.reviewDir.empty()) {
        return true;
    }
    std::vector<const RenderedFrame*> all;
    // Iterating by reference matters: the stored pointers must lead to the elements of frames_,
    // not to a loop copy.
    for (const RenderedFrame& f : frames_) {
        all.push_back(&f);
    }
    const std::filesystem::path dir(options_.reviewDir);
    // Each frame on its own as well, for a close look.
    for (const RenderedFrame& f : frames_) {
        if (!writeFile(dir / "frames" / f.name, encodePng(f.image))) {
            return false;
        }
    }
    return writeFile(dir / "contact_sheet.png", encodePng(contactSheet(all, 2000))) &&
           writeFile(dir / "world_strip.png", encodePng(worldStrip(frames_)));
}

} // namespace assetgen
