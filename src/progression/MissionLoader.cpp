/*
 * Turns the JSON mission table into shared Mission objects, sorts them by difficulty and hands
 * them out by random pick or by id. A load runs from the raw text through parseMissions, where
 * MemberReader fetches the members of each object, to loadMissions, which splits the result. The
 * full list and the difficulty lists point to the same objects, so a change to a drawn mission
 * shows in both. The picks take their numbers from the process-wide lrand48 sequence, which reseed
 * may restart from the clock.
 */
#include "progression/MissionLoader.h"

#include <atomic>
#include <cstdlib>
#include <ctime>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/base/log/Log.h"
#include "engine/base/storage/FileUtils.h"
#include "progression/CollectMission.h"
#include "progression/ReachMission.h"
#include "progression/TrickMission.h"

namespace tavelorn::missions {

const std::string MissionLoader::mission_file = "missions.json";

namespace {

// On by default: reseed restarts lrand48 from the clock until setReseedFromClock(false) is called.
std::atomic<bool> reseed_from_clock{true};

struct EventName {
    const char* text;
    MissionEventType event;
};

// Searched by parseMissionEventType with an exact, case-sensitive comparison, so "Jump" is not
// found and becomes Score. MissionEventType::None has no entry, and a table therefore cannot ask
// for it.
const EventName event_names[] = {
    {"score", MissionEventType::Score},       {"catapult", MissionEventType::Catapult},
    {"distance", MissionEventType::Distance}, {"backflip", MissionEventType::Backflip},
    {"horse", MissionEventType::Horse},       {"glider", MissionEventType::Glider},
    {"slide", MissionEventType::Slide},       {"thunder", MissionEventType::Thunder},
    {"crash", MissionEventType::Crash},       {"adrenaline", MissionEventType::Adrenaline},
    {"sprint", MissionEventType::Sprint},     {"jump", MissionEventType::Jump},
    {"treasure", MissionEventType::Treasure},
};

// Reads the members of one mission object, logging each one that is missing or of the wrong
// type; such a member reads as the default of a fresh mission.
class MemberReader {
public:
    // Keeps references to the object and the source name, so both must outlive the reader.
    // parseMissions makes a new one for each array element.
    MemberReader(const rapidjson::Value& object, const std::string& source, size_t index)
        : object_(object), source_(source), index_(index) {}

    int integer(const char* name) const {
        const auto it = object_.FindMember(name);
        // IsInt accepts only integers that fit 32 bits: 30 is read, while 30.0, "30" and
        // 3000000000 are logged and read as 0.
        if (it != object_.MemberEnd() && it->value.IsInt()) {
            return it->value.GetInt();
        }
        complain(name, "an integer", "0");
        return 0;
    }

    std::string text(const char* name) const {
        const auto it = object_.FindMember(name);
        if (it != object_.MemberEnd() && it->value.IsString()) {
            return std::string(it->value.GetString(), it->value.GetStringLength());
        }
        complain(name, "a string", "\"\"");
        return {};
    }

private:
    void complain(const char* name, const char* kind, const char* fallback) const {
        engine::log("MissionLoader: %s, mission %zu: \"%s\" is missing or not %s, using %s",
                    source_.c_str(), index_, name, kind, fallback);
    }

