// The object and mobile packets, built with the codec and handed to the real dispatch over the
// sample world: objects in the world with every optional field, mobiles with and without their
// equipment, containers filled, items worn, destroyed and picked up, the map bounds, names and
// fights; and hostile packets, which are refused or clamped with a log line.

#include <gtest/gtest.h>

#include <string>

#include "gui/barkgump.h"
#include "gui/gump.h"
#include "gui/gumpmanager.h"
#include "net/netglobals.h"
#include "net/targeting.h"
#include "support/testsupport.h"
#include "world/combatmanager.h"
#include "world/corpse.h"
#include "world/expectedcorpse.h"
#include "worldpackets.h"

using namespace nettest;
using namespace worldtest;

namespace {

// Packet builders turn short descriptions into raw bytes, the tests hand those bytes to the
// dispatcher, and the outcome is read back by looking objects up by serial, by checking global
// state and by searching the log. The fixture helpers place chests and mobiles by dispatching
// packets too, so the starting scene has passed through the handlers under test. A log watch is
// created just before the dispatch whose message it has to catch. Drag, connection, targeting and
// combat state lives in globals, so tests that change it set it up by hand and mostly put it back
// at the end.
constexpr std::uint16_t u16(int value)
{
    return static_cast<std::uint16_t>(value);
}
// The packet builders take a field's width from the argument's type, so a bare int literal would
// be written too wide. These casts keep the layout right.
constexpr std::uint8_t u8(int value)
{
    return static_cast<std::uint8_t>(value);
}

// Mobiles take serials from here upwards (MOBILE + 1 and so on), while ItemSerial(n) gives
// 0x40000000 + n, so the two ranges do not meet in these tests.
constexpr std::uint32_t MOBILE = 0x00001000;
// Two tiles east of the player's column, and one row off in Y. Because the default position
// differs from the player's own, a packet wrongly applied to the player shows up in its
// coordinates.
constexpr std::uint16_t X = u16(CENTRE_X + 2);
constexpr std::uint16_t Y = u16(CENTRE_Y + 1);

// The optional fields of 0x1A, one bit each.
enum OptionalField : int { INCREMENT = 1, AMOUNT = 2, DIRECTION = 4, HUE = 8, FLAGS = 16, ALL_FIELDS = 31 };

// Describes one report for positional initialisation: serial, graphic, field mask, then the
// optional values in the order below. A value is sent only when its bit is set in the mask; z is
// sent regardless. The defaults differ from what the handler assumes for an absent field, such as
// amount 500 against 1, so a mix-up between the two cannot pass unnoticed.
struct ObjectReport {
    std::uint32_t serial;
    std::uint16_t graphic;
    int fields;
    std::uint8_t increment = 3;
    std::uint16_t amount = 500;
    // Facing 2 with the run bit 0x80.
    std::uint8_t direction = 0x82;
    std::int8_t z = -3;
    std::uint16_t hue = 33;
    std::uint8_t flags = 0x20;
};

// 0x1A as a server lays it out: each optional field announced by a bit of an earlier field.
Bytes ObjectPacket(const ObjectReport& r, std::uint16_t x = X, std::uint16_t y = Y)
{
    PacketStorage<PDSTRUCT_MOVE> packet;
    InitPacket(&packet, PDSTRUCT_MOVE::TYPE);
    // The top bit of the serial announces the amount: 0x40000001 goes out as 0xC0000001. The
    // reader has to strip it before looking the object up.
    AddToPacket(&packet, r.serial | ((r.fields & AMOUNT) != 0 ? 0x80000000u : 0u));
    // The top bit of the graphic announces the increment, which follows at once, ahead of the
    // amount, although the amount's bit came earlier.
    AddToPacket(&packet, u16(r.graphic | ((r.fields & INCREMENT) != 0 ? 0x8000 : 0)));
    if ((r.fields & INCREMENT) != 0)
        AddToPacket(&packet, r.increment);
    if ((r.fields & AMOUNT) != 0)
        AddToPacket(&packet, r.amount);
    // The top bit of x announces the direction, so x itself must stay below 0x8000.
    AddToPacket(&packet, u16(x | ((r.fields & DIRECTION) != 0 ? 0x8000 : 0)));
    // y carries two announcements, 0x8000 for the hue and 0x4000 for the flags, which leaves 14
    // bits for the coordinate.
    AddToPacket(&packet,
                u16(y | ((r.fields & HUE) != 0 ? 0x8000 : 0) | ((r.fields & FLAGS) != 0 ? 0x4000 : 0)));
    if ((r.fields & DIRECTION) != 0)
        AddToPacket(&packet, r.direction);
    // z has no announcing bit and sits between the optional direction and the optional hue, so a
    // reader that misjudges the direction also gets z wrong.
    AddToPacket(&packet, r.z);
    if ((r.fields & HUE) != 0)
        AddToPacket(&packet, r.hue);
    if ((r.fields & FLAGS) != 0)
        AddToPacket(&packet, r.flags);
    // An EXPECT is used because ASSERT macros return without a value and cannot stand in a
    // function that returns Bytes.
    EXPECT_TRUE(FinishPacket(&packet));
    return Bytes(packet.data, packet.data + PacketLength(&packet));
}

int OptionalBytes(int fields)
{
    // Increment, direction and flags take one byte, amount and hue two. ALL_FIELDS therefore gives
    // 1 + 2 + 1 + 2 + 1 = 7.
    return ((fields & INCREMENT) != 0 ? 1 : 0) + ((fields & AMOUNT) != 0 ? 2 : 0) +
           ((fields & DIRECTION) != 0 ? 1 : 0) + ((fields & HUE) != 0 ? 2 : 0) + ((fields & FLAGS) != 0 ? 1 : 0);
}

// One entry of a mobile's item list: 4 + 2 + 1 = 7 bytes, or 9 when a hue is announced.
struct WornItem {
    std::uint32_t serial;
    std::uint16_t graphic;
    std::uint8_t layer;
    std::uint16_t hue;  // 0: none announced
};

// 0x78: the mobile, then its items ended by a zero serial (unless `ended` is false).
Bytes DressedMobilePacket(std::uint32_t serial, const std::vector<WornItem>& items, bool ended = true,
                          std::uint8_t direction = 2, std::uint8_t flags = 0, std::int8_t notoriety = 1)
{
    PacketStorage<PDSTRUCT_EQUIPPED_MOB> packet;
    InitPacket(&packet, PDSTRUCT_EQUIPPED_MOB::TYPE);
    // The argument order is the wire order: serial, body, x, y, z, direction, hue, flags,
    // notoriety. The explicit types set the field widths.
    AddFieldsToPacket(&packet, serial, u16(HUMAN_BODY), X, Y, std::int8_t{0}, direction, u16(0), flags, notoriety);
    for (const WornItem& item : items) {
        AddToPacket(&packet, item.serial);
        // Here the top bit of the graphic announces a hue, unlike in 0x1A, where the same bit
        // announces the increment.
        AddToPacket(&packet, u16(item.graphic | (item.hue != 0 ? 0x8000 : 0)));
        AddToPacket(&packet, item.layer);
        if (item.hue != 0)
            AddToPacket(&packet, item.hue);
    }
    // Without the zero serial the list simply runs to the end of the packet, the other way a
    // reader has to be able to stop.
    if (ended)
        AddToPacket(&packet, std::uint32_t{0});
    EXPECT_TRUE(FinishPacket(&packet));
    return Bytes(packet.data, packet.data + PacketLength(&packet));
}

Bytes NakedMobilePacket(std::uint32_t serial, std::uint16_t x, std::uint16_t y, std::uint8_t direction,
                        std::uint8_t flags, std::int8_t notoriety)
{
    // The same leading fields as the dressed packet but with no item list, so nothing follows the
    // notoriety. Position is a parameter here because tests use this packet to move a mobile.
    return Build<PDSTRUCT_NAKED_MOB>(serial, u16(HUMAN_BODY), x, y, std::int8_t{0}, direction, u16(0), flags,
                                     notoriety);
}

// The container is named per entry and not once for the packet, so a single list can address
// several containers. The test of containers that hold themselves relies on this.
struct ContentsItem {
    std::uint32_t serial;
    std::uint16_t graphic;
    std::uint16_t x;
    std::uint16_t y;
    std::uint32_t container;
};

void AddContentsItem(PDSTRUCT* packet, const ContentsItem& item)
{
    // Writes 19 bytes per entry, with amount 1 and hue 0 fixed because no contents test varies
    // them.
    AddFieldsToPacket(packet, item.serial, item.graphic, std::int8_t{0}, u16(1), item.x, item.y, item.container,
                      u16(0));
}

// 0x3C with the count given (by default the number of items).
Bytes ContentsPacket(const std::vector<ContentsItem>& items, int count = -1)
{
    PacketStorage<PDSTRUCT_MULTI_OBJ_TO_OBJ> packet;
    InitPacket(&packet, PDSTRUCT_MULTI_OBJ_TO_OBJ::TYPE);
    // A negative count means the true number of items. Zero cannot serve as that marker, since it
    // is itself a count that can be announced. A count larger than the list makes the packet claim
    // items it does not hold.
    AddToPacket(&packet, u16(count >= 0 ? count : static_cast<int>(items.size())));
    for (const ContentsItem& item : items)
        AddContentsItem(&packet, item);
    EXPECT_TRUE(FinishPacket(&packet));
    return Bytes(packet.data, packet.data + PacketLength(&packet));
}

// 0x98 with the first `count` bytes of a name.
Bytes NamePacket(std::uint32_t serial, const char* name, int count)
{
    PacketStorage<PDSTRUCT_MOBNAME> packet;
    InitPacket(&packet, PDSTRUCT_MOBNAME::TYPE);
    AddToPacket(&packet, serial);
    // The bytes are copied as counted, so the caller decides whether the terminating zero goes
    // along: "Tamsin" needs 7 to include it, and 6 leaves it out.
    AddToPacket(&packet, name, count);
    EXPECT_TRUE(FinishPacket(&packet));
    return Bytes(packet.data, packet.data + PacketLength(&packet));
}

Bytes EquipPacket(std::uint32_t item, std::uint16_t graphic, std::int8_t increment, std::uint8_t layer,
                  std::uint32_t mobile, std::uint16_t hue = 0)
{
    // Layer 0 is the slot of the item being held in a drag; the tests use the higher layers for
    // worn items.
    return Build<PDSTRUCT_EQUIP_ITEM>(item, graphic, increment, layer, mobile, hue);
}

class ObjectPackets : public WorldPackets {
protected:
    // A chest in the world next to the player.
    static CContainerObj* PlaceChest(std::uint32_t serial = ItemSerial(1))
    {
        // A field mask of 0 sends no optional field, so the chest stands at X, Y with z -3 and the
        // handler's defaults for the rest.
        Dispatch(ObjectPacket({serial, item::CHEST, 0}));
        return Container(serial);
    }
    // A mobile standing next to the player.
    static CMobile* PlaceMobile(std::uint32_t serial = MOBILE)
    {
        // The empty item list still ends with serial 0, so the mobile arrives wearing nothing. A
        // mobile update would not do here, because it creates no mobile.
        Dispatch(DressedMobilePacket(serial, {}));
        return Mobile(serial);
    }
    static std::string NewestSystemText()
    {
        // Reads the head of the bark list that belongs to no object. An empty string stands for no
        // text at all, so comparisons need no null check.
        return CGumpManager::pNullBarks != nullptr ? CGumpManager::pNullBarks->text.chars() : "";
    }
};

TEST_F(ObjectPackets, AnObjectReportReadsEveryOptionalFieldItsFlagsAnnounce)
{
    // Runs through all 32 combinations, because each optional field shifts the position of those
    // after it.
    for (int fields = 0; fields <= ALL_FIELDS; ++fields) {
        SCOPED_TRACE(fields);
        // A new serial per round means a new object, so a value left from the previous round
        // cannot hide a field that was not read.
        const ObjectReport report{ItemSerial(100 + fields), item::ORB, fields};
        const Bytes packet = ObjectPacket(report);
        // The fixed part is 3 header bytes plus serial 4, graphic 2, x 2, y 2 and z 1, making 14.
        // With every field present the packet is 21 bytes long.
        EXPECT_EQ(packet.size(), 14u + static_cast<std::size_t>(OptionalBytes(fields)));
        Dispatch(packet);
        const CDynamicObj* object = Find(report.serial);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->objectType, item::ORB);
        EXPECT_EQ(object->increment, (fields & INCREMENT) != 0 ? report.increment : 0);
        // An absent amount means one object, not zero; the other absent fields fall back to 0.
        EXPECT_EQ(object->amount, (fields & AMOUNT) != 0 ? report.amount : 1);
        EXPECT_EQ(object->direction, (fields & DIRECTION) != 0 ? report.direction : 0);
        EXPECT_EQ(object->hue, (fields & HUE) != 0 ? report.hue : 0);
        EXPECT_EQ(object->status, (fields & FLAGS) != 0 ? report.flags : 0);
        // The flag bits of x and y are not part of the position.
        EXPECT_EQ(object->locX, X);
        EXPECT_EQ(object->locY, Y);
        EXPECT_EQ(object->locZ, report.z);
        EXPECT_EQ(object->inVoid, 0);
    }
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ObjectPackets, AReportOfThePlayerIsIgnored)
{
    // The report carries X, Y and every optional field, so applying it would either move the
    // player or queue a step. Both are checked.
    Dispatch(ObjectPacket({PLAYER_SERIAL, HUMAN_BODY, ALL_FIELDS}));
    EXPECT_EQ(pPlayerObject->locX, CENTRE_X);
    EXPECT_EQ(pPlayerObject->locY, CENTRE_Y);
    EXPECT_EQ(pPlayerObject->numSteps, 0);
}

