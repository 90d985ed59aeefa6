#pragma once

#include <vector>

namespace assetgen {

/// Places rectangles into one bin without overlap (MaxRects, best short side fit). Results
/// depend only on the order and sizes of the requests.
class MaxRectsPacker {
public:
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };

    MaxRectsPacker(int width, int height);

    /// Reserves a w x h area; false when it does not fit anywhere.
    bool insert(int w, int h, Rect& placed);
    /// Area already taken, in pixels.
    long long usedArea() const { return used_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    /// Cuts every free rectangle that overlaps the newly used one, u, into the parts outside it.
    void split(const Rect& u);
    void prune();

    int width_;
    int height_;
    long long used_ = 0;
    std::vector<Rect> free_;
};

} // namespace assetgen
