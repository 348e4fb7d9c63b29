// The course window of a map item: its picture of the world (the sample "mzuderip.rle" shaded by
// land density, hostile pictures read safely), its pins, hint and drag lines (golden pictures
// composed from the art and font files), the clicks that add and insert pins and the drags that
// move and drop them, each with the map command the server receives, the Edit and Clear buttons,
// and the server changing the pins or releasing the map item under a drag.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "options/chatreference.h"
#include "datagen/frontendfileswriter.h"
#include "foundation/memorymanager.h"
#include "frontend/coursegump.h"
#include "gui/buttongump.h"
#include "gui/guitest.h"
#include "gui/wirecapture.h"
#include "gumpreference.h"
#include "net/netglobals.h"
#include "reftext.h"
#include "render/bitmapbuffer.h"
#include "render/huemanager.h"
#include "world/mapobj.h"

namespace {

// Command() below spells out the four bytes of this number, highest first (40 00 08 00), so the
// two must be changed together.
constexpr std::uint32_t MAP = 0x40000800;
constexpr int CHART = 5025;
using Bytes = std::vector<std::uint8_t>;
using Pins = std::vector<std::pair<int, int>>;

// The fixture holds one reference to a map item and opens course windows on it at the screen's top
// left corner, so screen and window coordinates agree until a window is moved. Pins are put in
// through HandleCommand, the way the server's changes arrive, and edits are made with simulated
// mouse events.
class CourseWindow : public guitest::WindowTest {
protected:
    CourseWindow() : savedConnected(isConnected)
    {
        // The pointer is parked in the far corner, off the 240 by 200 chart, so that no hint shows
        // before a test moves it.
        map = EK_NEW CMapObj(MAP, datagen::world::item::MAP_ITEM, 0, 1);
        MouseManager::OnMove(639, 479);
    }
    ~CourseWindow() override
    {
        // Windows are closed while the map item they point to still exists. A test that releases
        // the item itself must set map to null, or it would be released twice here.
        CGumpManager::shutdown();
        if (map != nullptr)
            map->Release();
        isConnected = savedConnected;
    }

    CCourseGump* Open(int art = CHART, const Pins& pins = {}, bool edit = true)
    {
        // Pins are added before the window exists, in window coordinates. HandleCommand sends
        // nothing, so this preparation never shows up among the captured commands.
        for (const auto& [x, y] : pins)
            map->HandleCommand(CMapObj::PIN_APPEND, 0, x, y);
        // The world rectangle is 448 cells each way and the map area 224 pixels, so one pixel
        // stands for two by two cells.
        auto* course = EK_NEW CCourseGump(0, 0, art, map, 864, 864, 1312, 1312, 224, 224);
        course->PutInGump(nullptr);
        // This is what the server's answer to the Edit button does; calling it sends no command.
        if (edit)
            course->SetEditMode(true);
        return course;
    }
    Pins PinsNow() const
    {
        Pins pins;
        // The coordinates are read as signed 16-bit numbers, so a position left of or above the
        // window would compare as negative.
        for (const MAP_PIN* pin = map->pins; pin != nullptr; pin = pin->next)
            pins.emplace_back(static_cast<std::int16_t>(pin->x), static_cast<std::int16_t>(pin->y));
        return pins;
    }
    // A single click: press and release, then the double-click time passes.
    static void ClickAt(int x, int y)
    {
        MouseManager::OnMove(x, y);
        MouseManager::OnLButtonDown(x, y);
        MouseManager::OnLButtonUp(x, y);
        // The click is held back until it can no longer become a double click; without this step
        // Update() would not yet act on it.
        guitest::testNow += 300;
        MouseManager::Update();
    }
    // The map command as the server receives it, the point in picture coordinates.
    static Bytes Command(std::uint8_t command, std::uint8_t pin, int x, int y)
    {
        // The point is sent relative to the map area, 24 pixels in and 31 down, high byte first.
        // Command(2, 1, 90, 60) therefore ends in 00 42 00 1D, for 66 and 29. Commands without a
        // point pass 0, 0 and end in FF E8 FF E1, which is -24 and -31.
        return {0x56, 0x40, 0x00, 0x08, 0x00, command, pin, static_cast<std::uint8_t>((x - 24) >> 8),
                static_cast<std::uint8_t>(x - 24), static_cast<std::uint8_t>((y - 31) >> 8),
                static_cast<std::uint8_t>(y - 31)};
    }
    static std::vector<Bytes> MapCommands(const std::vector<Bytes>& packets)
    {
        // Other packets are dropped and the order of sending is kept, so tests can compare the
        // whole sequence. Every packet needs at least one byte.
        std::vector<Bytes> found;
        for (const Bytes& packet : packets)
            if (packet[0] == 0x56)
                found.push_back(packet);
        return found;
    }
    rendertest::Picture Drawn(const CCourseGump* course)
    {
        // The whole screen is redrawn before the cut, which starts at 0, 0 and so fits only a
        // window that has not been moved.
        RECT screen{0, 0, WIDTH, HEIGHT};
        CGumpManager::DrawAllGumps(&screen, 1);
        return guitest::Cut(capture.shown, WIDTH, 0, 0, course->width, course->height);
    }

