/*
 * Makes, measures and draws an overhead text of UTF-16 units. Create replaces a null text with an
 * empty one, runs the journal hook, turns away held objects that have no window, then constructs
 * the window and settles it with the hook's result. The base class gets an 8-bit form of the text,
 * while Measure and DoRedraw work from the wide copy. Both run under the same font guard, so the
 * measured size fits the glyphs drawn later.
 */
#include "gui/unicodebarkgump.h"

#include <cstring>
#include <string>

#include "app/settings.h"
#include "platform/platform.h"
#include "foundation/memorymanager.h"
#include "gui/gumpmanager.h"
#include "gui/outline.h"
#include "render/bitmapbuffer.h"
#include "render/huemanager.h"
#include "render/unicodefont.h"
#include "world/dynamicobj.h"

namespace {

constexpr int JOURNAL_PLAIN = 1;
constexpr int LANGUAGE_CHARS = 3;
constexpr char NO_GLYPH_CHAR = '?';
constexpr std::uint16_t LAST_8_BIT_UNIT = 255;

std::string EightBitForm(const std::uint16_t* text)
{
    std::string form;
    // A null text gives an empty form, and each unit gives one character: the units 0x41, 0x3B1
    // become "A?".
    for (const std::uint16_t* unit = text; unit != nullptr && *unit != 0; ++unit)
        form += *unit <= LAST_8_BIT_UNIT ? static_cast<char>(*unit) : NO_GLYPH_CHAR;
    return form;
}

// Sets the overhead texts' Unicode font for its lifetime and puts the current one back.
class BarkFont {
public:
    BarkFont() : saved(UnicodeGetFontNum()) { UnicodeSetFontNum(barkFontNumber); }
    ~BarkFont() { UnicodeSetFontNum(saved); }
    BarkFont(const BarkFont&) = delete;
    BarkFont& operator=(const BarkFont&) = delete;

private:
    int saved;
};

// True for a dynamic object with a container for which the manager finds no window. Null and
// non-dynamic objects give false, so Create still builds a text for them.
bool HeldWithoutWindow(CObj* object)
{
    if (object == nullptr || !object->IsDynamic())
        return false;
    auto* item = static_cast<CDynamicObj*>(object);
    return item->containedBy != nullptr && CGumpManager::GetGumpForObj(item) == nullptr;
}

}  // namespace

std::uint16_t UnicodeTextColour(int hue)
{
    const int index = hue >= 0 && hue < HueManager::MAX_HUES ? hue : 0;
    const std::uint16_t colour = HueManager::HueTables[index].colours[CUnicodeBarkGump::RAMP_ENTRY];
    return use565 ? convert555To565(colour) : colour;
}

CUnicodeBarkGump* CUnicodeBarkGump::Create(CObj* object, const std::uint16_t* theText, int theHue, int theFont,
                                           const char* theLanguage, CGump* owner)
{
    static constexpr std::uint16_t EMPTY[] = {0};
    const std::uint16_t* const shown = theText != nullptr ? theText : EMPTY;
    // The hook runs before the held-object test, so a text that gets no window has still been
    // passed to it.
    const int journalKind =
        barkJournalUnicodeHook != nullptr ? barkJournalUnicodeHook(shown, theHue) : JOURNAL_PLAIN;
    if (HeldWithoutWindow(object))
        return nullptr;
    auto* text = EK_NEW CUnicodeBarkGump(object, shown, theHue, theFont, theLanguage, owner);
    text->Settle(journalKind);
    return text;
}

CUnicodeBarkGump::CUnicodeBarkGump(CObj* object, const std::uint16_t* theText, int theHue, int theFont,
                                   const char* theLanguage, CGump* owner)
    : CBarkGump(object, EightBitForm(theText).c_str(), theHue, theFont, owner, 0), wideText(theText)
{
    name = NAME;
    const char* from = theLanguage != nullptr && theLanguage[0] != '\0' ? theLanguage : "enu";
    std::memset(language, 0, sizeof language);
    // A short code such as "en" copies two characters, and the memset leaves zeros after them.
    std::memcpy(language, from, strnlen(from, LANGUAGE_CHARS));
}

CBarkGump::Size CUnicodeBarkGump::Measure(int wrap) const
{
    static constexpr std::uint16_t SPACE[] = {' ', 0};
    const BarkFont barkFont;
    Size size;
    int baseline = 0;
    UnicodeCalcInfoWrap(wideText.getLength() > 0 ? wideText.chars() : SPACE, wrap, &size.width, &size.height,
                        &baseline);
    // A text of 40 x 12 gives 42 x 14, which leaves room for the outline on each side.
    size.width += 2 * BORDER;
    size.height += 2 * BORDER;
    return size;
}

void CUnicodeBarkGump::DoRedraw(int drawHue, const RECT& area)
{
    std::uint16_t* frame = CurrentFrame();
    if (frame == nullptr || wideText.getLength() == 0)
        return;
    const BarkFont barkFont;
    const int w = BitmapWidth(frame), h = BitmapHeight(frame);
    UnicodeDrawTextWrap(BitmapPixels(frame), wrapWidth, w, wideText.chars(), BORDER, BORDER, UnicodeTextColour(drawHue),
                        &area);
    // Drawn last, since the outline follows the text pixels already in the frame.
    DoOutline(BitmapPixels(frame), w, h, OUTLINE_COLOUR);
}
