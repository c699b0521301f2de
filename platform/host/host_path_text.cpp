/*
 * Splits and joins paths purely as strings; NormalComponents filters what Components yields, using
 * its result as a stack for "..".
 */
#include "platform/host/host_path_text.h"

#include "platform/dos_path.h"

namespace platform::host {

std::string Joined(const std::string& dir, std::string_view name) {
    std::string path = dir;
    // An empty dir counts as the root: both "" and "/" with "usr" give "/usr".
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

std::vector<std::string> Components(std::string_view text, bool dosSeparators) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    auto separator = [&](char c) { return dosSeparators ? IsPathSeparator(c) : c == '/'; };
    while (i < text.size()) {
        while (i < text.size() && separator(text[i])) ++i;
        std::size_t start = i;
        while (i < text.size() && !separator(text[i])) ++i;
        // Leading, doubled and final separators leave empty runs, skipped here: "/a//b/" gives a
        // and b.
        if (i > start) parts.emplace_back(text.substr(start, i - start));
    }
    return parts;
}

std::vector<std::string> NormalComponents(std::string_view hostPath) {
    std::vector<std::string> parts;
    for (std::string& part : Components(hostPath, false)) {
        if (part == ".") continue;
        if (part == "..") {
            // At the root ".." has nothing to remove: "/a/../../b" gives just b.
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

}  // namespace platform::host
