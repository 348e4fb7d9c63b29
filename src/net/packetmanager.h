#pragma once
// The packet service: the handler of every received packet and the builder of every sent one.
//
// Received packets reach HandlePacket as the layout of their type (Dispatch). A layout whose
// handler is not written yet meets the template below, which drops it; a handler is added by
// declaring its overload here, `static void HandlePacket(PDSTRUCT_MOVE* packet);`, and defining
// it in the handler file of its group of packets (src/net/handle<group>.cpp: the only files of
// this layer that may include the windows and screens above it, see scripts/layers.allow).
// Handlers read the packet in place and keep no pointer into it after they return.
//
// Builders fill the caller's PacketStorage of that layout; the caller then hands it to
// CClientSock::SendPacket. Texts are 8-bit and 0-terminated unless a length is given.

#include <cstdint>

#include <vector>

#include "net/genericreply.h"
#include "net/pdstructs.h"
#include "net/shopitem.h"

// The local IPv4 address of CApp::pSock (host order), 0 while there is no connection object.
std::uint32_t LocalClientAddress();

class PacketManager {
public:
    static void startup();
    static void shutdown();

    // Hands one whole framed packet to the handler of its type; types without one are dropped.
    static void Dispatch(PDSTRUCT* packet);

    // Called with every packet that reaches Dispatch, before its handler (null: none). Lets the
    // tests and the fuzz target see the dispatched sequence.
    using DispatchObserver = void (*)(const PDSTRUCT* packet);
    static void SetDispatchObserver(DispatchObserver observer);

    template <typename Layout>
    static void HandlePacket(Layout*)
    {
    }

    // The login road: the login server's answers (handleaccount.cpp), the relay and the
    // character lists (handlegamelogin.cpp), the world entry and the game start
    // (handleworldentry.cpp).
    static void HandlePacket(PDSTRUCT_VEYLMARCH_LIST* packet);
    static void HandlePacket(PDSTRUCT_ACCT_LOGIN_OK* packet);
    static void HandlePacket(PDSTRUCT_ACCT_LOGIN_FAIL* packet);
    static void HandlePacket(PDSTRUCT_USER_SERVER* packet);
    static void HandlePacket(PDSTRUCT_CITIES_AND_CHARS* packet);
    static void HandlePacket(PDSTRUCT_ALL_CHARACTERS* packet);
    static void HandlePacket(PDSTRUCT_CHG_CHAR_RESULT* packet);
    static void HandlePacket(PDSTRUCT_LOGIN_REJECT* packet);
    static void HandlePacket(PDSTRUCT_LOGIN_CONFIRM* packet);
    static void HandlePacket(PDSTRUCT_LOGIN_COMPLETE* packet);

    // Effects and the environment (handleeffects.cpp).
    static void HandlePacket(PDSTRUCT_EFFECT* packet);
    static void HandlePacket(PDSTRUCT_OBJMOVE* packet);
    static void HandlePacket(PDSTRUCT_ANIM* packet);
    static void HandlePacket(PDSTRUCT_SEQUENCE* packet);
    static void HandlePacket(PDSTRUCT_SOUND* packet);
    static void HandlePacket(PDSTRUCT_WEATHERCHANGE* packet);
    static void HandlePacket(PDSTRUCT_LIGHTCHANGE* packet);
    static void HandlePacket(PDSTRUCT_SUNLIGHT* packet);
    static void HandlePacket(PDSTRUCT_GAMETIME* packet);
    // Objects and mobiles (handleobjects.cpp).
    static void HandlePacket(PDSTRUCT_MOVE* packet);
    static void HandlePacket(PDSTRUCT_NAKED_MOB* packet);
    static void HandlePacket(PDSTRUCT_EQUIPPED_MOB* packet);
    static void HandlePacket(PDSTRUCT_CORPSE_EQ* packet);
    static void HandlePacket(PDSTRUCT_DESTROY_OBJECT* packet);
    static void HandlePacket(PDSTRUCT_OBJ_TO_OBJ* packet);
    static void HandlePacket(PDSTRUCT_MULTI_OBJ_TO_OBJ* packet);
    static void HandlePacket(PDSTRUCT_EQUIP_ITEM* packet);
    static void HandlePacket(PDSTRUCT_GETOBJ_FAILED* packet);
    static void HandlePacket(PDSTRUCT_DROPOBJ_FAILED* packet);
    static void HandlePacket(PDSTRUCT_DROPOBJ_OK* packet);
    static void HandlePacket(PDSTRUCT_SERVERCHANGE* packet);
    static void HandlePacket(PDSTRUCT_MOBNAME* packet);
    static void HandlePacket(PDSTRUCT_SWING* packet);
    static void HandlePacket(PDSTRUCT_ATTACK_OK* packet);
    static void HandlePacket(PDSTRUCT_ATTACK_END* packet);

