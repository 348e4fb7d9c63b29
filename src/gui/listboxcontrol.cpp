/*
 * Shows a pop-up column of entries, each a number with a text, from which the mouse picks one for
 * an input field. AddItem grows and moves the window, RedrawFrame paints all of it or a single
 * row, and captured mouse moves set the highlighted entry, which the button release hands to
 * pField. Entry numbers count from the start of the list, and firstVisible turns them into rows.
 * The constructor leaves active at 0, and nothing is drawn until it is set. A button release ends
 * with the list deleting itself.
 */
#include "gui/listboxcontrol.h"

#include <algorithm>
#include <cstdio>

#include "app/app.h"
#include "gui/framedrawing.h"
#include "gui/gumpscreen.h"
#include "gui/inputcontrol.h"
#include "gui/mousemanager.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"

namespace {

constexpr int LIST_FRAMES = 1;

}  // namespace

// The starting height covers only the top and bottom pieces, since AddItem adds the rows. A
// non-zero theVisibleRows makes the list scroll.
CListBoxControl::CListBoxControl(int theX, int theY, unsigned short art, int, CGump*, unsigned short theFont,
                                 unsigned short theHue, unsigned char theVisibleRows)
    : CGump(theX, theY, nullptr, nullptr, LIST_FRAMES, GumpArtSize(art).width,
            GumpArtSize(art).height + GumpArtSize(art + MIDDLE_PIECES + 1).height),
      scrolling(theVisibleRows != 0 ? 1 : 0),
      visibleRows(theVisibleRows),
      font(theFont),
      hue(theHue)
{
    name = NAME;
    gumpArt = art;
    active = 0;
}

// Without this, a button release after the field's destruction would write through a dangling
// pField.
void CListBoxControl::ForgetOwner(CGump* dying)
{
    if (pField == dying)
        pField = nullptr;
}

// Only stores the entry and adjusts the window's geometry; the caller has to redraw the whole list
// afterwards. Answers false, changing nothing, when the list is full.
bool CListBoxControl::AddItem(unsigned int value, const char* text)
{
    if (count >= MAX_ENTRIES)
        return false;
    values[count] = value;
    std::snprintf(texts[count], TEXT_BYTES, "%s", text != nullptr ? text : "");
    ++count;
    // A scrolling list stops growing at its visible rows: with 8 visible, 20 entries give the
    // height of 8.
    if (scrolling == 0 || count <= visibleRows)
        height += ROW_PITCH;
    if (y + height > SCREEN_BOTTOM)
        y = SCREEN_BOTTOM - height;
    if (scrolling != 0 && y + height > SCROLLING_BOTTOM)
        y = SCROLLING_BOTTOM - height;
    // Applied after the bottom limits, so a list too tall for the screen keeps its top in view.
    y = std::max(y, 0);
    const int textWidth = FontManager::GetStringWidth(font, TEXT_BYTES, texts[count - 1]);
    if (textWidth > width - ARROW_INSET) {
        const int growth = textWidth + ARROW_INSET - width;
        width += growth;
        // Moving left by half the growth keeps the list centred where it was: 20 pixels wider
        // means 10 to the left.
        x -= growth / 2;
    }
    rowStride = width;
    return true;
}

CListBoxControl::Layout CListBoxControl::Measure() const
{
    const int middleWidth = GumpArtSize(gumpArt + 1).width;
    // Centres the middle art in a list that long texts have widened: 100 in 140 gives 20. Art at
    // least as wide as the list starts at 0.
    const int offset = middleWidth < width ? (width - middleWidth) / 2 : 0;
    Layout layout;
    layout.top = GumpArtSize(gumpArt).height;
    layout.bottom = height - GumpArtSize(gumpArt + MIDDLE_PIECES + 1).height;
    layout.textLeft = offset + TEXT_INSET;
    layout.textClip = {layout.textLeft, layout.top, width - TEXT_INSET, layout.bottom};
    return layout;
}

// The bitmap follows the list's size, which its entries change.
std::uint16_t* CListBoxControl::FitFrame()
{
    // A reference, so that the return below sees the bitmap that AllocateFrameBitmaps puts in this
    // slot.
    std::uint16_t*& frame = frames[0].pBMP;
    if (frame != nullptr && BitmapWidth(frame) == width && BitmapHeight(frame) == height)
        return frame;
    AllocateFrameBitmaps(FRAME_TAG);
    return frame;
}

