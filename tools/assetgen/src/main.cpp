// The asset generator: draws, packs, renders, synthesises and speaks every generated asset of
// the game into an asset root. The build runs it; see tools/assetgen/README.md.
#include <cstdio>

#include "Generator.h"
#include "Options.h"
#include "core/Files.h"

int main(int argc, char** argv) {
    assetgen::Options options;
    if (!options.parse(argc, argv)) {
        return 2;
    }
    assetgen::Generator generator(options);
    if (!generator.run()) {
        std::fprintf(stderr, "assetgen: failed\n");
        return 1;
    }
    if (!options.stampFile.empty() &&
        !assetgen::writeFile(options.stampFile, std::string("ok\n"))) {
        return 1;
    }
    return 0;
}
