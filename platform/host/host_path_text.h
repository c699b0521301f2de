// Host paths as text: joined and split into their components, nothing asked of the file system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::host {

// dir and name with one "/" between.
std::string Joined(const std::string& dir, std::string_view name);
// The non-empty components of a path, split at "/" (and at "\" too with dosSeparators).
std::vector<std::string> Components(std::string_view text, bool dosSeparators);
// A host path with "." and ".." taken textually and no doubled or final "/".
std::vector<std::string> NormalComponents(std::string_view hostPath);

}  // namespace platform::host
