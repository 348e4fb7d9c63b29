// The options window over the sample set's section "options": its description read text by text,
// the ten tabs drawn and chosen, the rows' clicks (checkbox, slider, choices, fonts, the hue pick),
// scrolling, Defaults, Apply reaching the running program and the settings file, and the windows
// it may leave behind closed in either order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/settings.h"
#include "datagen/languagewriter.h"
#include "datagen/optionstexts.h"
#include "foundation/filemanager.h"
#include "foundation/languagemanager.h"
#include "artset.h"
#include "gui/buttongump.h"
#include "gumpreference.h"
#include "guitest.h"
#include "ingame/huegump.h"
#include "net/macrocommands.h"
#include "optionsnapshot.h"
#include "options/optionhue.h"
#include "options/optionitem.h"
#include "options/optionsgump.h"
#include "platform/soundmanager.h"
#include "recordingsounddevice.h"
#include "render/bitmapbuffer.h"
#include "render/gumpart.h"
#include "render/huemanager.h"
#include "support/testsupport.h"
#include "unicodereference.h"

namespace {

using optionstest::Key;

class OptionsWindow : public guitest::WindowTest {
protected:
    OptionsWindow()
    {
        optionstest::OptionSnapshot::AllDefaults();
        LanguageManager::startup();
        SoundManager::UseDevice(&device);
        gumpOpeners.options = [] { return static_cast<CGump*>(OpenOptionsGump()); };
        huePickerHooks.optionsHueReturn = HandleOptionsHueReturn;
        std::filesystem::remove("ek.cfg");
        std::filesystem::remove(CharDataPath());
    }
    ~OptionsWindow() override
    {
        CGumpManager::shutdown();
        huePickerHooks = HUE_PICKER_HOOKS{};
        SoundManager::Disable();
        SoundManager::UseDevice(nullptr);
        LanguageManager::shutdown();
        std::filesystem::remove(CharDataPath());
    }

    // The character hues are kept where the file service looks first.
    static std::string CharDataPath() { return std::string(FileManager::getHDPath()) + "chardata.mul"; }

    // The window as the macro key "Open Configuration" opens it.
    static OptionsGump* Open()
    {
        MacroOpenGump(0);
        return CGumpManager::contains != nullptr && CGumpManager::contains->IsOptionGump()
                   ? static_cast<OptionsGump*>(CGumpManager::contains)
                   : nullptr;
    }

    // The top of the visible row `index` of the current tab.
    static int RowTop(OptionsGump* window, std::size_t index)
    {
        const std::vector<OptionItem*> rows = window->RowsOf(window->currentTab);
        int top = OptionsGump::ROWS_TOP;
        for (std::size_t i = static_cast<std::size_t>(window->firstVisibleRow); i < index; ++i)
            top += rows[i]->CalcVertSize();
        return top;
    }
    template <typename Row>
    static Row* RowOf(OptionsGump* window, int tab, std::size_t index)
    {
        return static_cast<Row*>(window->RowsOf(tab)[index]);
    }
    // A press and release at (x, y) of the window.
    static void ClickIn(OptionsGump* window, int x, int y) { Click(window->x + x, window->y + y); }
    // The options hue picker answers `hue` and closes.
    static void PickHue(int hue)
    {
        CGump* const picker = optionHueGump;
        ASSERT_NE(picker, nullptr);
        HandleOptionsHueReturn(hue);
        delete picker;
    }
    static void ChooseTab(OptionsGump* window, int tab)
    {
        ClickIn(window, window->TabX(tab) + 28, OptionsGump::TabY(tab) + 30);
    }
    static CButtonGump* Button(OptionsGump* window, int id)
    {
        for (CGump* child = window->pChild; child != nullptr; child = child->pNext)
            if (child->IsButtonGump() && static_cast<CButtonGump*>(child)->value == id)
                return static_cast<CButtonGump*>(child);
        return nullptr;
    }
    static void Press(OptionsGump* window, int id)
    {
        CButtonGump* button = Button(window, id);
        ASSERT_NE(button, nullptr);
        Click(window->x + button->x + 5, window->y + button->y + 5);
    }
    static std::uint16_t FramePixel(OptionsGump* window, int x, int y)
    {
        std::uint16_t* frame = window->CurrentFrame();
        return BitmapPixels(frame)[y * BitmapWidth(frame) + x];
    }