TEST_F(ObjectPackets, AMobilesDirectionKeepsOnlyItsFacingAndRunBit)
{
    // Only DIRECTION is set, so the 0 and 1 before 0xFF are unsent placeholders for increment and
    // amount. Of 0xFF the low three bits give facing 7, bit 0x80 gives running 1, and the bits
    // between are dropped.
    Dispatch(ObjectPacket({MOBILE, HUMAN_BODY, DIRECTION, 0, 1, 0xFF}));
    const CMobile* mobile = Mobile(MOBILE);
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(mobile->direction, 7);
    EXPECT_EQ(mobile->running, 1);
}

TEST_F(ObjectPackets, AnObjectReportShortOfItsAnnouncedFieldsIsDropped)
{
    for (int fields = 0; fields <= ALL_FIELDS; ++fields) {
        SCOPED_TRACE(fields);
        const ektest::LogWatch log;
        const ObjectReport report{ItemSerial(200 + fields), item::ORB, fields};
        // One missing byte must be enough to drop the report, whichever field comes last. With
        // mask 0 that byte is z, so the fixed part is covered as well as the optional fields.
        Dispatch(CutShort(ObjectPacket(report), 1));
        EXPECT_EQ(Find(report.serial), nullptr);
        EXPECT_TRUE(log.contains("PacketManager::HandlePacket(PDSTRUCT_MOVE*): packet 0x1A of"));
    }
}

