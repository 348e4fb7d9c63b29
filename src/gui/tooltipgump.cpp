#include "gui/tooltipgump.h"

std::int32_t ToolTipGump::fontNumber = 1;

CGump* ToolTipGump::Open(const USimStr*)
{
    return nullptr;
}