int CListBoxControl::ShownRows() const
{
    return scrolling != 0 ? std::min(visibleRows, count - firstVisible) : count;
}

bool CListBoxControl::RowShown(int entry) const
{
    return entry >= firstVisible && entry < firstVisible + ShownRows();
}

int CListBoxControl::RowTop(int entry, const Layout& layout) const
{
    return (entry - firstVisible) * ROW_PITCH + layout.top;
}

// A negative row repaints everything; any other repaints only that entry's band, and an entry out
// of view is ignored. After the list's size or firstVisible has changed, the whole must be
// repainted, as a single band would leave the rest out of date.
void CListBoxControl::RedrawFrame(int row)
{
    std::uint16_t* frame = FitFrame();
    if (frame == nullptr)
        return;
    const Layout layout = Measure();
    if (row < 0) {
        ClearPixels(BitmapPixels(frame), static_cast<std::ptrdiff_t>(width) * height);
        DrawVertResized(gumpArt, MIDDLE_PIECES, frame, 0, 0);
        // The highlight brightens what is already in the bitmap, so it comes after the background
        // and before the text.
        DrawHighlight(frame, layout);
        for (int entry = firstVisible; entry < firstVisible + ShownRows(); ++entry)
            DrawEntry(frame, entry, layout);
    } else {
        if (!RowShown(row))
            return;
        // The band ends short of the bottom piece, so clearing the last row does not erase that
        // art.
        const RECT band{0, RowTop(row, layout), width, std::min(RowTop(row, layout) + ROW_PITCH, layout.bottom - 1)};
        DrawMiddleBand(frame, band, layout);
        if (row == highlighted)
            DrawHighlight(frame, layout);
        DrawEntry(frame, row, layout);
    }
    // Drawn last, because repainting a row may have covered an arrow.
    if (scrolling != 0)
        DrawArrows(frame, layout);
}

// The middle pieces as the stretched frame lays them (from the top piece's last row down, in
// turn), over a cleared band.
void CListBoxControl::DrawMiddleBand(std::uint16_t* frame, const RECT& band, const Layout& layout)
{
    std::uint16_t* pixels = BitmapPixels(frame);
    for (int row = std::max(band.top, 0); row < std::min(band.bottom, height); ++row)
        ClearPixels(pixels + static_cast<std::ptrdiff_t>(row) * width, width);
    const int topWidth = GumpArtSize(gumpArt).width;
    const int middleWidth = GumpArtSize(gumpArt + 1).width;
    const int offset = middleWidth < topWidth ? (topWidth - middleWidth) / 2 : 0;
    int pieceY = layout.top - 1;
    // The walk starts at the top for every band, so that the pieces fall where the full drawing
    // put them; the clip drops what lies outside the band.
    for (int i = 0; pieceY < layout.bottom && pieceY < band.bottom; i = (i + 1) % MIDDLE_PIECES) {
        const int piece = gumpArt + 1 + i;
        const int pieceHeight = GumpArtSize(piece).height;
        // A piece without height would never advance pieceY, and the loop would not end.
        if (pieceHeight <= 0)
            return;
        CopyGumpToBufClip(tp_pixcpy, piece, &band, offset, pieceY, pixels, width, height);
        pieceY += pieceHeight;
    }
}

void CListBoxControl::DrawHighlight(std::uint16_t* frame, const Layout& layout)
{
    if (highlighted < 0 || !RowShown(highlighted))
        return;
    BrightenArea(layout.textLeft, RowTop(highlighted, layout), width - 2 * layout.textLeft, HIGHLIGHT_ART, frame);
}

void CListBoxControl::DrawEntry(std::uint16_t* frame, int entry, const Layout& layout)
{
    int w = 0, h = 0, baseline = 0;
    FontManager::CalcInfo(font, texts[entry], &w, &h, &baseline);
    FontManager::DrawStringBufEllips(layout.textLeft, RowTop(entry, layout) + 1 + baseline, font, hue, texts[entry],
                                     BitmapPixels(frame), width, &layout.textClip);
}

