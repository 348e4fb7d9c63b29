/*
 * Shows the bill that accompanies a shop window, lets the player change its quantities, and
 * concludes the deal after an animated signature. The lines belong to the shop's linked list; this
 * window keeps only topLine, a pointer into it, and a pair of buttons for each line in view. A
 * step on a button goes through the shop, while RedrawFrame drops vanished lines, paints the rest
 * and refits the buttons. Accepting starts the signature, HandleAnimate reveals it, and its end
 * calls the shop's FinishDeal. The two windows move together, and destroying the bill destroys the
 * shop.
 */
#include "ingame/billgump.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/gumpscreen.h"
#include "gui/mousemanager.h"
#include "gui/thumbgump.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"
#include "render/pixelops.h"

namespace {

constexpr RECT SCROLL_UP{232, 50, 251, 62};
constexpr RECT SCROLL_DOWN{232, 156, 251, 171};
constexpr RECT ACCEPT{34, 196, 54, 218};
constexpr RECT CLEAR{207, 200, 223, 215};
constexpr int THUMB_ART = 2088;
constexpr int THUMB_X = 236, THUMB_Y = 66, THUMB_END = 154;
// The lines' painting clip: the list shrunk by 2 on every side.
constexpr RECT LINES_CLIP{CBillGump::LIST.left + 2, CBillGump::LIST.top + 2, CBillGump::LIST.right - 2,
                          CBillGump::LIST.bottom - 2};
constexpr int QUANTITY_X = 34;
constexpr int NAME_X = 64;
constexpr int NAME_END_MARGIN = 40;
constexpr int PRICE_DROP = 13;
// The list's last row, and where a line's buttons sit.
constexpr int LIST_LAST_ROW = CBillGump::LIST.bottom - 1;
// The buttons start 10 below a line's top, but their height is measured from 12 below it, so a
// shortened button ends 2 rows before the list's last one.
constexpr int BUTTONS_DROP = 10;
constexpr int BUTTONS_CUT = 12;
constexpr int BUTTON_HEIGHT = 17;
constexpr int MORE_X = CBillGump::LIST.right - 1 - 42;
constexpr int LESS_X = CBillGump::LIST.right - 1 - 22;
constexpr int SELL_TOTAL_X = 188, SELL_TOTAL_Y = 172;
constexpr int BUY_TOTAL_X = 70, BUY_GOLD_X = 188, BUY_AMOUNTS_Y = 171;
constexpr int DRAG_DISTANCE = 5;
constexpr const char* UNSIGNED_NAME = "NoName";

// Draws a one-line text with its top on row `top`.
void DrawTextTop(int left, int top, int hue, const char* text, std::uint16_t* pixels, int stride, const RECT& clip)
{
    // The font draws from the baseline, so the measured baseline is added to turn a top row into
    // one.
    int w = 0, h = 0, baseline = 0;
    FontManager::CalcInfo(CBillGump::FONT, text, &w, &h, &baseline);
    FontManager::DrawStringBuf(left, top + baseline, CBillGump::FONT, hue, text, pixels, stride, &clip);
}

const char* Signer()
{
    return CApp::name[0] != '\0' ? CApp::name : UNSIGNED_NAME;
}

CButtonGump* InvisibleButton(CGump* owner, const RECT& area, int kind, CButtonGump::Action action)
{
    // The button gets an area but no art.
    auto* button = EK_NEW CButtonGump(area.left, area.top, area.right, area.bottom, owner, kind, 0, action, 0);
    button->PutInGump(owner);
    return button;
}

}  // namespace

CBillGump* AsBillWindow(CGump* window)
{
    // The name is compared besides the type test, so a window that answers IsBillGump under
    // another name is refused.
    return window != nullptr && window->IsBillGump() && std::strcmp(window->name, CBillGump::NAME) == 0
               ? static_cast<CBillGump*>(window)
               : nullptr;
}

