// Drives mounted and unmounted while the program runs: the next search sees them, and a mount
// point keeps its letter while it stays mounted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "host/temp_tree.h"
#include "platform/host/host_files.h"
#include "platform/host/mount_table.h"

namespace platform::host {
namespace {

// A mount table the test rewrites; a change is reported once, as the kernel does.
struct ScriptedMounts : MountSource {
    std::string text;
    bool changed = false;
    int reads = 0;
    bool Changed() override { return std::exchange(changed, false); }
    std::string Read() override {
        ++reads;
        return text;
    }
};

MountProbes Directories() {
    MountProbes probes;
    probes.isDirectory = [](const std::string&) { return true; };
    return probes;
}

class MountChanges : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* dir : {"aaa", "bbb", "ccc"}) tree.Dir(dir);
        files = std::make_unique<HostFiles>(
            fs, BuildDriveTable(ParseMountInfo(Table({"bbb"})), Directories()), tree.Root());
        auto source = std::make_unique<ScriptedMounts>();
        mounts = source.get();
        files->WatchMounts(std::move(source), Directories());
    }

    // "/" and a local disk on each directory of the tree named.
    std::string Table(std::initializer_list<const char*> points) const {
        std::string text = "28 1 254:0 / / rw - ext4 /dev/vda rw\n";
        int id = 40;
        for (const char* point : points) {
            text += std::to_string(id) + " 28 8:" + std::to_string(id) + " / " + tree.Path(point) +
                    " rw - ext4 /dev/sd" + std::to_string(id) + " rw\n";
            ++id;
        }
        return text;
    }
    void Mount(std::initializer_list<const char*> points) {
        mounts->text = Table(points);
        mounts->changed = true;
    }
    // The next list: a search in the current directory.
    void Search() {
        SearchRec rec;
        files->FindFirst("*.*", 0x31, rec);
    }
    // Drive letter to its mount point, from C: to Z:.
    std::string Drives() {
        std::string text;
        for (char letter = 'C'; letter <= 'Z'; ++letter) {
            std::uint16_t attributes = 0;
            if (!files->DriveDeviceAttributes(static_cast<std::uint8_t>(letter - 'A' + 1),
                                              attributes))
                continue;
            std::string point = files->HostNameOf(std::string(1, letter) + ":");
            if (point.rfind(tree.Root(), 0) == 0) point = point.substr(tree.Root().size() + 1);
            text += std::string(1, letter) + "=" + point + " ";
        }
        return text;
    }

    TempTree tree;
    PosixFileSystem fs;
    std::unique_ptr<HostFiles> files;
    ScriptedMounts* mounts = nullptr;
};

TEST_F(MountChanges, NewMountsAppearAndLettersStayWithTheirMountPoints) {
    EXPECT_EQ(Drives(), "C=/ D=bbb ");
    // Unchanged, the table is not read again.
    Search();
    EXPECT_EQ(mounts->reads, 0);

    // aaa sorts before bbb, yet bbb keeps D:.
    Mount({"aaa", "bbb"});
    EXPECT_EQ(Drives(), "C=/ D=bbb ");  // seen only from the next search on
    Search();
    EXPECT_EQ(mounts->reads, 1);
    EXPECT_EQ(Drives(), "C=/ D=bbb E=aaa ");

    // bbb goes: its letter is free for the next new mount, aaa stays E:.
    Mount({"aaa"});
    Search();
    EXPECT_EQ(Drives(), "C=/ E=aaa ");
    Mount({"aaa", "ccc"});
    Search();
    EXPECT_EQ(Drives(), "C=/ D=ccc E=aaa ");
}

TEST_F(MountChanges, TheCurrentDriveStaysWhenItIsUnmounted) {
    Mount({"aaa", "bbb"});
    Search();
    ASSERT_EQ(files->ChangeDir("E:\\"), 0);
    Mount({"bbb"});
    Search();
    EXPECT_EQ(Drives(), "C=/ D=bbb E=aaa ");
    // Back on C:, the next change lets it go.
    ASSERT_EQ(files->ChangeDir("C:"), 0);
    Mount({"bbb"});
    Search();
    EXPECT_EQ(Drives(), "C=/ D=bbb ");
}

}  // namespace
}  // namespace platform::host
