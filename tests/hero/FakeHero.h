#pragma once

#include <box2d/b2_body.h>

#include <memory>

#include "hero/HeroContacts.h"
#include "hero/State.h"
#include "progression/HeroStats.h"

namespace tavelorn::testing {

/// A state of a given type code, standing for the hero's navigation state.
class CodeState : public State {
public:
    explicit CodeState(int code) : code_(code) {}
    int getStateType() const override { return code_; }

private:
    int code_;
};

/// Records what the contact rules ask of the hero.
class FakeHero : public HeroContacts {
public:
    static constexpr int run_state = 2;
    static constexpr int slide_state = 5;
    static constexpr int fly_state = 8;
    static constexpr int crash_state = 12;

    b2Body* getBody() const override { return body; }
    State* getState() const override { return state.get(); }
    std::shared_ptr<HeroStats> getHeroModel() const override { return stats; }

    void onGroundContact(bool grounded) override {
        ++groundReports;
        lastGrounded = grounded;
    }
    void correctPosition() override { ++corrections; }
    void crash(bool hit) override {
        if (hit) {
            ++crashes;
        } else {
            ++recoveries;
        }
    }
    void die(bool hit) override {
        if (hit) {
            ++deaths;
        }
    }
    void setDiedByPike(bool pike) override { diedByPike = diedByPike || pike; }
    void setImmune(bool immune) override {
        if (immune) {
            ++immunities;
        }
    }
    void transform() override { ++transforms; }
    void dispatchSlideTrick() override { ++slideTricks; }

    /// Puts the hero in a navigation state of that code; a negative code leaves him without one.
    void setState(int code) { state = code < 0 ? nullptr : std::make_unique<CodeState>(code); }

    /// Nothing at all was asked of him (ground reports aside).
    bool untouched() const {
        return corrections == 0 && crashes == 0 && recoveries == 0 && deaths == 0 && !diedByPike &&
               immunities == 0 && transforms == 0 && slideTricks == 0;
    }

    b2Body* body = nullptr;
    std::unique_ptr<CodeState> state = std::make_unique<CodeState>(run_state);
    std::shared_ptr<HeroStats> stats = std::make_shared<HeroStats>();

    int groundReports = 0;
    bool lastGrounded = false;
    int corrections = 0;
    int crashes = 0;
    int recoveries = 0;
    int deaths = 0;
    bool diedByPike = false;
    int immunities = 0;
    int transforms = 0;
    int slideTricks = 0;
};

} // namespace tavelorn::testing