CBillGump::CBillGump(int theX, int theY, CShopGump* theShop, int theSellMode)
    : CGump(theX, theY, nullptr, nullptr, 1, GumpArtSize(theSellMode != 0 ? SELL_ART : BUY_ART).width,
            GumpArtSize(theSellMode != 0 ? SELL_ART : BUY_ART).height),
      shop(theShop),
      sellMode(theSellMode)
{
    name = NAME;
    gumpArt = sellMode != 0 ? SELL_ART : BUY_ART;
    topLine = shop != nullptr ? shop->billLines : nullptr;
    frames[0].pBMP = CreateBitmapBuffer(rowStride, height, FRAME_TAG);
    // The total is needed by the redraw at the end, which also makes the buttons of the first
    // lines in view.
    SetTotal();
    thumb = EK_NEW CThumbGump(THUMB_X, THUMB_Y, 1, THUMB_END, this, THUMB_ART);
    thumb->PutInGump(this);
    InvisibleButton(this, SCROLL_UP, CButtonGump::REPEAT, &CGump::ScrollBillUp);
    InvisibleButton(this, SCROLL_DOWN, CButtonGump::REPEAT, &CGump::ScrollBillDown);
    InvisibleButton(this, ACCEPT, CButtonGump::PUSH, &CGump::StartFinishDeal);
    InvisibleButton(this, CLEAR, CButtonGump::PUSH, &CGump::ClearDeal);
    RedrawFrame();
}

CBillGump::~CBillGump()
{
    // Both links are cut before the shop is deleted, so that neither destructor finds a partner to
    // delete again.
    if (CShopGump* const partner = shop) {
        shop = nullptr;
        partner->bill = nullptr;
        delete partner;
    }
}

CGump* CBillGump::PairedGump()
{
    return shop;
}

void CBillGump::SetTotal()
{
    total = 0;
    if (shop == nullptr)
        return;
    // Vanished lines go first, so they do not count towards the total. A line the shop cannot
    // describe adds nothing either.
    shop->DropVanishedLines();
    std::uint64_t sum = 0;
    std::uint32_t price = 0;
    std::string lineName;
    for (const SHOPITEM* line = shop->billLines; line != nullptr; line = line->next)
        if (shop->DescribeLine(*line, &price, &lineName))
            sum += std::uint64_t{line->quantity} * price;
    // The sum is kept in 64 bits and held to the largest 32-bit value: 60000 pieces at 100000
    // would be 6000000000 and show as 4294967295.
    total = static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, std::numeric_limits<std::uint32_t>::max()));
}

void CBillGump::RedrawFrame()
{
    if (frames[0].pBMP == nullptr || shop == nullptr)
        return;
    // The total is worked out again only when lines were dropped, so that it agrees with the lines
    // painted below.
    if (shop->DropVanishedLines())
        SetTotal();
    std::uint16_t* const pixels = BitmapPixels(frames[0].pBMP);
    // The art covers the whole frame, including any signature drawn so far, and so has to come
    // before the texts.
    CopyGumpToBuf(pixcpy, gumpArt, 0, 0, pixels, rowStride, height);
    DrawLines(pixels);
    const RECT whole{0, 0, width, height};
    char amount[16];
    std::snprintf(amount, sizeof amount, "%u", total);
    if (sellMode != 0) {
        DrawTextTop(SELL_TOTAL_X, SELL_TOTAL_Y, TOTAL_HUE, amount, pixels, rowStride, whole);
    } else {
        DrawTextTop(BUY_TOTAL_X, BUY_AMOUNTS_Y, TOTAL_HUE, amount, pixels, rowStride, whole);
        std::snprintf(amount, sizeof amount, "%u", shop->gold);
        DrawTextTop(BUY_GOLD_X, BUY_AMOUNTS_Y, TOTAL_HUE, amount, pixels, rowStride, whole);
    }
    ResetButtons();
}

