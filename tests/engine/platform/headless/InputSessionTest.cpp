/*
 * Checks that input events survive the trip between text lines, recordings and a running scene.
 * The parse and write tests work on single InputEvent lines. The fixture tests open an
 * InputSession and call its beforeFrame ahead of the Director's frames, while listeners add what
 * arrives to a shared journal, stamped with the frame number. Those numbers come from the
 * director's running count, so a replay has to start at the count its file was made for. The last
 * test covers replay files that must keep a session from opening.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerKeyboard.h"
#include "engine/base/events/EventListenerTouchOneByOne.h"
#include "engine/base/events/Touch.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/platform/headless/FrameInput.h"
#include "engine/platform/headless/InputEvent.h"
#include "engine/platform/headless/InputSession.h"
#include "engine/platform/headless/PlatformOptions.h"
#include "engine/platform/headless/TouchInput.h"
#include "support/TempFolder.h"

namespace {

using engine::InputEvent;
using Kind = engine::InputEvent::Kind;

struct ParseCase {
    const char* line;
    bool valid;
};

// GoogleTest finds this through argument-dependent lookup and shows the quoted line in its output;
// without it a ParseCase would be printed as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class InputEventParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(InputEventParseTest, AcceptsEventsAndRefusesTheRest) {
    std::string error;
    const auto event = InputEvent::parse(GetParam().line, error);
    EXPECT_EQ(event.has_value(), GetParam().valid) << GetParam().line << ": " << error;
    // The error text is part of the result: filled on a refusal, empty after a success.
    EXPECT_EQ(error.empty(), GetParam().valid);
}

// The refused lines cover an empty line, a missing or non-numeric coordinate, an unknown kind, a
// negative or non-numeric frame, and a key line with one field too many.
INSTANTIATE_TEST_SUITE_P(
    Lines, InputEventParseTest,
    ::testing::Values(ParseCase{"12 began 0 640 360", true},
                      ParseCase{"12 cancelled 3 1.5 -2.25", true}, ParseCase{"7 keydown 32", true},
                      ParseCase{"7 keyup 32", true}, ParseCase{"", false},
                      ParseCase{"12 began 0 640", false}, ParseCase{"12 began 0 640 abc", false},
                      ParseCase{"12 hover 0 1 2", false}, ParseCase{"-1 began 0 1 2", false},
                      ParseCase{"7 keydown 32 9", false}, ParseCase{"x began 0 1 2", false}));

TEST(InputEventTest, WritingThenParsingGivesTheSameEvent) {
    // These values are hard to print: 0.1f and 1/3 can need nine significant digits to come back
    // as the same float, and 1e-7f would become 0.000000 with six fixed decimals.
    const std::vector<InputEvent> events = {
        {1, Kind::BEGAN, 0, 0.1f, 719.999f},     {2, Kind::MOVED, 5, 1e-7f, 3.0e5f},
        {3, Kind::ENDED, 5, -0.0f, 1.0f / 3.0f}, {4, Kind::CANCELLED, 1 << 20, 2.5f, 2.5f},
        {5, Kind::KEY_DOWN, 57, 0.0f, 0.0f},     {6, Kind::KEY_UP, 57, 0.0f, 0.0f}};
    for (const InputEvent& event : events) {
        std::ostringstream out;
        event.write(out);
        std::string line = out.str();
        // write() ends its line with a newline, while parse() is given the line without one.
        ASSERT_EQ(line.back(), '\n');
        line.pop_back();
        std::string error;
        const auto back = InputEvent::parse(line, error);
        ASSERT_TRUE(back.has_value()) << line << ": " << error;
        EXPECT_EQ(*back, event) << line;
    }
}

// A scene that notes every touch and key it gets, with the frame it came in.
class InputSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        director()->runWithScene(engine::Scene::create());
        auto* touches = engine::EventListenerTouchOneByOne::create();
        // Accepting the touch with true is what lets its later move and end reach this listener.
        touches->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            note("began", t);
            return true;
        };
        touches->onTouchMoved = [this](engine::Touch* t, engine::Event*) { note("moved", t); };
        touches->onTouchEnded = [this](engine::Touch* t, engine::Event*) { note("ended", t); };
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(touches, 1);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](engine::KeyCode code, engine::Event*) {
            journal.push_back(frameText() + "key " + std::to_string(static_cast<int>(code)));
        };
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
    }
    void TearDown() override { director()->reset(); }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static std::string frameText() {
        // Input arrives before mainLoop() counts the frame, so it belongs to the count plus one:
        // with 5 frames done, a touch is noted under frame 6.
        return std::to_string(director()->getTotalFrames() + 1) + " ";
    }

    void note(const char* what, engine::Touch* touch) {
        journal.push_back(frameText() + what + " " +
                          std::to_string(static_cast<int>(touch->getLocation().x)));
    }

    // Runs `frames` frames the way a platform does: the session's input, then the frame.
    void runFrames(engine::InputSession& session, engine::TouchInput& touches, int frames) {
        for (int i = 0; i < frames; ++i) {
            session.beforeFrame(touches);
            director()->mainLoop();
        }
    }

    testsupport::TempFolder folder;
    std::vector<std::string> journal;
};

TEST_F(InputSessionTest, ReplayFeedsEachEventBeforeItsFrame) {
    // The count need not be zero here, so the frames in the file are written relative to it.
    const unsigned start = director()->getTotalFrames();
    const std::string path =
        folder.write("input.txt", "# comment\n" + std::to_string(start + 2) + " began 4 100 50\n" +
                                      std::to_string(start + 3) + " moved 4 120 50\n" +
                                      std::to_string(start + 3) + " keydown 57\n" +
                                      std::to_string(start + 5) + " ended 4 130 50\n");
    engine::PlatformOptions options;
    options.replayFile = path;
    engine::TouchInput touches;
    engine::InputSession session;
    ASSERT_TRUE(session.open(options, touches));
    // Six frames cover start + 1 to start + 6, one past the last event. Frame start + 4 has no
    // event and must add nothing to the journal.
    runFrames(session, touches, 6);
    const auto at = [start](unsigned offset, const std::string& what) {
        return std::to_string(start + offset) + " " + what;
    };
    // The two events of frame start + 3 must arrive in file order, the move before the key.
    EXPECT_EQ(journal, (std::vector<std::string>{at(2, "began 100"), at(3, "moved 120"),
                                                 at(3, "key 57"), at(5, "ended 130")}));
    EXPECT_EQ(session.getReplayLeft(), 0u);
}

// What a player (or the window) did is written so that a replay does the same again.
class ScriptedPlayer : public engine::FrameInput {
public:
    void beforeFrame(unsigned frame, engine::TouchInput& touches) override {
        // Steps count from the total before the run: with first at 10, the touch begins in frame
        // 11, moves in 12 and ends in 14.
        if (frame == first + 1) {
            touches.touchBegan(9, engine::Vec2(300, 200));
        } else if (frame == first + 2) {
            touches.touchMoved(9, engine::Vec2(340, 200));
        } else if (frame == first + 4) {
            touches.touchEnded(9, engine::Vec2(340, 210));
        }
    }
    unsigned first = 0;
};

TEST_F(InputSessionTest, ARecordingReplaysToTheSameInput) {
    ScriptedPlayer player;
    player.first = director()->getTotalFrames();
    engine::PlatformOptions recording;
    recording.frameInput = &player;
    recording.recordFile = folder.file("recorded.txt");
    std::vector<std::string> played;
    {
        // The inner scope destroys the recording session before the replay opens the same file.
        engine::TouchInput touches;
        engine::InputSession session;
        ASSERT_TRUE(session.open(recording, touches));
        runFrames(session, touches, 3);
        // Sent after three frames have run, the key belongs to the fourth, the frame in which the
        // player also lifts the touch.
        session.sendKey(engine::KeyCode::KEY_SPACE, true);
        runFrames(session, touches, 3);
        EXPECT_EQ(session.getRecorded().size(), 4u);
        played = journal;
    }
    // The replay runs over the same frame numbers as the recording did.
    director()->reset();
    journal.clear();
    // The reset calls for a new scene and new listeners, which SetUp() provides for the second
    // run.
    SetUp();
    // Empty frames bring the count up to where the recording began; the assertion below stops the
    // test if the count is already past it.
    for (unsigned i = director()->getTotalFrames(); i < player.first; ++i) {
        director()->mainLoop();
    }
    ASSERT_EQ(director()->getTotalFrames(), player.first);
    engine::PlatformOptions replaying;
    replaying.replayFile = recording.recordFile;
    engine::TouchInput touches;
    engine::InputSession session;
    ASSERT_TRUE(session.open(replaying, touches));
    runFrames(session, touches, 6);
    EXPECT_EQ(journal, played);
}

TEST_F(InputSessionTest, ABrokenReplayStopsTheSessionFromOpening) {
    // Both lines of the first entry are valid by themselves, so it can be refused only for their
    // order.
    const std::vector<std::string> broken = {"3 began 0 1 2\n2 ended 0 1 2\n", // goes back
                                             "3 began 0 1\n", "garbage\n"};
    for (const std::string& content : broken) {
        engine::PlatformOptions options;
        options.replayFile = folder.write("broken.txt", content);
        engine::TouchInput touches;
        engine::InputSession session;
        EXPECT_FALSE(session.open(options, touches)) << content;
    }
    engine::PlatformOptions missing;
    // Nothing writes missing.txt, so this path names an absent file, which must fail like a
    // malformed one.
    missing.replayFile = folder.file("missing.txt");
    engine::TouchInput touches;
    engine::InputSession session;
    EXPECT_FALSE(session.open(missing, touches));
}

} // namespace
