// Writing a whole buffer while signals interrupt the writes.
#include "platform/host/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// Signals that hit the writing thread are counted here by the handler, while a reader thread
// watches the count to pace them. The reader drains the pipe only after the last signal, so the
// writer stays blocked until then.
std::atomic<int> caught{0};

void Count(int) {
    ++caught;
}

int Waiting(int fd) {
    int bytes = 0;
    return ioctl(fd, FIONREAD, &bytes) == 0 ? bytes : -1;
}

// A write that waits on a full pipe is interrupted, without SA_RESTART: at least one of the
// signals finds nothing written yet and the write fails with EINTR.
TEST(WriteAllTest, SignalsDuringTheWritesLoseNothing) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[1], F_SETPIPE_SZ, 4096);
    const int capacity = fcntl(fds[1], F_GETPIPE_SZ);
    ASSERT_GT(capacity, 0);
    struct sigaction action {};
    struct sigaction old {};
    action.sa_handler = Count;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &action, &old), 0);
    caught = 0;

    std::string text;
    // Consecutive numbers make a lost, repeated or swapped piece show up in the comparison. Four
    // times the capacity cannot fit, so the write has to block.
    for (int i = 0; text.size() < static_cast<std::size_t>(capacity) * 4; ++i)
        text += std::to_string(i) + ' ';
    std::string got;
    const pthread_t writer = pthread_self();
    std::thread reader([&] {
        constexpr int kSignals = 3;
        for (int i = 0; i < kSignals; ++i) {
            while (Waiting(fds[0]) < capacity) sched_yield();
            // Pending signals of one kind merge into one, so each must be caught before the next
            // is sent; otherwise the count could stay below 3.
            const int before = caught;
            pthread_kill(writer, SIGUSR1);
            while (caught == before) sched_yield();
        }
        char buffer[4096];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
            got.append(buffer, static_cast<std::size_t>(n));
    });
    const bool written = platform::host::WriteAll(fds[1], text);
    // The reader's loop ends at end of file, which comes only once the write end is closed;
    // joining first would hang.
    close(fds[1]);
    reader.join();
    close(fds[0]);
    sigaction(SIGUSR1, &old, nullptr);

    EXPECT_TRUE(written);
    EXPECT_EQ(caught, 3);
    ASSERT_EQ(got.size(), text.size());
    EXPECT_TRUE(got == text);
}

TEST(WriteAllTest, AClosedReaderEndsTheWrite) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    struct sigaction ignore {};
    struct sigaction old {};
    ignore.sa_handler = SIG_IGN;
    // With its default action SIGPIPE would end the test process before the write could report
    // failure.
    sigaction(SIGPIPE, &ignore, &old);
    EXPECT_FALSE(platform::host::WriteAll(fds[1], "lost"));
    sigaction(SIGPIPE, &old, nullptr);
    close(fds[1]);
}

}  // namespace