void CBillGump::DrawLines(std::uint16_t* pixels)
{
    // Names end 40 pixels before the others' clip, which leaves room for the two buttons of the
    // line.
    RECT nameClip = LINES_CLIP;
    nameClip.right -= NAME_END_MARGIN;
    std::uint32_t price = 0;
    std::string lineName;
    int lineY = LINES_CLIP.top;
    // The last row may start inside the list and end below it; the clip cuts off the rest.
    for (const SHOPITEM* line = topLine; line != nullptr && lineY < LINES_CLIP.bottom; line = line->next) {
        if (!shop->DescribeLine(*line, &price, &lineName))
            continue;
        char text[32];
        std::snprintf(text, sizeof text, "%d", line->quantity);
        DrawTextTop(QUANTITY_X, lineY, TEXT_HUE, text, pixels, rowStride, LINES_CLIP);
        int w = 0, h = 0, baseline = 0;
        FontManager::CalcInfo(FONT, lineName.c_str(), &w, &h, &baseline);
        FontManager::DrawStringBufEllips(NAME_X, lineY + baseline, FONT, TEXT_HUE, lineName.c_str(), pixels,
                                         rowStride, &nameClip);
        std::snprintf(text, sizeof text, "at %u g.p.", price);
        DrawTextTop(NAME_X, lineY + PRICE_DROP, TEXT_HUE, text, pixels, rowStride, LINES_CLIP);
        lineY += LINE_HEIGHT;
    }
}

// The returned reference points into a vector that grows here, so it is good only until the next
// call that adds a pair.
CBillGump::LINE_BUTTONS& CBillGump::ButtonsOf(std::uint32_t serial)
{
    for (LINE_BUTTONS& pair : lineButtons)
        if (pair.serial == serial)
            return pair;
    LINE_BUTTONS made{serial, nullptr, nullptr};
    int index = 0;
    // The first round makes the button for more and the second the one for less; the art chosen
    // decides the action. Both start at 0, 0 and are placed by ResetButtons, and both carry the
    // line's serial as their value.
    for (CButtonGump** button : {&made.more, &made.less}) {
        const int art = index++ == 0 ? MORE_ART : LESS_ART;
        const CButtonGump::Action action = art == MORE_ART ? &CGump::BuyMoreBill : &CGump::BuyLessBill;
        *button = EK_NEW CButtonGump(0, 0, this, CButtonGump::REPEAT, 0, action, art, art, 0);
        (*button)->value = static_cast<std::int32_t>(serial);
        (*button)->copyValue = 1;
        (*button)->PutInGump(this);
    }
    lineButtons.push_back(made);
    return lineButtons.back();
}

// A line beyond the list keeps no buttons: they would stand where a line above it is shown.
void CBillGump::ResetButtons()
{
    // Pairs are found by serial, so a line that stays in view keeps its button objects when it
    // moves to another row.
    std::vector<std::uint32_t> shown;
    int index = 0;
    for (const SHOPITEM* line = topLine; line != nullptr; line = line->next, ++index) {
        const int buttonY = LIST.top + BUTTONS_DROP + LINE_HEIGHT * index;
        if (buttonY > LIST_LAST_ROW - 2)
            break;
        // A button near the end is shortened to stay inside the list: with its top 9 rows above
        // the last row its height is 7. The break above stops before the height could become
        // negative.
        const int buttonHeight = std::min(BUTTON_HEIGHT, LIST_LAST_ROW - (LIST.top + BUTTONS_CUT + LINE_HEIGHT * index));
        LINE_BUTTONS& pair = ButtonsOf(line->serial);
        pair.more->x = MORE_X;
        pair.less->x = LESS_X;
        for (CButtonGump* button : {pair.more, pair.less}) {
            button->y = buttonY;
            button->height = buttonHeight;
        }
        shown.push_back(line->serial);
    }
    for (auto it = lineButtons.begin(); it != lineButtons.end();) {
        if (std::find(shown.begin(), shown.end(), it->serial) != shown.end()) {
            ++it;
            continue;
        }
        // The pair is destroyed before its entry goes, since the entry holds the pointers to both
        // buttons.
        delete it->more;
        delete it->less;
        it = lineButtons.erase(it);
    }
}

