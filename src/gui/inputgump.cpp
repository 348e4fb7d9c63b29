#include "gui/inputgump.h"

void CInputGump::Redraw(const char*, std::uint16_t, std::uint16_t) {}
