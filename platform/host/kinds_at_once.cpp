#include "platform/host/kinds_at_once.h"

#include <algorithm>

#if TORLANE_HAVE_IO_URING
#include <dirent.h>
#include <fcntl.h>
#include <liburing.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <memory>
#endif

namespace platform::host {

#if TORLANE_HAVE_IO_URING

namespace {

// Questions under way at a time: enough to keep sshfs's threads busy; more only queue in the
// kernel (measured over sshfs on 50 000 names).
constexpr unsigned kInFlight = 64;

// Each question carries its entry's index and the slot its answer is written to.
constexpr unsigned kSlotBits = 8;
static_assert(kInFlight <= 1u << kSlotBits);

}  // namespace

void KindsAtOnce(int directory, std::span<const char* const> names, std::span<int> results) {
    std::fill(results.begin(), results.end(), kNotAsked);
    io_uring ring{};
    if (io_uring_queue_init(kInFlight, &ring, 0) != 0) return;
    // The kernel writes the answers here until each is reaped.
    auto status = std::make_unique<std::array<struct statx, kInFlight>>();
    std::array<unsigned, kInFlight> freeSlots{};
    unsigned freeCount = kInFlight;
    for (unsigned i = 0; i < kInFlight; ++i) freeSlots[i] = i;
    std::size_t prepared = 0;
    std::size_t submitted = 0;
    std::size_t answered = 0;
    bool stopped = false;
    while (answered < submitted || (!stopped && submitted < names.size())) {
        while (!stopped && prepared < names.size() && freeCount > 0) {
            io_uring_sqe* question = io_uring_get_sqe(&ring);
            if (question == nullptr) break;
            unsigned slot = freeSlots[--freeCount];
            // As fstatat does: links followed, an automount point left alone.
            io_uring_prep_statx(question, directory, names[prepared], AT_NO_AUTOMOUNT, STATX_TYPE,
                                &(*status)[slot]);
            io_uring_sqe_set_data64(question, static_cast<__u64>(prepared) << kSlotBits | slot);
            ++prepared;
        }
        int taken = stopped ? 0 : io_uring_submit_and_wait(&ring, 1);
        if (taken > 0) submitted += static_cast<std::size_t>(taken);
        if (taken < 0 && taken != -EINTR) {
            // The questions taken before are still answered; the rest go one at a time.
            stopped = true;
            if (answered == submitted) break;
        }
        io_uring_cqe* answer = nullptr;
        if (stopped) {
            int waited = io_uring_wait_cqe(&ring, &answer);
            if (waited == -EINTR) continue;
            if (waited < 0) {
                // Answers still to come would be written into freed memory: it stays.
                static_cast<void>(status.release());
                break;
            }
        }
        unsigned head = 0;
        unsigned seen = 0;
        io_uring_for_each_cqe(&ring, head, answer) {
            std::size_t entry = answer->user_data >> kSlotBits;
            unsigned slot = answer->user_data & ((1u << kSlotBits) - 1);
            results[entry] =
                answer->res < 0 ? answer->res : static_cast<int>(IFTODT((*status)[slot].stx_mode));
            freeSlots[freeCount++] = slot;
            ++seen;
        }
        io_uring_cq_advance(&ring, seen);
        answered += seen;
    }
    io_uring_queue_exit(&ring);
}

#else

void KindsAtOnce(int, std::span<const char* const>, std::span<int> results) {
    std::fill(results.begin(), results.end(), kNotAsked);
}

#endif

}  // namespace platform::host