void CBillGump::DrawGump(RECT* clip)
{
    if (active == 0)
        return;
    DrawCurrentFrame(clip);
    RECT list = LIST;
    // Both corners are converted in place from window to screen coordinates, because the clip is
    // in screen coordinates.
    GumpToScreenCoords(&list.left, &list.top);
    GumpToScreenCoords(&list.right, &list.bottom);
    RECT inList{};
    GetRectIntersection(clip, &list, &inList);
    // The children are painted from last to first, so the first lies on top. All but the thumb are
    // cut to the list, which hides parts of line buttons beyond it.
    for (CGump* child = pLastChild; child != nullptr; child = child->pPrev)
        child->DrawGump(child == thumb ? clip : &inList);
}

bool CBillGump::InThisGump(int px, int py)
{
    if (InFrame(px, py))
        return true;
    // An active child that sticks out of the frame still counts as part of the window; each is
    // asked in its own coordinates.
    for (CGump* child = pChild; child != nullptr; child = child->pNext)
        if (child->active != 0 && child->InThisGump(px - child->x, py - child->y))
            return true;
    return false;
}

void CBillGump::HandleLButtonDown(int px, int py)
{
    // With a shop present the pair is raised by way of the shop and not by the bill itself.
    if (shop != nullptr)
        shop->MoveToTop(0);
    else
        MoveToTop(0);
    press.picked = 0;
    press.pressed = 1;
    pressX = px;
    pressY = py;
    press.click.Press();
}

void CBillGump::MouseUpdate()
{
    press.click.SingleClickDue(press.pressed != 0);
}

void CBillGump::HandleCapturedMouseMove(int px, int py)
{
    if (press.pressed == 0)
        return;
    // An offset of 5 pixels on either axis turns the press from a click into a drag; 4 leaves the
    // click pending. The window follows the pointer in both cases.
    if (press.click.state != ClickTimer::IDLE &&
        (std::abs(px - pressX) >= DRAG_DISTANCE || std::abs(py - pressY) >= DRAG_DISTANCE)) {
        press.click.dragging = 1;
        press.click.state = ClickTimer::IDLE;
    }
    MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
    if (shop != nullptr) {
        // The shop's place is derived from the bill's after the move, so the distance between them
        // stays fixed.
        shop->x = x - CShopGump::BILL_OFFSET_X;
        shop->y = y - CShopGump::BILL_OFFSET_Y;
    }
}

void CBillGump::HandleLButtonUp(int, int)
{
    press.pressed = 0;
    press.click.Released();
    MouseManager::SetCapture(nullptr);
}

void CBillGump::HandleRButtonUp(int, int)
{
    MouseManager::SetCapture(nullptr);
    // The destructor takes the shop along, so this closes both windows.
    delete this;
}

int CBillGump::LineCount() const
{
    int count = 0;
    for (const SHOPITEM* line = shop != nullptr ? shop->billLines : nullptr; line != nullptr; line = line->next)
        ++count;
    return count;
}

int CBillGump::TopLineIndex() const
{
    int index = 0;
    // If topLine is null or not on the list, the walk runs to the end and the result is the number
    // of lines.
    for (const SHOPITEM* line = shop != nullptr ? shop->billLines : nullptr; line != nullptr && line != topLine;
         line = line->next)
        ++index;
    return index;
}

void CBillGump::Scroll(int by)
{
    if (signing != 0 || shop == nullptr || topLine == nullptr)
        return;
    if (by > 0 && topLine->next != nullptr) {
        topLine = topLine->next;
    } else if (by < 0 && topLine != shop->billLines) {
        // The list links only forwards, so the line above is found from the start. The search
        // relies on topLine being on the list.
        SHOPITEM* before = shop->billLines;
        while (before->next != topLine)
            before = before->next;
        topLine = before;
    }
    RedrawFrame();
    // The index is counted after the redraw, which may have dropped lines.
    thumb->Reposition(TopLineIndex(), std::max(LineCount(), 1));
}

