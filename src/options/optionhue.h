#pragma once
// The hue pick of the options window's colour rows: the one hue picker they may have open, and
// what it reports when it closes.

class CGump;

// The open hue picker of the options window, or null.
extern CGump* optionHueGump;

// Called by the options window's hue picker as it closes, with the chosen hue or -1 when it was
// cancelled: the picker is forgotten.
void HandleOptionsHueReturn(int hue);
