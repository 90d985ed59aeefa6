#pragma once

#include <filesystem>
#include <vector>

#include "Options.h"
#include "art/FrameSpec.h"
#include "core/TaskPool.h"
#include "sheets/SheetBuilder.h"

namespace assetgen {

/// Makes every generated asset under the asset root, then the review pictures.
class Generator {
public:
    explicit Generator(Options options);

    /// True when every asset was written.
    bool run();

private:
    std::vector<Task> frameTasks();
    std::vector<Task> sheetTasks();
    std::vector<Task> pictureTasks();
    bool writeParticles();
    bool writeFonts();
    bool writeModels();
    std::vector<Task> skeletonTasks();
    std::vector<Task> audioTasks();
    bool writeReview();
    std::vector<const RenderedFrame*> framesOf(SheetGroup group) const;

    Options options_;
    std::filesystem::path root_;
    std::vector<FrameSpec> specs_;
    std::vector<RenderedFrame> frames_;
};

} // namespace assetgen