TEST_F(ObjectPackets, ADressedMobileWearsItsItemsAndSkipsLayersPastTheLast)
{
    const ektest::LogWatch log;
    // The entry on layer 200 is placed before the last one on purpose: the arrow on layer 1 is
    // read correctly only if the reader steps over the skipped item's full length.
    Dispatch(DressedMobilePacket(MOBILE, {
                                             {ItemSerial(1), item::BREAD, 5, 0},
                                             {ItemSerial(2), item::BACKPACK, 21, 0x0021},
                                             {ItemSerial(3), item::ORB, 200, 0},
                                             {ItemSerial(4), item::ARROW, 1, 4000},
                                         }));
    const CMobile* mobile = Mobile(MOBILE);
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(mobile->equippedItem[5], Find(ItemSerial(1)));
    ASSERT_NE(mobile->equippedItem[21], nullptr);
    EXPECT_TRUE(mobile->equippedItem[21]->IsContainer());
    EXPECT_EQ(mobile->equippedItem[21]->hue, 0x0021);
    EXPECT_EQ(mobile->equippedItem[1], Find(ItemSerial(4)));
    // A hue from the packet goes through MakeHueValid before it is stored, so the expected value
    // is computed the same way and not written as 4000.
    EXPECT_EQ(mobile->equippedItem[1]->hue, MakeHueValid(4000));
    EXPECT_EQ(mobile->armed, 1);
    // A skipped item must leave no object behind, not merely an empty layer.
    EXPECT_EQ(Find(ItemSerial(3)), nullptr);
    EXPECT_TRUE(log.contains("item 0x40000003 on layer 200, past the last layer; skipped."));
    EXPECT_NE(mobile->inList, 0);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ObjectPackets, ADressingReportMovesAKnownItemAndReplacesWhatWasOnTheLayer)
{
    CContainerObj* chest = PlaceChest();
    // Item 5 starts inside the chest, so wearing it later has to unlink it from a container first.
    Dispatch(Build<PDSTRUCT_OBJ_TO_OBJ>(ItemSerial(5), item::ORB, std::int8_t{0}, u16(1), u16(10), u16(10),
                                        ItemSerial(1), u16(0)));
    Dispatch(DressedMobilePacket(MOBILE, {{ItemSerial(6), item::ARROW, 2, 0}}));
    // Layer 2 already holds item 6 at this point. Item 5 takes the slot, and item 6 is removed
    // from the world, not just taken off.
    Dispatch(DressedMobilePacket(MOBILE, {{ItemSerial(5), item::ORB, 2, 0}}));
    const CMobile* mobile = Mobile(MOBILE);
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(mobile->equippedItem[2], Find(ItemSerial(5)));
    EXPECT_EQ(chest->contents, nullptr);
    EXPECT_EQ(Find(ItemSerial(6)), nullptr);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ObjectPackets, AnItemListStopsAtTheEndOfThePacketAsWellAsAtSerialZero)
{
    // Both items are complete and only the closing zero serial is absent, so the end of the packet
    // must count as a normal end of the list.
    Dispatch(DressedMobilePacket(MOBILE, {{ItemSerial(1), item::ORB, 3, 0}, {ItemSerial(2), item::ARROW, 4, 0}},
                                 false));
    ASSERT_NE(Mobile(MOBILE), nullptr);
    EXPECT_NE(Find(ItemSerial(2)), nullptr);

    // An item cut short by the packet's end is not read.
    const ektest::LogWatch log;
    // The hue makes this entry 9 bytes long. Cutting one leaves serial, graphic, layer and half a
    // hue, and the mobile itself must still be created from the intact leading part.
    Dispatch(CutShort(DressedMobilePacket(MOBILE + 1, {{ItemSerial(3), item::ORB, 3, 0x21}}, false), 1));
    ASSERT_NE(Mobile(MOBILE + 1), nullptr);
    EXPECT_EQ(Find(ItemSerial(3)), nullptr);
    EXPECT_TRUE(log.contains("the item list ends inside an item; the rest is dropped."));

    // After serial 0 nothing is read.
    PacketStorage<PDSTRUCT_EQUIPPED_MOB> packet;
    InitPacket(&packet, PDSTRUCT_EQUIPPED_MOB::TYPE);
    // The item after the zero serial is complete and well formed, so nothing but the zero can be
    // the reason it is not read.
    AddFieldsToPacket(&packet, MOBILE + 2, u16(HUMAN_BODY), X, Y, std::int8_t{0}, u8(2), u16(0), u8(0),
                      std::int8_t{1}, std::uint32_t{0}, ItemSerial(4), item::ORB, u8(3));
    ASSERT_TRUE(FinishPacket(&packet));
    Dispatch(Bytes(packet.data, packet.data + PacketLength(&packet)));
    EXPECT_EQ(Find(ItemSerial(4)), nullptr);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ObjectPackets, OnlyItemsAreWorn)
{
    // The second mobile has to exist beforehand; otherwise its serial would be unknown and could
    // be taken for a new item.
    PlaceMobile(MOBILE + 1);
    const ektest::LogWatch log;
    // Three wearers' mistakes in one list: the player, another mobile, and the mobile wearing
    // itself, which would make it its own holder.
    Dispatch(DressedMobilePacket(MOBILE, {{PLAYER_SERIAL, item::ORB, 3, 0},
                                          {MOBILE + 1, item::ORB, 4, 0},
                                          {MOBILE, item::ORB, 6, 0}}));
    const CMobile* mobile = Mobile(MOBILE);
    ASSERT_NE(mobile, nullptr);
    for (const CDynamicObj* worn : mobile->equippedItem)
        EXPECT_EQ(worn, nullptr);
    EXPECT_EQ(pPlayerObject->containedBy, nullptr);
    EXPECT_EQ(Mobile(MOBILE + 1)->containedBy, nullptr);
    EXPECT_TRUE(log.contains("object 0x00000100 cannot be worn by 0x00001000; skipped."));
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ObjectPackets, TheDressedPlayerTakesOnlyItsStatusAndItsItems)
{
    // The packet also carries position X, Y and direction 4. The player's position must not follow
    // it, neither by a jump nor by a queued step.
    Dispatch(DressedMobilePacket(PLAYER_SERIAL, {{ItemSerial(1), item::BACKPACK, 21, 0}}, true, 4, 0x40));
    EXPECT_EQ(pPlayerObject->status, 0x40);
    EXPECT_EQ(pPlayerObject->locX, CENTRE_X);
    EXPECT_EQ(pPlayerObject->numSteps, 0);
    EXPECT_EQ(pPlayerObject->equippedItem[21], Find(ItemSerial(1)));
    EXPECT_NE(pPlayerObject->inList, 0);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ObjectPackets, AMobileUpdateNeverCreatesAMobile)
{
    Dispatch(NakedMobilePacket(MOBILE, X, Y, 2, 0, 3));
    EXPECT_EQ(Find(MOBILE), nullptr);

    CMobile* mobile = PlaceMobile();
    ASSERT_NE(mobile, nullptr);
    // A known mobile does not jump to the reported tile: the position is queued as a step. The
    // step stores facing and run bit together in one byte, while the mobile itself keeps them in
    // two fields.
    Dispatch(NakedMobilePacket(MOBILE, u16(X + 1), Y, 0xFA, 0, 3));
    EXPECT_EQ(mobile->notoriety, 3);
    ASSERT_EQ(mobile->numSteps, 1);
    EXPECT_EQ(mobile->steps[0].x, X + 1);
    EXPECT_EQ(mobile->steps[0].direction, 0x82);  // 0xFA: facing 2 with the run bit

    // For the player the same packet updates status and notoriety but leaves position and step
    // queue alone, even with a position several tiles away.
    Dispatch(NakedMobilePacket(PLAYER_SERIAL, u16(X + 5), Y, 2, 0x80, 5));
    EXPECT_EQ(pPlayerObject->status, 0x80);
    EXPECT_EQ(pPlayerObject->notoriety, 5);
    EXPECT_EQ(pPlayerObject->locX, CENTRE_X);
    EXPECT_EQ(pPlayerObject->numSteps, 0);
}