    CMapObj* map = nullptr;
    int savedConnected;
};

// ---- The pictures.

class CoursePicture {
public:
    // Composes the expected chart independently of the window, straight from the art and font
    // files. The methods paint at once, so a test has to call them in the window's own order:
    // lines, pins, hint, then Finish(). The size 240 by 200 is that of CHART, and 240 is also the
    // row length used in Line() and Hint().
    CoursePicture()
        : ref(240, 200),
          digits{reftext::ReadRefFont(ektest::readFile(datatest::SharedSample().file("fonts.mul")), 3), {}, false}
    {
        ref.Art(CHART, 0, 0, false);
    }
    void Line(int x1, int y1, int x2, int y2, const std::function<std::uint16_t(std::uint16_t)>& colour)
    {
        // There is one pixel for each step along the longer axis, both ends included: from 120,120
        // to 160,160 is 40 steps and 41 pixels. A line of no length paints one pixel, and the
        // tests for 0 steps keep it from dividing by zero.
        const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        for (int i = 0; i <= steps; ++i) {
            // The division drops the fraction towards the starting point, so swapping the ends of
            // a slanted line can change its pixels. Nothing is clipped; both ends must lie inside
            // the picture.
            const int x = x1 + (steps == 0 ? 0 : (x2 - x1) * i / steps);
            const int y = y1 + (steps == 0 ? 0 : (y2 - y1) * i / steps);
            std::uint16_t& p = ref.picture.pixels[static_cast<std::size_t>(y * 240 + x)];
            p = colour(p);
        }
    }
    void White(int x1, int y1, int x2, int y2)
    {
        Line(x1, y1, x2, y2, [](std::uint16_t) { return std::uint16_t{0x7FFF}; });
    }
    void HalfWhite(int x1, int y1, int x2, int y2)
    {
        // An even mix with white. The mask clears the lowest bit of each five-bit colour so that
        // the shift cannot spill into its neighbour, and 0x3DEF adds 15 to each: black becomes
        // 0x3DEF and white 0x7BDE.
        Line(x1, y1, x2, y2, [](std::uint16_t p) { return static_cast<std::uint16_t>(((p & 0x7BDE) >> 1) + 0x3DEF); });
    }
    void Pin(int x, int y, int number)
    {
        // The pin's point lies 6 pixels inside the art from its top left corner.
        ref.Art(CCourseGump::PIN_ART, x - 6, y - 6);
        const std::string text = std::to_string(number);
        // The number ends at the pin's point and takes 16 pixels a digit to the left: "12" on a
        // pin at x 100 starts at 68. Numbers shown start at 1, while the pin indexes in commands
        // start at 0.
        digits.Draw(ref.picture, x - 16 * static_cast<int>(text.size()), y - 5, text);
    }
    // Blends the pin art over the picture at about three quarters of its own colour and one
    // quarter of what lies below. It reads the pixels already there, so lines and pins must be
    // painted first.
    void Hint(int x, int y)
    {
        const guitest::RefImage pin = guitest::SampleGump(CCourseGump::PIN_ART);
        for (int row = 0; row < pin.height; ++row)
            for (int column = 0; column < pin.width; ++column) {
                const std::uint16_t s = pin.At(column, row);
                std::uint16_t& d = ref.picture.pixels[static_cast<std::size_t>((y - 6 + row) * 240 + x - 6 + column)];
                if (s == 0)
                    continue;
                // 0x739C clears the two lowest bits of each colour and 0x7BDE the lowest one,
                // which leaves room for the two halvings without bits crossing between colours.
                // White over black gives 22 for each colour, 0x5AD6.
                const std::uint16_t quarter = static_cast<std::uint16_t>(((s & 0x739C) + (d & 0x739C)) >> 1);
                // Setting the lowest bit keeps a very dark blend from becoming 0, the value
                // treated as transparent in the art; the white over black example ends as 0x5AD7.
                d = static_cast<std::uint16_t>((((s & 0x7BDE) + quarter) >> 1) | 1);
            }
    }
    void Finish(bool editing)
    {
        // The corner art and the buttons lie over everything else, so this comes last. The corner
        // lands at 194,146. The buttons are placed from the middle, x 120, and Clear appears only
        // while editing.
        ref.Art(CCourseGump::RESIZABLE_ART, 240 - 20 - 26, 200 - 20 - 34);
        if (editing) {
            ref.Art(CCourseGump::EDIT_ON_ART, 120 - 25, 5);
            ref.Art(CCourseGump::CLEAR_ART, 120 - 55, 200 - 24);
        } else {
            ref.Art(CCourseGump::EDIT_OFF_ART, 120 - 70, 5);
        }
    }