    // The player's movement (handlemovement.cpp).
    static void HandlePacket(PDSTRUCT_ZMOVE* packet);
    static void HandlePacket(PDSTRUCT_OK_MOVE* packet);
    static void HandlePacket(PDSTRUCT_BLOCKED_MOVE* packet);
    static void HandlePacket(PDSTRUCT_PLAYERMOVE* packet);
    static void HandlePacket(PDSTRUCT_FOLLOWMOVE* packet);
    static void HandlePacket(PDSTRUCT_FOLLOW* packet);
    static void HandlePacket(PDSTRUCT_GROUPS* packet);

    // Speech (handlespeech.cpp).
    static void HandlePacket(PDSTRUCT_TEXT* packet);
    static void HandlePacket(PDSTRUCT_TEXT_UNICODE* packet);

    // Windows the server opens (handlewindows.cpp).
    static void HandlePacket(PDSTRUCT_OPEN_GUMP* packet);
    static void HandlePacket(PDSTRUCT_OPEN_PAPERDOLL* packet);
    static void HandlePacket(PDSTRUCT_OPEN_COURSEGUMP* packet);
    static void HandlePacket(PDSTRUCT_MAP_COMMAND* packet);

    // Chat (handlechat.cpp).
    static void HandlePacket(PDSTRUCT_CHAT_MSG* packet);
    static void HandlePacket(PDSTRUCT_CHAT_TEXT* packet);
    static void HandlePacket(PDSTRUCT_CHAT_OPEN* packet);
    // The tip of the day and the notices (handletips.cpp).
    static void HandlePacket(PDSTRUCT_MESSAGE* packet);
    // The server's hue picker (handlehues.cpp).
    static void HandlePacket(PDSTRUCT_HUEPICKER* packet);
    // A character's profile (handleprofile.cpp).
    static void HandlePacket(PDSTRUCT_CHAR_PROFILE* packet);

    // Books: the header opens or renames a book, the pages fill it (handlebooks.cpp).
    static void HandlePacket(PDSTRUCT_BOOKHDR* packet);
    static void HandlePacket(PDSTRUCT_BOOKPAGE* packet);

    // Bulletin boards: the board, its message summaries and a message's body (handleboards.cpp).
    static void HandlePacket(PDSTRUCT_BBOARD* packet);

    // Status, skills, war mode and death (handlestatus.cpp).
    static void HandlePacket(PDSTRUCT_HEALTH* packet);
    static void HandlePacket(PDSTRUCT_HP_HEALTH* packet);
    static void HandlePacket(PDSTRUCT_MANA_HEALTH* packet);
    static void HandlePacket(PDSTRUCT_FAT_HEALTH* packet);
    static void HandlePacket(PDSTRUCT_MOBILESTAT* packet);
    static void HandlePacket(PDSTRUCT_SKILLS* packet);
    static void HandlePacket(PDSTRUCT_COMBAT* packet);
    static void HandlePacket(PDSTRUCT_CURRENT_TARGET* packet);
    static void HandlePacket(PDSTRUCT_DEATH_ANIM* packet);
    static void HandlePacket(PDSTRUCT_DEATH* packet);

    // Targeting (targeting.cpp).
    static void HandlePacket(PDSTRUCT_TARGET* packet);
    static void HandlePacket(PDSTRUCT_TARGET_MULTI* packet);
    static void HandlePacket(PDSTRUCT_TARGET_OBJLIST* packet);

    // The server's questions: the speech line's text prompt, the item and text menus and the text
    // query (handleprompts.cpp).
    static void HandlePacket(PDSTRUCT_TEXT_ENTRY* packet);
    static void HandlePacket(PDSTRUCT_OBJPICKER* packet);
    static void HandlePacket(PDSTRUCT_STRING_QUERY* packet);
    // A sign, the popup help and a web address (handlepopups.cpp).
    static void HandlePacket(PDSTRUCT_DISPLAY_SIGN* packet);
    static void HandlePacket(PDSTRUCT_HELP_UNICODE_TEXT* packet);
    static void HandlePacket(PDSTRUCT_WEB_BROWSE* packet);
    // A window the server lays out (handlegeneric.cpp).
    static void HandlePacket(PDSTRUCT_GENERIC_GUMP* packet);
    // The secure trade (handletrade.cpp).
    static void HandlePacket(PDSTRUCT_TRADE* packet);