TEST_F(ObjectPackets, ACorpseRecordsWhatItWearsOnLayersOfItsTable)
{
    // The amount field carries HUMAN_BODY here; for a corpse it is not a stack size.
    Dispatch(ObjectPacket({ItemSerial(1), CORPSE_OBJ, AMOUNT, 0, HUMAN_BODY}));
    auto* corpse = static_cast<CCorpse*>(Find(ItemSerial(1)));
    ASSERT_NE(corpse, nullptr);
    ASSERT_TRUE(corpse->IsCorpse());
    const ektest::LogWatch log;
    // Entries are pairs of layer and serial, ended by layer 0. Layer 25 is the last one the table
    // takes and 26 the first it refuses. A refused entry does not end the list, as the message for
    // layer 200 after it shows.
    Dispatch(Build<PDSTRUCT_CORPSE_EQ>(ItemSerial(1), u8(1), ItemSerial(10), u8(25), ItemSerial(11), u8(26),
                                       ItemSerial(12), u8(200), ItemSerial(13), u8(0)));
    EXPECT_EQ(corpse->layerSerials[1], ItemSerial(10));
    EXPECT_EQ(corpse->layerSerials[25], ItemSerial(11));
    EXPECT_TRUE(log.contains("layer 26 of corpse 0x40000001 is past its table; skipped."));
    EXPECT_TRUE(log.contains("layer 200 of corpse 0x40000001 is past its table; skipped."));

    // At most 40 entries are read.
    PacketStorage<PDSTRUCT_CORPSE_EQ> packet;
    InitPacket(&packet, PDSTRUCT_CORPSE_EQ::TYPE);
    AddToPacket(&packet, ItemSerial(1));
    // The first 40 entries all write layer 2, so the last of them wins: 100 + 39 = 139. The 41st
    // names layer 3, which would become non-zero if the limit were off by one.
    for (int entry = 0; entry < 41; ++entry)
        AddFieldsToPacket(&packet, u8(entry < 40 ? 2 : 3), ItemSerial(static_cast<std::uint32_t>(100 + entry)));
    ASSERT_TRUE(FinishPacket(&packet));
    Dispatch(Bytes(packet.data, packet.data + PacketLength(&packet)));
    EXPECT_EQ(corpse->layerSerials[2], ItemSerial(139));
    EXPECT_EQ(corpse->layerSerials[3], 0u);
}

