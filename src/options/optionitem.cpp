/*
 * Each setting row holds a working copy of one setting: the constructor reads it from the store by
 * key, clicks and SetToDefault change only that copy, and Apply writes it back. A row does not
 * know its position; the caller passes its top to Draw and HandleClick, which work out the same
 * offsets separately and so must be changed together. A colour row gets its new value later, when
 * the hue picker's report reaches TakeHue. Edits by the user ask the owner for a redraw, while
 * SetToDefault only raises the owner's rowChanged flag. A dummy row has a label but no stored
 * value.
 */
#include "options/optionitem.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "ingame/huegump.h"
#include "options/optionhue.h"
#include "options/optionsgump.h"
#include "options/optionstore.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/gumpart.h"
#include "render/huemanager.h"
#include "render/unicodefont.h"

namespace {

constexpr int ROW_FONT = 0;
constexpr int ROW_SPACE_WIDTH = 6;
constexpr int LABEL_MEASURE_WIDTH = 434;
constexpr int WIDE_LABEL_WIDTH = 460;
constexpr int CONTROL_X = 70;
constexpr int BESIDE_CONTROL_X = 96;
// The choice texts begin this far right of the choice button's width.
constexpr int CHOICE_TEXT_GAP = 76;
constexpr int VALUE_GAP = 6;
// Room for all the font sample lines, given as a fixed number. Drawing and clicking step by
// RadioOptionItem::LINE_HEIGHT, so this must follow if that height or FONTS changes.
constexpr int FONT_LINES_HEIGHT = 76;
constexpr int SWATCH_RAMP_ENTRY = 16;
constexpr std::uint16_t FALLBACK_COLOUR = 1;
constexpr std::uint16_t FONT_SAMPLE[] = {'T', 'h', 'i', 's', ' ', 'F', 'o', 'n', 't', 0};

// The rows' font while a row measures or draws.
class RowFont : public UnicodeFontScope {
public:
    RowFont() : UnicodeFontScope(ROW_FONT, ROW_SPACE_WIDTH, false) {}
};

// Draws in whatever font is in effect, so the caller must keep a RowFont or another
// UnicodeFontScope alive around the call.
void DrawText(std::uint16_t* buffer, const std::uint16_t* text, int x, int y, RECT* clip)
{
    UnicodeDrawText(BitmapPixels(buffer), BitmapWidth(buffer), text, x, y, optionsTextColor, clip);
}

void DrawWrapped(std::uint16_t* buffer, const USimStr& text, int wrapWidth, int x, int y, RECT* clip)
{
    const RowFont font;
    UnicodeDrawTextWrap(BitmapPixels(buffer), wrapWidth, BitmapWidth(buffer), text.chars(), x, y, optionsTextColor,
                        clip);
}

void DrawArt(std::uint16_t* buffer, int art, int x, int y, RECT* clip)
{
    CopyGumpToBufClip(tp_pixcpy, art, clip, x, y, BitmapPixels(buffer), BitmapWidth(buffer), BitmapHeight(buffer));
}

bool InArt(int art, int left, int top, int x, int y)
{
    const GumpSize size = GumpArtSize(art);
    // The left and top edges belong to the art, the right and bottom ones do not: art 20 wide at x
    // = 70 covers 70 to 89.
    return x >= left && y >= top && x < left + size.width && y < top + size.height;
}

// The line of `lines` lines of `lineHeight` from `first` that y falls on, or -1.
int LineAt(int y, int first, int lines, int lineHeight)
{
    if (y < first || lineHeight <= 0)
        return -1;
    const int line = (y - first) / lineHeight;
    return line < lines ? line : -1;
}

// Entry 16 of a hue's ramp, as the picker counts hues (1 the first record); colour 1 for a hue
// outside the table.
std::uint16_t RampColour(int hue)
{
    const std::uint16_t* ramp = HueManager::Ramp(HueManager::HueIndex(hue));
    return ramp != nullptr ? ramp[SWATCH_RAMP_ENTRY] : FALLBACK_COLOUR;
}

// The choices of a choice form: after its first "[", each up to the next "|" or "]".
std::vector<USimStr> ParseChoices(const USimStr& form)
{
    std::vector<USimStr> choices;
    const std::uint16_t* p = form.chars();
    // A form without "[" yields no choices, and one without "]" runs to the end of the text.
    while (*p != 0 && *p != '[')
        ++p;
    if (*p == '[')
        ++p;
    // "[A|B]" gives A and B, and "[A||B]" gives an empty choice between them, but a "|" right
    // before "]" adds nothing. Choices beyond MAX_CHOICES are dropped.
    while (*p != 0 && *p != ']' && choices.size() < static_cast<std::size_t>(RadioOptionItem::MAX_CHOICES)) {
        USimStr choice;
        for (; *p != 0 && *p != '|' && *p != ']'; ++p)
            choice += *p;
        choices.push_back(choice);
        if (*p == '|')
            ++p;
    }
    return choices;
}

}  // namespace