    const rapidjson::Value& object_;
    const std::string& source_;
    size_t index_;
};

} // namespace

MissionLoader::MissionLoader() {
    loadMissions();
}

MissionLoader::MissionLoader(const std::string& text, const std::string& source) {
    loadMissions(text, source);
}

void MissionLoader::loadMissions() {
    loadMissions(engine::FileUtils::getInstance().getStringFromFile(mission_file), mission_file);
}

// The task holds a bare pointer to the loader, which must outlive it. A future from std::async
// waits in its destructor, so dropping the returned future blocks the caller until the load has
// ended.
std::future<void> MissionLoader::loadMissionsAsync() {
    return std::async(std::launch::async, [this] { loadMissions(); });
}

// Clears the three lists before filling them, so a second load replaces the first instead of
// adding to it. Missions handed out earlier live on in their holders' shared_ptr, but the loader
// no longer finds them.
void MissionLoader::loadMissions(const std::string& text, const std::string& source) {
    missions_ = parseMissions(text, source);
    easy_.clear();
    medium_.clear();
    hard_.clear();
    for (const auto& mission : missions_) {
        switch (mission->difficulty) {
        case 0:
            easy_.push_back(mission);
            break;
        case 1:
            medium_.push_back(mission);
            break;
        // Takes 2 and stray values such as -1 or 7, so a mission is never left out of the lists.
        // Keep this switch in step with the one in getMissions(int).
        default:
            hard_.push_back(mission);
            break;
        }
    }
}

// A problem with the whole document returns an empty vector, an element that is no object is
// skipped, and a bad member only falls back to its default. An element {"id":7} therefore still
// gives a mission: a multi-run Trick for Score with difficulty, goal and reward 0. Duplicate ids
// are kept.
std::vector<std::shared_ptr<Mission>> MissionLoader::parseMissions(const std::string& text,
                                                                   const std::string& source) {
    std::vector<std::shared_ptr<Mission>> missions;
    if (text.empty()) {
        engine::log("MissionLoader: %s is missing or empty, no missions", source.c_str());
        return missions;
    }
    rapidjson::Document document;
    // Iterative: a deeply nested document must not exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        engine::log("MissionLoader: %s is not valid JSON (%s at offset %zu), no missions",
                    source.c_str(), rapidjson::GetParseError_En(document.GetParseError()),
                    document.GetErrorOffset());
        return missions;
    }
    // Looked up through a const view: the mutable iterators of this RapidJSON compare
    // ambiguously under C++20.
    const rapidjson::Value& root = document;
    // Stays null when the root is no object, lacks "missions" or holds something other than an
    // array there, so one check covers the three cases. It points into document, which must live
    // until the loop has ended.
    const rapidjson::Value* list = nullptr;
    if (root.IsObject()) {
        const auto member = root.FindMember("missions");
        if (member != root.MemberEnd() && member->value.IsArray()) {
            list = &member->value;
        }
    }
    if (list == nullptr) {
        engine::log("MissionLoader: %s has no \"missions\" array, no missions", source.c_str());
        return missions;
    }
    size_t index = 0;
    for (const auto& element : list->GetArray()) {
        if (!element.IsObject()) {
            engine::log("MissionLoader: %s, mission %zu is not an object, skipped", source.c_str(),
                        index);
            // Skipped elements count too, so the index in the log remains the position in the
            // array, from 0.
            ++index;
            continue;
        }
        const MemberReader read(element, source, index);
        const int id = read.integer("id");
        std::string description = read.text("description");
        const std::string eventText = read.text("event");
        const MissionEventType event = parseMissionEventType(eventText);
        // Score is both a real event and the fallback, so only the text tells them apart. An empty
        // text is left out because a missing or mistyped member comes back empty and MemberReader
        // has already logged it.
        if (event == MissionEventType::Score && !eventText.empty() && eventText != "score") {
            engine::log("MissionLoader: %s, mission %zu: unknown event \"%s\", using \"score\"",
                        source.c_str(), index, eventText.c_str());
        }
        const std::string typeText = read.text("type");
        const MissionType type = parseMissionType(typeText);
        if (type == MissionType::Trick && !typeText.empty() && typeText != "trick") {
            engine::log("MissionLoader: %s, mission %zu: unknown type \"%s\", using \"trick\"",
                        source.c_str(), index, typeText.c_str());
        }
        const int difficulty = parseMissionDifficulty(read.integer("difficulty"));
        const bool multiRun = parseMissionDuration(read.text("duration"));
        const int goal = read.integer("goal");
        const int reward = read.integer("reward");

        // The same type value picks the class and is stored in the object, so the two agree.
        auto mission = createMission(type);
        mission->id = id;
        mission->description = std::move(description);
        mission->type = type;
        mission->difficulty = difficulty;
        mission->event = event;
        mission->multiRun = multiRun;
        mission->goal = goal;
        mission->reward = reward;
        missions.push_back(std::move(mission));
        ++index;
    }
    return missions;
}

const std::vector<std::shared_ptr<Mission>>& MissionLoader::getMissions(int difficulty) const {
    switch (difficulty) {
    case 0:
        return easy_;
    case 1:
        return medium_;
    default:
        return hard_;
    }
}

// time() counts whole seconds, so calls within the same second restart the same sequence.
void MissionLoader::reseed() {
    if (reseed_from_clock.load()) {
        // NOLINTNEXTLINE(concurrency-mt-unsafe): the seeded C source; main thread only.
        srand48(static_cast<long>(std::time(nullptr)));
    }
}

void MissionLoader::setReseedFromClock(bool enabled) {
    reseed_from_clock.store(enabled);
}

// Reseeds before looking at the list, so a call that returns empty has restarted lrand48 as well.
std::shared_ptr<Mission> MissionLoader::randomMission(int difficulty) {
    reseed();
    const auto& list = getMissions(difficulty);
    if (list.empty()) {
        return nullptr;
    }
    // NOLINTNEXTLINE(concurrency-mt-unsafe): the seeded C source; main thread only.
    return list[static_cast<size_t>(lrand48()) % list.size()];
}

// Gathers the accepted missions first and draws once among them, so it ends even when all are
// refused, and then uses up no random number. With three candidates a draw of 7 gives 7 % 3 = 1,
// the second one. An empty `qualifies` throws std::bad_function_call at the first mission.
std::shared_ptr<Mission>
MissionLoader::drawMission(int difficulty, const std::function<bool(const Mission&)>& qualifies) {
    std::vector<std::shared_ptr<Mission>> candidates;
    for (const auto& mission : getMissions(difficulty)) {
        if (qualifies(*mission)) {
            candidates.push_back(mission);
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    // NOLINTNEXTLINE(concurrency-mt-unsafe): the seeded C source; main thread only.
    return candidates[static_cast<size_t>(lrand48()) % candidates.size()];
}

std::shared_ptr<Mission> MissionLoader::findMission(int id) const {
    for (const auto& mission : missions_) {
        if (mission->id == id) {
            return mission;
        }
    }
    return nullptr;
}

MissionEventType MissionLoader::parseMissionEventType(const std::string& text) {
    for (const auto& entry : event_names) {
        if (text == entry.text) {
            return entry.event;
        }
    }
    return MissionEventType::Score;
}

MissionType MissionLoader::parseMissionType(const std::string& text) {
    if (text == "reach") {
        return MissionType::Reach;
    }
    if (text == "collect") {
        return MissionType::Collect;
    }
    return MissionType::Trick;
}

// Compares with a single text, so a missing duration, read as "", and an unknown one such as
// "single" both count as multi-run.
bool MissionLoader::parseMissionDuration(const std::string& text) {
    return text != "single-run";
}

std::shared_ptr<Mission> MissionLoader::createMission(MissionType type) {
    switch (type) {
    case MissionType::Reach:
        return std::make_shared<ReachMission>();
    case MissionType::Collect:
        return std::make_shared<CollectMission>();
    // Leaves the switch to share the last return with values outside the enum, so the result is
    // never null.
    case MissionType::Trick:
        break;
    }
    return std::make_shared<TrickMission>();
}

} // namespace tavelorn::missions
