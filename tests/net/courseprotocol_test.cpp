// The course window's packets: the open-course packet 0x90 opens the window of a map item for an
// art of 5021 or more that exists, replacing one already open; the map commands 0x56 edit the pins
// (the picture's coordinates made the window's) and the edit mode, and say when editing is
// refused; a released map item takes its window with it.

#include <gtest/gtest.h>

#include "frontend/coursegump.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/guitest.h"
#include "ingame/textmanager.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"
#include "world/mapobj.h"
#include "courseresponder.h"
#include "worldpackets.h"

namespace {

using namespace nettest;

// The orb exists in the world but is no map, so packets that name its serial test the refusal by
// kind of item rather than by unknown serial.
constexpr std::uint32_t MAP = 0x40000700;
constexpr std::uint32_t ORB = 0x40000701;

class CourseWindow : public guitest::WindowTest {
protected:
    CourseWindow()
    {
        // The fixture keeps a plain pointer and does not delete the item itself, so a test that
        // releases the map must also clear this member.
        map = EK_NEW CMapObj(MAP, datagen::world::item::MAP_ITEM, 0, 1);
        map->ToWorld(Coords(CENTRE_X, CENTRE_Y + 1, 0));
        NewDynamicObj(ORB, datagen::world::item::ORB, 0)->ToWorld(Coords(CENTRE_X + 1, CENTRE_Y, 0));
        TextManager::startup();
    }
    ~CourseWindow() override
    {
        CGumpManager::shutdown();
        TextManager::shutdown();
    }

    static Bytes OpenCourse(std::uint32_t serial, std::uint16_t art, std::uint16_t width = 200,
                            std::uint16_t height = 150)
    {
        // The four fixed values are the corners of the world area shown, 864, 864 to 1312, 1312.
        // They are separate from the width and height of the picture, which the tests vary.
        return Build<PDSTRUCT_OPEN_COURSEGUMP>(serial, art, std::uint16_t{864}, std::uint16_t{864},
                                               std::uint16_t{1312}, std::uint16_t{1312}, width, height);
    }
    static Bytes Command(std::uint32_t serial, std::uint8_t command, std::uint8_t value, std::int16_t x, std::int16_t y)
    {
        return Build<PDSTRUCT_MAP_COMMAND>(serial, command, value, x, y);
    }
    CCourseGump* Window() const
    {
        // Null means that no course is open for the map, which several tests expect as their
        // result.
        return map->pMapGump != nullptr ? static_cast<CCourseGump*>(map->pMapGump) : nullptr;
    }

    CMapObj* map = nullptr;
};

TEST_F(CourseWindow, TheParchmentOpensAWindowOfTheMapsSizeAtTheTopLeft)
{
    Dispatch(OpenCourse(MAP, 5021));
    CCourseGump* course = Window();
    ASSERT_NE(course, nullptr);
    EXPECT_TRUE(course->IsCourseGump());
    EXPECT_EQ(CGumpManager::contains, course);
    EXPECT_EQ(course->x, 0);
    EXPECT_EQ(course->y, 0);
    // The window is the picture plus a fixed border of 44 across and 61 down, so 200 by 150
    // becomes 244 by 211.
    EXPECT_EQ(course->width, 200 + 44);
    EXPECT_EQ(course->height, 150 + 61);
    EXPECT_EQ(course->pObj, map);
    EXPECT_STREQ(course->name, "Course gump");
    EXPECT_EQ(course->worldX1, 864);
    EXPECT_EQ(course->worldY2, 1312);
    EXPECT_FALSE(course->editMode);
    EXPECT_EQ(course->clearButton->active, 0);
}

TEST_F(CourseWindow, NothingOpensForAnotherItemALowArtAMissingArtOrACutPacket)
{
    // Each packet has one fault: an item that is no map, an art just below the limit of 5021, an
    // art that does not exist, and a serial that no item has. The last, built below, is one byte
    // short.
    Dispatch(OpenCourse(ORB, 5021));
    Dispatch(OpenCourse(MAP, 5020));
    Dispatch(OpenCourse(MAP, 60000));
    Dispatch(OpenCourse(0x40000999, 5021));
    Bytes cut = OpenCourse(MAP, 5021);
    cut.pop_back();
    Dispatch(cut);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(CGumpManager::contains, nullptr);
}

TEST_F(CourseWindow, TheMapIsHeldToTheScreen)
{
    Dispatch(OpenCourse(MAP, 5021, 60000, 60000));
    ASSERT_NE(Window(), nullptr);
    // The limit holds for the whole window with its border: the width is 640, not 640 + 44.
    EXPECT_EQ(Window()->width, 640);
    EXPECT_EQ(Window()->height, 480);
}

TEST_F(CourseWindow, ANewCourseReplacesTheOneShown)
{
    Dispatch(OpenCourse(MAP, 5021));
    Dispatch(OpenCourse(MAP, 5021, 100, 100));
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->width, 144);
    // A null next pointer shows that the old window has left the list and is not merely covered by
    // the new one.
    EXPECT_EQ(CGumpManager::contains->pNext, nullptr);
}

