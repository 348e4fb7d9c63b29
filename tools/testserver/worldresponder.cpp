/*
 * Plays the sample world for one player: it sends the opening scene, answers the client's packets
 * and moves a monster about. Enter describes the scene from the start position. After that Answer
 * gives each packet to AnswerWorld and then to the side responders, and joins what they return in
 * that order. The player's position, facing and step sequence live here and are changed by Walk,
 * while movable things belong to `items`. MonsterStep is called from outside to advance the
 * monster, which leaves its loop to stand by the player while the player is at war.
 */
#include "worldresponder.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "datagen/sampleworld.h"
#include "nameresponder.h"
#include "serverpackets.h"
#include "windowresponder.h"
#include "wirewriter.h"

namespace testserver {

namespace {

namespace world = datagen::world;

// Packet types, as the protocol numbers them.
constexpr std::uint8_t WALK_REQUEST = 0x02;
constexpr std::uint8_t SPEECH = 0x03;
constexpr std::uint8_t DEATH = 0x2C;
constexpr std::uint8_t UNICODE_SPEECH = 0xAD;
constexpr std::uint8_t UNICODE_TEXT = 0xAE;
// Serials from here on are items; only mobiles have names to ask for.
constexpr std::uint32_t FIRST_ITEM_SERIAL = 0x40000000;
constexpr std::uint8_t USE_REQUEST = 0x06;
constexpr std::uint8_t PICK_UP_REQUEST = 0x07;
constexpr std::uint8_t DROP_REQUEST = 0x08;
constexpr std::uint8_t LOOK_REQUEST = 0x09;
constexpr std::uint8_t TEXT = 0x1C;
constexpr std::uint8_t PLACE_PLAYER = 0x20;
constexpr std::uint8_t REFUSE_STEP = 0x21;
constexpr std::uint8_t ACCEPT_STEP = 0x22;  // from the client: a resynchronisation request
constexpr std::uint8_t OPEN_WINDOW = 0x24;
constexpr std::uint8_t EQUIP_ITEM = 0x2E;
constexpr std::uint8_t CONTENTS = 0x3C;
constexpr std::uint8_t TARGET = 0x6C;
constexpr std::uint8_t MOBILE_UPDATE = 0x77;
constexpr std::uint8_t DRESSED_MOBILE = 0x78;
constexpr std::uint8_t COMBAT = 0x72;

// Keeps the low three bits, so a direction is always a valid index into DX and DY: 0x82 becomes 2,
// east.
constexpr std::uint8_t DIRECTION_MASK = 0x07;
constexpr std::uint8_t SOUTH = 4;
constexpr std::uint8_t NOTORIETY_INNOCENT = 1;
constexpr std::uint16_t MULTI_GRAPHIC_BASE = 0x4000;
constexpr std::uint16_t CONTAINER_WINDOW = 9;
constexpr std::uint16_t LOOK_HUE = 946;
constexpr std::uint16_t LOOK_FONT = 3;
constexpr std::uint8_t LABEL_MODE = 6;
constexpr int NAME_WIDTH = 30;
constexpr std::uint8_t DIES = 0;
constexpr std::uint8_t DEATH_SCREEN_ENDS = 1;
constexpr std::uint32_t RESURRECT_HERE = 1;
// Where the fields of the client's speech packets start: mode, hue and font, then (0xAD) the
// language code, then the text.
constexpr std::size_t SPEECH_MODE = 3;
// The type and length take 3 bytes, the mode 1, the hue 2 and the font 2, so the text starts at 8.
constexpr std::size_t SPEECH_TEXT = 8;
constexpr std::size_t UNICODE_LANGUAGE = 8;
// The language code fills the four bytes from 8 to 11.
constexpr std::size_t UNICODE_TEXT_START = 12;

// Steps by direction, 0 north and clockwise.
constexpr int DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
// y grows southwards, so north is -1.
constexpr int DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

constexpr std::uint16_t MONSTER_BODY = world::body::MONSTER;
constexpr std::uint16_t ANIMAL_BODY = world::body::ANIMAL;

// Where things stand, from the player's start.
constexpr int COINS_DX = 2, COINS_DY = 1;
constexpr int CHEST_DX = -2, CHEST_DY = -2;
constexpr int HOUSE_DX = 10, HOUSE_DY = -8;
constexpr int HUMAN_DX = 3, HUMAN_DY = -1;
constexpr int ANIMAL_DX = -3, ANIMAL_DY = 2;
constexpr int VENDOR_DX = -1, VENDOR_DY = 3;
// The monster walks the edge of a square, its north-west corner here.
constexpr int LOOP_DX = 4, LOOP_DY = 4;
constexpr int LOOP_SIDE = 3;
// Three steps along each of four sides make a round of 12.
constexpr int LOOP_STEPS = 4 * LOOP_SIDE;
constexpr std::uint16_t COIN_AMOUNT = 250;

struct Worn {
    std::uint32_t serial;
    std::uint16_t graphic;
    std::uint8_t layer;
    // 0 means the item keeps its own colour, and DressedMobile then leaves the hue out of the
    // packet.
    std::uint16_t hue;
};
constexpr Worn HUMAN_WEARS[] = {
    {0x40000201, world::item::SHIRT, 5, 0x0021}, {0x40000202, world::item::HAT, 6, 0},
    {0x40000203, world::item::SWORD, 1, 0},      {0x40000204, world::item::SHIELD, 2, 0},
    {0x40000205, world::item::BACKPACK, 21, 0},
};

struct Named {
    std::uint32_t serial;
    std::uint16_t graphic;
    const char* name;
};
// What cannot be moved; the movable items carry their names with them (ItemMoves).
constexpr Named NAMES[] = {
    {WorldResponder::CHEST, world::item::CHEST, "a wooden chest"},
    {WorldResponder::HOUSE, world::item::HOUSE_SIGN, "a house"},
    {WorldResponder::HUMAN, world::body::HUMAN, "Tamsin"},
    {WorldResponder::ANIMAL, ANIMAL_BODY, "an animal"},
    {WorldResponder::MONSTER, MONSTER_BODY, "a monster"},
};

// Numbers the cells row by row. Two cells share no key as long as x stays within the map's width.
// BlockedCells and IsBlocked must both build their keys here, or the lookup would miss.
std::uint32_t CellKey(int x, int y)
{
    return static_cast<std::uint32_t>(y) * world::MAP_WIDTH + static_cast<std::uint32_t>(x);
}

// A graphic missing from the tile table has no flags, so BlockedCells counts it as not blocking.
std::uint32_t ItemFlags(std::uint16_t graphic)
{
    for (const world::ItemTile& tile : world::ItemTiles())
        if (tile.graphic == graphic)
            return tile.flags;
    return 0;
}

bool LandIsImpassable(int x, int y)
{
    const world::LandCell cell = world::LandAt(x, y);
    for (const world::LandTile& tile : world::LandTiles())
        if (tile.tile == cell.tile)
            return (tile.flags & world::flag::IMPASSABLE) != 0;
    // Land without an entry in the table can be walked on.
    return false;
}

// The cells that a blocking static of the map or a blocking piece of the server's house fills.
std::vector<std::uint32_t> BlockedCells()
{
    std::vector<std::uint32_t> cells;
    for (const world::Static& piece : world::Statics())
        if ((ItemFlags(piece.graphic) & world::flag::BLOCKING) != 0)
            cells.push_back(CellKey(piece.x, piece.y));
    // The pieces of the house are placed relative to its own cell, so that cell has to match the
    // one Enter reports for HOUSE.
    const int houseX = world::START_X + HOUSE_DX, houseY = world::START_Y + HOUSE_DY;
    for (const world::MultiPiece& piece : world::MultiPieces(world::multi::HOUSE))
        if (piece.flags == 1 && (ItemFlags(piece.graphic) & world::flag::BLOCKING) != 0)
            cells.push_back(CellKey(houseX + piece.x, houseY + piece.y));
    // IsBlocked uses a binary search, which needs this order. A cell listed twice does no harm.
    std::sort(cells.begin(), cells.end());
    return cells;
}

// The coins on the ground beside the player and what the chest holds.
std::vector<ItemMoves::ITEM> MovableItems()
{
    // These must be the same coordinates that Enter uses for the coins, or the item on the screen
    // and the one in `items` would lie in different places.
    const int coinsX = world::START_X + COINS_DX, coinsY = world::START_Y + COINS_DY;
    return {
        {WorldResponder::COINS, world::item::GOLD_COIN, COIN_AMOUNT, ItemMoves::ON_THE_GROUND,
         static_cast<std::uint16_t>(coinsX), static_cast<std::uint16_t>(coinsY),
         static_cast<std::int8_t>(LandHeight(coinsX, coinsY)), "gold coins"},
        {0x40000301, world::item::ORB, 1, WorldResponder::CHEST, 40, 50, 0, "a glowing orb"},
        {0x40000302, world::item::BREAD, 3, WorldResponder::CHEST, 70, 60, 0, "loaves of bread"},
        {0x40000303, world::item::ARROW, 20, WorldResponder::CHEST, 90, 80, 0, "arrows"},
        {WorldResponder::CHEST_COINS, world::item::GOLD_COIN, COIN_AMOUNT, WorldResponder::CHEST, 60, 120, 0,
         "gold coins"},
    };
}

// With a `wornCount` of 0 the loop never reads `worn`, so null may be passed for a mobile that
// wears nothing.
WirePacket DressedMobile(std::uint32_t serial, std::uint16_t body, int x, int y, std::uint8_t direction,
                          const Worn* worn, std::size_t wornCount)
{
    Writer packet(DRESSED_MOBILE);
    packet.U32(serial).U16(body).U16(x).U16(y).U8(LandHeight(x, y)).U8(direction).U16(0).U8(0).U8(
        NOTORIETY_INNOCENT);
    for (std::size_t i = 0; i < wornCount; ++i) {
        // The top bit of the graphic says that a hue follows. A hued shirt therefore takes 9 bytes
        // and an unhued hat 7; setting the bit without writing the hue would shift the rest of the
        // packet.
        packet.U32(worn[i].serial).U16(worn[i].graphic | (worn[i].hue != 0 ? 0x8000 : 0)).U8(worn[i].layer);
        if (worn[i].hue != 0)
            packet.U16(worn[i].hue);
    }
    // A serial of 0 ends the list of worn items, which has no count.
    return packet.U32(0).Variable();
}

// The monster's cell and facing after `step` steps of its loop: east along the north side,
// south, west, north.
void LoopPosition(int step, int& x, int& y, std::uint8_t& direction)
{
    constexpr std::uint8_t SIDES[4] = {2, 4, 6, 0};
    x = world::START_X + LOOP_DX;
    y = world::START_Y + LOOP_DY;
    direction = SIDES[0];
    // Walks the loop again from its corner each time, so the position depends on `step` alone.
    // Step 4 is three cells east and one south, facing south; step 12 equals step 0, the corner
    // facing east.
    for (int i = 0; i < step % LOOP_STEPS; ++i) {
        // `i` is at most 11, so the index stays within 0 to 3.
        direction = SIDES[i / LOOP_SIDE];
        x += DX[direction];
        y += DY[direction];
    }
}

}  // namespace

WorldResponder::WorldResponder(std::uint32_t player, bool target, bool dies, const ENTERED_CHARACTER& entered,
                               bool chatName)
    : playerSerial(player),
      character(entered),
      targetRequest(target),
      death(dies),
      playerX(world::START_X),
      playerY(world::START_Y),
      playerZ(world::START_Z),
      facing(SOUTH),
      blockedCells(BlockedCells()),
      commands(player),
      characterWindows(player),
      vendor(player, CharacterResponder::BACKPACK, world::START_X + VENDOR_DX, world::START_Y + VENDOR_DY,
             LandHeight(world::START_X + VENDOR_DX, world::START_Y + VENDOR_DY)),
      chat(chatName),
      items(MovableItems(), {CHEST, WindowResponder::TRADE_OWN})
{
}

// True for a character that was entered with neither hair nor facial hair. Enter passes the result
// on to DressPlayer.
bool WorldResponder::PlayedAsStored() const
{
    return character.hair == 0 && character.facialHair == 0;
}

// A cell is closed if something blocking stands on it or if its land is impassable. Heights are
// not compared.
bool WorldResponder::IsBlocked(int x, int y) const
{
    return std::binary_search(blockedCells.begin(), blockedCells.end(), CellKey(x, y)) || LandIsImpassable(x, y);
}

// Mobiles and items are placed from the constant start position, but Placement uses the player's
// current one. The two agree as long as no walk has been answered yet.
std::vector<WirePacket> WorldResponder::Enter() const
{
    const int x = world::START_X, y = world::START_Y;
    int monsterX = 0, monsterY = 0;
    std::uint8_t monsterFacing = 0;
    // Step 0 is the corner of the loop, and MonsterStep raises its counter before using it, so its
    // first move goes on from here.
    LoopPosition(0, monsterX, monsterY, monsterFacing);
    std::vector<WirePacket> packets = {
        Placement(),
        characterWindows.DressPlayer(x, y, world::START_Z, SOUTH, PlayedAsStored(),
                                     PlayedAsStored() && character.body == ENTERED_CHARACTER::MALE_BODY),
        ItemReport(COINS, world::item::GOLD_COIN, COIN_AMOUNT, x + COINS_DX, y + COINS_DY),
        ItemReport(CHEST, world::item::CHEST, 1, x + CHEST_DX, y + CHEST_DY),
        ItemReport(HOUSE, MULTI_GRAPHIC_BASE + world::multi::HOUSE, 1, x + HOUSE_DX, y + HOUSE_DY),
        DressedMobile(HUMAN, world::body::HUMAN, x + HUMAN_DX, y + HUMAN_DY, SOUTH, HUMAN_WEARS,
                      std::size(HUMAN_WEARS)),
        DressedMobile(ANIMAL, ANIMAL_BODY, x + ANIMAL_DX, y + ANIMAL_DY, 6, nullptr, 0),
        DressedMobile(MONSTER, MONSTER_BODY, monsterX, monsterY, monsterFacing, nullptr, 0),
    };
    // Puts the equip packet right behind the placement and so ahead of the dressed player. As a
    // later call lands in front of an earlier one, the hair, added second, is sent before the
    // facial hair. An item of 0 means there is none and adds nothing.
    const auto wear = [&](std::uint32_t serial, std::uint16_t item, std::uint8_t layer, std::uint16_t hue) {
        if (item != 0)
            packets.insert(packets.begin() + 1,
                           Writer(EQUIP_ITEM).U32(serial).U16(item).U8(0).U8(layer).U32(playerSerial).U16(hue).Fixed());
    };
    wear(PLAYER_FACIAL_HAIR, character.facialHair, world::hair::FACIAL_LAYER, character.facialHairHue);
    wear(PLAYER_HAIR, character.hair, world::hair::LAYER, character.hairHue);
    for (const std::vector<WirePacket>& side : {books.Enter(), course.Enter(), chat.Enter()})
        packets.insert(packets.end(), side.begin(), side.end());
    // The target request and the death packet come after the whole scene, and the death packet is
    // last if both are asked for.
    if (targetRequest)
        packets.push_back(Writer(TARGET).U8(0).U32(TARGET_REQUEST).U8(0).U32(0).U16(0).U16(0).U16(0).U16(0).Fixed());
    if (death)
        packets.push_back(Writer(DEATH).U8(DIES).Fixed());
    return packets;
}

std::vector<WirePacket> WorldResponder::Answer(const WirePacket& packet)
{
    // The world's own answers lead, so when the player says "buy", the echo of the word arrives
    // before the vendor's goods.
    std::vector<WirePacket> answers = AnswerWorld(packet);
    // The elements of a braced list are constant, so `side` is a copy whose packets can be moved
    // out. The calls in the list run from left to right, and each responder sees the packet even
    // if an earlier one answered it.
    for (std::vector<WirePacket> side : {commands.Answer(packet), characterWindows.Answer(packet), chat.Answer(packet),
                                         course.Answer(packet), WindowResponder::Answer(packet, HUMAN),
                                         vendor.Answer(packet)})
        for (WirePacket& answer : side)
            answers.push_back(std::move(answer));
    // Asked after characterWindows has handled the packet, so AtWar gives the state that follows
    // it. The monster then comes over at once and does not wait for its next step.
    if (!packet.empty() && packet[0] == COMBAT && characterWindows.AtWar())
        answers.push_back(MonsterBesidePlayer());
    return answers;
}

std::vector<WirePacket> WorldResponder::AnswerWorld(const WirePacket& packet)
{
    if (packet.empty())
        return {};
    // If `books` takes the packet, its answers stand, even if there are none, and the switch below
    // is skipped. The side responders in Answer still get to see the packet.
    if (std::vector<WirePacket> answers; books.Answer(packet, answers))
        return answers;
    switch (packet[0]) {
    case WALK_REQUEST:
        return Walk(static_cast<std::uint8_t>(Field(packet, 1, 1)), static_cast<std::uint8_t>(Field(packet, 2, 1)));
    case ACCEPT_STEP:
        // The client is starting its count again, so Walk drops what was sent under the old count
        // until a step numbered 0 comes in.
        awaitingSequenceZero = true;
        return {Placement()};
    case LOOK_REQUEST: {
        WirePacket answer = LookAnswer(Field(packet, 1, 4));
        // An empty packet means there is nothing to say. It has to become an empty list, or a
        // packet of no bytes would be sent.
        return answer.empty() ? std::vector<WirePacket>{} : std::vector<WirePacket>{answer};
    }
    case USE_REQUEST:
        return Use(Field(packet, 1, 4));
    case PICK_UP_REQUEST:
        // The player may take the robe off its doll; putting it on again needs no answer.
        if (Field(packet, 1, 4) == CharacterResponder::ROBE)
            return {};
        return items.PickUp(packet);
    case DROP_REQUEST:
        return items.Drop(packet);
    case SPEECH:
        return {EchoSpeech(packet)};
    case UNICODE_SPEECH:
        return {EchoUnicodeSpeech(packet)};
    case MOBILE_NAME:
        for (const Named& named : NAMES)
            if (named.serial == NameRequestSerial(packet) && named.serial < FIRST_ITEM_SERIAL)
                return {MobileNameAnswer(named.serial, named.name)};
        return {};
    case DEATH:
        if (Field(packet, 1, 1) == RESURRECT_HERE)
            return {Writer(DEATH).U8(DEATH_SCREEN_ENDS).Fixed()};
        return {};
    default:
        return {};
    }
}

WirePacket WorldResponder::MonsterStep()
{
    // `monsterStep` stands still during war, so afterwards the monster takes up its loop at the
    // step after the last one it made.
    if (characterWindows.AtWar())
        return MonsterBesidePlayer();
    int x = 0, y = 0;
    std::uint8_t direction = 0;
    LoopPosition(++monsterStep, x, y, direction);
    return MonsterAt(x, y, direction);
}

WirePacket WorldResponder::MonsterBesidePlayer() const
{
    constexpr int FIGHT_DX = 2;
    constexpr std::uint8_t WEST = 6;
    // Two cells east of the player and facing west, towards the player. Whether that cell is
    // blocked is not checked.
    return MonsterAt(playerX + FIGHT_DX, playerY, WEST);
}

WirePacket WorldResponder::MonsterAt(int x, int y, std::uint8_t direction) const
{
    return Writer(MOBILE_UPDATE)
        .U32(MONSTER)
        .U16(MONSTER_BODY)
        .U16(x)
        .U16(y)
        .U8(LandHeight(x, y))
        .U8(direction)
        .U16(0)
        .U8(0)
        .U8(NOTORIETY_INNOCENT)
        .Fixed();
}

std::vector<WirePacket> WorldResponder::Walk(std::uint8_t requested, std::uint8_t sequence)
{
    // After a refusal or a resynchronisation, steps the client had already sent may still arrive.
    // Answering them would move the player from a position the client has given up, so they are
    // ignored until the sequence is 0 again.
    if (awaitingSequenceZero && sequence != 0)
        return {};
    awaitingSequenceZero = false;
    const int direction = requested & DIRECTION_MASK;
    // A request in a new direction only turns the player.
    if (direction != facing) {
        facing = direction;
    } else {
        const int x = playerX + DX[direction], y = playerY + DY[direction];
        if (IsBlocked(x, y)) {
            // The player stays put and the refusal carries the unchanged position, so the client
            // can go back to it. Steps it sent after this one are then dropped by the check at the
            // top.
            awaitingSequenceZero = true;
            return {
                Writer(REFUSE_STEP).U8(sequence).U16(playerX).U16(playerY).U8(facing).U8(playerZ & 0xFF).Fixed()};
        }
        playerX = x;
        playerY = y;
        // The height follows the land of the new cell.
        playerZ = LandHeight(x, y);
    }
    return {Writer(ACCEPT_STEP).U8(sequence).U8(NOTORIETY_INNOCENT).Fixed()};
}

// Sends the current position, not the start, because a resynchronisation may come after any number
// of steps.
WirePacket WorldResponder::Placement() const
{
    return Writer(PLACE_PLAYER)
        .U32(playerSerial)
        .U16(character.body)
        .U8(0)
        .U16(0)
        .U8(0)
        .U16(playerX)
        .U16(playerY)
        .U16(0)
        .U8(facing)
        .U8(playerZ & 0xFF)
        .Fixed();
}

WirePacket WorldResponder::LookAnswer(std::uint32_t serial) const
{
    // A null name marks a serial that has not been found. NAMES is searched after the movable
    // items, so its entry wins if a serial were in both.
    Named named{serial, 0, nullptr};
    if (const ItemMoves::ITEM* item = items.Find(serial))
        named = {serial, item->graphic, item->name};
    for (const Named& fixed : NAMES)
        if (fixed.serial == serial)
            named = fixed;
    if (named.name == nullptr)
        return {};
    return Writer(TEXT)
        .U32(serial)
        .U16(named.graphic)
        .U8(LABEL_MODE)
        .U16(LOOK_HUE)
        .U16(LOOK_FONT)
        .Text(named.name, NAME_WIDTH)
        .Text(named.name)
        .Variable();
}

std::vector<WirePacket> WorldResponder::Use(std::uint32_t serial) const
{
    // The chest is the only thing that opens; using something else gets no answer from here.
    if (serial != CHEST)
        return {};
    // Read from `items` at the moment of use, so things taken out or dropped in since the last
    // time are accounted for. An empty chest still opens, with a count of 0.
    const std::vector<ItemMoves::ITEM> held = items.In(CHEST);
    Writer contents(CONTENTS);
    contents.U16(static_cast<std::uint32_t>(held.size()));
    for (const ItemMoves::ITEM& item : held)
        contents.U32(item.serial).U16(item.graphic).U8(0).U16(item.amount).U16(item.x).U16(item.y).U32(CHEST).U16(0);
    return {Writer(OPEN_WINDOW).U32(CHEST).U16(CONTAINER_WINDOW).Fixed(), contents.Variable()};
}

// The mode, hue and font as the client sent them, the text up to its 0 or the packet's end.
WirePacket WorldResponder::EchoSpeech(const WirePacket& speech) const
{
    std::string text;
    for (std::size_t i = SPEECH_TEXT; i < speech.size() && speech[i] != 0; ++i)
        text += static_cast<char>(speech[i]);
    return Writer(TEXT)
        .U32(playerSerial)
        .U16(character.body)
        .U8(Field(speech, SPEECH_MODE, 1))
        .U16(Field(speech, SPEECH_MODE + 1, 2))
        .U16(Field(speech, SPEECH_MODE + 3, 2))
        .Text(PLAYER_NAME, NAME_WIDTH)
        .Text(text.c_str())
        .Variable();
}

// The text is copied unit by unit without being converted, so characters made of two UTF-16 units
// survive. The language code is returned as it was sent.
WirePacket WorldResponder::EchoUnicodeSpeech(const WirePacket& speech) const
{
    Writer echo(UNICODE_TEXT);
    echo.U32(playerSerial)
        .U16(character.body)
        .U8(Field(speech, SPEECH_MODE, 1))
        .U16(Field(speech, SPEECH_MODE + 1, 2))
        .U16(Field(speech, SPEECH_MODE + 3, 2))
        .U32(Field(speech, UNICODE_LANGUAGE, 4))
        .Text(PLAYER_NAME, NAME_WIDTH);
    // The bound asks for both bytes of a unit, so an odd byte at the end is left out. The closing
    // 0 is written after the loop whether or not the client sent one.
    for (std::size_t i = UNICODE_TEXT_START; i + 1 < speech.size(); i += 2) {
        const std::uint32_t unit = Field(speech, i, 2);
        if (unit == 0)
            break;
        echo.U16(unit);
    }
    return echo.U16(0).Variable();
}

}  // namespace testserver
