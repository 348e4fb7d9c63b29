/*
 * Draws each help page as a Targa picture and writes a matching language file of placed texts.
 * WriteHelpPages walks the fixed table from HelpPages, and a page's name sets both its file names
 * and its titles. The picture and the texts are built separately from the same entry, so a new
 * page needs only a new row in the table.
 */
#include "datagen/helppages.h"

#include "datagen/canvas.h"

namespace datagen {

namespace {

constexpr TargaKind RUN_LENGTH = {"", 10, 24};
constexpr TargaKind UNCOMPRESSED = {"", 2, 16};
// Used by skill08 alone, whose picture is really drawn at this size.
constexpr int WRONG_WIDTH = 320, WRONG_HEIGHT = 240;

// Where the client places the page buttons: left, top, right, bottom (inclusive), and the label.
struct ButtonPlace {
    int left, top, right, bottom;
    const char* label;
};
// Fixed pixel positions, not scaled to the page: on a page 320 wide all three lie outside the
// picture.
constexpr ButtonPlace BUTTONS[] = {
    {538, 405, 581, 439, "PREV"},
    {590, 405, 633, 439, "NEXT"},
    {539, 446, 632, 470, "FINISH"},
};

std::string Title(const HelpPage& page)
{
    // Searching back from position 0 makes rfind a prefix test: "skill05" gives "SKILL 05", "1gen"
    // gives "HELP 1".
    return page.name.rfind("skill", 0) == 0 ? "SKILL " + page.name.substr(5) : "HELP " + page.name.substr(0, 1);
}

}  // namespace

const std::vector<HelpPage>& HelpPages()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<HelpPage> pages = {
        {"1gen", RUN_LENGTH, HELP_WIDTH, HELP_HEIGHT},    {"2gen", RUN_LENGTH, HELP_WIDTH, HELP_HEIGHT},
        {"3gen", RUN_LENGTH, HELP_WIDTH, HELP_HEIGHT},    {"4gen", RUN_LENGTH, HELP_WIDTH, HELP_HEIGHT},
        {"5gen", RUN_LENGTH, HELP_WIDTH, HELP_HEIGHT},    {"6gen", RUN_LENGTH, HELP_WIDTH, HELP_HEIGHT},
        {"skill05", RUN_LENGTH, HELP_WIDTH, HELP_HEIGHT}, {"skill06", UNCOMPRESSED, HELP_WIDTH, HELP_HEIGHT},
        {"skill08", RUN_LENGTH, WRONG_WIDTH, WRONG_HEIGHT}, {"skill28", RUN_LENGTH, HELP_WIDTH, HELP_HEIGHT},
    };
    return pages;
}

std::vector<LanguageText> HelpTexts(const HelpPage& page)
{
    const std::string title = page.name.rfind("skill", 0) == 0 ? "About skill " + page.name.substr(5)
                                                               : "Page " + page.name.substr(0, 1) + " of the guide";
    // Only the title differs between pages.
    return {
        {title, 255, 230, 120, 2, 40, 100, 0, 0, {}},
        {"Your new character starts here.", 255, 255, 255, 1, 40, 140, 0, 0, {}},
        {"Press NEXT for the next page.", 120, 200, 255, 0, 40, 170, 0, 0, {}},
    };
}

std::vector<std::uint16_t> HelpPicture(const HelpPage& page)
{
    const int w = page.width, h = page.height;
    Canvas picture(w, h);
    // Integer steps darken the top: red runs from 3 to 7, since y stays below h.
    for (int y = 0; y < h; ++y)
        picture.FillRect(0, y, w, y + 1, Rgb(3 + y * 5 / h, 6 + y * 6 / h, 10 + y * 8 / h));
    picture.FrameRect(8, 8, w - 8, h - 8, 3, Rgb(26, 22, 8));
    picture.CentredText(w / 2, 40, Title(page), Rgb(31, 31, 31), 3);
    for (const ButtonPlace& button : BUTTONS) {
        // The places are inclusive but the canvas excludes right and bottom, hence + 1: PREV fills
        // x 538 to 581.
        picture.FillRect(button.left, button.top, button.right + 1, button.bottom + 1, Rgb(9, 15, 22));
        picture.FrameRect(button.left, button.top, button.right + 1, button.bottom + 1, 1, Rgb(20, 26, 31));
        picture.CentredText((button.left + button.right) / 2, (button.top + button.bottom) / 2 - 3, button.label,
                            Rgb(31, 31, 31));
    }
    return picture.Pixels();
}

void WriteHelpPages(OutputDir& out)
{
    for (const HelpPage& page : HelpPages()) {
        out.Write(page.name + ".tga", TargaFile(page.kind, HelpPicture(page), page.width, page.height));
        out.Write("language/" + page.name + ".enu", PlacedSectionFile(page.name, HelpTexts(page)));
    }
}

}  // namespace datagen
