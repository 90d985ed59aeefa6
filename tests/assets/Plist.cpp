/*
 * Wraps a libplist tree for reading and parses the brace notation that property lists use for
 * points and rectangles. Parsing accepts only XML whose root is a dictionary, and the resulting
 * object owns the tree until it is destroyed. The typed getters all walk a path of keys to a node
 * and then check its type, so a missing key and a value of the wrong type both come back as empty.
 */
#include "assets/Plist.h"

#include <cstdio>
#include <cstdlib>
#include <plist/plist.h>

namespace assettest {

std::unique_ptr<Plist> Plist::parse(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) {
        return nullptr;
    }
    plist_t root = nullptr;
    plist_from_xml(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                   &root);
    // libplist leaves the root null when the XML does not parse.
    if (!root) {
        return nullptr;
    }
    // The tree has no owner yet, so this exit has to free it; after the return below, the
    // destructor does.
    if (plist_get_node_type(root) != PLIST_DICT) {
        plist_free(root);
        return nullptr;
    }
    return std::unique_ptr<Plist>(new Plist(root));
}

Plist::~Plist() {
    plist_free(static_cast<plist_t>(root_));
}

// Returns a node that belongs to the tree and must not be freed. An empty path gives the root; a
// missing key, or a step into something that is no dictionary, gives null.
void* Plist::node(const std::vector<std::string>& path) const {
    plist_t n = static_cast<plist_t>(root_);
    for (const std::string& key : path) {
        if (!n || plist_get_node_type(n) != PLIST_DICT) {
            return nullptr;
        }
        n = plist_dict_get_item(n, key.c_str());
    }
    return n;
}

std::optional<std::string> Plist::string(const std::vector<std::string>& path) const {
    plist_t n = static_cast<plist_t>(node(path));
    if (!n || plist_get_node_type(n) != PLIST_STRING) {
        return std::nullopt;
    }
    // libplist hands out a copy, which the caller has to free.
    char* value = nullptr;
    plist_get_string_val(n, &value);
    std::string out = value ? value : "";
    std::free(value);
    return out;
}

std::optional<double> Plist::number(const std::vector<std::string>& path) const {
    plist_t n = static_cast<plist_t>(node(path));
    if (!n) {
        return std::nullopt;
    }
    if (plist_get_node_type(n) == PLIST_REAL) {
        double v = 0;
        plist_get_real_val(n, &v);
        return v;
    }
    if (plist_get_node_type(n) == PLIST_UINT) {
        uint64_t v = 0;
        plist_get_uint_val(n, &v);
        // libplist keeps negative integers as their two's-complement bits.
        return static_cast<double>(static_cast<int64_t>(v));
    }
    return std::nullopt;
}

std::optional<bool> Plist::boolean(const std::vector<std::string>& path) const {
    plist_t n = static_cast<plist_t>(node(path));
    if (!n || plist_get_node_type(n) != PLIST_BOOLEAN) {
        return std::nullopt;
    }
    uint8_t v = 0;
    plist_get_bool_val(n, &v);
    return v != 0;
}

// Lists the keys of one dictionary without descending into it; a path to anything else gives an
// empty list.
std::vector<std::string> Plist::keys(const std::vector<std::string>& path) const {
    std::vector<std::string> out;
    plist_t n = static_cast<plist_t>(node(path));
    if (!n || plist_get_node_type(n) != PLIST_DICT) {
        return out;
    }
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(n, &it);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        // The end is signalled by a null key. The key is a copy to be freed, while the value stays
        // part of the tree.
        plist_dict_next_item(n, it, &key, &value);
        if (!key) {
            break;
        }
        out.emplace_back(key);
        std::free(key);
    }
    std::free(it);
    return out;
}

// Reads "{12, 34}" as 12 and 34, with whitespace allowed around the numbers. On false, `a` may
// already have been overwritten.
bool parsePair(const std::string& text, double& a, double& b) {
    return std::sscanf(text.c_str(), " {%lf ,%lf }", &a, &b) == 2;
}

// Reads "{{1,2},{30,40}}" as x 1, y 2, w 30 and h 40. All four numbers are needed for true; with
// fewer, the ones read so far are already stored.
bool parseRect(const std::string& text, double& x, double& y, double& w, double& h) {
    return std::sscanf(text.c_str(), " {{%lf ,%lf },{%lf ,%lf }}", &x, &y, &w, &h) == 4;
}

} // namespace assettest
