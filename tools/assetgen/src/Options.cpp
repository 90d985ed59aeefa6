/*
 * Walks argv once from left to right, storing each flag's value in the matching member, and stops
 * at the first argument it cannot use. Members whose flags are absent keep their defaults, and a
 * repeated flag overwrites the earlier value.
 */
#include "Options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace assetgen {

bool Options::parse(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Moves the loop's own i onto the value, so the next pass starts at the following flag.
        // When nothing follows the flag, out keeps its old content and the parse fails.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                return false;
            }
            out = argv[++i];
            return true;
        };
        bool ok = true;
        if (!std::strcmp(a, "--out")) {
            ok = value(outDir);
        } else if (!std::strcmp(a, "--review")) {
            ok = value(reviewDir);
        } else if (!std::strcmp(a, "--font")) {
            ok = value(fontFile);
        } else if (!std::strcmp(a, "--font-licence")) {
            ok = value(fontLicence);
        } else if (!std::strcmp(a, "--sizes")) {
            ok = value(sizesFile);
        } else if (!std::strcmp(a, "--espeak")) {
            ok = value(espeak);
        } else if (!std::strcmp(a, "--stamp")) {
            ok = value(stampFile);
        } else if (!std::strcmp(a, "--threads")) {
            std::string n;
            ok = value(n);
            // Text without leading digits converts to 0, which means one thread per core.
            threads = static_cast<unsigned>(std::strtoul(n.c_str(), nullptr, 10));
        } else if (!std::strcmp(a, "--no-audio")) {
            skipAudio = true;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "assetgen: bad argument %s\n", a);
            return false;
        }
    }
    // Checked after the loop so that flags may come in any order.
    if (outDir.empty() || fontFile.empty()) {
        std::fprintf(stderr, "usage: assetgen --out DIR --font FILE.ttf [--font-licence FILE] "
                             "[--review DIR] [--sizes FILE.json] [--espeak PROGRAM] [--stamp FILE] "
                             "[--threads N] [--no-audio]\n");
        return false;
    }
    return true;
}

} // namespace assetgen
