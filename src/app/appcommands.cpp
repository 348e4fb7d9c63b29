// The player's commands that reach the application object: typed characters, macros, speech and
// the speech flood limiter. The routing of typed characters reaches the world and the windows, and
// speech the network, so the composition root gives them (appHooks.handleChar, appHooks.sayText).

#include <algorithm>
#include <cstdint>

#include "app/app.h"
#include "app/settings.h"
#include "platform/platform.h"

namespace {

constexpr std::int64_t MILLISECONDS_PER_SECOND = 1000;

}  // namespace

void CApp::HandleChar(int ch)
{
    if (appHooks.handleChar != nullptr)
        appHooks.handleChar(ch);
}

void CApp::ExecuteMacro(int) {}

void CApp::LoadMacros()
{
    numMacros = 0;
    macroList = nullptr;
}

void CApp::SayText(char* text, int length, int mode)
{
    if (appHooks.sayText != nullptr)
        appHooks.sayText(text, length, mode);
}

void CApp::SayTextUnicode(unsigned short* text, int length, int mode)
{
    if (appHooks.sayTextUnicode != nullptr)
        appHooks.sayTextUnicode(text, length, mode);
}

void CApp::SpamTick()
{
    const std::uint32_t now = GetTickCount();
    const std::int64_t drained = static_cast<std::int64_t>(now - spamLastTickCount) * spamLimit / MILLISECONDS_PER_SECOND;
    spamAccumulator = static_cast<std::int32_t>(std::max<std::int64_t>(0, spamAccumulator - drained));
    spamLastTickCount = now;
}