TEST_F(ObjectPackets, DestroyingRemovesAnObjectButNeverThePlayer)
{
    PlaceChest();
    Dispatch(Build<PDSTRUCT_DESTROY_OBJECT>(ItemSerial(1)));
    EXPECT_EQ(Find(ItemSerial(1)), nullptr);
    Dispatch(Build<PDSTRUCT_DESTROY_OBJECT>(PLAYER_SERIAL));
    // A serial that names nothing must pass without effect.
    Dispatch(Build<PDSTRUCT_DESTROY_OBJECT>(ItemSerial(99)));
    EXPECT_EQ(Find(PLAYER_SERIAL), pPlayerObject);
    EXPECT_EQ(pPlayerObject->inVoid, 0);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ObjectPackets, DestroyingTheHeldItemEndsTheDrag)
{
    // Equipping the player on layer 0 puts the item in its hand without a real pick-up, so the
    // drag flag is set by hand below.
    Dispatch(EquipPacket(ItemSerial(1), item::ORB, 0, 0, PLAYER_SERIAL));
    ASSERT_EQ(pPlayerObject->equippedItem[0], Find(ItemSerial(1)));
    CObjectManager::inDrag = 1;
    Dispatch(Build<PDSTRUCT_DESTROY_OBJECT>(ItemSerial(1)));
    EXPECT_EQ(CObjectManager::inDrag, 0);
    EXPECT_EQ(pPlayerObject->equippedItem[0], nullptr);

    // Another item leaves the drag alone.
    PlaceChest(ItemSerial(2));
    CObjectManager::inDrag = 1;
    Dispatch(Build<PDSTRUCT_DESTROY_OBJECT>(ItemSerial(2)));
    EXPECT_EQ(CObjectManager::inDrag, 1);
    // The flag is static and outlives the test, so it is cleared for the next one.
    CObjectManager::inDrag = 0;
}

TEST_F(ObjectPackets, AMobileWhoseCorpseIsExpectedStays)
{
    CMobile* mobile = PlaceMobile();
    ASSERT_NE(mobile, nullptr);
    // While a corpse is expected for this mobile, a destroy packet for it has no effect.
    ExpectCorpse(ItemSerial(50), MOBILE, 0, 1);
    Dispatch(Build<PDSTRUCT_DESTROY_OBJECT>(MOBILE));
    EXPECT_EQ(Find(MOBILE), mobile);
    // The same packet is sent again with nothing else changed, which proves that the pending
    // expectation alone kept the mobile.
    expectedCorpses.clear();
    Dispatch(Build<PDSTRUCT_DESTROY_OBJECT>(MOBILE));
    EXPECT_EQ(Find(MOBILE), nullptr);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ObjectPackets, AnItemGoesIntoItsContainer)
{
    CContainerObj* chest = PlaceChest();
    // Set beforehand so that the check after the dispatch shows the handler clearing it.
    isDoingMulti = 1;
    // Inside a container the two position words are the item's place in that container, 30 and 40
    // here, and not map tiles.
    Dispatch(Build<PDSTRUCT_OBJ_TO_OBJ>(ItemSerial(2), item::ARROW, std::int8_t{0}, u16(7), u16(30), u16(40),
                                        ItemSerial(1), u16(0x21)));
    EXPECT_EQ(isDoingMulti, 0);
    const CDynamicObj* arrows = Find(ItemSerial(2));
    ASSERT_NE(arrows, nullptr);
    EXPECT_EQ(arrows->containedBy, chest);
    EXPECT_EQ(arrows->amount, 7);
    EXPECT_EQ(arrows->locX, 30);
    EXPECT_EQ(arrows->locY, 40);
    EXPECT_EQ(arrows->hue, 0x21);
}

