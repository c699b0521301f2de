// Drive letters from canned mount tables.
#include "platform/host/mount_table.h"

#include <gtest/gtest.h>

#include <set>

namespace platform::host {
namespace {

// Canned mount tables go through ParseMountInfo and BuildDriveTable, and the resulting letters,
// kinds and mount points are compared as text from Describe. This table is the common input. Its
// lines carry an optional field such as shared:12 or none before the " - ", so the fields behind
// it have no fixed position. The tests index the parsed entries by line order, so a line added in
// the middle shifts mounts[7], mounts[15] and mounts[18].
constexpr const char* kMountInfo =
    "22 28 0:21 / /proc rw,relatime shared:12 - proc proc rw\n"
    "23 28 0:22 / /sys rw,relatime shared:2 - sysfs sysfs rw\n"
    "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
    "40 28 8:17 / /media/usb\\040stick rw,nosuid master:3 - vfat /dev/sdb1 rw,fmask=0022\n"
    "41 28 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro\n"
    "42 28 0:50 / /net/share rw - nfs4 server:/export rw,vers=4.2\n"
    "43 28 8:2 / /home rw - ext4 /dev/sda2 rw\n"
    "44 28 8:2 /alice/music /srv/music rw - ext4 /dev/sda2 rw\n"
    "45 28 254:0 /etc/hostname /etc/hostname rw - ext4 /dev/vda rw\n"
    "46 28 0:60 / /mnt/cifs rw - cifs //nas/share rw\n"
    "47 28 7:0 / /snap/core/1 ro - squashfs /dev/loop0 ro\n"
    "48 28 0:24 / /tmp rw - tmpfs tmpfs rw\n"
    "49 28 2:0 / /mnt/floppy rw - vfat /dev/fd0 rw\n"
    "50 28 11:1 / /media/dvd ro - udf /dev/sr1 ro\n"
    "51 28 8:33 / /data rw - xfs /dev/sdc1 rw\n"
    "52 51 8:49 / /data rw - ext4 /dev/sdd1 rw\n"
    "53 28 0:70 / /mnt/ssh rw - fuse.sshfs user@host:/ rw\n"
    "54 28 8:65 / /etc/resolv.conf rw - ext4 /dev/sde1 rw\n"
    "55 28 0:80 / /mnt/back\\134slash\\011tab rw - btrfs /dev/sdf1 rw\n"
    "56 28 8:2 / /mnt/home-again rw - ext4 /dev/sda2 rw\n"
    "garbage line\n";

// Answers from fixed rules instead of the disk, so the result does not depend on the machine
// running the tests.
MountProbes CannedProbes() {
    MountProbes probes;
    probes.isDirectory = [](const std::string& path) {
        // /etc/resolv.conf has a device of its own and root "/", so nothing but this answer marks
        // it as a mount on a file.
        return path != "/etc/hostname" && path != "/etc/resolv.conf";
    };
    // 8:17 is the stick on /media/usb stick; this answer is what sets it apart from the fixed
    // disks with major 8.
    probes.isRemovable = [](unsigned major, unsigned minor) { return major == 8 && minor == 17; };
    return probes;
}

constexpr std::pair<DriveKind, const char*> kKindNames[] = {
    {DriveKind::kDiskette, "diskette"},       {DriveKind::kHardDisk, "local"},
    {DriveKind::kRemovableDisk, "removable"}, {DriveKind::kCdRom, "cd-rom"},
    {DriveKind::kNetwork, "network"},
};

const char* KindName(DriveKind kind) {
    for (auto [k, name] : kKindNames)
        if (k == kind) return name;
    // A kind missing from kKindNames gives a name no expectation holds, so the comparison fails
    // visibly.
    return "?";
}

// One line a drive, in the table's own order, so a single comparison checks letter, kind, mount
// point and sorting together.
std::string Describe(const std::vector<HostDrive>& drives) {
    std::string text;
    for (const HostDrive& d : drives)
        text += std::string(1, d.letter) + ": " + KindName(d.kind) + " " + d.mountPoint + "\n";
    return text;
}

TEST(MountTable, ParsesFieldsAndUndoesEscapes) {
    auto mounts = ParseMountInfo(kMountInfo);
    ASSERT_EQ(mounts.size(), 20u);  // the garbage line is skipped
    EXPECT_EQ(mounts[3].mountPoint, "/media/usb stick");
    EXPECT_EQ(mounts[3].fsType, "vfat");
    EXPECT_EQ(mounts[3].source, "/dev/sdb1");
    EXPECT_EQ(mounts[3].major, 8u);
    EXPECT_EQ(mounts[3].minor, 17u);
    EXPECT_EQ(mounts[7].root, "/alice/music");
    EXPECT_EQ(mounts[18].mountPoint, "/mnt/back\\slash\ttab");
    // Entry 15 is the ext4 on /data, whose parent is 51, the xfs on the same point: this link
    // tells that it lies on top.
    EXPECT_EQ(mounts[15].parentId, 51);
}

TEST(MountTable, NumbersBeyondAnIntLeaveTheLineOut) {
    // 4294967336 would wrap to 40 and pass for another mount's id.
    auto mounts = ParseMountInfo(
        "4294967336 1 8:1 / /a rw - ext4 /dev/sda1 rw\n"
        "41 2147483648 8:1 / /b rw - ext4 /dev/sda1 rw\n"
        "42 1 8:99999999999 / /c rw - ext4 /dev/sda1 rw\n"
        "2147483647 1 8:1 / /d rw - ext4 /dev/sda1 rw\n");
    // Only the last line stays: 2147483647 is the largest 32-bit int and still valid, while
    // 2147483648 as a parent id is one too many.
    ASSERT_EQ(mounts.size(), 1u);
    EXPECT_EQ(mounts[0].id, 2147483647);
    EXPECT_EQ(mounts[0].mountPoint, "/d");
}

TEST(MountTable, LettersByKindThenMountPoint) {
    auto drives = BuildDriveTable(ParseMountInfo(kMountInfo), CannedProbes());
    // Left out: /proc, /sys, /tmp, the squashfs image, the bind duplicates /srv/music and
    // /mnt/home-again, the file mount points, and the xfs under the ext4 on /data.
    EXPECT_EQ(Describe(drives),
              "A: diskette /mnt/floppy\n"
              "C: local /\n"
              "D: local /data\n"
              "E: local /home\n"
              "F: local /mnt/back\\slash\ttab\n"
              "G: removable /media/usb stick\n"
              "H: cd-rom /media/cdrom\n"
              "I: cd-rom /media/dvd\n"
              "J: network /mnt/cifs\n"
              "K: network /mnt/ssh\n"
              "L: network /net/share\n");
}

// Mounts made on one point, as siblings (mount propagation makes them) or stacked, give that
// point one letter: the mount made last, which is the one seen there.
TEST(MountTable, OneMountPointOneLetter) {
    // Every case starts with this line; its id 28 is the parent the siblings name.
    const std::string root = "28 1 254:0 / / rw - ext4 /dev/vda rw\n";
    struct Case {
        const char* name;
        std::string lines;
        const char* drives;
    };
    // The kind shows which mount won. In the stack case 61 lies on 60 and is a network mount, but
    // 62 was made later on the root, so the point must come out local.
    const Case cases[] = {
        {"two siblings",
         "60 28 8:81 / /mnt/same rw - ext4 /dev/sdf1 rw\n"
         "61 28 8:97 / /mnt/same rw - xfs /dev/sdg1 rw\n",
         "C: local /\nD: local /mnt/same\n"},
        {"three siblings and a neighbour",
         "60 28 8:81 / /mnt/same rw - ext4 /dev/sdf1 rw\n"
         "61 28 0:90 / /mnt/same rw - nfs srv:/a rw\n"
         "62 28 8:113 / /mnt/next rw - ext4 /dev/sdh1 rw\n"
         "63 28 8:97 / /mnt/same rw - xfs /dev/sdg1 rw\n",
         "C: local /\nD: local /mnt/next\nE: local /mnt/same\n"},
        {"a sibling over a stack",
         "60 28 8:81 / /mnt/same rw - ext4 /dev/sdf1 rw\n"
         "61 60 0:90 / /mnt/same rw - nfs srv:/a rw\n"
         "62 28 8:97 / /mnt/same rw - xfs /dev/sdg1 rw\n",
         "C: local /\nD: local /mnt/same\n"},
        {"a network sibling made last",
         "60 28 8:81 / /mnt/same rw - ext4 /dev/sdf1 rw\n"
         "61 28 0:90 / /mnt/same rw - nfs srv:/a rw\n",
         "C: local /\nD: network /mnt/same\n"},
    };
    for (const Case& c : cases) {
        // Names the case in a failure, since the compared texts alone do not.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Describe(BuildDriveTable(ParseMountInfo(root + c.lines), {})), c.drives);
    }
}

// The only line is /proc, which gets no letter, so C: here comes from no line of the table.
TEST(MountTable, WithoutARootLineCIsStillTheRoot) {
    auto drives = BuildDriveTable(ParseMountInfo("22 1 0:21 / /proc rw - proc proc rw\n"), {});
    EXPECT_EQ(Describe(drives), "C: local /\n");
}

// The root, 20 disks, 4 CD-ROMs and 3 network mounts make 28 drives for 24 letters. The root and
// the disks take C: to W:, three CD-ROMs take X: to Z:, and the fourth and the network mounts get
// none.
TEST(MountTable, MoreDrivesThanLettersEndAtZAndKeepTheCdRomsTogether) {
    std::string text = "28 1 254:0 / / rw - ext4 /dev/vda rw\n";
    int id = 100;
    auto add = [&](const std::string& point, const std::string& type, const std::string& source) {
        // The id doubles as the minor number, so each mount has its own device and none is dropped
        // as a bind duplicate.
        text += std::to_string(id) + " 28 9:" + std::to_string(id) + " / " + point + " rw - " +
                type + " " + source + " rw\n";
        ++id;
    };
    // Counting from 10 keeps the names at two digits, so sorting them as text matches their number
    // and disk29 comes last, on W:.
    for (int i = 0; i < 20; ++i)
        add("/mnt/disk" + std::to_string(10 + i), "ext4", "/dev/md" + std::to_string(i));
    for (int i = 0; i < 4; ++i)
        add("/media/cd" + std::to_string(i), "iso9660", "/dev/sr" + std::to_string(i));
    for (int i = 0; i < 3; ++i) add("/net/n" + std::to_string(i), "nfs", "srv:/x");
    auto drives = BuildDriveTable(ParseMountInfo(text), {});
    ASSERT_EQ(drives.size(), 24u);  // C: to Z:
    EXPECT_EQ(drives.back().letter, 'Z');
    EXPECT_EQ(drives[20].letter, 'W');
    EXPECT_EQ(drives[20].mountPoint, "/mnt/disk29");
    std::set<char> cdLetters;
    for (const HostDrive& d : drives)
        if (d.kind == DriveKind::kCdRom) cdLetters.insert(d.letter);
    EXPECT_EQ(cdLetters, (std::set<char>{'X', 'Y', 'Z'}));
}

// The charset of a FAT mount's names, from its options as the kernel shows them.
TEST(FatNameCharset, FollowsTheMountsOptions) {
    // For vfat a bare utf8 outranks iocharset, utf8=0 does not, and without either the answer is
    // ISO-8859-1. For msdos the codepage decides and utf8 changes nothing. A file system that is
    // not FAT gives an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"vfat rw,codepage=437,iocharset=iso8859-1,shortname=mixed,errors=remount-ro", "iso8859-1"},
        {"vfat rw,codepage=437,iocharset=iso8859-1,shortname=mixed,utf8,errors=remount-ro",
         "UTF-8"},
        {"vfat rw,codepage=437,iocharset=utf8", "UTF-8"},
        {"vfat rw,codepage=850,iocharset=koi8-r,utf8=0", "koi8-r"},
        {"vfat rw,fmask=0022", "ISO-8859-1"},
        {"msdos rw,fmask=0022,dmask=0022,codepage=437,errors=remount-ro", "CP437"},
        {"msdos rw,codepage=850,utf8", "CP850"},
        {"ext4 rw,utf8", ""},
    };
    for (auto [typeAndOptions, charset] : cases) {
        std::string line = std::string("40 28 8:17 / /media/stick rw - ") + typeAndOptions;
        // The cases leave out the source, which stands between type and options. The search starts
        // at the type, just after " - ", and stops at the blank behind it: "vfat rw,utf8" becomes
        // "vfat /dev/sdb1 rw,utf8".
        line.insert(line.find(' ', line.find(" - ") + 3), " /dev/sdb1");
        std::vector<platform::host::MountEntry> mounts = ParseMountInfo(line + "\n");
        // Stops here if the line was not parsed, as mounts[0] would not exist.
        ASSERT_EQ(mounts.size(), 1u) << line;
        EXPECT_EQ(platform::host::FatNameCharset(mounts[0]), charset) << line;
    }
}

}  // namespace
}  // namespace platform::host
