#include "platform/idlewait.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstddef>

namespace {

// The main loop has two sources, the window and the connection; the wake pipe is one more.
constexpr std::size_t MAX_WAIT_SOURCES = 8;

// A pipe whose read end every wait watches: WakeWaiter writes a byte, the wait drains it. Made on
// first use, before the mouse thread starts, and kept for the run.
struct WakePipe {
    int readEnd = -1;
    int writeEnd = -1;

    WakePipe()
    {
        int ends[2];
        if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
            readEnd = ends[0];
            writeEnd = ends[1];
        }
    }

    void Drain() const
    {
        char bytes[64];
        while (::read(readEnd, bytes, sizeof bytes) > 0) {
        }
    }
};

WakePipe& TheWakePipe()
{
    static WakePipe wakePipe;
    return wakePipe;
}

}  // namespace

void WakeWaiter()
{
    const WakePipe& wake = TheWakePipe();
    if (wake.writeEnd < 0)
        return;
    const char byte = 1;
    // A full pipe already holds a wake-up: the lost byte changes nothing.
    [[maybe_unused]] const ssize_t written = ::write(wake.writeEnd, &byte, 1);
}

void WaitForWork(std::span<const WAIT_DESCRIPTOR> sources, std::uint32_t milliseconds)
{
    if (milliseconds == 0 || sources.size() >= MAX_WAIT_SOURCES)
        return;
    pollfd watched[MAX_WAIT_SOURCES] = {};
    nfds_t count = 0;
    for (const WAIT_DESCRIPTOR& source : sources) {
        if (source.ready)
            return;
        if (source.descriptor < 0 || (!source.read && !source.write))
            continue;
        const short events = static_cast<short>((source.read ? POLLIN | POLLPRI : 0) | (source.write ? POLLOUT : 0));
        watched[count++] = {source.descriptor, events, 0};
    }
    const WakePipe& wake = TheWakePipe();
    if (wake.readEnd >= 0)
        watched[count++] = {wake.readEnd, POLLIN, 0};
    const int timeout = static_cast<int>(std::min<std::uint32_t>(milliseconds, INT_MAX));
    if (::poll(watched, count, timeout) > 0 && wake.readEnd >= 0 && (watched[count - 1].revents & POLLIN) != 0)
        wake.Drain();
}
