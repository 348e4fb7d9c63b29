#include "options/optionhue.h"

CGump* optionHueGump = nullptr;

void HandleOptionsHueReturn(int)
{
    optionHueGump = nullptr;
}
