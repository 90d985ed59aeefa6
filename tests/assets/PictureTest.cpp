// Separate pictures decode; the terrain textures tile without a visible seam.
#include <gtest/gtest.h>

#include <cmath>

#include "assets/AssetFiles.h"
#include "assets/AssetManifest.h"

namespace {

using namespace assettest;

// Mean colour difference between two columns (or rows) of a picture, weighted by alpha.
double difference(const Picture& p, bool columns, int a, int b) {
    const int n = columns ? p.height : p.width;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint8_t* x = columns ? p.at(a, i) : p.at(i, a);
        const std::uint8_t* y = columns ? p.at(b, i) : p.at(i, b);
        for (int c = 0; c < 4; ++c) {
            sum += std::abs(static_cast<int>(x[c]) - static_cast<int>(y[c]));
        }
    }
    return sum / n;
}

TEST(Pictures, Decode) {
    for (const std::string& name : manifest().pictures) {
        Picture p;
        ASSERT_TRUE(decodePng(readAsset(name), p)) << name;
        EXPECT_GE(p.width, 16) << name;
    }
}

TEST(Pictures, RepeatingTexturesHaveNoSeam) {
    for (const std::string& name : manifest().repeatingPictures) {
        Picture p;
        ASSERT_TRUE(decodePng(readAsset(name), p)) << name;
        // Across the wrap the picture changes no more than between neighbours inside it.
        double inside = 0;
        for (int x = 1; x < p.width; ++x) {
            inside = std::max(inside, difference(p, true, x - 1, x));
        }
        EXPECT_LE(difference(p, true, p.width - 1, 0), inside * 1.1 + 1)
            << name << " seams across x";
    }
    // The rock repeats in both directions; the grass band only along x.
    Picture rock;
    ASSERT_TRUE(decodePng(readAsset("rock.png"), rock));
    double inside = 0;
    for (int y = 1; y < rock.height; ++y) {
        inside = std::max(inside, difference(rock, false, y - 1, y));
    }
    EXPECT_LE(difference(rock, false, rock.height - 1, 0), inside * 1.1 + 1)
        << "rock.png seams across y";
}

} // namespace
