#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

/// Writes a whole file, creating its folders; returns false (and logs) on failure.
bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
bool writeFile(const std::filesystem::path& path, const std::string& text);
/// Reads a whole file; an unreadable file gives false.
bool readFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out);

/// Standard base64 of the bytes.
std::string base64(const std::vector<std::uint8_t>& bytes);
/// gzip stream of the bytes (no file name, no time stamp).
std::vector<std::uint8_t> gzip(const std::vector<std::uint8_t>& bytes);

} // namespace assetgen
