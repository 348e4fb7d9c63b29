/*
 * Carries out macro items one at a time. RunMacroCommand switches on the item's command and either
 * acts in the client, such as by walking or deleting a window, or sends a request to the server.
 * Opening goes through MacroOpenGump, while closing, minimizing and maximizing first look up an
 * open window with GetMacroGump. Both take the same kind numbers, so a new kind needs a case in
 * IsKind as well as in MacroOpenGump. The player object and the backpack can be absent, and the
 * code that needs them checks for null.
 */
#include "net/macrocommands.h"

#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "app/macrofile.h"
#include "app/spelltable.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/gump.h"
#include "gui/gumpmanager.h"
#include "gui/windowhooks.h"
#include "gui/yesnogump.h"
#include "net/clientsock.h"
#include "net/combatmode.h"
#include "net/loginroad.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"
#include "net/playercommands.h"
#include "net/sendpacket.h"
#include "net/spellcasting.h"
#include "platform/platform.h"
#include "world/mobile.h"
#include "world/movemanager.h"
#include "world/objectmanager.h"
#include "world/player.h"

namespace {

// The speech mode of each speech command.
constexpr int SPEECH_MODES[] = {0, 2, 8, 9};
constexpr int NO_RUN = -1;
constexpr int WALK = 1;

constexpr int OPEN_SPELL_BOOK = 67;
constexpr int CAST_SPELL = 86;
constexpr int OPEN_DOOR = 88;
constexpr int GESTURE = 199;

constexpr int OPTIONS_ID = 5000;
constexpr int STATUS_ID = 8;
constexpr int JOURNAL_ID = 7;
constexpr int MINIMAP_ID = 5010;
constexpr std::uint8_t QUERY_STATUS = 4;
constexpr std::uint8_t QUERY_SKILLS = 5;
// A use request with this bit asks for the paperdoll rather than a use.
constexpr std::uint32_t PAPERDOLL_BIT = 0x80000000u;
constexpr int BACKPACK_LAYER = 21;

constexpr const char* QUIT_QUESTION = "Quit         Solvan Online?";

// A macro item carries the kind as a plain int argument, so renumbering an entry changes what
// existing items refer to.
enum GumpKind : int {
    KIND_CONFIGURATION = 0,
    KIND_PAPERDOLL = 1,
    KIND_STATUS = 2,
    KIND_JOURNAL = 3,
    KIND_SKILLS = 4,
    KIND_SPELLBOOK = 5,
    KIND_CHAT = 6,
    KIND_BACKPACK = 7,
    KIND_OVERVIEW = 8,
};

// The number travels as decimal text: 12 goes out as "12". Sixteen characters hold any 32-bit int,
// which needs at most eleven and the 0.
void SendNumbered(int type, int number)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    SendGodCommand(type, text);
}

// Null both without a player object and with an empty backpack layer, so callers need a single
// check.
CDynamicObj* Backpack()
{
    return pPlayerObject != nullptr ? pPlayerObject->equippedItem[BACKPACK_LAYER] : nullptr;
}

// Paperdoll, status and backpack must also belong to the player: the window of another mobile or
// another container does not match. An unknown kind matches nothing.
bool IsKind(CGump* window, int kind)
{
    const CDynamicObj* const player = pPlayerObject;
    switch (kind) {
    case KIND_CONFIGURATION:
        return window->IsOptionGump() || window->IsClientCfgGump();
    case KIND_PAPERDOLL:
        return window->IsPaperdollGump() && player != nullptr && window->pObj == player;
    case KIND_STATUS:
        return window->IsStatusGump() && player != nullptr && window->pObj == player;
    case KIND_JOURNAL:
        return window->IsTextGump();
    case KIND_SKILLS:
        return window->IsSkillGump();
    case KIND_SPELLBOOK:
        return window->IsSpellBookGump();
    case KIND_CHAT:
        return window->IsChatGump();
    case KIND_BACKPACK:
        // Without the null check a container window whose pObj is null would match a missing
        // backpack.
        return window->IsContainerGump() && Backpack() != nullptr && window->pObj == Backpack();
    case KIND_OVERVIEW:
        return window->IsRadarGump();
    default:
        return false;
    }
}

// Only for the four speech commands: the command's distance from CMD_SAY indexes SPEECH_MODES, so
// CMD_SAY itself takes entry 0. The commands and the table must keep the same order.
void Say(const MACRO_ITEM& item)
{
    if (item.text == nullptr)
        return;
    // SayText may squeeze the text in place: it says a copy.
    char text[MACRO_TEXT_CHARS + 1];
    // A text longer than MACRO_TEXT_CHARS is cut to fit. The length passed on below counts the
    // terminating 0.
    std::snprintf(text, sizeof text, "%s", item.text);
    CApp::SayText(text, static_cast<int>(std::strlen(text)) + 1, SPEECH_MODES[item.command - CMD_SAY]);
}

void UseLastObject()
{
    if (lastObjUsed == 0)
        return;
    // Only the id is remembered, so the object is looked up anew at each use; if it is no longer
    // found, nothing happens.
    if (CObj* object = CObjectManager::GetDynamicObjById(lastObjUsed))
        CObjectManager::UseObject(object);
}

