#pragma once
// The game server's side of the sample world, for the scripted test server's `world` step: it
// places the player at the sample world's start position, surrounds it with items, mobiles and a
// house, and then answers what the client sends: every walk request in order (refused when it
// leads into a wall, a tree or water of the painted world, judged from the sample world's own
// data, not from the client's), a look with the object's name, a use of the chest with its
// window and contents, a pick-up and a drop of the items that can be moved (itemmoves.h), what
// the character's windows ask (characterresponder.h), the player's speech with its echo from the
// player (0x1C for 8-bit speech, 0xAE for UTF-16), a name request with the mobile's name
// (nameresponder.h), a resurrection with the end of the death screen, and a resynchronisation
// request with the player's place; the chat (chatresponder.h) and a map item with its course
// (courseresponder.h), the server's menus, query, window and trade (windowresponder.h) and the
// vendor (vendorresponder.h) answer their own packets. A monster walks a loop around a square next
// to the player; while the player is in war mode it stands to fight two cells east of the player.
// No game rules beyond what the client needs to show its world.
//
// The responder only makes packets (whole, uncompressed, as the server sends them); the test
// server does the connection.

#include <cstdint>
#include <vector>

#include "bookresponder.h"
#include "characterentry.h"
#include "characterresponder.h"
#include "chatresponder.h"
#include "commandresponder.h"
#include "courseresponder.h"
#include "itemmoves.h"
#include "vendorresponder.h"

namespace testserver {

class WorldResponder {
public:
    // Milliseconds between two steps of the monster.
    static constexpr int MONSTER_STEP_MS = 500;
    // Serials of what the server puts around the player.
    static constexpr std::uint32_t COINS = 0x40000101;
    static constexpr std::uint32_t CHEST = 0x40000102;
    // The pile of 250 coins inside the chest.
    static constexpr std::uint32_t CHEST_COINS = 0x40000304;
    static constexpr std::uint32_t HOUSE = 0x40000103;
    static constexpr std::uint32_t HUMAN = 0x00000201;
    static constexpr std::uint32_t ANIMAL = 0x00000202;
    static constexpr std::uint32_t MONSTER = 0x00000203;
    // The id of the target request sent when one is asked for.
    static constexpr std::uint32_t TARGET_REQUEST = 0x00000777;

    // The name the player's speech is echoed under.
    static constexpr const char* PLAYER_NAME = "Wanderer";

    // Serials of the player's hair and facial hair.
    static constexpr std::uint32_t PLAYER_HAIR = 0x40000110;
    static constexpr std::uint32_t PLAYER_FACIAL_HAIR = 0x40000111;

    // `targetRequest`: a target request follows the population; `death`: the player is killed
    // after it (0x2C). The player has the body of `character` and wears its hair and facial hair.
    // `chatName`: the chat asks for a chat name at the world entry (ChatResponder).
    WorldResponder(std::uint32_t playerSerial, bool targetRequest, bool death = false,
                   const ENTERED_CHARACTER& character = {}, bool chatName = false);

    // The packets of the world entry: the player placed (0x20) and dressed (0x2E for its hair and
    // facial hair), the objects around it (the books, the board and the spell book among them),
    // the target request when one was asked for and the player's death when it was.
    std::vector<WirePacket> Enter() const;
    // The answers to one whole packet of the client: the world's, then the player commands'
    // (commandresponder.h), the character windows' (characterresponder.h), the chat's and the map
    // item's, then the server's own windows' (windowresponder.h).
    std::vector<WirePacket> Answer(const WirePacket& packet);
    // The books, the board and the spell book, with what the client wrote and posted.
    const BookResponder& Books() const { return books; }
    // The monster's next step of its loop, or its place beside the player while at war.
    WirePacket MonsterStep();

    // The player as the server holds it.
    int PlayerX() const { return playerX; }
    int PlayerY() const { return playerY; }
    int PlayerZ() const { return playerZ; }
    int PlayerFacing() const { return facing; }
    // True when a walker cannot enter the cell: a blocking static or house piece stands there, or
    // its land cannot be walked on.
    bool IsBlocked(int x, int y) const;

private:
    std::vector<WirePacket> AnswerWorld(const WirePacket& packet);
    std::vector<WirePacket> Walk(std::uint8_t direction, std::uint8_t sequence);
    WirePacket Placement() const;
    // A character played rather than created: it brings no hair of its own, and the server dresses
    // it in the hair (and, for a man, the beard) it keeps for it.
    bool PlayedAsStored() const;
    WirePacket MonsterAt(int x, int y, std::uint8_t direction) const;
    // Where the monster stands to fight: two cells east of the player, facing it.
    WirePacket MonsterBesidePlayer() const;
    WirePacket LookAnswer(std::uint32_t serial) const;
    std::vector<WirePacket> Use(std::uint32_t serial) const;
    WirePacket EchoSpeech(const WirePacket& speech) const;
    WirePacket EchoUnicodeSpeech(const WirePacket& speech) const;

    std::uint32_t playerSerial;
    ENTERED_CHARACTER character;
    bool targetRequest;
    bool death;
    int playerX;
    int playerY;
    int playerZ;
    int facing;
    // After a refusal the client starts its sequence again at 0; requests it sent before it
    // heard of the refusal are dropped.
    bool awaitingSequenceZero = false;
    int monsterStep = 0;
    std::vector<std::uint32_t> blockedCells;  // y * MAP_WIDTH + x, sorted
    BookResponder books;
    CommandResponder commands;
    // The character's windows: the player's clothes, dolls, status, skills and war mode.
    CharacterResponder characterWindows;
    VendorResponder vendor;
    ChatResponder chat;
    CourseResponder course;
    ItemMoves items;
};

}  // namespace testserver
