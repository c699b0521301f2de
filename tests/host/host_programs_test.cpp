// What runs as a program on the host: a regular file the user may execute, whatever its name or
// the names of the directories above it; asked of a real tree by a user who is not root.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "host/temp_tree.h"
#include "platform/host/host_files.h"

namespace {

using platform::host::DriveKind;
using platform::host::HostFiles;
using platform::host::PosixFileSystem;

constexpr uid_t kNobody = 65534;

TEST(HostPrograms, ARegularFileTheUserMayExecute) {
    if (getuid() != 0) GTEST_SKIP() << "needs root to ask as another user";
    TempTree tree;
    chmod(tree.Root().c_str(), 0755);
    tree.File("hello", "#!/bin/sh\n", 0755);
    tree.File("readme.comments", "text", 0644);  // its alias ends in .COM
    tree.Dir("example.com");
    chmod(tree.Path("example.com").c_str(), 0755);
    tree.File("example.com/notes.txt", "text", 0644);
    tree.File("ownerx", "#!/bin/sh\n", 0744);  // root's: only root may run it
    tree.Link("tool", "hello");
    tree.Link("dirlink", "example.com");
    tree.Fifo("pipe");
    chmod(tree.Path("pipe").c_str(), 0777);

    struct Case {
        const char* dosPath;
        bool program;
    };
    const std::vector<Case> cases = {
        {"C:\\HELLO", true},         {"C:\\TOOL", true},
        {"C:\\README~1.COM", false}, {"C:\\EXAMPLE.COM\\NOTES.TXT", false},
        {"C:\\EXAMPLE.COM", false},  {"C:\\DIRLINK", false},
        {"C:\\OWNERX", false},       {"C:\\PIPE", false},
        {"C:\\MISSING", false},
    };

    PosixFileSystem fs;
    HostFiles files(fs, {{'C', DriveKind::LocalDisk, tree.Root()}}, tree.Root());
    // The names a DOS rule would take for programs are there.
    ASSERT_TRUE(files.FileExists("C:\\README~1.COM"));
    ASSERT_TRUE(files.FileExists("C:\\EXAMPLE.COM\\NOTES.TXT"));
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(channel[0]);
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
        std::string answers;
        for (const Case& c : cases) answers += files.IsProgram(c.dosPath) ? '1' : '0';
        ssize_t written = write(channel[1], answers.data(), answers.size());
        _exit(written == static_cast<ssize_t>(answers.size()) ? 0 : 3);
    }
    close(channel[1]);
    char answers[16] = {};
    ssize_t got = read(channel[0], answers, sizeof answers);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_EQ(got, static_cast<ssize_t>(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(answers[i] == '1', cases[i].program) << cases[i].dosPath;
}

}  // namespace