    optionstest::OptionSnapshot snapshot;
    RecordingSoundDevice device;
};

TEST_F(OptionsWindow, OpensCentredOnTheFirstTabFromTheConfigurationMacro)
{
    OptionsGump* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->name, "OptionsGump");
    EXPECT_EQ(window->width, 600);
    EXPECT_EQ(window->height, 480);
    EXPECT_EQ(window->x, 20);
    EXPECT_EQ(window->y, 0);
    EXPECT_EQ(window->currentTab, 0);
    EXPECT_EQ(window->page, 0);
    ASSERT_NE(window->scrollBar, nullptr);
    for (const int id : {OptionsGump::CLOSE_BUTTON, OptionsGump::APPLY_BUTTON, OptionsGump::DEFAULTS_BUTTON,
                         OptionsGump::OK_BUTTON})
        EXPECT_NE(Button(window, id), nullptr) << id;
    // Every sample row is on a real key: none is left out.
    std::size_t rows = 0;
    for (const datagen::OptionsTab& tab : datagen::OptionsTabs())
        rows += tab.rows.size();
    EXPECT_EQ(window->description.rows.size(), rows);
    EXPECT_EQ(window->description.restartMessage, USimStr(datagen::OptionsRestartMessage().c_str()));
    // Each opening makes another window.
    OptionsGump* second = Open();
    EXPECT_NE(second, window);
}

// Each tab chosen by a press on its art shows its own art in front and the others' behind, its
// name and text, and the page of its own for the macro and filter tabs.
TEST_F(OptionsWindow, EachTabShowsItsArtsAndItsPage)
{
    OptionsGump* window = Open();
    ASSERT_NE(window, nullptr);
    for (int tab = NUM_OPTION_TABS - 1; tab >= 0; --tab) {
        ChooseTab(window, tab);
        ASSERT_EQ(window->currentTab, tab);
        EXPECT_EQ(window->page, tab == 4 || tab == 9 ? tab : 0);
        EXPECT_EQ(window->description.tabNames[tab], USimStr(datagen::OptionsTabs()[static_cast<std::size_t>(tab)].name.c_str()));
        for (int other = 0; other < NUM_OPTION_TABS; ++other) {
            const int art = other == tab ? OPTION_TAB_GUMPS[other].current : OPTION_TAB_GUMPS[other].other;
            const guitest::RefImage ref = guitest::SampleGump(art);
            ASSERT_GT(ref.width, 0) << art;
            int wrong = 0;
            for (int y = 0; y < ref.height; ++y)
                for (int x = 0; x < ref.width; ++x)
                    if (ref.At(x, y) != 0 && FramePixel(window, window->TabX(other) + x, OptionsGump::TabY(other) + y) != ref.At(x, y))
                        ++wrong;
            EXPECT_EQ(wrong, 0) << "tab " << other << " with tab " << tab << " in front";
        }
    }
}

// The tests' own drawing of a tab, from the sample's art, the section's texts and the font files
// read apart from the client: the nine-piece frame, the ten tabs, the tab's name and text and its
// rows at their values in the store.
class TabReference {
public:
    TabReference(int width, int height) : picture{width, height, std::vector<std::uint16_t>(static_cast<std::size_t>(width * height), 0)} {}

    rendertest::Picture Compose(int tab)
    {
        Frame();
        for (int other = 0; other < NUM_OPTION_TABS; ++other)
            Art(other == tab ? OPTION_TAB_GUMPS[other].current : OPTION_TAB_GUMPS[other].other,
                other < 5 ? 0 : picture.width - 57, 45 + 66 * (other % 5), Whole());
        const datagen::OptionsTab& description = datagen::OptionsTabs()[static_cast<std::size_t>(tab)];
        const std::u16string name = Wide(description.name);
        Text(0, (picture.width - Font(0).Width(name)) / 2, 20, name);
        EXPECT_LE(Font(0).Width(Wide(description.text)), picture.width - 140) << "the tab's text is one line";
        Text(0, 70, 50, Wide(description.text));
        int top = 104;
        for (const datagen::OptionsRow& row : description.rows) {
            const int height = RowHeight(row);
            if (top + height > 420)
                break;
            Row(row, top, height);
            top += height;
        }
        return picture;
    }

private:
    static constexpr int LINE = 18;

