#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavelorn::platform {

/// The desktop host's local leaderboard: the best scores, highest first, in a small versioned
/// JSON file {"version":1,"scores":[{"score":1500,"time":1700000000},...]}.
class Leaderboard {
public:
    struct Entry {
        int score = 0;
        /// Unix seconds of the submission.
        int64_t time = 0;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    static constexpr int version = 1;
    /// Entries kept.
    static constexpr size_t capacity = 10;

    /// Reads `path`; a missing file is an empty board, a damaged one too (logged and moved to
    /// "<path>.damaged").
    explicit Leaderboard(std::string path);

    /// Adds a score at its rank and writes the file; a score below every kept entry of a full
    /// board changes nothing. Returns its rank from 1, or 0 when it did not make the board.
    int submit(int score, int64_t time);

    const std::vector<Entry>& entries() const { return entries_; }
    const std::string& path() const { return path_; }

    /// Parses the file's text into entries, best first; false (with a reason) when the text is
    /// not a leaderboard of a version we read.
    static bool parse(const std::string& text, std::vector<Entry>& entries, std::string& error);
    static std::string write(const std::vector<Entry>& entries);

private:
    std::string path_;
    std::vector<Entry> entries_;
};

} // namespace tavelorn::platform
