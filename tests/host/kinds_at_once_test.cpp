// The kinds of a directory's entries asked all at once, against what one fstatat each tells.
#include "platform/host/kinds_at_once.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "host/temp_tree.h"

namespace {

using platform::host::KindsAtOnce;
using platform::host::kNotAsked;

// The results of one batch over `names` in `dir`, as text: "name=kind" or "name=-errno".
std::string Batch(const std::string& dir, const std::vector<std::string>& names) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return "no directory";
    std::vector<const char*> texts;
    for (const std::string& name : names) texts.push_back(name.c_str());
    std::vector<int> results(names.size());
    KindsAtOnce(fd, texts, results);
    close(fd);
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (results[i] == kNotAsked) return "not asked";
        text += names[i] + "=" + std::to_string(results[i]) + " ";
    }
    return text;
}

// What fstatat tells of each, in the same form.
std::string OneByOne(const std::string& dir, const std::vector<std::string>& names) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string text;
    for (const std::string& name : names) {
        struct stat status {};
        int result = fstatat(fd, name.c_str(), &status, 0) == 0
                         ? static_cast<int>(IFTODT(status.st_mode))
                         : -errno;
        text += name + "=" + std::to_string(result) + " ";
    }
    close(fd);
    return text;
}

// Every kind and every failure, among more entries than are under way at a time, in an order
// unlike the directory's: each answer lands at its own entry.
TEST(KindsAtOnce, EachEntryGetsTheKindOrErrorOneStatusWouldTell) {
    TempTree tree;
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        std::string name = "entry" + std::to_string(i);
        if (i % 7 == 0)
            tree.Dir(name);
        else
            tree.File(name);
        names.push_back(name);
    }
    tree.Link("dirlink", "entry0");
    tree.Link("dangling", "missing");
    tree.Link("loop1", "loop2");
    tree.Link("loop2", "loop1");
    tree.Fifo("pipe");
    tree.File("plain");
    // "gone" was listed and is no more when it is examined.
    for (const char* name : {"dirlink", "dangling", "loop1", "pipe", "gone", "plain/below"})
        names.insert(names.begin() + static_cast<long>(names.size() / 3), name);
    std::string batch = Batch(tree.Root(), names);
    if (batch == "not asked") GTEST_SKIP() << "this kernel takes no io_uring batch";
    EXPECT_EQ(batch, OneByOne(tree.Root(), names));
    EXPECT_NE(batch.find("dirlink=" + std::to_string(DT_DIR)), std::string::npos);
    EXPECT_NE(batch.find("loop1=" + std::to_string(-ELOOP)), std::string::npos);
    EXPECT_NE(batch.find("gone=" + std::to_string(-ENOENT)), std::string::npos);
    EXPECT_NE(batch.find("plain/below=" + std::to_string(-ENOTDIR)), std::string::npos);
    EXPECT_EQ(Batch(tree.Root(), {}), "");
}

// A directory the user may read but not search: every entry fails with EACCES.
TEST(KindsAtOnce, AnUnsearchableDirectoryDeniesEachEntry) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    TempTree tree;
    tree.Dir("shown/sub");
    tree.File("shown/a.txt");
    chmod(tree.Root().c_str(), 0755);
    chmod(tree.Path("shown").c_str(), 0744);
    std::string seen = AsNobody([&] { return Batch(tree.Path("shown"), {"a.txt", "sub"}); });
    if (seen == "not asked") GTEST_SKIP() << "this kernel takes no io_uring batch";
    EXPECT_EQ(seen, "a.txt=" + std::to_string(-EACCES) + " sub=" + std::to_string(-EACCES) + " ");
}

}  // namespace
