/*
 * Pins down the order in which a state machine runs its states' hooks and which state is current
 * meanwhile. Journal states write a line from their enter, update, exit and destruction into one
 * shared journal, which the tests compare with the expected lines. The machine builds the states
 * itself in addState() and owns them; changeState() asks the current state for consent,
 * forceState() does not. Tests mostly force a start state and then clear the journal, so that only
 * the step under test is left in it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "hero/HeroState.h"
#include "hero/StateMachine.h"

namespace tavelorn {
namespace {

using Journal = std::vector<std::string>;

// A state that writes its hooks into a journal and accepts the states of the codes it is given.
class JournalState : public State {
public:
    JournalState(Journal* journal, std::string name, int code)
        : journal_(journal), name_(std::move(name)), code_(code) {}
    ~JournalState() override {
        // Needs the machine to be known even to a state that addState() drops as a duplicate. The
        // suffix appears if the machine still points at a current state while it destroys one.
        StateMachine* machine = getStateMachine();
        journal_->push_back(name_ + ".destroyed" +
                            (machine->getCurrentState() == nullptr ? "" : "(while current set)"));
    }

    void didEnterWithPreviousState(State* previous) override {
        // The suffix records whether the machine already points at this state while its hook runs.
        // That holds for a first state and for a state entered again, but not for an ordinary
        // change, where the pointer moves after the hook.
        journal_->push_back(name_ + ".enter(" + nameOf(previous) + ")" +
                            (getStateMachine()->getCurrentState() == this ? " current" : ""));
        // Runs after the line is written, so the journal shows this entry ahead of whatever the
        // callback sets off.
        if (onEnter) {
            onEnter();
        }
    }
    void updateWithDeltaTime(float dt) override {
        // Whole milliseconds keep the text exact: 0.25 s is written as update(250).
        journal_->push_back(name_ + ".update(" + std::to_string(int(dt * 1000.0f)) + ")");
    }
    // Only the code counts: {4} admits Leap and {8} admits Air.
    bool isValidNextState(State* next) override { return accepts.count(next->getStateType()) > 0; }
    void willExitWithNextState(State* next) override {
        journal_->push_back(name_ + ".exit(" + nameOf(next) + ")");
    }
    int getStateType() const override { return code_; }

    std::set<int> accepts;
    std::function<void()> onEnter;

private:
    static std::string nameOf(State* state) {
        // The cast is unchecked, so the states sharing a machine here must all be journal states.
        return state == nullptr ? "null" : static_cast<JournalState*>(state)->name_;
    }

    // Not owned. It has to outlive the state, whose destructor still writes to it.
    Journal* journal_;
    std::string name_;
    int code_;
};

// Each state is a class of its own because the machine finds states by class. The codes are what
// the accept sets refer to.
struct Ground : JournalState {
    explicit Ground(Journal* j) : JournalState(j, "Ground", 2) {}
};
struct Leap : JournalState {
    explicit Leap(Journal* j) : JournalState(j, "Leap", 4) {}
};
struct Air : JournalState {
    explicit Air(Journal* j) : JournalState(j, "Air", 8) {}
};
// Never added to the machine.
struct Stranger : JournalState {
    explicit Stranger(Journal* j) : JournalState(j, "Stranger", 99) {}
};

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        run = machine->addState<Ground>(&journal);
        jump = machine->addState<Leap>(&journal);
        fly = machine->addState<Air>(&journal);
    }
    void TearDown() override {
        // Goes before the journal is cleared, since the dying states write to it. A test that has
        // already deleted the machine leaves null here, which delete ignores.
        delete machine;
        journal.clear();
    }

    Journal journal;
    StateMachine* machine = new StateMachine();
    // Borrowed: the states belong to the machine and die with it.
    Ground* run = nullptr;
    Leap* jump = nullptr;
    Air* fly = nullptr;
};

enum class Change { validated, forced };

struct ChangeCase {
    const char* name;
    bool startOnGround; // else the machine has no state yet
    std::set<int> groundAccepts;
    Change change;
    bool toStranger; // else to Leap
    bool changed;
    // Lines expected from the change alone; empty means that no hook ran.
    Journal journal;
    const char* current;
};

// The accept sets hold state codes, so {4} lets Ground agree to Leap and {8} makes it refuse. The
// row with {99} has Ground agree to the stranger, which shows that consent is not enough for a
// state the machine does not hold.
const ChangeCase change_cases[] = {
    {"FirstStateIsCurrentBeforeItsEnterHook",
     false,
     {},
     Change::validated,
     false,
     true,
     {"Leap.enter(null) current"},
     "Leap"},
    {"AcceptedChangeExitsThenEnters",
     true,
     {4},
     Change::validated,
     false,
     true,
     {"Ground.exit(Leap)", "Leap.enter(Ground)"},
     "Leap"},
    {"RefusedChangeRunsNoHook", true, {8}, Change::validated, false, false, {}, "Ground"},
    {"ForcedChangeIgnoresRefusal",
     true,
     {},
     Change::forced,
     false,
     true,
     {"Ground.exit(Leap)", "Leap.enter(Ground)"},
     "Leap"},
    {"UnknownStateChangesNothing", true, {99}, Change::validated, true, false, {}, "Ground"},
    {"UnknownStateCannotBeForced", true, {}, Change::forced, true, false, {}, "Ground"},
    {"UnknownFirstStateLeavesNone", false, {}, Change::forced, true, false, {}, "none"},
};

class StateChangeTest : public StateMachineTest,
                        public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(StateChangeTest, RunsTheHooksInOrder) {
    const ChangeCase& c = GetParam();
    if (c.startOnGround) {
        machine->forceState<Ground>();
    }
    run->accepts = c.groundAccepts;
    // Drops the line written by forcing Ground, "Ground.enter(null) current".
    journal.clear();

    bool changed = false;
    if (c.toStranger) {
        changed = c.change == Change::validated ? machine->changeState<Stranger>()
                                                : machine->forceState<Stranger>();
    } else {
        changed = c.change == Change::validated ? machine->changeState<Leap>()
                                                : machine->forceState<Leap>();
    }

    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(journal, c.journal);
    State* current = machine->getCurrentState();
    const std::string currentName = current == nullptr                     ? "none"
                                    : current == static_cast<State*>(run)  ? "Ground"
                                    : current == static_cast<State*>(jump) ? "Leap"
                                                                           : "other";
    EXPECT_EQ(currentName, c.current);
}

INSTANTIATE_TEST_SUITE_P(Cases, StateChangeTest, ::testing::ValuesIn(change_cases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(StateMachineTest, ForcingTheCurrentStateRunsItsHooksAgain) {
    machine->forceState<Ground>();
    journal.clear();

    EXPECT_TRUE(machine->forceState<Ground>());

    // The enter line ends in "current" because the machine pointed at Ground all along.
    EXPECT_EQ(journal, (Journal{"Ground.exit(Ground)", "Ground.enter(Ground) current"}));
}

// Leap asks for Air as it is entered: Air's hooks run, but Leap stays current.
TEST_F(StateMachineTest, ChangeAskedInsideAnEnterHookIsOverwritten) {
    machine->forceState<Ground>();
    run->accepts = {4, 8};
    jump->onEnter = [this] { machine->changeState<Air>(); };
    journal.clear();

    EXPECT_TRUE(machine->changeState<Leap>());

    // The inner change is asked of Ground, still current while Leap's hook runs. That is why
    // Ground must accept 8 as well as 4, and why it exits twice. Once the hook returns, the outer
    // change sets Leap over the Air set by the inner one.
    EXPECT_EQ(journal, (Journal{"Ground.exit(Leap)", "Leap.enter(Ground)", "Ground.exit(Air)",
                                "Air.enter(Ground)"}));
    EXPECT_EQ(machine->getCurrentState(), jump);
}

TEST_F(StateMachineTest, UpdatesOnlyTheCurrentState) {
    // With no current state an update does nothing.
    machine->updateWithDeltaTime(0.5f);
    EXPECT_TRUE(journal.empty());

    machine->forceState<Air>();
    journal.clear();
    machine->updateWithDeltaTime(0.25f);

    EXPECT_EQ(journal, Journal{"Air.update(250)"});
}

TEST_F(StateMachineTest, FindsStatesByClass) {
    EXPECT_EQ(machine->findState<Leap>(), jump);
    EXPECT_EQ(machine->findState<Stranger>(), nullptr);
    EXPECT_EQ(jump->getStateMachine(), machine);
}

TEST_F(StateMachineTest, SecondStateOfAClassIsDroppedAndTheFirstKept) {
    Ground* again = machine->addState<Ground>(&journal);

    // The second Ground is built, then destroyed in favour of the first, and the caller gets the
    // first back. Arguments given for a duplicate therefore have no effect.
    EXPECT_EQ(again, run);
    EXPECT_EQ(machine->findState<Ground>(), run);
    EXPECT_EQ(journal, Journal{"Ground.destroyed"});
}

TEST_F(StateMachineTest, DestroysEveryStateOnceAfterClearingTheCurrent) {
    machine->forceState<Leap>();
    journal.clear();

    delete machine;
    // Leaves nothing for TearDown() to delete again.
    machine = nullptr;

    // A multiset leaves the order of destruction open but would still show a state destroyed
    // twice. The lines carry no suffix because the current state was cleared first.
    std::multiset<std::string> destroyed(journal.begin(), journal.end());
    EXPECT_EQ(destroyed,
              (std::multiset<std::string>{"Ground.destroyed", "Leap.destroyed", "Air.destroyed"}));
}

// A hero state keeps the hero it was made for; the machine passes the arguments through.
struct RiderState : HeroState {
    using HeroState::HeroState;
    int getStateType() const override { return 17; }
};

TEST(HeroStateTest, MachineMakesItWithTheHero) {
    auto* hero = reinterpret_cast<Hero*>(0x1000); // only compared, never used
    StateMachine machine;

    RiderState* state = machine.addState<RiderState>(hero);

    EXPECT_EQ(state->getHero(), hero);
    EXPECT_EQ(state->getStateMachine(), &machine);
}

} // namespace
} // namespace tavelorn