void CBillGump::HandleThumbMove(int pos, int range, CThumbGump*)
{
    // The count is also 0 without a shop, so the shop can be used below.
    const int count = LineCount();
    if (count == 0)
        return;
    int index = std::min(pos * count / std::max(range, 1), count - 1);
    topLine = shop->billLines;
    while (index-- > 0)
        topLine = topLine->next;
    RedrawFrame();
}

void CBillGump::StepLine(std::uint32_t serial, bool more)
{
    // Steps are ignored while the signature is being written.
    if (signing != 0 || shop == nullptr)
        return;
    const SHOPITEM* line = shop->billLines;
    while (line != nullptr && line->serial != serial)
        line = line->next;
    if (line == nullptr)
        return;
    // The size of the step depends on pressCount, and the button only decides its sign.
    const int step = QuantityStep(pressCount) * (more ? 1 : -1);
    // Sold goods are found by their index, bought ones by layer and serial.
    if (sellMode != 0)
        shop->AddShopItem(line->index, step);
    else
        shop->AddShopItem(line->layer, line->serial, step);
    shop->RedrawFrame();
}

void CBillGump::Clear()
{
    if (shop == nullptr)
        return;
    shop->ClearLines();
    shop->RedrawFrame();
    topLine = nullptr;
    // An empty list has no position, so the thumb goes to the start of a range of 1.
    thumb->Reposition(0, 1);
}

void CBillGump::StartSigning()
{
    // A second press while signing is ignored, so it does not start the signature over.
    if (signing != 0)
        return;
    signing = 1;
    progress = 0;
}

int CBillGump::SignatureWidth()
{
    int w = 0, h = 0, baseline = 0;
    FontManager::CalcInfo(SIGNATURE_FONT, Signer(), &w, &h, &baseline);
    // This is also where the animation ends: a long name is cut at the greatest width.
    return std::min(w + 2, SIGNATURE_MAX_WIDTH);
}

void CBillGump::DrawSignature()
{
    if (frames[0].pBMP == nullptr)
        return;
    int w = 0, h = 0, baseline = 0;
    FontManager::CalcInfo(SIGNATURE_FONT, Signer(), &w, &h, &baseline);
    // The whole name is drawn at each step and the clip uncovers it from the left, so a redraw in
    // between is made good by the next step.
    const RECT revealed{SIGNATURE_X, SIGNATURE_Y, SIGNATURE_X + progress, SIGNATURE_Y + h};
    FontManager::DrawStringBuf(SIGNATURE_X, SIGNATURE_Y + baseline, SIGNATURE_FONT, TOTAL_HUE, Signer(),
                               BitmapPixels(frames[0].pBMP), rowStride, &revealed);
}

void CBillGump::HandleAnimate()
{
    if (signing == 0 || shop == nullptr)
        return;
    const int signatureWidth = SignatureWidth();
    // The last step is shortened to end exactly at the width: with steps of 4 and a width of 50,
    // progress goes from 48 to 50.
    progress = std::min(progress + SIGNATURE_STEP, signatureWidth);
    DrawSignature();
    if (progress < signatureWidth)
        return;
    // Signing is cleared before the deal is finished, and nothing of this window is used after
    // that call, which may therefore close it.
    signing = 0;
    shop->FinishDeal();
}

void CGump::BuyMoreBill()
{
    if (CBillGump* const bill = AsBillWindow(this))
        bill->StepLine(static_cast<std::uint32_t>(buttonValue), true);
}

void CGump::BuyLessBill()
{
    if (CBillGump* const bill = AsBillWindow(this))
        bill->StepLine(static_cast<std::uint32_t>(buttonValue), false);
}

void CGump::ScrollBillUp()
{
    if (CBillGump* const bill = AsBillWindow(this))
        bill->Scroll(-1);
}

void CGump::ScrollBillDown()
{
    if (CBillGump* const bill = AsBillWindow(this))
        bill->Scroll(1);
}

void CGump::StartFinishDeal()
{
    if (CBillGump* const bill = AsBillWindow(this))
        bill->StartSigning();
}

void CGump::ClearDeal()
{
    if (CBillGump* const bill = AsBillWindow(this))
        bill->Clear();
}
