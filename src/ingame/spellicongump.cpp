/*
 * Paints one spell's icon into a single-frame window and turns mouse input into a drag or a cast.
 * A press records the grab point, captured moves shift the window by the distance from it, and the
 * release casts when the click timer reports a double click. TakeDrag enters the same pressed
 * state from outside.
 */
#include "ingame/spellicongump.h"

#include <algorithm>
#include <cstdio>

#include "app/app.h"
#include "app/spelltable.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "net/spellcasting.h"
#include "render/bitmapbuffer.h"
#include "render/gumpart.h"

namespace {

constexpr int ROW_ALIGNMENT = 8;

int IconArt(int spell)
{
    // Out-of-range spells are held to the nearest icon: 70 becomes 63, art 2303.
    return CSpellIconGump::FIRST_ICON_ART + std::clamp(spell, 0, NUM_SPELLS - 1);
}

int AlignedWidth(int width)
{
    // Rounds up: 44 gives 51 / 8 * 8 = 48, and 48 stays 48.
    return (width + ROW_ALIGNMENT - 1) / ROW_ALIGNMENT * ROW_ALIGNMENT;
}

}  // namespace

// The base is sized from the argument because the spell member is not set yet.
CSpellIconGump::CSpellIconGump(int theX, int theY, int theSpell)
    : CGump(theX, theY, nullptr, nullptr, 1, AlignedWidth(GumpArtSize(IconArt(theSpell)).width),
            GumpArtSize(IconArt(theSpell)).height),
      spell(std::clamp(theSpell, 0, NUM_SPELLS - 1))
{
    name = NAME;
    gumpArt = IconArt(spell);
    // Art without a size leaves the window without a bitmap.
    if (width <= 0 || height <= 0)
        return;
    frames[0].pBMP = CreateBitmapBuffer(width, height, FRAME_TAG);
    CopyGumpToBuf(tp_pixcpy, gumpArt, 0, 0, BitmapPixels(frames[0].pBMP), width, height);
}

CSpellIconGump* CSpellIconGump::Find(int wanted)
{
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        if (window->IsSpellIconGump() && static_cast<CSpellIconGump*>(window)->spell == wanted)
            return static_cast<CSpellIconGump*>(window);
    return nullptr;
}

void CSpellIconGump::TakeDrag()
{
    pressX = width / 2;
    pressY = height / 2;
    pressed = 1;
    MouseManager::SetCapture(this);
}

bool CSpellIconGump::InThisGump(int px, int py)
{
    return px >= 0 && py >= 0 && px < width && py < height;
}

void CSpellIconGump::HandleLButtonDown(int px, int py)
{
    pressX = px;
    pressY = py;
    MoveToTop(0);
    pressed = 1;
    clicks.Press();
}

void CSpellIconGump::HandleCapturedMouseMove(int px, int py)
{
    if (pressed != 0)
        MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
}

// A single click does nothing: only the drag a held press becomes counts.
void CSpellIconGump::MouseUpdate()
{
    clicks.SingleClickDue(pressed != 0);
}

void CSpellIconGump::HandleLButtonUp(int, int)
{
    pressed = 0;
    if (clicks.Released() == ClickTimer::Release::DOUBLE_CLICK)
        HandleDoubleLeftClick();
    MouseManager::SetCapture(nullptr);
}

void CSpellIconGump::HandleRButtonUp(int, int)
{
    MouseManager::SetCapture(nullptr);
    // Nothing may touch the window after this, so the capture is released first.
    delete this;
}

void CSpellIconGump::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
}

void CSpellIconGump::HandleDoubleLeftClick()
{
    char text[12];
    // Spells count from 0 here but from 1 in the command, so spell 0 is sent as "1".
    std::snprintf(text, sizeof text, "%d", spell + 1);
    SendGodCommand(CAST_COMMAND, text);
}