OptionItem::OptionItem(int theGroup, const USimStr& theLabel, const USimStr& theKey, OptionsGump* theOwner)
    : group(theGroup), label(theLabel), key(theKey), owner(theOwner)
{
}

int OptionItem::LabelHeight() const
{
    // Must be alive during the measurement, which uses the font in effect. The height is for
    // wrapping at LABEL_MEASURE_WIDTH; rows that draw their label at WIDE_LABEL_WIDTH may
    // therefore reserve more than the text fills.
    const RowFont font;
    int w = 0, h = 0, baseline = 0;
    UnicodeCalcInfoWrap(label.chars(), LABEL_MEASURE_WIDTH, &w, &h, &baseline);
    return h;
}

void OptionItem::RedrawOwner() const
{
    if (owner != nullptr)
        owner->Redraw();
}

void OptionItem::MarkChanged() const
{
    // Rows only ever raise this flag; clearing it is left to others.
    if (owner != nullptr)
        owner->rowChanged = true;
}

CheckboxOptionItem::CheckboxOptionItem(int theGroup, const USimStr& theLabel, const USimStr& theKey,
                                       OptionsGump* theOwner)
    : OptionItem(theGroup, theLabel, theKey, theOwner), value(GetSavedBoolConfigOption(key.chars()))
{
}

int CheckboxOptionItem::CalcVertSize()
{
    return LabelHeight() + 1;
}

void CheckboxOptionItem::Draw(std::uint16_t* buffer, int y, RECT* clip)
{
    DrawArt(buffer, value ? ON_ART : OFF_ART, CONTROL_X, y, clip);
    DrawWrapped(buffer, label, LABEL_MEASURE_WIDTH, BESIDE_CONTROL_X, y, clip);
}

void CheckboxOptionItem::Apply()
{
    EKReport::rawMessage("CheckboxOptionItem::Apply: begin.\n");
    SetSavedBoolConfigOption(key.chars(), value);
}

bool CheckboxOptionItem::HandleClick(int x, int y, int rowTop)
{
    // The hit area is that of the off art in either state, so it does not change as the box is
    // toggled. A click beside it changes nothing but still causes a redraw.
    if (InArt(OFF_ART, CONTROL_X, rowTop, x, y))
        value = !value;
    RedrawOwner();
    return false;
}

void CheckboxOptionItem::SetToDefault()
{
    const bool standard = GetDefaultBoolConfigOption(key.chars());
    // The comparison must come before the assignment, or no change would ever be noticed. Nothing
    // is redrawn here.
    if (standard != value)
        MarkChanged();
    value = standard;
}

ColorOptionItem::ColorOptionItem(int theGroup, const USimStr& theLabel, const USimStr& theKey, bool theIsHue,
                                 OptionsGump* theOwner)
    : OptionItem(theGroup, theLabel, theKey, theOwner), value(GetSavedColorConfigOption(key.chars())), isHue(theIsHue)
{
}

int ColorOptionItem::CalcVertSize()
{
    return LabelHeight() + 1;
}

std::uint16_t ColorOptionItem::SwatchColour() const
{
    // A hue row stores a hue number and looks its colour up, while a plain row stores the 15-bit
    // colour itself. The conversion for 565 screens applies to this result only, so the stored
    // value is the same in both pixel formats.
    std::uint16_t colour = isHue ? RampColour(value) : static_cast<std::uint16_t>(value & 0x7FFF);
    if (use565)
        colour = convert555To565(colour);
    // A swatch of colour 0 would be transparent.
    return static_cast<std::uint16_t>(colour | 1);
}