    // The login road. `localAddress`: the local IPv4 address (host order), by default that of
    // CApp::pSock.
    static void MakePacket(PDSTRUCT_ACCT_LOGIN_REQ* packet, const char* account, const char* password,
                           std::uint8_t nextLoginKey);
    static void MakePacket(PDSTRUCT_VEYLMARCH_SELECT* packet, std::uint16_t number);
    static void MakePacket(PDSTRUCT_POSTLOGIN* packet, std::uint32_t key, const char* account, const char* password);
    static void MakePacket(PDSTRUCT_PRELOGIN* packet, const char* name, const char* password, std::uint32_t slot,
                           std::uint32_t localAddress = LocalClientAddress());
    static void MakePacket(PDSTRUCT_LOGIN* packet, const char* name, const char* password, std::uint8_t sex,
                           std::uint8_t strength, std::uint8_t dexterity, std::uint8_t intelligence,
                           std::uint16_t skinHue, std::uint16_t hairStyle, std::uint16_t hairHue,
                           std::uint16_t facialHairStyle, std::uint16_t facialHairHue, std::uint8_t skill1,
                           std::uint8_t value1, std::uint8_t skill2, std::uint8_t value2, std::uint8_t skill3,
                           std::uint8_t value3, std::uint8_t worldIndex, std::uint8_t city, std::uint32_t slot,
                           std::uint32_t localAddress = LocalClientAddress());
    static void MakePacket(PDSTRUCT_ACCT_DEL_CHAR* packet, const char* password, std::uint32_t slot,
                           std::uint32_t localAddress = LocalClientAddress());
    static void MakePacket(PDSTRUCT_CHG_CHAR_PW* packet, const char* oldPassword, const char* newPassword,
                           std::uint32_t slot, std::uint32_t localAddress = LocalClientAddress());
    static void MakePacket(PDSTRUCT_LOGOUT* packet);

    // The world and the player.
    // `direction` 0-7, with 0x80 when running.
    static void MakePacket(PDSTRUCT_REQ_MOVE* packet, std::uint8_t direction, std::uint8_t sequence);
    static void MakePacket(PDSTRUCT_OK_MOVE* packet);
    static void MakePacket(PDSTRUCT_REQ_OBJUSE* packet, std::uint32_t serial);
    static void MakePacket(PDSTRUCT_REQ_LOOK* packet, std::uint32_t serial);
    static void MakePacket(PDSTRUCT_ATTACK* packet, std::uint32_t serial);
    static void MakePacket(PDSTRUCT_REQ_GETOBJ* packet, std::uint32_t serial, std::uint16_t amount);
    // Into a container: x = y = 0xFFFF, z = 0 and its serial; on the ground: the cell, the height
    // and 0xFFFFFFFF.
    static void MakePacket(PDSTRUCT_REQ_DROPOBJ* packet, std::uint32_t serial, std::uint16_t x, std::uint16_t y,
                           std::int8_t z, std::uint32_t container);
    static void MakePacket(PDSTRUCT_REQ_OBJEQUIP* packet, std::uint32_t serial, std::uint8_t layer,
                           std::uint32_t mobile);
    // `type` 4 asks for a mobile's status, 5 for the skills.
    static void MakePacket(PDSTRUCT_CLIENTQUERY* packet, std::uint8_t type, std::uint32_t number);
    static void MakePacket(PDSTRUCT_COMBAT* packet, std::uint8_t war, std::uint8_t fightValue1,
                           std::uint8_t fightValue2, std::uint8_t fightValue3);
    static void MakePacket(PDSTRUCT_DEATH* packet, std::uint8_t choice);
    static void MakePacket(PDSTRUCT_PING* packet, std::uint8_t sequence);
    static void MakePacket(PDSTRUCT_TARGET* packet, std::uint8_t kind, std::uint32_t targetPgm, std::uint8_t targMode,
                           std::uint32_t serial, std::int16_t x, std::int16_t y, std::int16_t z, std::uint16_t graphic);
    static void MakePacket(PDSTRUCT_MOBNAME* packet, std::uint32_t serial);
    // The first `length` characters of `text`, then a 0.
    static void MakePacket(PDSTRUCT_GODCOMMAND* packet, std::uint8_t type, const char* text, int length);
    // Mode 2 (emote) in CApp::emoteHue and CApp::emoteFont, every other mode in CApp::speechHue
    // and CApp::speechFont.
    static void MakePacket(PDSTRUCT_SPEECH* packet, std::uint8_t mode, const char* text, int length);
    static void MakePacket(PDSTRUCT_SPEECH* packet, std::uint8_t mode, std::uint16_t hue, std::uint16_t font,
                           const char* text, int length);
    // The UTF-16 speech: mode, hue, font, the language code (its first three letters and a 0),
    // then the text big-endian and a 0 unit.
    static void MakePacket(PDSTRUCT_SPEECH_UNICODE* packet, std::uint8_t mode, std::uint16_t hue, std::uint16_t font,
                           const char* language, const std::uint16_t* text, int length);
    static void MakePacket(PDSTRUCT_TEXT_ENTRY* packet, std::uint32_t objectSerial, std::uint32_t promptId,
                           std::uint32_t ok, const char* text);
    // The text is cut to 256 bytes and 0-padded; a text of 256 or more has no 0 in the packet.
    static void MakePacket(PDSTRUCT_REQUEST_ASSIST* packet, std::uint8_t type, const char* text);
    // With the three letters of the user's language files (LanguageManager::getFileExtension,
    // which needs the language service started).
    static void MakePacket(PDSTRUCT_HELP_REQUEST* packet, std::uint32_t serial, std::uint8_t flag);
    static void MakePacket(PDSTRUCT_HELP_REQUEST* packet, std::uint32_t serial, std::uint8_t flag,
                           const char* languageCode);
    static void MakePacket(PDSTRUCT_RENAME_MOB* packet, std::uint32_t serial, const char* name);

