#include "gui/mousethread.h"

#include <unistd.h>

#include "platform/platform.h"

namespace {
constexpr useconds_t POLL_MICROSECONDS = 25000;
}  // namespace

void* MouseThreadFunc(void*)
{
    while (programShutdown == 0)
        ::usleep(POLL_MICROSECONDS);
    return nullptr;
}