    static std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }
    static const guitest::RefUnicodeFont& Font(int font)
    {
        static const guitest::RefUnicodeFont fonts[] = {{datatest::SharedSample().path(), 0, 6},
                                                        {datatest::SharedSample().path(), 1, 6},
                                                        {datatest::SharedSample().path(), 2, 6}};
        return fonts[font];
    }
    RECT Whole() const { return {0, 0, picture.width, picture.height}; }
    static std::string Kind(const datagen::OptionsRow& row) { return row.form.substr(0, row.form.find(' ')); }
    static std::string KeyOf(const datagen::OptionsRow& row) { return row.form.substr(row.form.find('%') + 1); }

    void Art(int art, int x, int y, const RECT& clip, std::uint16_t fill = 0)
    {
        const guitest::RefImage image = guitest::SampleGump(art);
        for (int row = 0; row < image.height; ++row)
            for (int column = 0; column < image.width; ++column) {
                const int px = x + column, py = y + row;
                const std::uint16_t pixel = image.At(column, row) != 0 ? image.At(column, row) : fill;
                if (pixel != 0 && px >= clip.left && px < clip.right && py >= clip.top && py < clip.bottom)
                    picture.pixels[static_cast<std::size_t>(py * picture.width + px)] = pixel;
            }
    }
    void Text(int font, int x, int y, const std::u16string& text)
    {
        Font(font).Draw(picture, x, y, text, optionsTextColor, Whole());
    }

    // The frame from x 40: the top row of 40, the middle row repeated over 380 pixels, the bottom row.
    void Frame()
    {
        const int pieces[3][3] = {{206, 201, 207}, {202, 200, 203}, {204, 233, 205}};
        const auto rowAt = [&](const int(&row)[3], int y, const RECT& clip) {
            Art(row[0], 40, y, clip);
            Art(row[1], 70, y, clip);
            Art(row[2], 530, y, clip);
        };
        rowAt(pieces[0], 0, Whole());
        for (int y = 40; y < 420; y += 100)
            rowAt(pieces[1], y, RECT{0, 40, picture.width, 420});
        rowAt(pieces[2], 420, Whole());
    }

    static int RowHeight(const datagen::OptionsRow& row)
    {
        const std::string kind = Kind(row);
        if (kind == "#CHECKBOX" || kind == "#COLOR" || kind == "#HUE")
            return LINE + 1;
        if (kind == "#SLIDER")
            return LINE + 21;
        if (kind == "#UNIFONT")
            return LINE + 76;
        if (kind == "#RADIO")
            return 25 * static_cast<int>(std::count(row.form.begin(), row.form.end(), '|') + 1) + 1 + LINE;
        return 0;
    }

    void Row(const datagen::OptionsRow& row, int top, int height)
    {
        const std::string kind = Kind(row);
        const USimStr key(KeyOf(row).c_str());
        const std::u16string label = Wide(row.label);
        if (kind == "#CHECKBOX") {
            Art(GetSavedBoolConfigOption(key.chars()) ? 211 : 210, 70, top, Whole());
            Text(0, 96, top, label);
        } else if (kind == "#COLOR" || kind == "#HUE") {
            const int value = GetSavedColorConfigOption(key.chars());
            // A hue outside the table (no hue at all) shows colour 1.
            const std::uint16_t* ramp = HueManager::Ramp(HueManager::HueIndex(value));
            const auto colour = static_cast<std::uint16_t>(kind != "#HUE" ? value : ramp != nullptr ? ramp[16] : 1);
            Art(212, 70, top, Whole(), static_cast<std::uint16_t>(colour | 1));
            Text(0, 96, top, label);
        } else if (kind == "#SLIDER") {
            Text(0, 70, top, label);
            const int value = GetSavedSliderConfigOption(key.chars());
            const int minimum = std::stoi(row.form.substr(row.form.find('[') + 1));
            const int maximum = std::stoi(row.form.substr(row.form.find('-') + 1));
            const int trackY = top + height - 21;
            int x = 70;
            for (const int art : {213, 214, 214, 214, 215}) {
                Art(art, x, trackY, Whole());
                x += guitest::SampleGump(art).width;
            }
            const int travel = x - 70 - guitest::SampleGump(216).width;
            Art(216, 70 + (value - minimum) * travel / (maximum - minimum), trackY, Whole());
            Text(0, x + 6, trackY, Wide(std::to_string(value)));
        } else if (kind == "#RADIO") {
            Text(0, 70, top, label);
            const std::string choices = row.form.substr(row.form.find('[') + 1, row.form.find(']') - row.form.find('[') - 1);
            const std::string stored = GetSavedRadioConfigOption(key.chars());
            std::size_t start = 0;
            for (int line = 0; start <= choices.size(); ++line) {
                const std::size_t end = std::min(choices.find('|', start), choices.size());
                const std::string choice = choices.substr(start, end - start);
                Art(choice == stored ? 209 : 208, 70, top + LINE + 25 * line, Whole());
                Text(0, 92, top + LINE + 25 * line, Wide(choice));
                start = end + 1;
            }
        } else if (kind == "#UNIFONT") {
            Text(0, 70, top, label);
            const int chosen = GetSavedUnifontConfigOption(key.chars());
            for (int font = 0; font < 3; ++font) {
                Art(font == chosen ? 209 : 208, 70, top + LINE + 25 * font, Whole());
                Font(font).Draw(picture, 92, top + LINE + 25 * font, u"This Font", optionsTextColor, Whole());
            }
        }
    }

    rendertest::Picture picture;
};