// The swatch's transparent pixels take the row's colour, then its art goes over them.
void ColorOptionItem::Draw(std::uint16_t* buffer, int y, RECT* clip)
{
    const GumpImage swatch = FetchGumpImage(SWATCH_ART);
    const std::uint16_t colour = SwatchColour();
    std::uint16_t* const pixels = BitmapPixels(buffer);
    const int pitch = BitmapWidth(buffer);
    // The loop below writes straight into the pixels, so this area is all that keeps it within the
    // bitmap and the clip.
    const RECT inside = BitmapDrawArea(pixels, pitch, clip);
    for (int row = 0; row < swatch.height; ++row)
        for (int column = 0; column < swatch.width; ++column) {
            const int px = CONTROL_X + column, py = y + row;
            // Only pixels that are 0 in the art are filled, leaving its opaque parts to the copy
            // that follows.
            if (px >= inside.left && px < inside.right && py >= inside.top && py < inside.bottom &&
                GumpImagePixelAt(swatch, column, row) == 0)
                pixels[py * pitch + px] = colour;
        }
    CopyGumpImageToBufClip(tp_pixcpy, swatch, clip, CONTROL_X, y, pixels, pitch, BitmapHeight(buffer));
    DrawWrapped(buffer, label, LABEL_MEASURE_WIDTH, BESIDE_CONTROL_X, y, clip);
}

void ColorOptionItem::Apply()
{
    EKReport::rawMessage("ColorOptionItem::Apply: begin.\n");
    SetSavedColorConfigOption(key.chars(), value);
}

bool ColorOptionItem::HandleClick(int x, int y, int rowTop)
{
    // While any options picker is open, clicks on a swatch are ignored, so the waiting row cannot
    // be replaced under it. The value does not change yet; that happens in TakeHue.
    if (optionHueGump == nullptr && InArt(SWATCH_ART, CONTROL_X, rowTop, x, y))
        OpenOptionsHuePicker(this);
    return false;
}

void ColorOptionItem::SetToDefault()
{
    const int standard = GetDefaultColorConfigOption(key.chars());
    if (standard != value)
        MarkChanged();
    value = standard;
}

void ColorOptionItem::TakeHue(int hue)
{
    // A plain colour row keeps the ramp colour, not the hue number, so it cannot tell afterwards
    // which hue was picked.
    const int chosen = isHue ? hue : RampColour(hue);
    if (chosen == value)
        return;
    value = chosen;
    RedrawOwner();
}

RadioOptionItem::RadioOptionItem(int theGroup, const USimStr& theLabel, const USimStr& theKey, const USimStr& form,
                                 OptionsGump* theOwner)
    : OptionItem(theGroup, theLabel, theKey, theOwner), choices(ParseChoices(form))
{
    const USimStr stored(GetSavedRadioConfigOption(key.chars()));
    // The choices are already parsed by the initializer list, which ChoiceFor depends on.
    current = ChoiceFor(stored.chars());
}

// Keeps the current choice within the list: with choices A and B, a stored "C" becomes A. Only a
// row without choices ends up with an empty text.
USimStr RadioOptionItem::ChoiceFor(const std::uint16_t* text) const
{
    const USimStr wanted(text);
    for (const USimStr& choice : choices)
        if (choice == wanted)
            return wanted;
    return choices.empty() ? USimStr() : choices.front();
}

int RadioOptionItem::CalcVertSize()
{
    // One line for each choice, one spare pixel, and the label above them.
    return LINE_HEIGHT * static_cast<int>(choices.size()) + 1 + LabelHeight();
}

void RadioOptionItem::Draw(std::uint16_t* buffer, int y, RECT* clip)
{
    DrawWrapped(buffer, label, WIDE_LABEL_WIDTH, CONTROL_X, y, clip);
    // Taking the spare pixel and the choice lines off the row's height leaves y plus the label
    // height, the same start that HandleClick uses.
    const int first = y + CalcVertSize() - 1 - LINE_HEIGHT * static_cast<int>(choices.size());
    // The button starts at 70, so one of width w ends at 70 + w; text at w + 76 leaves a gap of 6
    // pixels.
    const int textX = GumpArtSize(OFF_ART).width + CHOICE_TEXT_GAP;
    const RowFont font;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const int lineY = first + LINE_HEIGHT * static_cast<int>(i);
        // The choice is matched by text, not by index, so two equal texts would both be drawn as
        // on.
        DrawArt(buffer, choices[i] == current ? ON_ART : OFF_ART, CONTROL_X, lineY, clip);
        DrawText(buffer, choices[i].chars(), textX, lineY, clip);
    }
}

