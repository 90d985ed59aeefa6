/*
 * Keeps a list of free rectangles that may overlap each other but together cover the unused area
 * of the bin. An insert picks the tightest one, cuts the taken area out of the whole list and then
 * drops the redundant entries. Space is never given back.
 */
#include "sheets/MaxRectsPacker.h"

#include <algorithm>
#include <climits>

namespace assetgen {

MaxRectsPacker::MaxRectsPacker(int width, int height) : width_(width), height_(height) {
    free_.push_back({0, 0, width, height});
}

// Takes the top left corner of the chosen free rectangle and never rotates the request. On failure
// both placed and the packer stay unchanged.
bool MaxRectsPacker::insert(int w, int h, Rect& placed) {
    int bestShort = INT_MAX;
    int bestLong = INT_MAX;
    bool found = false;
    for (const Rect& f : free_) {
        if (w <= f.w && h <= f.h) {
            const int leftoverW = f.w - w;
            const int leftoverH = f.h - h;
            const int shortSide = std::min(leftoverW, leftoverH);
            const int longSide = std::max(leftoverW, leftoverH);
            // The smaller leftover decides and the larger one breaks ties. On a full tie the
            // earlier entry stays, which keeps the layout repeatable.
            if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
                placed = {f.x, f.y, w, h};
                bestShort = shortSide;
                bestLong = longSide;
                found = true;
            }
        }
    }
    if (!found) {
        return false;
    }
    split(placed);
    prune();
    used_ += static_cast<long long>(w) * h;
    return true;
}

// The parts keep the full height or width of the old rectangle and so overlap: 30x20 taken from
// the corner of a 100x100 bin leaves 70x100 on the right and 100x80 below. That is why each insert
// must check the whole list, not just the rectangle it chose.
void MaxRectsPacker::split(const Rect& u) {
    std::vector<Rect> next;
    for (const Rect& f : free_) {
        const bool overlaps =
            u.x < f.x + f.w && u.x + u.w > f.x && u.y < f.y + f.h && u.y + u.h > f.y;
        if (!overlaps) {
            next.push_back(f);
            continue;
        }
        if (u.x > f.x) {
            next.push_back({f.x, f.y, u.x - f.x, f.h});
        }
        if (u.x + u.w < f.x + f.w) {
            next.push_back({u.x + u.w, f.y, f.x + f.w - (u.x + u.w), f.h});
        }
        if (u.y > f.y) {
            next.push_back({f.x, f.y, f.w, u.y - f.y});
        }
        if (u.y + u.h < f.y + f.h) {
            next.push_back({f.x, u.y + u.h, f.w, f.y + f.h - (u.y + u.h)});
        }
    }
    free_ = std::move(next);
}

void MaxRectsPacker::prune() {
    // Drop free rectangles contained in another one.
    std::vector<Rect> kept;
    for (std::size_t i = 0; i < free_.size(); ++i) {
        bool contained = false;
        for (std::size_t j = 0; j < free_.size() && !contained; ++j) {
            if (i == j) {
                continue;
            }
            const Rect& a = free_[i];
            const Rect& b = free_[j];
            const bool inside =
                a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
            // Of two equal rectangles keep the first.
            const bool equal = a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
            // Without the index test two equal rectangles would remove each other and their space
            // would be lost.
            contained = inside && (!equal || j < i);
        }
        if (!contained) {
            kept.push_back(free_[i]);
        }
    }
    free_ = std::move(kept);
}

} // namespace assetgen
