// HostFiles: the DOS forms of host paths, by the drive whose mount point holds them.
#include <sys/stat.h>

#include <algorithm>

#include "platform/host/host_files.h"
#include "platform/host/host_path_text.h"
#include "platform/search_list.h"

namespace platform::host {

DosPath HostFiles::DosPathOf(const std::string& hostPath) {
    if (hostPath.empty() || hostPath.front() != '/') return {};
    std::vector<std::string> parts = NormalComponents(hostPath);
    // The drive whose mount point is the longest prefix.
    const Drive* best = nullptr;
    std::size_t bestDepth = 0;
    for (const Drive& d : drives_) {
        std::vector<std::string> mount = NormalComponents(d.host.mountPoint);
        if (mount.size() > parts.size() || (best && mount.size() < bestDepth)) continue;
        if (!std::equal(mount.begin(), mount.end(), parts.begin())) continue;
        if (best && mount.size() == bestDepth) continue;
        best = &d;
        bestDepth = mount.size();
    }
    if (best == nullptr) return {};
    std::string host = best->host.mountPoint;
    std::string dos = std::string(1, best->host.letter) + ":";
    DosName alias;
    for (std::size_t i = bestDepth; i < parts.size(); ++i) {
        if (AliasOf(host, parts[i], alias) != 0) return {};
        dos += '\\';
        dos += alias.View();
        if (dos.size() > DosPath::Capacity()) return {};
        host = Joined(host, parts[i]);
    }
    // A name known from before may have gone since.
    struct stat status {};
    if (fileSystem_.Status(host, status) != 0) return {};
    if (bestDepth == parts.size()) dos += '\\';
    return DosPath(dos);
}

DosPathList HostFiles::DosSearchList(std::string_view hostList) {
    std::string list;
    std::vector<std::string> seen;
    for (std::string_view entry : SearchListEntries(hostList, ':')) {
        // Relative entries would follow the DOS current directory, which the search tries
        // first anyway.
        DosPath dos = DosPathOf(std::string(entry));
        if (dos.Empty()) continue;
        std::string text(dos.View());
        if (std::find(seen.begin(), seen.end(), text) != seen.end()) continue;
        std::size_t needed = text.size() + (list.empty() ? 0 : 1);
        if (list.size() + needed > DosPathList::Capacity()) break;
        if (!list.empty()) list += ';';
        list += text;
        seen.push_back(std::move(text));
    }
    return DosPathList(list);
}

}  // namespace platform::host