    // Windows.
    // Per bought line: layer, serial, quantity; no count.
    static void MakePacket(PDSTRUCT_OFFERACCEPT* packet, std::uint32_t vendor, std::uint8_t flag,
                           const SHOPITEM* items);
    // The count of lines, then per sold line: serial, quantity.
    static void MakePacket(PDSTRUCT_SHOP_OFFER* packet, std::uint32_t vendor, const SHOPITEM* items);
    static void MakePacket(PDSTRUCT_TRADE* packet, std::uint8_t action, std::uint32_t serial, std::uint32_t value1,
                           std::uint32_t value2);
    // The request form: a command about a board and a message.
    static void MakePacket(PDSTRUCT_BBOARD* packet, std::uint8_t command, std::uint32_t board, std::uint32_t message);
    // The post form: board (0 without one), the answered message, the subject and the body lines.
    static void MakePacket(PDSTRUCT_BBOARD* packet, std::uint8_t command, std::uint32_t board, std::uint32_t answered,
                           const char* subject, const char* const* lines, int lineCount);
    // The request form: one page of a book.
    static void MakePacket(PDSTRUCT_BOOKPAGE* packet, std::uint32_t book, std::uint16_t page);
    // The write form: one page with its lines.
    static void MakePacket(PDSTRUCT_BOOKPAGE* packet, std::uint32_t book, std::uint16_t page,
                           const char* const* lines, int lineCount);
    static void MakePacket(PDSTRUCT_BOOKHDR* packet, std::uint32_t book, const char* title, const char* author);
    // `x`, `y`: the pin in window coordinates; the packet carries them relative to the map art.
    static void MakePacket(PDSTRUCT_MAP_COMMAND* packet, std::uint32_t map, std::uint8_t command, std::uint8_t pin,
                           std::int16_t x, std::int16_t y);
    static void MakePacket(PDSTRUCT_PICKEDOBJ* packet, std::uint32_t menu, std::uint16_t menuId, std::uint16_t index,
                           std::uint16_t graphic, std::uint16_t hue);
    static void MakePacket(PDSTRUCT_STRING_RESPONSE* packet, std::uint32_t serial, std::uint16_t queryId,
                           std::uint8_t ok, const char* text);
    static void MakePacket(PDSTRUCT_HUEPICKER* packet, std::uint32_t serial, std::uint16_t id, std::uint16_t hue);
    // The reply to a server-laid-out window: serial, window id, button, the switches that are on,
    // then each text entry's id, length and units. What would take the packet past its capacity
    // (at most MAX_GENERIC_REPLY) is left out, switches and entries from the last, and the
    // counts say what it holds.
    static void MakePacket(PDSTRUCT_GENERIC_GUMP_REPLY* packet, std::uint32_t serial, std::uint32_t windowId,
                           std::uint32_t button, const std::vector<std::uint32_t>& switches,
                           const std::vector<GENERIC_REPLY_ENTRY>& entries);
    static void MakePacket(PDSTRUCT_REQ_TIP* packet, std::uint16_t tip, std::uint8_t flag);
    // A character's profile: the request form (0, the serial), and the update form (1, the
    // serial, the editable flag, the number of units and the units, without a 0 unit).
    static void MakePacket(PDSTRUCT_CHAR_PROFILE* packet, std::uint32_t serial);
    static void MakePacket(PDSTRUCT_CHAR_PROFILE* packet, const std::uint16_t* text, std::uint16_t editable,
                           std::uint32_t serial);

    // Chat. The text, its command letter first, after the language tag "ENU" and a 0 byte, then
    // a 0 unit; the open request with the chat name (null: empty) cut to 30 units and 0-padded.
    static void MakePacket(PDSTRUCT_CHAT_TEXT* packet, const std::uint16_t* text);
    static void MakePacket(PDSTRUCT_CHAT_OPEN* packet, const std::uint16_t* name);

private:
    static DispatchObserver dispatchObserver;
};
