/*
 * Plays the credits roll in a loop of its own that returns only when a key is pressed or the lines
 * run out. Each pass waits for the timer, advances the scroll by the frames due, draws one picture
 * off screen, copies it to the main bitmap and shows it. The position is firstLine, the topmost
 * line still drawn, with scrollPos, the distance its top has risen above the picture's bottom
 * edge. Finish then puts the menu background back.
 */
#include "frontend/credithandler.h"

#include <algorithm>

#include "foundation/ekreport.h"
#include "platform/framebuf.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/dirtyrects.h"
#include "render/graphicmanager.h"
#include "render/gumpart.h"
#include "render/unicodefont.h"

CreditHandler::CreditHandler() = default;

CreditHandler::~CreditHandler()
{
    if (picture != nullptr)
        ReleaseBitmapBuffer(picture, FRAME_TAG);
}

bool CreditHandler::ShowCredits()
{
    if (!Setup())
        return false;
    while (!done)
        MainLoop();
    Finish();
    return true;
}

bool CreditHandler::Setup()
{
    if (!data.Load())
        return false;
    if (picture == nullptr)
        picture = CreateBitmapBuffer(ROLL_WIDTH, ROLL_HEIGHT, FRAME_TAG);
    timer.Init();
    return picture != nullptr;
}

void CreditHandler::MainLoop()
{
    int frames = 1;
    int sleep = 0;
    // When late, several scroll steps share one drawing, so the roll keeps its pace and only the
    // number of pictures drops.
    if (timer.IsBehind())
        frames += timer.SkipFrames();
    else
        sleep = timer.GetSleep();
    // The wait is cut into slices so that a key press is noticed between them, not only after the
    // whole sleep.
    while (sleep > 0) {
        const int slice = std::min(sleep, MAX_SLEEP_SLICE);
        SleepMilliseconds(static_cast<std::uint32_t>(slice));
        sleep -= slice;
        CheckMessages();
        if (done)
            return;
    }
    // A pass that runs late doesn't sleep, so this is its only look at the events.
    CheckMessages();
    if (done)
        return;
    timer.StartTiming();
    for (int i = 0; i < frames && !done; ++i)
        AdvanceFrameData();
    DrawFrame();
    ShowFrame();
    timer.EndTiming();
    timer.CalcTiming();
}

void CreditHandler::AdvanceFrameData()
{
    const CreditLine* const first = data.GetLine(firstLine);
    if (first == nullptr) {
        done = true;
        return;
    }
    ++scrollPos;
    if (scrollPos < first->height + ROLL_HEIGHT)
        return;
    const CreditLine* const next = data.GetLine(firstLine + 1);
    if (next == nullptr) {
        done = true;
        return;
    }
    ++firstLine;
    scrollPos = first->height + ROLL_HEIGHT - next->height;
}

void CreditHandler::DrawFrame()
{
    if (picture == nullptr)
        return;
    std::uint16_t* const pixels = BitmapPixels(picture);
    // Cleared first so that nothing of the previous frame remains wherever the background art
    // paints no pixel.
    ClearPixels(pixels, static_cast<std::ptrdiff_t>(ROLL_WIDTH) * ROLL_HEIGHT);
    CopyGumpToBuf(pixcpy, BACKGROUND_ART, 0, 0, pixels, ROLL_WIDTH, ROLL_HEIGHT);
    const RECT clip{0, 0, ROLL_WIDTH, ROLL_HEIGHT};
    LoadUnicodeFonts();
    const int previousFont = UnicodeGetFontNum();
    // Negative once the first line's top has passed the upper edge; the clip rectangle cuts off
    // the part outside.
    int y = ROLL_HEIGHT - scrollPos;
    for (int n = firstLine; y < ROLL_HEIGHT; ++n) {
        const CreditLine* const line = data.GetLine(n);
        if (line == nullptr)
            break;
        UnicodeSetFontNum(line->font);
        const std::uint16_t colour = static_cast<std::uint16_t>(line->color);
        UnicodeDrawText(pixels, ROLL_WIDTH, line->text.chars(), (ROLL_WIDTH - line->width) / 2, y,
                        use565 ? convert555To565(colour) : colour, &clip);
        y += line->height;
    }
    UnicodeSetFontNum(previousFont);
    CopyToMainBitmap();
}

// The picture goes into the view's rows of the ring, cut to the main bitmap.
void CreditHandler::CopyToMainBitmap()
{
    std::uint16_t* const ring = GraphicManager::pMainBitmap;
    if (ring == nullptr || picture == nullptr || screenWidth <= 0 || screenHeight <= 0)
        return;
    const std::int64_t size = static_cast<std::int64_t>(screenWidth) * screenHeight;
    const int columns = std::min(ROLL_WIDTH, screenWidth), rows = std::min(ROLL_HEIGHT, screenHeight);
    const std::uint16_t* const pixels = picture + BITMAP_HEADER_WORDS;
    for (int row = 0; row < rows; ++row) {
        const std::uint16_t* from = pixels + static_cast<std::ptrdiff_t>(row) * ROLL_WIDTH;
        // The view's first pixel lies at drawOffset, and rows wrap at the end of the ring. The
        // sums are 64-bit so that large offsets can't overflow; drawOffset must not be negative,
        // or the remainder would be too.
        std::int64_t at = (static_cast<std::int64_t>(drawOffset) + static_cast<std::int64_t>(row) * screenWidth) % size;
        int left = columns;
        while (left > 0) {
            // A row that crosses the ring's end is copied in two runs: with size 100, at 95 and 10
            // columns, 5 pixels go to 95 and the other 5 to 0.
            const int run = static_cast<int>(std::min<std::int64_t>(left, size - at));
            std::copy_n(from, run, ring + at);
            from += run;
            left -= run;
            at = 0;
        }
    }
}

void CreditHandler::ShowFrame()
{
    DoMainBlit();
}

void CreditHandler::CheckMessages()
{
    if (TakePendingEvent() == PendingEvent::KEY_PRESS)
        done = true;
}

void CreditHandler::Finish()
{
    ClearGameArea();
    if (picture != nullptr) {
        ClearPixels(BitmapPixels(picture), static_cast<std::ptrdiff_t>(ROLL_WIDTH) * ROLL_HEIGHT);
        CopyGumpToBuf(pixcpy, MENU_BACKGROUND_ART, 0, 0, BitmapPixels(picture), ROLL_WIDTH, ROLL_HEIGHT);
        CopyToMainBitmap();
    }
    // Comes last, when the main bitmap already holds the menu background.
    RepaintWholeFrame();
}