TEST_F(CourseWindow, PinCommandsEditThePinsInWindowCoordinates)
{
    Dispatch(OpenCourse(MAP, 5021));
    struct Step {
        // Steps build on each other. Window positions are the picture's plus 24 and 31, so 10, 20
        // becomes 34, 51. Command 1 appends whatever its value, 2 inserts at the index in value, 3
        // moves that pin, 4 removes it and 5 clears all. Removing index 7 of two pins, or sending
        // 0, 6 or 9, changes nothing.
        std::uint8_t command, value;
        std::int16_t x, y;
        std::vector<std::pair<int, int>> pins;
    } const steps[] = {
        {1, 0, 10, 20, {{34, 51}}},
        {1, 9, 30, 40, {{34, 51}, {54, 71}}},
        {2, 1, 0, 0, {{34, 51}, {24, 31}, {54, 71}}},
        {3, 2, 100, 5, {{34, 51}, {24, 31}, {124, 36}}},
        {4, 0, 0, 0, {{24, 31}, {124, 36}}},
        {4, 7, 0, 0, {{24, 31}, {124, 36}}},
        {0, 0, 1, 1, {{24, 31}, {124, 36}}},
        {6, 0, 1, 1, {{24, 31}, {124, 36}}},
        {9, 0, 1, 1, {{24, 31}, {124, 36}}},
        {5, 0, 0, 0, {}},
    };
    for (const Step& step : steps) {
        Dispatch(Command(MAP, step.command, step.value, step.x, step.y));
        std::vector<std::pair<int, int>> pins;
        for (const MAP_PIN* pin = map->pins; pin != nullptr; pin = pin->next)
            pins.emplace_back(static_cast<std::int16_t>(pin->x), static_cast<std::int16_t>(pin->y));
        // The command is widened to int because a stream would print a byte as a character.
        EXPECT_EQ(pins, step.pins) << int{step.command};
        EXPECT_EQ(map->numPins, static_cast<int>(step.pins.size()));
    }
}

TEST_F(CourseWindow, EditModeFollowsTheServerAndARefusalIsSaid)
{
    Dispatch(OpenCourse(MAP, 5021));
    CCourseGump* course = Window();
    Dispatch(Command(MAP, 7, 1, 0, 0));
    EXPECT_TRUE(course->editMode);
    EXPECT_EQ(course->editButton->curFrame, 1);
    EXPECT_EQ(course->clearButton->active, 1);
    // The button is centred again for the art it now shows: half the window's 244 is 122, less
    // half the width of that art.
    EXPECT_EQ(course->editButton->x, course->width / 2 - GumpArtSize(CCourseGump::EDIT_ON_ART).width / 2);
    // Only the value 1 has been seen to turn editing on; 2 turns it off, so the value cannot be
    // read as a plain nonzero flag.
    Dispatch(Command(MAP, 7, 2, 0, 0));
    EXPECT_FALSE(course->editMode);
    EXPECT_EQ(course->editButton->curFrame, 0);
    EXPECT_EQ(course->clearButton->active, 0);
    Dispatch(Command(MAP, 8, 0, 0, 0));
    ASSERT_NE(TextManager::textbufend, nullptr);
    EXPECT_STREQ(TextManager::textbufend->text, "Request to edit denied.");
}