TEST_F(ObjectPackets, FillingAContainerTwiceReplacesItsContents)
{
    CContainerObj* chest = PlaceChest();
    const std::uint32_t c = ItemSerial(1);
    Dispatch(ContentsPacket({{ItemSerial(10), item::ORB, 1, 1, c},
                             {ItemSerial(11), item::ARROW, 2, 2, c},
                             {ItemSerial(12), item::BREAD, 3, 3, c}}));
    EXPECT_EQ(ContentsCount(chest), 3);
    EXPECT_EQ(isDoingMulti, 0);
    // Item 11 is in both lists, 13 is new, and 10 and 12 are missing. The new list is the whole
    // truth: missing items are destroyed, and the one that stays takes its new position.
    Dispatch(ContentsPacket({{ItemSerial(13), item::ORB, 4, 4, c}, {ItemSerial(11), item::ARROW, 5, 5, c}}));
    EXPECT_EQ(ContentsCount(chest), 2);
    EXPECT_EQ(Find(ItemSerial(10)), nullptr);
    EXPECT_EQ(Find(ItemSerial(12)), nullptr);
    EXPECT_EQ(Find(ItemSerial(11))->locX, 5);
    EXPECT_EQ(Find(ItemSerial(13))->containedBy, chest);

    // An empty list changes nothing.
    Dispatch(ContentsPacket({}));
    EXPECT_EQ(ContentsCount(chest), 2);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ObjectPackets, AContentsCountPastThePacketIsCutToTheItemsItHolds)
{
    CContainerObj* chest = PlaceChest();
    const std::uint32_t c = ItemSerial(1);
    // One more than the packet holds, and the largest count the field can carry. The second round
    // refills the same chest with the same serials, so the total must stay at 2.
    for (const int announced : {3, 0xFFFF}) {
        SCOPED_TRACE(announced);
        const ektest::LogWatch log;
        Dispatch(ContentsPacket({{ItemSerial(10), item::ORB, 1, 1, c}, {ItemSerial(11), item::ARROW, 2, 2, c}},
                                announced));
        EXPECT_EQ(ContentsCount(chest), 2);
        EXPECT_TRUE(log.contains(std::to_string(announced) + " items announced, the packet holds 2; only those are read."));
    }
    // A half item at the end is not read either.
    Bytes packet = ContentsPacket({{ItemSerial(20), item::ORB, 1, 1, c}, {ItemSerial(21), item::ORB, 2, 2, c}});
    // The count still says 2, but item 21 lacks its last byte. The limit has to come from the
    // bytes present, rounded down to whole entries.
    Dispatch(CutShort(packet, 1));
    EXPECT_NE(Find(ItemSerial(20)), nullptr);
    EXPECT_EQ(Find(ItemSerial(21)), nullptr);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ObjectPackets, ContainersThatHoldThemselvesAreRefused)
{
    CContainerObj* chest = PlaceChest();
    // Puts the backpack inside the chest, so that putting the chest into the backpack would close
    // a loop in which following containedBy never ends.
    Dispatch(Build<PDSTRUCT_OBJ_TO_OBJ>(ItemSerial(2), item::BACKPACK, std::int8_t{0}, u16(1), u16(1), u16(1),
                                        ItemSerial(1), u16(0)));
    // The chest into its own backpack, the player into the chest, the chest into itself.
    const ektest::LogWatch log;
    Dispatch(ContentsPacket({{ItemSerial(1), item::CHEST, 1, 1, ItemSerial(2)},
                             {PLAYER_SERIAL, HUMAN_BODY, 1, 1, ItemSerial(1)},
                             {ItemSerial(1), item::CHEST, 1, 1, ItemSerial(1)}}));
    EXPECT_TRUE(log.contains("object 0x00000100 cannot go into container 0x40000001; skipped."));
    EXPECT_TRUE(log.contains("object 0x40000001 cannot go into container 0x40000001; skipped."));
    EXPECT_EQ(chest->containedBy, nullptr);
    // A refusal has to come before the object is taken out of the world; otherwise it would be
    // left in the void, belonging nowhere.
    EXPECT_EQ(chest->inVoid, 0);
    EXPECT_EQ(pPlayerObject->containedBy, nullptr);
    EXPECT_EQ(pPlayerObject->inVoid, 0);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ObjectPackets, ThePlayerHoldsWhatIsPutIntoItAndKeepsWhatItWears)
{
    Dispatch(EquipPacket(ItemSerial(1), item::BACKPACK, 0, 21, PLAYER_SERIAL));
    // The player acts as a container here. The next list replaces item 2 by item 3, but the
    // backpack worn on layer 21 is not part of those contents and must survive the replacement.
    Dispatch(ContentsPacket({{ItemSerial(2), item::ORB, 1, 1, PLAYER_SERIAL}}));
    Dispatch(ContentsPacket({{ItemSerial(3), item::ARROW, 2, 2, PLAYER_SERIAL}}));
    EXPECT_EQ(Find(ItemSerial(2)), nullptr);
    EXPECT_EQ(Find(ItemSerial(3))->containedBy, pPlayerObject);
    EXPECT_EQ(pPlayerObject->equippedItem[21], Find(ItemSerial(1)));
    EXPECT_EQ(pPlayerObject->inVoid, 0);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ObjectPackets, AnItemIsWornOnItsLayer)
{
    CMobile* mobile = PlaceMobile();
    ASSERT_NE(mobile, nullptr);
    Dispatch(EquipPacket(ItemSerial(1), item::ARROW, 0, 1, MOBILE, 0x21));
    EXPECT_EQ(mobile->equippedItem[1], Find(ItemSerial(1)));
    EXPECT_EQ(mobile->equippedItem[1]->hue, 0x21);
    EXPECT_NE(mobile->inList, 0);

    // Another mobile's known item keeps its graphic; the player's takes the reported one.
    Dispatch(EquipPacket(ItemSerial(1), item::ORB, 2, 3, MOBILE));
    EXPECT_EQ(mobile->equippedItem[3]->objectType, item::ARROW);
    EXPECT_EQ(mobile->equippedItem[3]->increment, 0);
    EXPECT_EQ(mobile->equippedItem[1], nullptr);
    // The two top bits set here are stripped from the graphic before it is stored. Moving the item
    // to the player must also clear the slot on the mobile that wore it.
    Dispatch(EquipPacket(ItemSerial(1), u16(0xC000 | item::ORB), 2, 3, PLAYER_SERIAL));
    EXPECT_EQ(pPlayerObject->equippedItem[3], Find(ItemSerial(1)));
    EXPECT_EQ(pPlayerObject->equippedItem[3]->objectType, item::ORB);
    EXPECT_EQ(pPlayerObject->equippedItem[3]->increment, 2);
    EXPECT_EQ(mobile->equippedItem[3], nullptr);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ObjectPackets, WearingIsRefusedForLayersPastTheLastMobilesAndUnknownWearers)
{
    CMobile* mobile = PlaceMobile();
    CContainerObj* chest = PlaceChest();
    ASSERT_NE(mobile, nullptr);
    const ektest::LogWatch log;
    Dispatch(EquipPacket(ItemSerial(5), item::ORB, 0, 200, MOBILE));
    Dispatch(EquipPacket(ItemSerial(5), item::ORB, 0, 30, MOBILE));
    EXPECT_EQ(Find(ItemSerial(5)), nullptr);
    EXPECT_TRUE(log.contains("item 0x40000005 on layer 200, past the last layer; skipped."));
    Dispatch(EquipPacket(PLAYER_SERIAL, item::ORB, 0, 3, MOBILE));
    EXPECT_EQ(pPlayerObject->containedBy, nullptr);
    EXPECT_EQ(pPlayerObject->inVoid, 0);
    // The wearer is unknown here, and in the next packet it is a chest. In neither case may item 6
    // be created, since nothing could wear it.
    Dispatch(EquipPacket(ItemSerial(6), item::ORB, 0, 3, MOBILE + 9));
    Dispatch(EquipPacket(ItemSerial(6), item::ORB, 0, 3, ItemSerial(1)));
    EXPECT_EQ(Find(ItemSerial(6)), nullptr);
    EXPECT_EQ(chest->contents, nullptr);
    EXPECT_TRUE(WorldListsConsistent());
}

