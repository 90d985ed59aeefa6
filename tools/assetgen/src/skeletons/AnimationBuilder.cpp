/*
 * Turns frames that each hold the whole skeleton's values into one timeline per bone channel.
 * key(), linear(), stepped() and attachment() only collect data; build() then takes the channels
 * one by one, works out a slope at every key and writes the segments between keys as cubic curves.
 * A channel is known by its position in the frames, and the first frame supplies its bone and
 * kind. build() leaves the builder unchanged.
 */
#include "skeletons/AnimationBuilder.h"

#include <cstdio>
#include <cstdlib>

namespace assetgen::skel {

// Strictly growing times keep the division in slope() away from zero. Only the number of values is
// compared, so the caller must keep the channel order: build() reads value c of every frame as the
// same channel.
void AnimationBuilder::key(double time, Frame frame) {
    if (!keys_.empty() &&
        (time <= keys_.back().first || frame.values.size() != keys_.front().second.values.size())) {
        std::fprintf(stderr, "assetgen: animation %s: key at %g out of order or incomplete\n",
                     name_.c_str(), time);
        std::abort();
    }
    keys_.emplace_back(time, std::move(frame));
}

// modeOf() returns the first matching entry, so the earliest linear() or stepped() call for a
// channel decides.
void AnimationBuilder::linear(const std::string& bone, BoneTimeline::Kind kind) {
    modes_.push_back({{bone, kind}, Mode::Linear});
}

void AnimationBuilder::stepped(const std::string& bone, BoneTimeline::Kind kind) {
    modes_.push_back({{bone, kind}, Mode::Stepped});
}

// Keeps one timeline per slot, with its keys in call order; times are not sorted here.
void AnimationBuilder::attachment(const std::string& slot, double time, const std::string& name) {
    for (AttachmentTimeline& t : attachments_) {
        if (t.slot == slot) {
            t.keys.push_back({time, name});
            return;
        }
    }
    attachments_.push_back({slot, {{time, name}}});
}

AnimationBuilder::Mode AnimationBuilder::modeOf(const std::string& bone,
                                                BoneTimeline::Kind kind) const {
    for (const auto& [channel, mode] : modes_) {
        if (channel.first == bone && channel.second == kind) {
            return mode;
        }
    }
    return Mode::Smooth;
}

namespace {

// A Catmull-Rom slope, flattened at a turning point so the curve never passes a key's value.
double slope(double t0, double v0, double v1, double t2, double v2) {
    // A flat side counts as a turning point too: 0, 10, 10 gives 10 * 0 and slope 0. Values 0, 4,
    // 6 at times 0, 1, 2 give 6 / 2 = 3.
    const double in = v1 - v0;
    const double out = v2 - v1;
    if (in * out <= 0) {
        return 0;
    }
    return (v2 - v0) / (t2 - t0);
}

} // namespace

Animation AnimationBuilder::build() const {
    Animation animation;
    animation.name = name_;
    animation.slots = attachments_;
    if (keys_.empty()) {
        return animation;
    }
    const std::size_t n = keys_.size();
    const double period = keys_.back().first - keys_.front().first;
    const std::size_t channels = keys_.front().second.values.size();
    for (std::size_t c = 0; c < channels; ++c) {
        const Frame::Value& first = keys_.front().second.values[c];
        BoneTimeline timeline;
        timeline.bone = first.bone;
        timeline.kind = first.kind;
        const Mode mode = modeOf(first.bone, first.kind);
        const int components = first.kind == BoneTimeline::Kind::Rotate ? 1 : 2;
        const auto value = [&](std::size_t k, int component) {
            const Frame::Value& v = keys_[k].second.values[c];
            return component == 0 ? v.a : v.b;
        };
        // Slopes at every key, per component.
        std::vector<double> slopes[2];
        for (int comp = 0; comp < components; ++comp) {
            // Shifts wrapped neighbours by what one loop adds. A roll of 0, 180, 360 at times 0,
            // 1, 2 sees a key at -1 with -180 before its first, so the slope there is 360 / 2 =
            // 180, the same as at its last key. With fewer than three keys nothing wraps and the
            // end slopes are 0.
            const double drift = value(n - 1, comp) - value(0, comp);
            for (std::size_t k = 0; k < n; ++k) {
                double tp, vp, tn, vn;
                if (k > 0) {
                    tp = keys_[k - 1].first;
                    vp = value(k - 1, comp);
                } else if (loops_ && n > 2) {
                    tp = keys_[n - 2].first - period;
                    vp = value(n - 2, comp) - drift;
                } else {
                    slopes[comp].push_back(0);
                    continue;
                }
                if (k + 1 < n) {
                    tn = keys_[k + 1].first;
                    vn = value(k + 1, comp);
                } else if (loops_ && n > 2) {
                    tn = keys_[1].first + period;
                    vn = value(1, comp) + drift;
                } else {
                    slopes[comp].push_back(0);
                    continue;
                }
                slopes[comp].push_back(slope(tp, vp, value(k, comp), tn, vn));
            }
        }
        for (std::size_t k = 0; k < n; ++k) {
            BoneKey key;
            key.time = keys_[k].first;
            key.values[0] = value(k, 0);
            key.values[1] = components > 1 ? value(k, 1) : 0;
            key.curve = mode == Mode::Stepped  ? Curve::Stepped
                        : mode == Mode::Linear ? Curve::Linear
                                               : Curve::Bezier;
            // The last key starts no segment, so it gets no control points and the key after it is
            // never read.
            if (key.curve == Curve::Bezier && k + 1 < n) {
                const double t0 = keys_[k].first;
                const double t1 = keys_[k + 1].first;
                const double third = (t1 - t0) / 3;
                for (int comp = 0; comp < components; ++comp) {
                    // Control points are absolute times and values. Placing them at thirds makes
                    // time run evenly along the curve, so the slopes hold exactly at both ends.
                    key.bezier[comp][0] = t0 + third;
                    key.bezier[comp][1] = value(k, comp) + slopes[comp][k] * third;
                    key.bezier[comp][2] = t1 - third;
                    key.bezier[comp][3] = value(k + 1, comp) - slopes[comp][k + 1] * third;
                }
            }
            timeline.keys.push_back(key);
        }
        animation.bones.push_back(std::move(timeline));
    }
    return animation;
}

} // namespace assetgen::skel
