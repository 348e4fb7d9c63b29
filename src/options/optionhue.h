#pragma once
// The hue pick of the options window's colour rows: the one hue picker they may have open (for
// every options window together), the row waiting for its choice, and what the picker reports
// when it closes.

class CGump;
class ColorOptionItem;

// The open hue picker of the options window, or null.
extern CGump* optionHueGump;
// The colour row that opened it, or null once it is forgotten.
extern ColorOptionItem* optionHueItem;

// Opens the options window's form of the hue picker at (100, 100) for `row`, as a top-level
// window; the row then waits for the picker's report.
void OpenOptionsHuePicker(ColorOptionItem* row);

// Called by the options window's hue picker as it closes, with the chosen hue or -1 when it was
// cancelled: a waiting row takes the hue (a colour row entry 16 of its ramp), and the picker and
// the row are forgotten.
void HandleOptionsHueReturn(int hue);

// An options window goes: the waiting row is forgotten and the open picker deleted, whose report
// then finds no row.
void EndOptionsHuePick();