    chattest::RefPicture ref;
    reftext::RefText8 digits;
};

TEST_F(CourseWindow, ThePinsTheirLinesAndTheHintOverTheChartMatchTheGoldenPicture)
{
    CCourseGump* course = Open(CHART, {{60, 60}, {120, 60}, {120, 120}, {160, 160}});
    ASSERT_EQ(course->width, 240);
    ASSERT_EQ(course->height, 200);
    // Hovering near the middle of the first segment shows the hint at its middle.
    MouseManager::OnMove(88, 63);
    // The pointer is 3 pixels below the segment from 60,60 to 120,60. The hint does not follow it
    // but sits at the segment's middle, (60 + 120) / 2 = 90, where a click would insert the pin.
    MouseManager::Update();
    EXPECT_TRUE(course->hintShown);
    EXPECT_EQ(course->hint.x, 90);
    EXPECT_EQ(course->hint.y, 60);
    CoursePicture expected;
    expected.White(60, 60, 120, 60);
    expected.White(120, 60, 120, 120);
    expected.White(120, 120, 160, 160);
    expected.Pin(60, 60, 1);
    expected.Pin(120, 60, 2);
    expected.Pin(120, 120, 3);
    expected.Pin(160, 160, 4);
    expected.Hint(90, 60);
    expected.Finish(true);
    // Two checks work together: the composed picture must match the stored golden one, and the
    // window must draw exactly the composed picture.
    EXPECT_TRUE(guitest::MatchesGolden(expected.ref.picture, "course_pins_hint"));
    EXPECT_TRUE(Drawn(course) == expected.ref.picture);
    // Over a pin the hint goes.
    MouseManager::OnMove(121, 61);
    MouseManager::Update();
    EXPECT_FALSE(course->hintShown);
}

TEST_F(CourseWindow, ADraggedPinHangsOnRubberBandsFromItsNeighboursAndMatchesTheGoldenPicture)
{
    CCourseGump* course = Open(CHART, {{60, 60}, {120, 60}, {120, 120}, {160, 160}});
    MouseManager::OnMove(120, 60);
    MouseManager::OnLButtonDown(120, 60);
    // Pressing only remembers the pin's index; the pin stays in the list until the pointer moves
    // and the drag starts.
    EXPECT_EQ(course->pressedPin, 1);
    MouseManager::OnMove(60, 120);
    MouseManager::Update();
    EXPECT_TRUE(course->clicks.dragging);
    EXPECT_EQ(course->draggedIndex, 1);
    // During the drag the pin is taken out of the map's list, so the pins after it move down by
    // one index and the number shown on each drops by one.
    EXPECT_EQ(PinsNow(), (Pins{{60, 60}, {120, 120}, {160, 160}}));
    EXPECT_EQ(course->numNeighbours, 2);
    EXPECT_TRUE(course->segmentHidden);
    EXPECT_TRUE(course->linesDrawn);
    CoursePicture expected;
    // The segment from 60,60 to 120,120, which closing the gap would create, is hidden, so only
    // the last segment is drawn in white.
    expected.White(120, 120, 160, 160);
    expected.Pin(60, 60, 1);
    expected.Pin(120, 120, 2);
    expected.Pin(160, 160, 3);
    // The bands run from the pointer to both neighbours and cover part of their pins, so those two
    // pins are painted again on top. No pin is drawn at the pointer itself.
    expected.HalfWhite(60, 120, 60, 60);
    expected.HalfWhite(60, 120, 120, 120);
    expected.Pin(60, 60, 1);
    expected.Pin(120, 120, 2);
    expected.Finish(true);
    EXPECT_TRUE(guitest::MatchesGolden(expected.ref.picture, "course_drag"));
    EXPECT_TRUE(Drawn(course) == expected.ref.picture);
    MouseManager::OnLButtonUp(60, 120);
    EXPECT_FALSE(course->clicks.dragging);
    // The drop puts the pin back at its old index, so the order of the course survives the drag.
    EXPECT_EQ(PinsNow(), (Pins{{60, 60}, {60, 120}, {120, 120}, {160, 160}}));
}

TEST_F(CourseWindow, TheWorldPictureShadesTheMapAreaByTheLandInEachCell)
{
    CCourseGump* course = Open(CCourseGump::RESIZABLE_ART, {}, false);
    // The frame adds 44 pixels to the width and 61 to the height. The map area starts 24 from the
    // left and 31 from the top.
    ASSERT_EQ(course->width, 224 + 44);
    ASSERT_EQ(course->height, 224 + 61);
    // Two world cells a pixel each way over the rectangle 864-1312: count the land of each.
    std::vector<int> counts(224 * 224, 0);
    int highest = 1;
    for (int y = 864; y < 1312; ++y)
        for (int x = 864; x < 1312; ++x)
            if (datagen::CoursePictureLand(x, y))
                highest = std::max(highest, ++counts[static_cast<std::size_t>((y - 864) / 2 * 224 + (x - 864) / 2)]);
    // With two by two cells to a pixel no count can pass 4. A full pixel gets colour 0; counts of
    // 3, 2 and 1 get colours 7, 15 and 23, from (4 - c) * 31 / 4 rounded down.
    ASSERT_EQ(highest, 4);
    const HUE_RECORD& hue = HueManager::HueTables[CCourseGump::PICTURE_HUE_INDEX];
    // The pixels start two 16-bit words into the frame's buffer, and the rows follow each other
    // without gaps.
    const std::uint16_t* frame = course->frames[0].pBMP + 2;
    int shaded = 0;
    for (int row = 0; row < 224; ++row)
        for (int column = 0; column < 224; ++column) {
            const int c = counts[static_cast<std::size_t>(row * 224 + column)];
            if (c == 0)
                continue;
            ++shaded;
            const std::uint16_t shade = hue.colours[(highest - c) * 31 / highest];
            ASSERT_EQ(frame[(31 + row) * course->width + 24 + column], shade) << column << "," << row;
        }
    // Keeps the loop from passing emptily, as it would if hardly any pixel held land.
    EXPECT_GT(shaded, 1000);
}

TEST_F(CourseWindow, AHostileOrMissingPictureDrawsNothingOfIt)
{
    // The map area's pixels (the frame's centre and whatever the picture put over it).
    const auto mapArea = [](const CCourseGump* course) {
        std::vector<std::uint16_t> area;
        const std::uint16_t* frame = course->frames[0].pBMP + 2;
        for (int row = 31; row < 31 + 224; ++row)
            for (int column = 24; column < 24 + 224; ++column)
                area.push_back(frame[row * course->width + column]);
        return area;
    };
    // Opened before the directory changes below, so it still finds the sample picture.
    CCourseGump* sample = Open(CCourseGump::RESIZABLE_ART, {}, false);
    const std::vector<std::uint16_t> withPicture = mapArea(sample);
    delete sample;
    // Builds the eight bytes a picture starts with, width then height, lowest byte first:
    // little(64, 64) is 40 00 00 00 40 00 00 00.
    const auto little = [](std::uint32_t a, std::uint32_t b) {
        std::string bytes;
        for (const std::uint32_t v : {a, b})
            for (int i = 0; i < 4; ++i)
                bytes += static_cast<char>(v >> (8 * i));
        return bytes;
    };
    // The byte 0xFF is a land run of 127 pixels. Twenty of them cover 2540 of the 4096 pixels of a
    // 64 by 64 picture, so the short file still draws its part. One alone overfills the 64 pixels
    // of an 8 by 8 picture, and the reader must ignore the other 99999.
    struct Case {
        const char* what;
        std::string file;
        bool drawsNothing;
    } const cases[] = {
        {"missing", "", true},
        {"shorter than its size fields", std::string(7, '\x80'), true},
        {"no width", little(0, 4096) + std::string(100, '\xFF'), true},
        {"no height", little(5120, 0) + std::string(100, '\xFF'), true},
        {"sizes whose products pass 32 bits", little(0xFFFFFFFFu, 0xFFFFFFFFu) + std::string(2000, '\xFF'), true},
        {"cut short", little(64, 64) + std::string(20, '\xFF'), false},
        {"more runs than rows", little(8, 8) + std::string(100000, '\xFF'), false},
    };
    std::vector<std::uint16_t> nothing;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ektest::TempDir dir;
        // Declared after the directory, so the old working directory is restored before the
        // temporary one is removed.
        const ektest::ScopedChdir cwd(dir.path());
        if (!c.file.empty())
            ektest::writeFile(dir.file("mzuderip.rle"), c.file);
        CCourseGump* course = Open(CCourseGump::RESIZABLE_ART, {}, false);
        const std::vector<std::uint16_t> drawn = mapArea(course);
        // The first case has no file at all, and its map area becomes the measure of "nothing
        // drawn" for the others, so it has to stay first.
        if (nothing.empty())
            nothing = drawn;
        EXPECT_EQ(drawn == nothing, c.drawsNothing);
        EXPECT_NE(drawn, withPicture);
        delete course;
    }
}

