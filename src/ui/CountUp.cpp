/*
 * Hands the count to the label's own action queue: a float action rewrites the text on each step,
 * then a callback sets the exact final text and calls the follow-up.
 */
#include "ui/CountUp.h"

#include <utility>

#include "engine/base/actions/ActionFloat.h"
#include "engine/base/actions/CallFunc.h"
#include "engine/base/actions/Sequence.h"
#include "engine/render/text/Label.h"

namespace tavelorn {

void CountUp::run(engine::Label* label, float seconds, int from, int to, const Format& during,
                  Format done, std::function<void()> then) {
    if (label == nullptr || !during) {
        return;
    }
    if (!done) {
        done = during;
    }
    // The cast drops the fraction, so counting from 10 to 13 a value of 12.9 still reads 12.
    auto* count = engine::ActionFloat::create(
        seconds, static_cast<float>(from), static_cast<float>(to),
        [label, during](float value) { label->setString(during(static_cast<int>(value))); });
    auto* finish =
        engine::CallFunc::create([label, to, done = std::move(done), then = std::move(then)] {
            label->setString(done(to));
            if (then) {
                then();
            }
        });
    label->runAction(engine::Sequence::create(count, finish));
}

} // namespace tavelorn
