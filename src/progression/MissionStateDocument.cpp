/*
 * Turns the active missions into compact JSON and back. The writing side stores id and progress of
 * each mission; the reading side yields plain pairs and leaves it to the caller to match ids with
 * missions. Nothing is kept between calls, but both sides must use the same member names, or saved
 * progress is no longer found.
 */
#include "progression/MissionStateDocument.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/log/Log.h"

namespace tavelorn::missions {

// Null pointers are passed over. An empty list gives {"missions":[]}, which read accepts as a
// valid state without entries.
std::string MissionStateDocument::write(const std::vector<std::shared_ptr<Mission>>& missions) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("missions");
    writer.StartArray();
    for (const auto& mission : missions) {
        if (!mission) {
            continue;
        }
        writer.StartObject();
        writer.Key("missionId");
        writer.Int(mission->id);
        writer.Key("missionProgress");
        writer.Int(mission->progress());
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The return value tells whether there is a list at all, `damaged` whether something in it was
// lost. With [{"missionId":7},{"missionId":3,"missionProgress":30}] as the list it returns true,
// the one entry 3/30 and `damaged` set. Duplicate ids and negative progress pass unchanged.
bool MissionStateDocument::read(const std::string& text, const std::string& source,
                                std::vector<Entry>& entries, bool& damaged) {
    // Both outputs are reset first, so an early return leaves nothing from a previous call.
    entries.clear();
    damaged = false;
    rapidjson::Document document;
    // Iterative: a deeply nested document must not exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        engine::log("MissionCenter: %s is not valid JSON (%s at offset %zu)", source.c_str(),
                    rapidjson::GetParseError_En(document.GetParseError()),
                    document.GetErrorOffset());
        damaged = true;
        return false;
    }
    // Looked up through a const view: the mutable iterators of this RapidJSON compare
    // ambiguously under C++20.
    const rapidjson::Value& root = document;
    const rapidjson::Value* list = nullptr;
    if (root.IsObject()) {
        const auto member = root.FindMember("missions");
        if (member != root.MemberEnd() && member->value.IsArray()) {
            list = &member->value;
        }
    }
    if (list == nullptr) {
        engine::log("MissionCenter: %s has no \"missions\" array", source.c_str());
        damaged = true;
        return false;
    }
    size_t index = 0;
    for (const auto& element : list->GetArray()) {
        // Null until an integer is found, so one test below covers an element that is no object, a
        // missing member and a wrong type.
        const rapidjson::Value* id = nullptr;
        const rapidjson::Value* progress = nullptr;
        if (element.IsObject()) {
            const auto idMember = element.FindMember("missionId");
            const auto progressMember = element.FindMember("missionProgress");
            if (idMember != element.MemberEnd() && idMember->value.IsInt()) {
                id = &idMember->value;
            }
            if (progressMember != element.MemberEnd() && progressMember->value.IsInt()) {
                progress = &progressMember->value;
            }
        }
        if (id == nullptr || progress == nullptr) {
            engine::log("MissionCenter: %s, entry %zu has no integer \"missionId\" and "
                        "\"missionProgress\", skipped",
                        source.c_str(), index);
            damaged = true;
        } else {
            entries.push_back({id->GetInt(), progress->GetInt()});
        }
        ++index;
    }
    return true;
}

} // namespace tavelorn::missions