TEST_F(CourseWindow, CommandsForAMapWithoutAWindowOrForAnotherItemAreDropped)
{
    Dispatch(Command(MAP, 1, 0, 10, 10));
    Dispatch(Command(ORB, 1, 0, 10, 10));
    // The pin must not be stored on the map item either, or it would appear when a course is
    // opened later.
    EXPECT_EQ(map->numPins, 0);
}

TEST_F(CourseWindow, AReleasedMapItemTakesItsWindowWithIt)
{
    Dispatch(OpenCourse(MAP, 5021));
    ASSERT_NE(Window(), nullptr);
    map->Release();
    // Cleared at once, so that Window() cannot reach the released item through a stale pointer.
    map = nullptr;
    EXPECT_EQ(CGumpManager::contains, nullptr);
}

TEST_F(CourseWindow, ClosingTheWindowUnregistersItFromTheMap)
{
    Dispatch(OpenCourse(MAP, 5021));
    // The window's destructor has to clear the map's pointer. Otherwise the next course packet for
    // this map would find a window that no longer exists.
    delete Window();
    EXPECT_EQ(map->pMapGump, nullptr);
}

// The scripted server's map item: reported at the world entry, its use opens the course with four
// pins, and a request to edit is granted.
class ServedCourse : public WorldPackets {
protected:
    ServedCourse() { CGumpManager::startup(); }
    ~ServedCourse() override { CGumpManager::shutdown(); }
};

TEST_F(ServedCourse, TheServersMapItemOpensItsCourseWithFourPinsAndGrantsEditing)
{
    const testserver::CourseResponder server;
    // The entry packets must be dispatched first, since they create the map item that is looked up
    // by serial below.
    for (const testserver::WirePacket& packet : server.Enter())
        Dispatch(packet);
    auto* served = CObjectManager::GetDynamicObjById(testserver::CourseResponder::MAP);
    ASSERT_NE(served, nullptr);
    // The static_cast that follows checks nothing itself, so the kind of object is established
    // here.
    ASSERT_TRUE(served->IsMap());
    auto* servedMap = static_cast<CMapObj*>(served);
    // The bytes after 0x06 are the serial 0x40000105, most significant byte first, as in a
    // client's request to use that item.
    for (const testserver::WirePacket& packet : server.Answer({0x06, 0x40, 0x00, 0x01, 0x05}))
        Dispatch(packet);
    ASSERT_NE(servedMap->pMapGump, nullptr);
    auto* course = static_cast<CCourseGump*>(servedMap->pMapGump);
    EXPECT_EQ(course->width, testserver::CourseResponder::MAP_WIDTH + 44);
    ASSERT_EQ(servedMap->numPins, 4);
    // The server sends pins in picture coordinates, so the same offsets of 24 and 31 apply to them
    // as to a single pin command.
    EXPECT_EQ(servedMap->pins->x, testserver::CourseResponder::PINS[0].x + 24);
    EXPECT_EQ(servedMap->pins->y, testserver::CourseResponder::PINS[0].y + 31);
    // Command 6 is the client's request to edit. Its coordinates are signed: 0xFFE8 is -24 and
    // 0xFFE1 is -31, which is the window point 0, 0 with the border offsets taken off.
    for (const testserver::WirePacket& packet : server.Answer({0x56, 0x40, 0x00, 0x01, 0x05, 6, 0, 0xFF, 0xE8, 0xFF, 0xE1}))
        Dispatch(packet);
    EXPECT_TRUE(course->editMode);
    // Using an item with another serial, 0x40000102, gets no packets, so the responder answers for
    // its own map alone.
    EXPECT_TRUE(server.Answer({0x06, 0x40, 0x00, 0x01, 0x02}).empty());
}

}  // namespace