// Fixture for tests in which the player's drag is under way and the server's answer decides how it
// ends.
class PickUpAnswers : public ObjectPackets {
protected:
    // Cleans up after a test that stopped half way, so that no drag window or drag flag reaches
    // the next test. Deleting a null pointer does nothing, so a finished drag needs no special
    // case.
    ~PickUpAnswers() override
    {
        delete CObjectManager::pDragGump;
        CObjectManager::inDrag = 0;
    }

    // Picks up an item as the player's drag does.
    static void PickUp(std::uint32_t serial)
    {
        CDynamicObj* item = Find(serial);
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_NE(item, nullptr);
        CObjectManager::GetObject(item, 0);
        // Picking up takes the object out of the world at once, before the server answers. A
        // refusal therefore has to recreate it from what was remembered, and pointers to the old
        // object must not be used afterwards.
        ASSERT_EQ(Find(serial), nullptr);
        ASSERT_EQ(CObjectManager::inDrag, 1);
    }
};

TEST_F(PickUpAnswers, ARefusedPickUpPutsTheItemBackWhereItWas)
{
    CContainerObj* chest = PlaceChest();
    CMobile* mobile = PlaceMobile();
    // Three items cover the three places a refusal can return something to: the ground, a
    // container and a worn layer. The orb has a hue and flags so that their restoring can be
    // checked too.
    Dispatch(ObjectPacket({ItemSerial(2), item::ORB, HUE | FLAGS, 0, 1, 0, 0, 0x21, 0x20}));
    Dispatch(Build<PDSTRUCT_OBJ_TO_OBJ>(ItemSerial(3), item::ARROW, std::int8_t{0}, u16(1), u16(30), u16(40),
                                        ItemSerial(1), u16(0)));
    Dispatch(EquipPacket(ItemSerial(4), item::ARROW, 0, 1, MOBILE));

    PickUp(ItemSerial(2));
    ASSERT_NE(CObjectManager::pDragGump, nullptr);
    EXPECT_TRUE(CObjectManager::pDragGump->IsDragGump());
    Dispatch(Build<PDSTRUCT_GETOBJ_FAILED>(u8(1)));
    // The drag window goes with the refusal.
    EXPECT_EQ(CObjectManager::pDragGump, nullptr);
    // Clearing the pointer is not enough: the window must also be gone from the manager's list.
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        EXPECT_FALSE(window->IsDragGump());
    // Looked up again by serial, because the object found here is not the one that was picked up.
    const CDynamicObj* orb = Find(ItemSerial(2));
    ASSERT_NE(orb, nullptr);
    EXPECT_EQ(orb->locX, X);
    EXPECT_EQ(orb->locY, Y);
    EXPECT_EQ(orb->hue, 0x21);
    EXPECT_EQ(orb->status, 0x20);
    EXPECT_EQ(orb->containedBy, nullptr);
    EXPECT_EQ(CObjectManager::inDrag, 0);
    EXPECT_EQ(NewestSystemText(), "That is too far away.");

    PickUp(ItemSerial(3));
    Dispatch(Build<PDSTRUCT_GETOBJ_FAILED>(u8(3)));
    ASSERT_NE(Find(ItemSerial(3)), nullptr);
    EXPECT_EQ(Find(ItemSerial(3))->containedBy, chest);
    EXPECT_EQ(Find(ItemSerial(3))->locX, 30);
    EXPECT_EQ(NewestSystemText(), "That item does not belong to you.  You'll have to steal it.");

    PickUp(ItemSerial(4));
    Dispatch(Build<PDSTRUCT_GETOBJ_FAILED>(u8(7)));
    EXPECT_EQ(mobile->equippedItem[1], Find(ItemSerial(4)));
    // The newest text is still the one from reason 3, so reason 7 puts the item back without
    // showing a different message.
    EXPECT_EQ(NewestSystemText(), "That item does not belong to you.  You'll have to steal it.");
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(PickUpAnswers, ARefusalWithoutAPickUpIsIgnored)
{
    const ektest::LogWatch log;
    // The remembered item is filled in but no pick-up was made. These values alone must not make
    // the handler create an object.
    CObjectManager::lockedId = ItemSerial(9);
    CObjectManager::lockedType = item::ORB;
    Dispatch(Build<PDSTRUCT_GETOBJ_FAILED>(u8(0)));
    EXPECT_EQ(Find(ItemSerial(9)), nullptr);
    EXPECT_TRUE(log.contains("no pick-up waits for an answer; ignored."));
}

TEST_F(PickUpAnswers, AHolderReleasedMeanwhileIsNotTouched)
{
    PlaceChest();
    Dispatch(Build<PDSTRUCT_OBJ_TO_OBJ>(ItemSerial(3), item::ARROW, std::int8_t{0}, u16(1), u16(30), u16(40),
                                        ItemSerial(1), u16(0)));
    PickUp(ItemSerial(3));
    // The chest that held the arrow goes while the answer is still pending. The refusal can then
    // not use the remembered holder: the item is given up, and the drag ends all the same.
    Dispatch(Build<PDSTRUCT_DESTROY_OBJECT>(ItemSerial(1)));
    const ektest::LogWatch log;
    Dispatch(Build<PDSTRUCT_GETOBJ_FAILED>(u8(0)));
    EXPECT_EQ(Find(ItemSerial(3)), nullptr);
    EXPECT_EQ(CObjectManager::inDrag, 0);
    EXPECT_TRUE(log.contains("the holder of item 0x40000003 has left the world; the item is not put back."));
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(PickUpAnswers, DropAnswersEndTheDrag)
{
    // A refused drop and an accepted one both end the drag, so one loop covers them. The flag is
    // set again in each round.
    for (const Bytes& answer : {Build<PDSTRUCT_DROPOBJ_FAILED>(u16(1), u16(2)), Build<PDSTRUCT_DROPOBJ_OK>()}) {
        CObjectManager::inDrag = 1;
        Dispatch(answer);
        EXPECT_EQ(CObjectManager::inDrag, 0);
    }
}

TEST_F(ObjectPackets, TheMapBoundsChangeAndTheViewKeepsItsCentre)
{
    isConnected = 0;
    // The last four words are x, y, width and height. 32 + 4064 = 4096 just reaches the map's
    // height and 16 + 5104 stays within its width, so nothing is cut.
    Dispatch(Build<PDSTRUCT_SERVERCHANGE>(u16(1), u16(2), u16(3), u8(0), u16(16), u16(32), u16(5104), u16(4064)));
    EXPECT_EQ(MapManager::boundX, 16);
    EXPECT_EQ(MapManager::boundY, 32);
    EXPECT_EQ(MapManager::boundW, 5104);
    EXPECT_EQ(MapManager::boundH, 4064);
    EXPECT_EQ(MapManager::mapArea, 0);
    EXPECT_EQ(MapManager::mapx, CENTRE_X);
    EXPECT_EQ(MapManager::mapy, CENTRE_Y);
    EXPECT_EQ(isConnected, 1);
    isConnected = 0;

    const ektest::LogWatch log;
    // From 6000 the map has 144 columns left, and from 100 it has 3996 rows left, so both sizes
    // are cut to that while the origin stays. Map number 2 falls back to 0.
    Dispatch(Build<PDSTRUCT_SERVERCHANGE>(u16(0), u16(0), u16(0), u8(2), u16(6000), u16(100), u16(7168), u16(0xFFFF)));
    EXPECT_EQ(MapManager::boundX, 6000);
    EXPECT_EQ(MapManager::boundW, MapManager::MAP_WIDTH - 6000);
    EXPECT_EQ(MapManager::boundY, 100);
    EXPECT_EQ(MapManager::boundH, MapManager::MAP_HEIGHT - 100);
    EXPECT_TRUE(log.contains("bounds 6000,100 7168x65535 reach past the map; cut to 6000,100 144x3996."));
    EXPECT_TRUE(log.contains("map 2 does not exist; map 0 is used."));
    EXPECT_EQ(MapManager::mapArea, 0);
    isConnected = 0;
}

// Holds what the hook was last called with; a null field means it has not been called since the
// last reset.
struct NameSeen {
    CInputControl* field = nullptr;
    std::string name;
};
// At namespace scope because the hook is a plain function with no state of its own to write to.
NameSeen nameSeen;

void RecordName(CInputControl* field, const char* name)
{
    nameSeen = {field, name};
}

TEST_F(ObjectPackets, AMobilesNameGoesToTheWaitingFieldOnly)
{
    targetingHooks.showNameInField = RecordName;
    nameSeen = {};
    const ektest::LogWatch log;
    // No field is waiting yet, so the name must not reach the hook even though it is well formed.
    Dispatch(NamePacket(MOBILE, "Tamsin", 7));
    EXPECT_EQ(nameSeen.field, nullptr);
    EXPECT_TRUE(log.contains("no name field waits for the name of 0x00001000; ignored."));

    // Any distinct address will do: the pointer serves as a token, which the hook stores and the
    // test compares.
    auto* field = reinterpret_cast<CInputControl*>(&nameSeen);
    targCtrl = field;
    Dispatch(NamePacket(MOBILE, "Tamsin", 7));
    EXPECT_EQ(nameSeen.field, field);
    EXPECT_EQ(nameSeen.name, "Tamsin");
    // The wait ends with the first name delivered, so a later name needs a new request.
    EXPECT_EQ(targCtrl, nullptr);

    // A name without its end inside the packet is dropped; the field keeps waiting.
    nameSeen = {};
    targCtrl = field;
    // Six bytes are the letters without their terminating zero.
    Dispatch(NamePacket(MOBILE, "Tamsin", 6));
    EXPECT_EQ(nameSeen.field, nullptr);
    EXPECT_EQ(targCtrl, field);
    // The field pointer and the hook are global and would otherwise point into this test's data
    // during later ones.
    targCtrl = nullptr;
    targetingHooks.showNameInField = nullptr;
}

TEST_F(ObjectPackets, TheFightIsKeptBySerial)
{
    // No mobile has been placed yet: the swing stores the last serial as a number and does not
    // need the object to exist.
    Dispatch(Build<PDSTRUCT_SWING>(u8(0), MOBILE + 1, MOBILE));
    EXPECT_EQ(combatSwingFace, MOBILE);
    combatSwingFace = 0;

    PlaceMobile();
    Dispatch(Build<PDSTRUCT_ATTACK_OK>(MOBILE));
    EXPECT_EQ(pPlayerObject->opponentSerial, MOBILE);
    // The opponent's release leaves a serial that names nothing, not a dangling pointer.
    Dispatch(Build<PDSTRUCT_DESTROY_OBJECT>(MOBILE));
    EXPECT_EQ(Find(pPlayerObject->opponentSerial), nullptr);
    Dispatch(Build<PDSTRUCT_ATTACK_END>());
    EXPECT_EQ(pPlayerObject->opponentSerial, 0u);
    // An attack on a mobile that is not in the world is not recorded, so the opponent stays 0.
    Dispatch(Build<PDSTRUCT_ATTACK_OK>(MOBILE + 7));
    EXPECT_EQ(pPlayerObject->opponentSerial, 0u);
}

}  // namespace