// The map cells' land counts of a picture file, counted pixel by pixel: a skip run moves the
// column on (wrapping once past the row's end), each pixel of a land run is counted into its cell
// when it lies in the world rectangle's part of the picture, then the column moves on and wraps.
std::vector<int> CountedPixelByPixel(const std::string& file, int x1, int y1, int x2, int y2, int mapWidth,
                                     int mapHeight, int& highest)
{
    // The top byte is made unsigned before its shift and the result widened to 64 bits, so a size
    // such as 0xFFFFFFFF stays positive. The file must hold at least eight bytes.
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::int64_t>(static_cast<std::uint8_t>(file[at]) | static_cast<std::uint8_t>(file[at + 1]) << 8 |
                                         static_cast<std::uint8_t>(file[at + 2]) << 16 |
                                         static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[at + 3])) << 24);
    };
    const std::int64_t w = u32(0), h = u32(4);
    // World coordinates are scaled to picture pixels in 64 bits, so that wide pictures cannot
    // overflow the product.
    const std::int64_t px1 = x1 * w / CCourseGump::WORLD_WIDTH, px2 = x2 * w / CCourseGump::WORLD_WIDTH;
    const std::int64_t py1 = y1 * h / CCourseGump::WORLD_HEIGHT, py2 = y2 * h / CCourseGump::WORLD_HEIGHT;
    // The scales from picture pixels to map cells are kept in 256ths. A map 100 wide over 200
    // picture pixels has scale 128, so offset 3 falls in column 3 * 128 / 256 = 1. The lower limit
    // of 1 avoids dividing by zero for an empty or reversed rectangle.
    const std::int64_t sx = std::int64_t{mapWidth} * 256 / std::max<std::int64_t>(px2 - px1, 1);
    const std::int64_t sy = std::int64_t{mapHeight} * 256 / std::max<std::int64_t>(py2 - py1, 1);
    std::vector<int> counts(static_cast<std::size_t>(mapWidth * mapHeight), 0);
    // Starting at 1 keeps the shade formula from dividing by zero when the picture has no land.
    highest = 1;
    std::int64_t x = 0, y = 0;
    for (std::size_t at = 8; at < file.size() && y < h; ++at) {
        const auto run = static_cast<std::uint8_t>(file[at]);
        const int length = run & 0x7F;
        // The high bit tells land from a skip and the low seven bits give the length: 0x05 skips 5
        // pixels, 0x85 marks 5 as land.
        if ((run & 0x80) == 0) {
            x += length;
            if (x >= w) {
                // The width is taken off only once. In a picture 10 wide, a skip of 25 from column
                // 0 leaves column 15 one row down; the next land pixel is tested there and only
                // then does the column return to 0. The window has to read such files the same
                // way.
                x -= w;
                ++y;
            }
            continue;
        }
        // A land run may cross several rows, so the height is checked for each pixel and not only
        // for each run.
        for (int i = 0; i < length && y < h; ++i) {
            if (x >= px1 && x < px2 && y >= py1 && y < py2) {
                const std::int64_t column = (x - px1) * sx / 256, row = (y - py1) * sy / 256;
                if (column < mapWidth && row < mapHeight) {
                    int& count = counts[static_cast<std::size_t>(row * mapWidth + column)];
                    // A cell stops counting at 255, so the highest count, which sets the scale of
                    // the shades, cannot pass 255 either.
                    if (count < 255)
                        highest = std::max(highest, ++count);
                }
            }
            if (++x >= w) {
                x = 0;
                ++y;
            }
        }
    }
    return counts;
}