// Each tab's picture, as the tests compose it from the art, the texts and the fonts, is the
// window's frame; the composed pictures are kept as golden ones.
TEST_F(OptionsWindow, EachTabLooksAsComposed)
{
    OptionsGump* window = Open();
    ASSERT_NE(window, nullptr);
    for (int tab = 0; tab < NUM_OPTION_TABS; ++tab) {
        ChooseTab(window, tab);
        const rendertest::Picture expected = TabReference(window->width, window->height).Compose(tab);
        std::uint16_t* frame = window->CurrentFrame();
        const rendertest::Picture shown{window->width, window->height,
                                        std::vector<std::uint16_t>(BitmapPixels(frame), BitmapPixels(frame) + window->width * window->height)};
        EXPECT_TRUE(guitest::MatchesGolden(expected, "options-tab" + std::to_string(tab))) << tab;
        rendertest::WritePng(std::string(GUI_ARTIFACT_DIR) + "/options-tab" + std::to_string(tab) + "-shown.png", shown);
        int wrong = 0, first = -1;
        for (std::size_t i = 0; i < shown.pixels.size(); ++i)
            if (shown.pixels[i] != expected.pixels[i] && wrong++ == 0)
                first = static_cast<int>(i);
        EXPECT_EQ(wrong, 0) << "tab " << tab << ": the first at " << first % window->width << "," << first / window->width;
    }
}

struct DescriptionCase {
    const char* name;
    std::vector<std::string> texts;  // after the restart message
    std::vector<int> rowTabs;        // the tab of each row read
    std::vector<std::string> keys;
};

class Descriptions : public OptionsWindow, public testing::WithParamInterface<DescriptionCase> {};

