#include "gui/tooltipgump.h"

CGump* ToolTipGump::Open(const USimStr*)
{
    return nullptr;
}
