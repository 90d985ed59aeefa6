/*
 * Races reads against changes to the search folder list of one shared FileUtils. A reader thread
 * keeps fetching the same file by its bare name while the test thread adds twenty folders and asks
 * for the writable path, and each read must return the full content.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/storage/FileUtils.h"
#include "support/TempFolder.h"

// The loading worker reads files while the main thread may still be adding search folders.
TEST(FileUtilsThreadTest, ReadsWhileSearchFoldersChange) {
    testsupport::TempFolder folder;
    folder.write("common/missions/missions.json", "{\"missions\":[]}");
    for (int i = 0; i < 20; ++i) {
        folder.write("extra" + std::to_string(i) + "/x.txt", "x");
    }
    engine::FileUtils files;
    files.setDefaultResourceRootPath(folder.path().string());
    files.addSearchPath("common/missions/");

    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done.load()) {
            EXPECT_EQ(files.getStringFromFile("missions.json"), "{\"missions\":[]}");
        }
    });
    for (int i = 0; i < 20; ++i) {
        files.addSearchPath("extra" + std::to_string(i));
        files.getWritablePath();
    }
    done = true;
    reader.join();
    // The first folder plus the twenty from the loop make 21.
    EXPECT_EQ(files.getSearchPaths().size(), 21u);
}
