#include "gui/mousethread.h"

#include <cstdint>

#include "platform/platform.h"

namespace {
constexpr std::uint32_t POLL_MILLISECONDS = 25;
}  // namespace

void* MouseThreadFunc(void*)
{
    while (programShutdown == 0)
        SleepMilliseconds(POLL_MILLISECONDS);
    return nullptr;
}