void RadioOptionItem::Apply()
{
    EKReport::rawMessage("RadioOptionItem::Apply: begin.\n");
    SetSavedRadioConfigOption(key.chars(), current.chars());
}

bool RadioOptionItem::HandleClick(int, int y, int rowTop)
{
    // The x is ignored, so a click anywhere along a line picks its choice; the label gives -1 and
    // picks nothing.
    const int line = LineAt(y, rowTop + LabelHeight(), static_cast<int>(choices.size()), LINE_HEIGHT);
    if (line >= 0 && choices[static_cast<std::size_t>(line)] != current) {
        current = choices[static_cast<std::size_t>(line)];
        RedrawOwner();
    }
    return true;
}

void RadioOptionItem::SetToDefault()
{
    const USimStr standard(GetDefaultRadioConfigOption(key.chars()));
    // The default goes through the same check as the stored text, so a default that is not on the
    // list also becomes the first choice.
    const USimStr chosen = ChoiceFor(standard.chars());
    if (chosen != current)
        MarkChanged();
    current = chosen;
}

SliderOptionItem::SliderOptionItem(int theGroup, const USimStr& theLabel, const USimStr& theKey, int theMinimum,
                                   int theMaximum, OptionsGump* theOwner)
    : OptionItem(theGroup, theLabel, theKey, theOwner),
      value(GetSavedSliderConfigOption(key.chars())),
      minimum(theMinimum),
      maximum(theMaximum)
{
}

int SliderOptionItem::TrackWidth()
{
    // Must count the same pieces that Draw lays side by side, or clicks and thumb would no longer
    // match the track.
    return GumpArtSize(LEFT_ART).width + 3 * GumpArtSize(MIDDLE_ART).width + GumpArtSize(RIGHT_ART).width;
}

int SliderOptionItem::ValueAt(int x) const
{
    const int track = TrackWidth();
    // The two end tests also protect the division: with a track of width 0, every x is caught by
    // one of them.
    if (maximum <= minimum || x <= TRACK_X)
        return minimum;
    if (x >= TRACK_X + track)
        return maximum;
    const std::int64_t span = std::int64_t{maximum} - minimum;
    // For a range of 0 to 100 on a track of 200, a click 50 pixels in gives 50 * 100 / 200 = 25.
    // Fractions are cut off, so 51 pixels also give 25. The 64-bit span keeps a wide range from
    // overflowing.
    return static_cast<int>(minimum + std::int64_t{x - TRACK_X} * span / track);
}

int SliderOptionItem::ThumbX() const
{
    // An empty or reversed range would otherwise divide by zero or move the thumb backwards.
    if (maximum <= minimum)
        return TRACK_X;
    // The thumb's left edge travels the track less the thumb's own width, so at the maximum its
    // right edge meets the end of the track. With a track of 200 and a thumb of 20, 25 out of 100
    // puts it at 45.
    const std::int64_t travel = TrackWidth() - GumpArtSize(THUMB_ART).width;
    // A stored value outside the range is held to the ends for the thumb only; the number beside
    // the track still shows it as it is.
    const std::int64_t offset = std::clamp<std::int64_t>(std::int64_t{value} - minimum, 0, std::int64_t{maximum} - minimum);
    return TRACK_X + static_cast<int>(offset * travel / (std::int64_t{maximum} - minimum));
}

int SliderOptionItem::CalcVertSize()
{
    return LabelHeight() + TRACK_LIFT;
}

void SliderOptionItem::Draw(std::uint16_t* buffer, int y, RECT* clip)
{
    DrawWrapped(buffer, label, WIDE_LABEL_WIDTH, CONTROL_X, y, clip);
    const int trackY = y + CalcVertSize() - TRACK_LIFT;
    int x = TRACK_X;
    // After the loop x is the right end of the track, from which the number is placed.
    for (const int art : {LEFT_ART, MIDDLE_ART, MIDDLE_ART, MIDDLE_ART, RIGHT_ART}) {
        DrawArt(buffer, art, x, trackY, clip);
        x += GumpArtSize(art).width;
    }
    DrawArt(buffer, THUMB_ART, ThumbX(), trackY, clip);
    const USimStr number(std::to_string(value).c_str());
    const RowFont font;
    DrawText(buffer, number.chars(), x + VALUE_GAP, trackY, clip);
}