void CListBoxControl::DrawArrows(std::uint16_t* frame, const Layout& layout)
{
    std::uint16_t* pixels = BitmapPixels(frame);
    if (firstVisible > 0)
        CopyGumpToBuf(tp_pixcpy, UP_ARROW_ART, width - ARROW_INSET - GumpArtSize(UP_ARROW_ART).width, layout.top, pixels,
                      width, height);
    // Uses the same test as scrolling down in MouseUpdate: with 20 entries and 8 visible, the
    // arrow vanishes at firstVisible 12.
    if (firstVisible + visibleRows < count)
        CopyGumpToBuf(tp_pixcpy, DOWN_ARROW_ART, width - ARROW_INSET - GumpArtSize(DOWN_ARROW_ART).width,
                      layout.bottom - GumpArtSize(DOWN_ARROW_ART).height, pixels, width, height);
}

void CListBoxControl::DrawGump(RECT* clip)
{
    if (active == 0)
        return;
    const std::uint16_t* frame = CurrentFrame();
    const RECT rect = ScreenRect();
    if (frame == nullptr || !RectsMeet(rect, *clip))
        return;
    GumpScreen::CopyPixels(tp_pixcpy, frame + BITMAP_HEADER_WORDS, BitmapWidth(frame), BitmapWidth(frame),
                           BitmapHeight(frame), clip, rect.left, rect.top);
}

bool CListBoxControl::InThisGump(int px, int py)
{
    return px >= 0 && py >= 0 && px < width && py < height;
}

void CListBoxControl::Highlight(int entry)
{
    if (entry == highlighted)
        return;
    const int old = highlighted;
    // Must be set before the redraws, since RedrawFrame compares the row with it: the old row then
    // loses its highlight and the new one gains it.
    highlighted = entry;
    if (old >= 0)
        RedrawFrame(old);
    if (entry >= 0)
        RedrawFrame(entry);
}

// Keeps the list without a highlight until the pointer leaves this point, so releasing the button
// without moving chooses nothing.
void CListBoxControl::HoldStillAt(int px, int py)
{
    holdingStill = true;
    stillX = px;
    stillY = py;
    Highlight(-1);
}

void CListBoxControl::HandleCapturedMouseMove(int px, int py)
{
    if (holdingStill && px == stillX && py == stillY)
        return;
    holdingStill = false;
    const Layout layout = Measure();
    if (px < 0 || px >= width || py < layout.top || py >= layout.bottom) {
        Highlight(-1);
        return;
    }
    // Rows count from the first one shown: the third row with firstVisible at 4 is entry 6. A
    // position past the last entry highlights nothing.
    const int entry = (py - layout.top) / ROW_PITCH + firstVisible;
    Highlight(entry < count ? entry : -1);
}

void CListBoxControl::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
}

void CListBoxControl::MouseUpdate()
{
    if (scrolling == 0)
        return;
    int mx = 0, my = 0;
    MouseManager::GetMousePos(&mx, &my);
    ScreenToGumpCoords(&mx, &my);
    // Each call scrolls by one entry while the pointer is above or below the list, and stops at
    // either end.
    if (my < 0 && firstVisible > 0) {
        --firstVisible;
        RedrawFrame(-1);
    } else if (my > height && count > firstVisible + visibleRows) {
        ++firstVisible;
        RedrawFrame(-1);
    }
}

void CListBoxControl::HandleLButtonUp(int, int)
{
    // The capture is given up first, so that the mouse manager does not keep a pointer to a
    // deleted list.
    if (MouseManager::pCapture == this)
        MouseManager::SetCapture(nullptr);
    CInputControl* const field = pField;
    // Choosing the value the field already has changes nothing and sends the owner no update.
    if (highlighted >= 0 && field != nullptr && field->value != static_cast<std::int32_t>(values[highlighted])) {
        field->value = static_cast<std::int32_t>(values[highlighted]);
        field->SetText(texts[highlighted]);
        field->RedrawFrame();
        // The owner's reaction may destroy this list; the watch detects that and prevents a second
        // deletion.
        const GumpWatch self(this);
        if (field->pParent != nullptr)
            field->pParent->HandleUpdate(field);
        if (!self.Alive())
            return;
    }
    // The list closes with or without a choice, and no member may be touched after this.
    delete this;
}
