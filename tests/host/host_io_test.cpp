// The whole results of reads that come in pieces: files larger than one read, files of /proc
// that report no size, link targets and working directories longer than a first guess.
#include "platform/host/host_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "host/temp_tree.h"

namespace platform::host {
namespace {

TEST(HostIo, AFileComesBackWholeOrNotAtAll) {
    TempTree tree;
    std::string big;
    for (int i = 0; big.size() < 100000; ++i) big += std::to_string(i) + (i % 7 ? ' ' : '\n');
    tree.File("big", big);
    tree.File("empty");
    tree.Dir("dir");
    EXPECT_EQ(ReadWholeFile(tree.Path("big").c_str()), big);
    EXPECT_EQ(ReadWholeFile(tree.Path("empty").c_str()), "");
    EXPECT_EQ(ReadWholeFile(tree.Path("missing").c_str()), std::nullopt);
    EXPECT_EQ(ReadWholeFile(tree.Path("dir").c_str()), std::nullopt);  // the read fails
    // The kernel reports a size of 0 for it; the text is there all the same.
    const std::optional<std::string> mounts = ReadWholeFile("/proc/self/mountinfo");
    ASSERT_TRUE(mounts.has_value());
    EXPECT_NE(mounts->find(" / / "), std::string::npos) << *mounts;
}

TEST(HostIo, LongLinkTargetsAndDirectoriesComeBackWhole) {
    TempTree tree;
    const std::string target(1000, 'x');
    tree.Link("link", target);
    tree.File("file");
    EXPECT_EQ(LinkTarget(tree.Path("link").c_str()), target);
    EXPECT_EQ(LinkTarget(tree.Path("file").c_str()), std::nullopt);

    std::string deep = "d";
    for (int i = 0; i < 20; ++i) deep += "/" + std::string(40, static_cast<char>('a' + i));
    tree.Dir(deep);
    const std::string before = WorkingDirectory().value_or(std::string());
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(chdir(tree.Path(deep).c_str()), 0);
    EXPECT_EQ(WorkingDirectory(), tree.Path(deep));
    // A removed directory is no place to be in.
    ASSERT_EQ(rmdir(tree.Path(deep).c_str()), 0);
    EXPECT_EQ(WorkingDirectory(), std::nullopt);
    ASSERT_EQ(chdir(before.c_str()), 0);
}

}  // namespace
}  // namespace platform::host
