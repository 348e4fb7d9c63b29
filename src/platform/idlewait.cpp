#include "platform/idlewait.h"

#include <poll.h>

#include <algorithm>
#include <climits>
#include <cstddef>

namespace {

// The main loop has two sources, the window and the connection.
constexpr std::size_t MAX_WAIT_SOURCES = 8;

}  // namespace

void WaitForWork(std::span<const WAIT_DESCRIPTOR> sources, std::uint32_t milliseconds)
{
    if (milliseconds == 0 || sources.size() > MAX_WAIT_SOURCES)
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
    const int timeout = static_cast<int>(std::min<std::uint32_t>(milliseconds, INT_MAX));
    ::poll(watched, count, timeout);
}
