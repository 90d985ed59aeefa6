/*
 * Keeps a short ranked list of scores in memory and mirrors it in a JSON file. The constructor
 * loads the file through parse, and submit inserts a score and rewrites the whole file through
 * write. Both parse and submit leave the entries sorted by the same comparison and cut to
 * capacity, which the search in submit relies on. Nothing here locks, so callers on several
 * threads must take turns.
 */
#include "platform/Leaderboard.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/log/Log.h"
#include "engine/base/storage/FileUtils.h"

namespace tavelorn::platform {

namespace {

// A strict ordering, as std::sort and std::upper_bound require: for two identical entries neither
// is better. With 1500 at time 100 and 1500 at time 200, the first comes first.
bool better(const Leaderboard::Entry& a, const Leaderboard::Entry& b) {
    // Equal scores: the earlier one keeps the higher rank.
    return a.score != b.score ? a.score > b.score : a.time < b.time;
}

} // namespace

Leaderboard::Leaderboard(std::string path) : path_(std::move(path)) {
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        return;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    if (!parse(text, entries_, error)) {
        entries_.clear();
        // Kept for inspection; the next submission writes a fresh board.
        const std::string aside = path_ + ".damaged";
        std::error_code ignored;
        std::filesystem::rename(path_, aside, ignored);
        engine::log("Leaderboard: %s is damaged (%s), moved to %s, starting an empty board",
                    path_.c_str(), error.c_str(), aside.c_str());
    }
}

bool Leaderboard::parse(const std::string& text, std::vector<Entry>& entries, std::string& error) {
    entries.clear();
    rapidjson::Document document;
    // The iterative parser keeps its state on the heap instead of recursing, so deeply nested text
    // cannot exhaust the call stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        error = std::string("not JSON: ") + rapidjson::GetParseError_En(document.GetParseError());
        return false;
    }
    if (!document.IsObject()) {
        error = "not an object";
        return false;
    }
    // Looked up through a const view: the mutable iterators of this RapidJSON compare
    // ambiguously under C++20.
    const rapidjson::Value& root = document;
    const auto versionMember = root.FindMember("version");
    // The type is tested before GetInt, which may only be called on a value that holds an int. A
    // missing, non-integer or different version rejects the whole text.
    if (versionMember == root.MemberEnd() || !versionMember->value.IsInt() ||
        versionMember->value.GetInt() != version) {
        error = "no \"version\" 1";
        return false;
    }
    const auto scores = root.FindMember("scores");
    if (scores == root.MemberEnd() || !scores->value.IsArray()) {
        error = "no \"scores\" array";
        return false;
    }
    for (const auto& element : scores->value.GetArray()) {
        // An element that does not fit is skipped and the rest still load; a score of 1500.5 or
        // "1500", for example, drops only that entry.
        if (!element.IsObject()) {
            continue;
        }
        const auto score = element.FindMember("score");
        const auto time = element.FindMember("time");
        if (score == element.MemberEnd() || !score->value.IsInt() || time == element.MemberEnd() ||
            !time->value.IsInt64()) {
            continue;
        }
        entries.push_back({score->value.GetInt(), time->value.GetInt64()});
    }
    // Sorting comes before the cut so that the lowest entries are dropped, not whichever stand
    // last in the file.
    std::sort(entries.begin(), entries.end(), better);
    if (entries.size() > capacity) {
        entries.resize(capacity);
    }
    return true;
}

// Takes the version from the constant that parse checks, so its output can be read back. Entries
// are written in the order given.
std::string Leaderboard::write(const std::vector<Entry>& entries) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("version");
    writer.Int(version);
    writer.Key("scores");
    writer.StartArray();
    for (const Entry& entry : entries) {
        writer.StartObject();
        writer.Key("score");
        writer.Int(entry.score);
        writer.Key("time");
        writer.Int64(entry.time);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

int Leaderboard::submit(int score, int64_t time) {
    const Entry entry{score, time};
    // Finds the first entry the new one beats. With 900, 700 and 500 on the board, a later 700
    // passes the equal score, lands at index 2 and returns rank 3.
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), entry, better);
    const auto rank = static_cast<size_t>(at - entries_.begin());
    // On a full board of ten, a score that beats none gets index 10 and leaves before the list or
    // the file is touched.
    if (rank >= capacity) {
        return 0;
    }
    // The insertion may invalidate the iterator, which is why the rank was computed beforehand. A
    // full board briefly holds eleven entries until the resize drops the last.
    entries_.insert(at, entry);
    if (entries_.size() > capacity) {
        entries_.resize(capacity);
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ignored);
    engine::FileUtils::getInstance().writeStringToFile(write(entries_), path_);
    return static_cast<int>(rank) + 1;
}

} // namespace tavelorn::platform