TEST_F(CourseWindow, RandomPicturesShadeEachCellByTheLandPixelsCountedOneByOne)
{
    // The fixed seed repeats the same pictures on each run, so the round shown in a failure can be
    // found again.
    std::mt19937 random(35);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const HUE_RECORD& hue = HueManager::HueTables[CCourseGump::PICTURE_HUE_INDEX];
    const guitest::RefImage corner = guitest::SampleGump(CCourseGump::RESIZABLE_ART);
    const ektest::TempDir dir;
    const ektest::ScopedChdir cwd(dir.path());
    int shadedPictures = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // Small pictures whose rows runs of up to 127 pixels overrun, and some as wide as the world.
        const std::uint32_t w = pick(0, 3) == 0 ? pick(1000, 6000) : pick(1, 90), h = pick(1, 90);
        std::string file;
        for (const std::uint32_t side : {w, h})
            for (int i = 0; i < 4; ++i)
                file += static_cast<char>(side >> (8 * i));
        // The run bytes are arbitrary, and their number is not matched to the size: some files end
        // before the last row and others go on after it.
        const int runs = pick(0, 3000);
        for (int i = 0; i < runs; ++i)
            file += static_cast<char>(pick(0, 255));
        const int x1 = pick(-500, 5600), y1 = pick(-500, 4600);
        // One time in four the far corner is chosen freely, which can give a reversed rectangle
        // with nothing to shade. Otherwise it lies 1 to 3000 cells beyond the near one. Corners
        // may also be negative.
        const int x2 = pick(0, 3) == 0 ? pick(-500, 5600) : x1 + pick(1, 3000);
        const int y2 = pick(0, 3) == 0 ? pick(-500, 4600) : y1 + pick(1, 3000);
        const int mapWidth = pick(50, 200), mapHeight = pick(50, 200);
        // The frame's ornaments fall at random: both windows draw them from the same seed.
        std::remove(dir.file("mzuderip.rle").c_str());
        std::srand(static_cast<unsigned>(round));
        // Without a picture file the window holds only its frame, which becomes the base of the
        // expected pixels. No map item is needed for that, so null is passed.
        CCourseGump* empty = EK_NEW CCourseGump(0, 0, CCourseGump::RESIZABLE_ART, nullptr, x1, y1, x2, y2, mapWidth,
                                                mapHeight);
        // The pixels are copied out because the window that owns them is deleted right after.
        std::vector<std::uint16_t> expected(empty->frames[0].pBMP + 2,
                                            empty->frames[0].pBMP + 2 + empty->width * empty->height);
        const int frameWidth = empty->width;
        delete empty;
        int highest = 0;
        const std::vector<int> counts = CountedPixelByPixel(file, x1, y1, x2, y2, mapWidth, mapHeight, highest);
        // The picture's shades, under the corner ornament drawn over the map area's bottom right.
        const int frameHeight = static_cast<int>(expected.size()) / frameWidth;
        // Turns a window point into the corner art's own coordinates. Where that art is
        // transparent the shade still shows through, so only its painted pixels count as covering.
        const auto underCorner = [&](int x, int y) {
            x -= frameWidth - corner.width - 26;
            y -= frameHeight - corner.height - 34;
            return x >= 0 && y >= 0 && x < corner.width && y < corner.height && corner.At(x, y) != 0;
        };
        for (int row = 0; row < mapHeight; ++row)
            for (int column = 0; column < mapWidth; ++column) {
                const int x = CCourseGump::MAP_LEFT + column, y = CCourseGump::MAP_TOP + row;
                // Cells without land keep the frame's own pixels; the cell with the most land gets
                // colour 0, and fewer land pixels give a higher colour index.
                if (const int c = counts[static_cast<std::size_t>(row * mapWidth + column)]; c != 0 && !underCorner(x, y))
                    expected[static_cast<std::size_t>(y * frameWidth + x)] = hue.colours[(highest - c) * 31 / highest];
            }
        shadedPictures += std::any_of(counts.begin(), counts.end(), [](int c) { return c != 0; }) ? 1 : 0;
        ektest::writeFile(dir.file("mzuderip.rle"), file);
        std::srand(static_cast<unsigned>(round));
        CCourseGump* course = EK_NEW CCourseGump(0, 0, CCourseGump::RESIZABLE_ART, nullptr, x1, y1, x2, y2, mapWidth,
                                                 mapHeight);
        // The width is compared first because the expected pixels are laid out in rows of
        // frameWidth.
        ASSERT_EQ(course->width, frameWidth);
        const std::vector<std::uint16_t> drawn(course->frames[0].pBMP + 2,
                                               course->frames[0].pBMP + 2 + course->width * course->height);
        delete course;
        ASSERT_EQ(drawn, expected);
    }
    // Many random rectangles miss the land altogether; this makes sure that enough rounds really
    // compared shades.
    EXPECT_GT(shadedPictures, 30);
}

