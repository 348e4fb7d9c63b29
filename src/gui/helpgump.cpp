#include "gui/helpgump.h"

bool HelpGump::configMentionedPopupHelpEnabled = false;
bool HelpGump::enabled = true;
std::uint32_t HelpGump::preDelay = 1000;
std::int32_t HelpGump::helpTextColor = 0x3FF;
std::int32_t HelpGump::helpTextFontNumber = 1;
bool HelpGump::sticky = false;
bool HelpGump::persistant = true;