TEST_P(Descriptions, EndAtTheFirstTextThatDoesNotFit)
{
    const DescriptionCase& c = GetParam();
    ektest::TempDir folder;
    std::vector<std::string> texts = {"restart"};
    texts.insert(texts.end(), c.texts.begin(), c.texts.end());
    const datagen::Bytes bytes = datagen::WideSectionFile("optdesc", texts);
    ektest::writeFile(folder.file("optdesc.enu"), std::string(bytes.begin(), bytes.end()));
    FileManager::addSearchPath((folder.path() + "/").c_str(), true, false);
    const LanguageSection* section = LanguageManager::loadSection("optdesc", "enu", "optdesc", true, false);
    ASSERT_NE(section, nullptr);
    OptionsGump::Description description;
    OptionsGump::LoadDesc(section, nullptr, description);
    std::vector<int> tabs;
    std::vector<std::string> keys;
    for (const auto& row : description.rows) {
        tabs.push_back(row->group);
        std::string key;
        for (const std::uint16_t* u = row->key.chars(); *u != 0; ++u)
            key += static_cast<char>(*u);
        keys.push_back(key);
    }
    EXPECT_EQ(tabs, c.rowTabs);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(description.restartMessage, USimStr("restart"));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Descriptions,
    testing::Values(
        DescriptionCase{"one checkbox", {"##", "#TAB3", "Speech", "text", "Sound", "#CHECKBOX %Sound", "#END"}, {3}, {"Sound"}},
        DescriptionCase{"end in any case",
                        {"##", "#TAB1", "n", "t", "a", "#SLIDER [0-9] %SoundVol", "#end", "b", "#DUMMY"},
                        {1},
                        {"SoundVol"}},
        DescriptionCase{"unknown on/off key left out",
                        {"##", "#TAB0", "n", "t", "a", "#CHECKBOX %Bogus", "b", "#COLOR %Sound", "c", "#HUE %%SpeechHue"},
                        {0},
                        {"%SpeechHue"}},
        DescriptionCase{"a letter tab ends it",
                        {"##", "#TAB2", "n", "t", "a", "#DUMMY", "##", "#TABA", "n", "t", "b", "#DUMMY"},
                        {2},
                        {""}},
        DescriptionCase{"a label without its form", {"##", "#TAB2", "n", "t", "a", "#DUMMY", "b"}, {2}, {""}},
        DescriptionCase{"an unknown kind", {"##", "#TAB2", "n", "t", "a", "#KNOB %Sound", "b", "#DUMMY"}, {}, {}},
        DescriptionCase{"a row before the first tab", {"a", "#DUMMY", "##", "#TAB2", "n", "t", "b", "#DUMMY"}, {}, {}},
        DescriptionCase{"#TAB alone", {"##", "#TAB", "n", "t", "a", "#DUMMY"}, {}, {}},
        DescriptionCase{"a tab without its text", {"##", "#TAB5", "n"}, {}, {}},
        DescriptionCase{"no %: an empty key", {"##", "#TAB6", "n", "t", "a", "#RADIO [x|y]", "b", "#UNIFONT"}, {6, 6}, {"", ""}},
        DescriptionCase{"a restart key", {"##", "#TAB8", "n", "t", "a", "#CHECKBOX %MouseThread$"}, {8}, {"MouseThread$"}}),
    [](const testing::TestParamInfo<DescriptionCase>& info) {
        std::string name;
        for (const char c : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(OptionsWindow, ACheckboxTogglesOnAPressOnItsBoxAndAppliesNothingUntilApply)
{
    OptionsGump* window = Open();
    auto* sound = RowOf<CheckboxOptionItem>(window, 0, 0);
    ASSERT_TRUE(sound->value);
    ClickIn(window, 200, RowTop(window, 0) + 4);  // on the label: nothing
    EXPECT_TRUE(sound->value);
    ClickIn(window, 74, RowTop(window, 0) + 4);
    EXPECT_FALSE(sound->value);
    EXPECT_EQ(FramePixel(window, 72, RowTop(window, 0) + 2), guitest::SampleGump(CheckboxOptionItem::OFF_ART).At(2, 2));
    EXPECT_TRUE(hackSoundOn);
    // Closing without applying keeps what was there.
    Press(window, OptionsGump::CLOSE_BUTTON);
    EXPECT_EQ(CGumpManager::contains, nullptr);
    EXPECT_TRUE(hackSoundOn);
    EXPECT_FALSE(ektest::fileExists("ek.cfg"));
}

struct SliderCase {
    int minimum, maximum;
    int x;
    int value;
};

class SliderPresses : public OptionsWindow, public testing::WithParamInterface<SliderCase> {};

TEST_P(SliderPresses, GiveAValueFromXAlone)
{
    const SliderCase& c = GetParam();
    SliderOptionItem row(0, USimStr("volume"), USimStr("SoundVol"), c.minimum, c.maximum, nullptr);
    EXPECT_EQ(SliderOptionItem::TrackWidth(), 10 + 3 * 40 + 10);
    EXPECT_TRUE(row.HandleClick(c.x, 0, 0));
    EXPECT_EQ(row.value, c.value) << c.minimum << "-" << c.maximum << " at " << c.x;
}

INSTANTIATE_TEST_SUITE_P(Positions, SliderPresses,
                         testing::Values(SliderCase{0, 255, 10, 0}, SliderCase{0, 255, 70, 0}, SliderCase{0, 255, 71, 1},
                                         SliderCase{0, 255, 135, 118}, SliderCase{0, 255, 199, 234},
                                         SliderCase{0, 255, 210, 255}, SliderCase{0, 255, 900, 255},
                                         SliderCase{100, 5000, 135, 2375}, SliderCase{5, 5, 135, 5},
                                         SliderCase{9, 3, 135, 9}));

TEST_F(OptionsWindow, ASliderThumbStaysOnTheTrack)
{
    SliderOptionItem row(0, USimStr("volume"), USimStr("SoundVol"), 0, 100, nullptr);
    const int thumbRoom = SliderOptionItem::TrackWidth() - GumpArtSize(SliderOptionItem::THUMB_ART).width;
    row.value = 50;
    EXPECT_EQ(row.ThumbX(), 70 + thumbRoom / 2);
    row.value = 400;
    EXPECT_EQ(row.ThumbX(), 70 + thumbRoom);
    row.value = -3;
    EXPECT_EQ(row.ThumbX(), 70);
    SliderOptionItem empty(0, USimStr("volume"), USimStr("SoundVol"), 7, 7, nullptr);
    EXPECT_EQ(empty.ThumbX(), 70);
}

TEST_F(OptionsWindow, DraggingASliderFollowsThePointerAndHoldsTheEnds)
{
    OptionsGump* window = Open();
    auto* volume = RowOf<SliderOptionItem>(window, 0, 2);
    const int trackY = RowTop(window, 2) + volume->CalcVertSize() - 15;
    MouseManager::OnLButtonDown(window->x + 135, window->y + trackY);
    EXPECT_EQ(volume->value, 118);
    MouseManager::OnMove(window->x + 500, window->y + trackY + 40);
    MouseManager::Update();
    EXPECT_EQ(volume->value, 255);
    MouseManager::OnMove(window->x + 5, window->y + trackY);
    MouseManager::Update();
    EXPECT_EQ(volume->value, 0);
    MouseManager::OnLButtonUp(window->x + 5, window->y + trackY);
    EXPECT_EQ(window->capturingRow, nullptr);
    EXPECT_EQ(window->x, 20);
}

struct ChoiceCase {
    const char* form;
    const char* stored;
    std::size_t choices;
    const char* current;
};

class ChoiceForms : public OptionsWindow, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceForms, GiveTheirChoicesAndACurrentOne)
{
    const ChoiceCase& c = GetParam();
    std::strcpy(languageStr, c.stored);
    RadioOptionItem row(0, USimStr("language"), USimStr("Language"), USimStr(c.form), nullptr);
    EXPECT_EQ(row.choices.size(), c.choices);
    EXPECT_EQ(row.current, USimStr(c.current));
    row.Apply();
    EXPECT_STREQ(languageStr, c.current);
}

INSTANTIATE_TEST_SUITE_P(Forms, ChoiceForms,
                         testing::Values(ChoiceCase{"#RADIO %Language", "English", 0, ""},
                                         ChoiceCase{"#RADIO [] %Language", "English", 0, ""},
                                         ChoiceCase{"#RADIO [English|Deutsch|Francais] %Language", "deutsch", 3, "deutsch"},
                                         ChoiceCase{"#RADIO [English|Deutsch|Francais] %Language", "Klingon", 3, "English"},
                                         ChoiceCase{"#RADIO [|x] %Language", "x", 2, "x"},
                                         ChoiceCase{"#RADIO [a|b|c|d|e|f|g|h|i|j|k|l] %Language", "l", 11, "a"},
                                         ChoiceCase{"#RADIO [a|b|c|d|e|f|g|h|i|j|k|l] %Language", "k", 11, "k"}));

TEST_F(OptionsWindow, AChoiceLineAndAFontLineChooseOnAPressAndADrag)
{
    OptionsGump* window = Open();
    ChooseTab(window, 1);
    auto* size = RowOf<RadioOptionItem>(window, 1, 1);
    ASSERT_EQ(size->choices.size(), 3u);
    const int top = RowTop(window, 1);
    const int firstLine = top + size->CalcVertSize() - 1 - 25 * 3;
    MouseManager::OnLButtonDown(window->x + 80, window->y + firstLine + 30);
    EXPECT_EQ(size->current, USimStr("800x600"));
    MouseManager::OnMove(window->x + 80, window->y + firstLine + 55);
    MouseManager::Update();
    EXPECT_EQ(size->current, USimStr("1024x768"));
    MouseManager::OnLButtonUp(window->x + 80, window->y + firstLine + 55);

    ChooseTab(window, 7);
    auto* font = RowOf<UnifontOptionItem>(window, 7, 3);
    const int fontTop = RowTop(window, 3);
    ClickIn(window, 80, fontTop + font->CalcVertSize() - 76 + 2);
    EXPECT_EQ(font->font, 0);
    ClickIn(window, 80, fontTop + font->CalcVertSize() - 76 + 52);
    EXPECT_EQ(font->font, 2);
}

TEST_F(OptionsWindow, ALongTabScrollsByWholeRows)
{
    OptionsGump* window = Open();
    ChooseTab(window, 2);
    EXPECT_EQ(window->scrollRange, 9);
    window->HandleScrollButton(1, window->scrollBar);
    EXPECT_EQ(window->firstVisibleRow, 1);
    int top = 0;
    EXPECT_EQ(window->RowAt(OptionsGump::ROWS_TOP + 1, &top), window->RowsOf(2)[1]);
    window->HandleScrollButton(0, window->scrollBar);
    window->HandleScrollButton(0, window->scrollBar);
    EXPECT_EQ(window->firstVisibleRow, 0);
    window->HandleScrollBarMove(50, 100, window->scrollBar);
    EXPECT_EQ(window->firstVisibleRow, 4);
    window->HandleScrollBarMove(7, 0, window->scrollBar);
    EXPECT_EQ(window->firstVisibleRow, 4);
    for (int i = 0; i < 20; ++i)
        window->HandleScrollButton(1, window->scrollBar);
    EXPECT_EQ(window->firstVisibleRow, 9);
    // Tabs 4 and 9 carry pages of their own and do not scroll.
    ChooseTab(window, 4);
    EXPECT_EQ(window->scrollRange, 0);
}

TEST_F(OptionsWindow, DefaultsResetTheCurrentTabOnly)
{
    hackSoundOn = false;
    hackSoundVol = 10;
    chatColorText = 0x1111;
    OptionsGump* window = Open();
    ASSERT_FALSE(RowOf<CheckboxOptionItem>(window, 0, 0)->value);
    Press(window, OptionsGump::DEFAULTS_BUTTON);
    EXPECT_TRUE(RowOf<CheckboxOptionItem>(window, 0, 0)->value);
    EXPECT_EQ(RowOf<SliderOptionItem>(window, 0, 2)->value, 255);
    EXPECT_TRUE(window->rowChanged);
    EXPECT_EQ(RowOf<ColorOptionItem>(window, 7, 0)->value, 0x1111);
    EXPECT_FALSE(hackSoundOn);
}

TEST_F(OptionsWindow, APickedHueReachesAHueRowAsItsNumberAndAColourRowAsItsRamp)
{
    OptionsGump* window = Open();
    ChooseTab(window, 7);
    auto* text = RowOf<ColorOptionItem>(window, 7, 0);
    ClickIn(window, 75, RowTop(window, 0) + 5);
    ASSERT_NE(optionHueGump, nullptr);
    EXPECT_EQ(optionHueItem, text);
    EXPECT_EQ(optionHueGump->x, 100);
    EXPECT_EQ(optionHueGump->y, 100);
    // A second press while the picker is open opens no other.
    CGump* const picker = optionHueGump;
    ClickIn(window, 75, RowTop(window, 1) + 5);
    EXPECT_EQ(optionHueGump, picker);
    HandleOptionsHueReturn(-1);
    EXPECT_EQ(text->value, chatColorText);
    EXPECT_EQ(optionHueItem, nullptr);
    delete picker;

    ClickIn(window, 75, RowTop(window, 0) + 5);
    PickHue(5);
    EXPECT_EQ(text->value, HueManager::Ramp(HueManager::HueIndex(5))[16]);
    EXPECT_EQ(FramePixel(window, 75, RowTop(window, 0) + 6), text->value | 1);

    ChooseTab(window, 3);
    auto* speech = RowOf<ColorOptionItem>(window, 3, 0);
    ASSERT_TRUE(speech->isHue);
    ClickIn(window, 75, RowTop(window, 0) + 5);
    PickHue(40);
    EXPECT_EQ(speech->value, 40);
    EXPECT_EQ(speech->SwatchColour(), HueManager::Ramp(HueManager::HueIndex(40))[16] | 1);
}

TEST_F(OptionsWindow, ClosingTheWindowWithThePickerOpenDeletesThePicker)
{
    OptionsGump* window = Open();
    ChooseTab(window, 7);
    ClickIn(window, 75, RowTop(window, 0) + 5);
    ASSERT_NE(optionHueGump, nullptr);
    Press(window, OptionsGump::CLOSE_BUTTON);
    EXPECT_EQ(CGumpManager::contains, nullptr);
    EXPECT_EQ(optionHueGump, nullptr);
    EXPECT_EQ(optionHueItem, nullptr);
}

TEST_F(OptionsWindow, ClearingTheDesktopWithThePickerOpenLeavesNothingPending)
{
    OptionsGump* window = Open();
    ChooseTab(window, 7);
    ClickIn(window, 75, RowTop(window, 0) + 5);
    ASSERT_NE(optionHueGump, nullptr);
    CGumpManager::ClearDesktop();
    EXPECT_EQ(optionHueGump, nullptr);
    EXPECT_EQ(optionHueItem, nullptr);
}

TEST_F(OptionsWindow, ARightClickOnAControlClosesTheWindowWithoutApplying)
{
    OptionsGump* window = Open();
    ClickIn(window, 74, RowTop(window, 0) + 4);
    CButtonGump* apply = Button(window, OptionsGump::APPLY_BUTTON);
    MouseManager::OnRButtonDown(window->x + apply->x + 5, window->y + apply->y + 5);
    MouseManager::OnRButtonUp(window->x + apply->x + 5, window->y + apply->y + 5);
    EXPECT_EQ(CGumpManager::contains, nullptr);
    EXPECT_TRUE(hackSoundOn);
    EXPECT_FALSE(ektest::fileExists("ek.cfg"));
}

// As a new player would: the sound off, the volume lower and a chat colour changed, then Apply.
TEST_F(OptionsWindow, ApplyReachesTheRunningProgramAndTheFiles)
{
    SoundManager::SetSoundOn(true);
    CApp::currentChar = 1;
    OptionsGump* window = Open();
    ClickIn(window, 74, RowTop(window, 0) + 4);
    auto* volume = RowOf<SliderOptionItem>(window, 0, 2);
    ClickIn(window, 135, RowTop(window, 2) + volume->CalcVertSize() - 15);
    ChooseTab(window, 7);
    ClickIn(window, 75, RowTop(window, 0) + 5);
    PickHue(5);
    const int colour = RowOf<ColorOptionItem>(window, 7, 0)->value;
    ChooseTab(window, 3);
    ClickIn(window, 75, RowTop(window, 0) + 5);
    PickHue(77);
    fScreenInvalid = 0;
    ektest::LogWatch log;

    Press(window, OptionsGump::APPLY_BUTTON);
    EXPECT_FALSE(hackSoundOn);
    EXPECT_FALSE(SoundManager::isSoundOn);
    EXPECT_EQ(hackSoundVol, 118);
    EXPECT_EQ(SoundManager::soundVol, 118);
    EXPECT_EQ(chatColorText, colour);
    EXPECT_EQ(CApp::speechHue, 77);
    EXPECT_NE(fScreenInvalid, 0);
    EXPECT_EQ(CGumpManager::contains, window);
    const std::string settings = ektest::readFile("ek.cfg");
    char colourLine[64];
    std::snprintf(colourLine, sizeof colourLine, "ChatColorText=#%02x%02x%02x\r\n", (colour >> 7) & 0xF8,
                  (colour >> 2) & 0xF8, (colour & 0x1F) << 3);
    EXPECT_NE(settings.find("Sound=off\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("SoundVol=118\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find(colourLine), std::string::npos) << settings;
    const std::string hues = ektest::readFile(CharDataPath());
    ASSERT_EQ(hues.size(), 20u);
    EXPECT_EQ(static_cast<unsigned char>(hues[2]) | static_cast<unsigned char>(hues[3]) << 8, 77);
    EXPECT_TRUE(log.contains("OptionsGump::HandleButtonPress: begin. param=22\n"));
    EXPECT_TRUE(log.contains("OptionsGump::Apply: begin.\n"));
    EXPECT_TRUE(log.contains("CheckboxOptionItem::Apply: begin.\n"));
    EXPECT_TRUE(log.contains("OptionsGump::Apply: save config options.\n"));
    // No restart needed: no message.
    EXPECT_EQ(window->pNext, nullptr);

    Press(window, OptionsGump::OK_BUTTON);
    EXPECT_EQ(CGumpManager::contains, nullptr);
}

TEST_F(OptionsWindow, ARestartSettingShowsTheRestartMessageOnce)
{
    OptionsGump* window = Open();
    auto* speakers = RowOf<CheckboxOptionItem>(window, 0, 5);
    ClickIn(window, 74, RowTop(window, 5) + 4);
    ASSERT_TRUE(speakers->value);
    Press(window, OptionsGump::APPLY_BUTTON);
    EXPECT_TRUE(restartApply);
    EXPECT_FALSE(reverseSpeakers);
    std::vector<CGump*> windows = TopLevel();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_FALSE(windows[0]->IsOptionGump());
    EXPECT_NE(ektest::readFile("ek.cfg").find("ReverseSpeakers=on\r\n"), std::string::npos);
    delete windows[0];
    // Nothing changed since: no message again.
    Press(window, OptionsGump::APPLY_BUTTON);
    EXPECT_FALSE(restartApply);
    EXPECT_EQ(TopLevel().size(), 1u);
}

// Without the window's art 5000 the window does not open; the player is told why.
class OptionsWithoutArt : public guitest::WindowTest {
protected:
    OptionsWithoutArt() : guitest::WindowTest(Set().path())
    {
        gumpOpeners.options = [] { return static_cast<CGump*>(OpenOptionsGump()); };
    }
    static const guitest::ArtSet& Set()
    {
        static const guitest::ArtSet set({}, {5000});
        return set;
    }
};

TEST_F(OptionsWithoutArt, TheConfigurationMacroOpensNothingAndSaysWhatIsMissing)
{
    testing::internal::CaptureStderr();
    MacroOpenGump(0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CGumpManager::contains, nullptr);
    EXPECT_NE(said.find("Missing ClientCfg GUMP art!"), std::string::npos) << said;
}

}  // namespace