// ---- Clicks and drags, with what the server receives.

class CourseEdits : public CourseWindow {
protected:
    // Map commands are sent only while connected. The base class has saved the old value by now
    // and puts it back in its destructor.
    CourseEdits() { isConnected = 1; }
};

TEST_F(CourseEdits, AClickInsertsAtTheNearestSegmentsMiddleOrAppendsAndNothingPast50Pins)
{
    struct Case {
        const char* what;
        Pins pins;
        std::pair<int, int> click;
        Pins after;
        std::vector<Bytes> sent;
    };
    Pins fifty;
    // The fifty pins run from x 30 to x 177 at y 150, well away from the click at 200,40.
    for (int i = 0; i < 50; ++i)
        fifty.emplace_back(30 + i * 3, 150);
    // A click close to a segment inserts at its middle with command 2 and the new pin's index:
    // 86,63 gives 90,60 at index 1. Any other click appends at the clicked point with command 1
    // and index 0. A segment counts only between its ends, so 130,62 appends although it is 2
    // pixels from the line's extension. Where a course runs back over itself, the earlier segment
    // wins.
    const Case cases[] = {
        {"near a segment's middle", {{60, 60}, {120, 60}, {120, 120}}, {86, 63},
         {{60, 60}, {90, 60}, {120, 60}, {120, 120}}, {Command(2, 1, 90, 60)}},
        {"near the second segment", {{60, 60}, {120, 60}, {120, 120}}, {116, 100},
         {{60, 60}, {120, 60}, {120, 90}, {120, 120}}, {Command(2, 2, 120, 90)}},
        {"far from every segment", {{60, 60}, {120, 60}}, {200, 180}, {{60, 60}, {120, 60}, {200, 180}},
         {Command(1, 0, 200, 180)}},
        {"past a segment's end", {{60, 60}, {120, 60}}, {130, 62}, {{60, 60}, {120, 60}, {130, 62}},
         {Command(1, 0, 130, 62)}},
        {"a segment of no length is never chosen", {{60, 60}, {60, 60}, {120, 60}}, {64, 61},
         {{60, 60}, {60, 60}, {90, 60}, {120, 60}}, {Command(2, 2, 90, 60)}},
        {"the first of two segments at one distance", {{60, 60}, {120, 60}, {60, 60}}, {90, 62},
         {{60, 60}, {90, 60}, {120, 60}, {60, 60}}, {Command(2, 1, 90, 60)}},
        {"fifty pins take no more", fifty, {200, 40}, fifty, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        guitest::WireCapture wire;
        // All cases share one map item, so the pins of the last case are removed first. This goes
        // in as a server command and adds nothing to the capture.
        map->HandleCommand(CMapObj::PIN_CLEAR, 0, 0, 0);
        CCourseGump* course = Open(CHART, c.pins);
        ClickAt(c.click.first, c.click.second);
        EXPECT_EQ(PinsNow(), c.after);
        course->editMode = false;  // no command 6 as it closes
        delete course;
        EXPECT_EQ(MapCommands(wire.Packets()), c.sent);
    }
}

TEST_F(CourseEdits, WithoutEditModeAClickAddsNothingAndAPressMovesTheWindow)
{
    CCourseGump* course = Open(CHART, {{60, 60}}, false);
    ClickAt(150, 150);
    EXPECT_EQ(PinsNow(), (Pins{{60, 60}}));
    MouseManager::OnMove(150, 150);
    MouseManager::OnLButtonDown(150, 150);
    MouseManager::OnMove(170, 160);
    MouseManager::Update();
    // The window moves by as much as the pointer did between press and move: 20 across and 10 down
    // from 0,0.
    EXPECT_EQ(course->x, 20);
    EXPECT_EQ(course->y, 10);
    MouseManager::OnLButtonUp(170, 160);
}

TEST_F(CourseEdits, ADroppedPinMovesInsideTheWindowAndIsRemovedOutsideIt)
{
    guitest::WireCapture wire;
    CCourseGump* course = Open(CHART, {{60, 60}, {120, 60}, {120, 120}});
    struct Drag {
        std::pair<int, int> from, to;
        // The second drag picks the pin up where the first dropped it, so the order matters. Its
        // target, 400,300, lies outside the 240 by 200 window and removes the pin.
        Pins after;
    } const drags[] = {
        {{120, 60}, {100, 150}, {{60, 60}, {100, 150}, {120, 120}}},
        {{100, 150}, {400, 300}, {{60, 60}, {120, 120}}},
    };
    for (const Drag& drag : drags) {
        MouseManager::OnMove(drag.from.first, drag.from.second);
        MouseManager::OnLButtonDown(drag.from.first, drag.from.second);
        MouseManager::OnMove(drag.to.first, drag.to.second);
        MouseManager::Update();
        MouseManager::OnLButtonUp(drag.to.first, drag.to.second);
        EXPECT_EQ(PinsNow(), drag.after);
        EXPECT_FALSE(course->segmentHidden);
        EXPECT_EQ(course->numNeighbours, 0);
        EXPECT_EQ(course->pressedPin, -1);
        // Time passes so that the next press is not taken for the second half of a double click.
        guitest::testNow += 300;
    }
    // Closing in edit mode would send command 6 and add a third entry to the expected list.
    course->editMode = false;
    delete course;
    // Each drag sends a single command, at the drop: 3 with the new point for a move, 4 with the
    // index and no point for a removal.
    EXPECT_EQ(MapCommands(wire.Packets()), (std::vector<Bytes>{Command(3, 1, 100, 150), Command(4, 1, 0, 0)}));
}

TEST_F(CourseEdits, TheServerChangingThePinsDuringADragLeavesNoFreedPinInUse)
{
    CCourseGump* course = Open(CHART, {{60, 60}, {120, 60}, {120, 120}, {160, 160}});
    MouseManager::OnMove(160, 160);
    MouseManager::OnLButtonDown(160, 160);
    MouseManager::OnMove(100, 100);
    MouseManager::Update();
    // The dragged pin was the last of four, so its only neighbour is the pin at 120,120.
    ASSERT_EQ(course->draggedIndex, 3);
    // The server takes away first one pin and then the rest, with a redraw after each, so bands or
    // a neighbour kept from the start of the drag would be read after being freed.
    map->HandleCommand(CMapObj::PIN_REMOVE, 0, 0, 0);
    course->RedrawFrame();
    map->HandleCommand(CMapObj::PIN_CLEAR, 0, 0, 0);
    course->RedrawFrame();
    MouseManager::OnMove(110, 110);
    MouseManager::Update();
    MouseManager::OnLButtonUp(110, 110);
    // Index 3 no longer exists in the emptied list; the dropped pin simply becomes the only one.
    EXPECT_EQ(PinsNow(), (Pins{{110, 110}}));
    // A pin pressed and removed before its drag starts is no pin to drag.
    MouseManager::OnMove(110, 110);
    MouseManager::OnLButtonDown(110, 110);
    // This time the pin goes between the press and the first move, so the index remembered by the
    // press points at nothing. No drag may start and no pin may appear.
    map->HandleCommand(CMapObj::PIN_CLEAR, 0, 0, 0);
    MouseManager::OnMove(140, 140);
    MouseManager::Update();
    MouseManager::OnLButtonUp(140, 140);
    EXPECT_TRUE(PinsNow().empty());
}

TEST_F(CourseEdits, ReleasingTheMapItemUnderItsWindowDuringADragDeletesTheWindow)
{
    CCourseGump* course = Open(CHART, {{60, 60}, {120, 60}});
    MouseManager::OnMove(120, 60);
    MouseManager::OnLButtonDown(120, 60);
    MouseManager::OnMove(100, 100);
    MouseManager::Update();
    ASSERT_TRUE(course->clicks.dragging);
    map->Release();
    // The test gave up the fixture's reference, so the destructor must not release it again. The
    // window went with the item, and course must not be used from here on.
    map = nullptr;
    EXPECT_EQ(CGumpManager::contains, nullptr);
    // The button is still held, so these events would reach the deleted window if the mouse
    // handling had kept a pointer to it.
    MouseManager::OnMove(110, 110);
    MouseManager::Update();
    MouseManager::OnLButtonUp(110, 110);
}

TEST_F(CourseEdits, EditAsksTheServerClearRemovesEveryPinAndClosingLeavesEditMode)
{
    guitest::WireCapture wire;
    CCourseGump* course = Open(CHART, {{60, 60}, {120, 60}}, false);
    // The button is pressed through its own handlers, with a point relative to the button itself.
    course->editButton->HandleLButtonDown(2, 2);
    course->editButton->HandleLButtonUp(2, 2);
    // The look changes only with the server's answer.
    EXPECT_EQ(course->editButton->curFrame, 0);
    EXPECT_FALSE(course->editMode);
    // Takes the place of the server's answer, which is what really turns edit mode on and shows
    // the Clear button.
    course->SetEditMode(true);
    EXPECT_EQ(course->clearButton->active, 1);
    course->clearButton->HandleLButtonDown(2, 2);
    course->clearButton->HandleLButtonUp(2, 2);
    EXPECT_TRUE(PinsNow().empty());
    // A right click closes the window, which leaves edit mode on the server.
    MouseManager::OnMove(200, 100);
    MouseManager::OnRButtonDown(200, 100);
    MouseManager::OnRButtonUp(200, 100);
    EXPECT_EQ(map->pMapGump, nullptr);
    // The three commands in order: 6 from the Edit button, 5 from Clear, and 6 again as the window
    // closes in edit mode.
    EXPECT_EQ(MapCommands(wire.Packets()),
              (std::vector<Bytes>{Command(6, 0, 0, 0), Command(5, 0, 0, 0), Command(6, 0, 0, 0)}));
}

TEST_F(CourseEdits, NothingIsSentOutsideTheWorld)
{
    guitest::WireCapture wire;
    // Undoes the fixture's connection before anything is clicked. The pin is still added to the
    // map item, but no command follows.
    isConnected = 0;
    CCourseGump* course = Open(CHART, {{60, 60}});
    ClickAt(200, 180);
    EXPECT_EQ(PinsNow(), (Pins{{60, 60}, {200, 180}}));
    // Edit mode is left on deliberately: when connected, this close would send command 6.
    delete course;
    EXPECT_TRUE(MapCommands(wire.Packets()).empty());
}

}  // namespace