void SliderOptionItem::Apply()
{
    EKReport::rawMessage("SliderOptionItem::Apply: begin.\n");
    SetSavedSliderConfigOption(key.chars(), value);
}

bool SliderOptionItem::HandleClick(int x, int, int)
{
    // Only x counts: a click on the label sets the value too, and one left of the track sets the
    // minimum.
    const int chosen = ValueAt(x);
    if (chosen != value) {
        value = chosen;
        RedrawOwner();
    }
    return true;
}

void SliderOptionItem::SetToDefault()
{
    const int standard = GetDefaultSliderConfigOption(key.chars());
    if (standard != value)
        MarkChanged();
    value = standard;
}

UnifontOptionItem::UnifontOptionItem(int theGroup, const USimStr& theLabel, const USimStr& theKey,
                                     OptionsGump* theOwner)
    : OptionItem(theGroup, theLabel, theKey, theOwner), font(GetSavedUnifontConfigOption(key.chars()))
{
}

int UnifontOptionItem::CalcVertSize()
{
    return LabelHeight() + FONT_LINES_HEIGHT;
}

void UnifontOptionItem::Draw(std::uint16_t* buffer, int y, RECT* clip)
{
    DrawWrapped(buffer, label, WIDE_LABEL_WIDTH, CONTROL_X, y, clip);
    // Equals y plus the label height, where HandleClick also starts counting lines.
    const int first = y + CalcVertSize() - FONT_LINES_HEIGHT;
    const int textX = GumpArtSize(RadioOptionItem::OFF_ART).width + CHOICE_TEXT_GAP;
    for (int sample = 0; sample < FONTS; ++sample) {
        const int lineY = first + RadioOptionItem::LINE_HEIGHT * sample;
        // The stored font number is not checked against FONTS, so one outside 0 to FONTS - 1
        // leaves all samples unmarked until a line is clicked.
        DrawArt(buffer, sample == font ? RadioOptionItem::ON_ART : RadioOptionItem::OFF_ART, CONTROL_X, lineY, clip);
        // Made anew for each line, so that each sample appears in the font it stands for.
        const UnicodeFontScope sampleFont(sample, ROW_SPACE_WIDTH, false);
        DrawText(buffer, FONT_SAMPLE, textX, lineY, clip);
    }
}

void UnifontOptionItem::Apply()
{
    EKReport::rawMessage("UnifontOptionItem::Apply: begin.\n");
    SetSavedUnifontConfigOption(key.chars(), font);
}

bool UnifontOptionItem::HandleClick(int, int y, int rowTop)
{
    const int line = LineAt(y, rowTop + LabelHeight(), FONTS, RadioOptionItem::LINE_HEIGHT);
    if (line >= 0 && line != font) {
        font = line;
        RedrawOwner();
    }
    return true;
}

void UnifontOptionItem::SetToDefault()
{
    const int standard = GetDefaultUnifontConfigOption(key.chars());
    if (standard != font)
        MarkChanged();
    font = standard;
}

DummyOptionItem::DummyOptionItem(int theGroup, const USimStr& theLabel, const USimStr& theKey,
                                 OptionsGump* theOwner)
    : OptionItem(theGroup, theLabel, theKey, theOwner)
{
}

// Measures the label as one unwrapped line in the same font DrawLabel uses, so a bitmap of this
// size fits the text.
void DummyOptionItem::GetDimensions(int* width, int* height) const
{
    const RowFont font;
    int baseline = 0;
    UnicodeCalcInfo(label.chars(), width, height, &baseline);
}

void DummyOptionItem::DrawLabel(std::uint16_t* buffer) const
{
    const RowFont font;
    // The label starts at the bitmap's corner, with the whole bitmap as its clip, so the buffer
    // should be the label's own.
    RECT whole{0, 0, BitmapWidth(buffer), BitmapHeight(buffer)};
    DrawText(buffer, label.chars(), 0, 0, &whole);
}
