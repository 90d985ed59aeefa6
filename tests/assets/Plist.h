#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace assettest {

/// A parsed property list (XML form) with typed look-ups on its root dictionary.
class Plist {
public:
    /// Parses XML property-list bytes; null when they are not one with a dictionary root.
    static std::unique_ptr<Plist> parse(const std::vector<std::uint8_t>& bytes);
    ~Plist();

    /// Values of the root dictionary, or of a nested dictionary given by its key path.
    std::optional<std::string> string(const std::vector<std::string>& path) const;
    std::optional<double> number(const std::vector<std::string>& path) const; // real or integer
    std::optional<bool> boolean(const std::vector<std::string>& path) const;
    /// Keys of the dictionary at `path` (the root for an empty path).
    std::vector<std::string> keys(const std::vector<std::string>& path) const;

private:
    explicit Plist(void* root) : root_(root) {}
    void* node(const std::vector<std::string>& path) const;
    void* root_;
};

/// "{a,b}" and "{{a,b},{c,d}}" strings of sheets.
bool parsePair(const std::string& text, double& a, double& b);
bool parseRect(const std::string& text, double& x, double& y, double& w, double& h);

} // namespace assettest