// While a modal window is up the command is dropped, so the question is not put on top of it.
void AskToQuit()
{
    if (CGumpManager::modalGump != nullptr)
        return;
    (EK_NEW CYesNoGump(QUIT_QUESTION, &CGump::QuitGame, &CGump::CloseParentGump, nullptr))->PutInGump(nullptr);
}

// Macro items count spells from 0 and the server command counts from 1: spell 0 is sent as "1".
// Numbers outside the table, -1 included, send nothing.
void CastSpell(int spell)
{
    if (spell >= 0 && spell < NUM_SPELLS)
        SendNumbered(CAST_SPELL, spell + 1);
}

void RunWindowCommand(const MACRO_ITEM& item)
{
    // Opening comes before the lookup, since it must work when no window of the kind exists yet.
    if (item.command == CMD_OPEN) {
        MacroOpenGump(item.argument);
        return;
    }
    CGump* const window = GetMacroGump(item.argument);
    if (window == nullptr)
        return;
    if (item.command == CMD_CLOSE)
        delete window;
    else if (item.command == CMD_MINIMIZE)
        window->MinimizeParentGump();
    else
        window->MaximizeParentGump();
}

}  // namespace

void RunMacroCommand(const MACRO_ITEM& item)
{
    // Stands ahead of the inGame test because pasting also has to work on the screens before the
    // game.
    if (item.command == CMD_PASTE) {
        PasteClipboard();
        return;
    }
    if (inGame == 0)
        return;
    switch (item.command) {
    case CMD_SAY:
    case CMD_EMOTE:
    case CMD_WHISPER:
    case CMD_YELL:
        Say(item);
        break;
    case CMD_WALK:
        // The direction comes straight from the macro item, so it is checked here before it
        // reaches the move code.
        if (item.argument >= 0 && item.argument < NUM_DIRECTIONS)
            MoveManager::Move_Player(item.argument, NO_RUN, WALK);
        break;
    case CMD_OPEN:
    case CMD_CLOSE:
    case CMD_MINIMIZE:
    case CMD_MAXIMIZE:
        RunWindowCommand(item);
        break;
    case CMD_OPEN_DOOR:
        SendGodCommand(OPEN_DOOR, "");
        break;
    case CMD_WAR_PEACE:
        ToggleCombat(-1);
        break;
    case CMD_USE_SKILL:
        UseSkill(item.argument);
        break;
    case CMD_LAST_SKILL:
        LastSkill();
        break;
    case CMD_CAST_SPELL:
        CastSpell(item.argument);
        break;
    case CMD_LAST_SPELL:
        // -1 means that no spell is remembered; other values count from 0, as CastSpell expects.
        if (lastSpellCast != -1)
            CastSpell(lastSpellCast);
        break;
    case CMD_LAST_OBJECT:
        UseLastObject();
        break;
    case CMD_BOW:
        SendGodCommand(GESTURE, "bow");
        break;
    case CMD_SALUTE:
        SendGodCommand(GESTURE, "salute");
        break;
    case CMD_QUIT_GAME:
        AskToQuit();
        break;
    case CMD_ALL_NAMES:
        RequestMobileNames();
        break;
    default:
        break;
    }
}

// The search stops at the first match, so with several windows of a kind one command affects one
// window.
CGump* GetMacroGump(int kind)
{
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        if (IsKind(window, kind))
            return window;
    return nullptr;
}

void MacroOpenGump(int kind)
{
    // Without a player object the requests fall back on the user id of the application.
    const std::uint32_t player = pPlayerObject != nullptr ? pPlayerObject->serial : CApp::UserID;
    switch (kind) {
    case KIND_CONFIGURATION:
        CGumpManager::OpenGump(nullptr, OPTIONS_ID, nullptr, 0);
        break;
    case KIND_PAPERDOLL:
        // The serial and the flag share one field: 0x00001234 goes out as 0x80001234.
        SendPacketOf<PDSTRUCT_REQ_OBJUSE>(player | PAPERDOLL_BIT);
        break;
    case KIND_STATUS:
        CGumpManager::OpenGump(pPlayerObject, STATUS_ID, nullptr, 0);
        SendPacketOf<PDSTRUCT_CLIENTQUERY>(QUERY_STATUS, player);
        break;
    case KIND_JOURNAL:
        CGumpManager::OpenGump(nullptr, JOURNAL_ID, nullptr, 0);
        break;
    case KIND_SKILLS:
        SendPacketOf<PDSTRUCT_CLIENTQUERY>(QUERY_SKILLS, player);
        // No window opens here: the flag tells the handling of the answer to show the list as a
        // window.
        skillsRequestHack = 1;
        break;
    case KIND_SPELLBOOK:
        SendGodCommand(OPEN_SPELL_BOOK, "");
        break;
    case KIND_CHAT:
        // An open chat window is raised rather than opened twice. Otherwise both a connection and
        // the hook are needed.
        if (CGumpManager::pChatGump != nullptr)
            CGumpManager::pChatGump->MoveToTop(0);
        else if (CApp::pSock != nullptr && windowHooks.sendChatOpen != nullptr)
            windowHooks.sendChatOpen();
        break;
    case KIND_BACKPACK:
        if (const CDynamicObj* backpack = Backpack())
            SendPacketOf<PDSTRUCT_REQ_OBJUSE>(backpack->serial);
        break;
    case KIND_OVERVIEW:
        CGumpManager::OpenGump(nullptr, MINIMAP_ID, nullptr, 0);
        break;
    default:
        break;
    }
}
