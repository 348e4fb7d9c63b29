// The window layout file (see desktop.h): written when the player leaves the world, read when the
// player enters it. What the file gives is held within sane limits before it is used: a foreign
// serial changes nothing, a record cut short is dropped, the queue never grows past its records,
// the main window fits the display with the game area inside it, and sizes, positions and spell
// numbers stay within what their windows take.

#include <algorithm>
#include <iterator>
#include <string>

#include "app/app.h"
#include "app/spelltable.h"
#include "foundation/bytecursor.h"
#include "foundation/ekreport.h"
#include "foundation/filemanager.h"
#include "gui/gump.h"
#include "gui/gumpmanager.h"
#include "gui/helpgump.h"
#include "gui/windowhooks.h"
#include "platform/platform.h"
#include "platform/safefile.h"
#include "render/dirtyrects.h"
#include "world/player.h"
#include "world/serverrequests.h"

std::int32_t chatDefaultX = -1;
std::int32_t chatDefaultY = 0;
std::int32_t chatDefaultW = 0;
std::int32_t chatDefaultH = 0;
std::int32_t chatDefaultLR = 0;
std::int32_t chatDefaultTB = 0;
std::int32_t chatDefaultM = 0;

DESKTOP_ITEM CGumpManager::desktopItems[MAX_DESKTOP_ITEMS];
std::int32_t CGumpManager::numDesktopItems = 0;
std::int32_t CGumpManager::fLoadingDesktop = 0;

DESKTOP_WINDOWS desktopWindows;

namespace {

constexpr const char* SLOT_FILES[] = {"desktop.ek1", "desktop.ek2", "desktop.ek3", "desktop.ek4", "desktop.ek5"};
constexpr int ID_JOURNAL = 7;
constexpr int ID_OPTIONS = 5000;
// The journal's resize limits: its own width, a height from 220 down to 20 above the screen's
// bottom.
constexpr int JOURNAL_MIN_HEIGHT = 220;
constexpr int RESIZE_BOTTOM_GAP = 20;
// The chat window's smallest size.
constexpr int CHAT_MIN_WIDTH = 93;
constexpr int CHAT_MIN_HEIGHT = 98;
// No window lies farther from the screen than this, so that no sum of a place and a size
// overflows; a bitmap is never larger either.
constexpr std::int32_t MAX_EXTENT = 65535;
// The layout files are a few hundred bytes; a larger one is refused unread.
constexpr std::size_t MAX_LAYOUT_BYTES = 64 * 1024;

const char* SlotFile()
{
    const int slot = CApp::currentChar;
    return slot >= 0 && slot < static_cast<int>(std::size(SLOT_FILES)) ? SLOT_FILES[slot] : nullptr;
}

bool InWorld()
{
    return windowHooks.inWorld != nullptr && windowHooks.inWorld();
}

std::int32_t Extent(std::int32_t value)
{
    return std::clamp(value, -MAX_EXTENT, MAX_EXTENT);
}

// ---- Writing.

class RecordWriter {
public:
    void U8(std::uint8_t value) { bytes.push_back(static_cast<char>(value)); }
    void U16(std::uint32_t value)
    {
        const auto clamped = static_cast<std::uint16_t>(std::min<std::uint32_t>(value, 0xFFFF));
        U8(static_cast<std::uint8_t>(clamped));
        U8(static_cast<std::uint8_t>(clamped >> 8));
    }
    void U32(std::uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            U8(static_cast<std::uint8_t>(value >> shift));
    }
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    // The type and the place every window record begins with.
    void Placed(DesktopRecord type, const CGump* window, std::uint8_t flag)
    {
        U8(type);
        I32(window->x);
        I32(window->y);
        U8(flag);
    }
    const std::string& Bytes() const { return bytes; }

private:
    std::string bytes;
};

std::uint8_t MinimizedByte(const CGump* window)
{
    return window->minimized != 0 ? 1 : 0;
}

std::uint32_t Side(std::int32_t side)
{
    return static_cast<std::uint32_t>(std::max(side, 0));
}

// One top-level window's record, in the first rule that applies; true for the chat window, whose
// place goes into the chat defaults instead.
bool WriteWindow(RecordWriter& out, CGump* window)
{
    const bool player = window->pObj != nullptr && window->pObj == pPlayerObject;
    if (window->IsPaperdollGump() && player) {
        out.Placed(DSK_PAPERDOLL, window, MinimizedByte(window));
    } else if (window->IsStatusGump() && player) {
        out.Placed(DSK_STATUS, window, MinimizedByte(window));
    } else if (window->IsTextGump()) {
        out.Placed(DSK_TEXT, window, MinimizedByte(window));
        out.U16(Side(window->width));
        out.U16(Side(window->height));
    } else if (window->IsSpellIconGump()) {
        if (desktopWindows.spellOfIcon != nullptr)
            out.Placed(DSK_SPELLICON, window, static_cast<std::uint8_t>(desktopWindows.spellOfIcon(window)));
    } else if (window == CGumpManager::pSkillGump) {
        out.Placed(DSK_SKILLS, window, MinimizedByte(window));
        out.U16(Side(window->width));
        out.U16(Side(window->height));
    } else if (window == CGumpManager::pFightGump) {
        out.Placed(DSK_FIGHT, window, MinimizedByte(window));
    } else if (window->IsChatGump()) {
        chatDefaultX = window->x;
        chatDefaultY = window->y;
        chatDefaultW = window->width;
        chatDefaultH = window->height;
        if (desktopWindows.chatSplits != nullptr)
            desktopWindows.chatSplits(window, &chatDefaultLR, &chatDefaultTB);
        chatDefaultM = window->minimized;
        return true;
    }
    return false;
}

// ---- Reading.

// The fields of every record but the chat and screen records: the place, the flag byte (the
// minimized flag or the spell) and, for the journal and skills records, the size.
struct PlacedFields {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t flag = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
};

PlacedFields ReadPlaced(ByteCursor& in, bool sized)
{
    PlacedFields fields;
    fields.x = Extent(in.I32());
    fields.y = Extent(in.I32());
    fields.flag = in.U8();
    if (sized) {
        fields.width = in.U16();
        fields.height = in.U16();
    }
    return fields;
}

// Queues a record for a window the server will open; false when the queue is full.
bool Queue(DesktopRecord type, const PlacedFields& fields)
{
    if (CGumpManager::numDesktopItems >= MAX_DESKTOP_ITEMS)
        return false;
    DESKTOP_ITEM& item = CGumpManager::desktopItems[CGumpManager::numDesktopItems++];
    item = {type, fields.flag == 1 ? 1 : 0, fields.width, fields.height, fields.x, fields.y};
    return true;
}

// A window made by the layout: linked as the topmost top-level window unless its maker linked it.
void LinkOnTop(CGump* window)
{
    if (window->pParent == nullptr && window->pPrev == nullptr && window->pNext == nullptr &&
        CGumpManager::contains != window)
        window->PutInGump(nullptr);
}

void Place(CGump* window, const PlacedFields& fields, bool minimize)
{
    if (minimize)
        window->MinimizeParentGump();
    window->x = fields.x;
    window->y = fields.y;
}

void ApplyPaperdoll(const PlacedFields& fields)
{
    if (pPlayerObject->IsGhost())
        return;
    if (Queue(DSK_PAPERDOLL, fields))
        ServerRequests::SendUse(pPlayerObject->serial);
}

void ApplyStatus(const PlacedFields& fields)
{
    if (gumpOpeners.status != nullptr) {
        if (CGump* status = gumpOpeners.status(pPlayerObject, fields.flag == 1 ? 1 : 0)) {
            Place(status, fields, false);
            LinkOnTop(status);
        }
    }
    ServerRequests::SendStatusQuery(pPlayerObject->serial);
}

void ApplyJournal(const PlacedFields& fields)
{
    CGump* const journal = CGumpManager::OpenGump(nullptr, ID_JOURNAL, nullptr, 0);
    if (journal == nullptr) {
        EKReport::warning("CGumpManager::LoadDesktop, case 'DSK_TEXT': Prevented client crash by testing for return "
                          "value from 'CGumpManager::OpenGump(NULL,7,NULL,FALSE);'. It is NULL!\n");
        return;
    }
    // The journal's own resize limits: its width stays, its height fits below its place.
    const int tallest = std::max(JOURNAL_MIN_HEIGHT, screenHeight - fields.y - RESIZE_BOTTOM_GAP);
    journal->HandleResize(journal->width, std::clamp<int>(fields.height, JOURNAL_MIN_HEIGHT, tallest), 0);
    Place(journal, fields, fields.flag == 1);
}

void ApplySkills(const PlacedFields& fields)
{
    if (Queue(DSK_SKILLS, fields))
        ServerRequests::SendSkillsQuery(pPlayerObject->serial);
}

void ApplyOptions(const PlacedFields& fields)
{
    CGump* const options = CGumpManager::OpenGump(nullptr, ID_OPTIONS, nullptr, 0);
    if (options == nullptr) {
        EKReport::warning("CGumpManager::LoadDesktop, case 'DSK_CLIENTCFG': Prevented client crash by testing for "
                          "return value from 'CGumpManager::OpenGump(NULL,5000,NULL,FALSE);'. It is NULL!\n");
        return;
    }
    Place(options, fields, fields.flag == 1);
}

void ApplyFight(const PlacedFields& fields)
{
    if (desktopWindows.fighting == nullptr)
        return;
    const bool minimized = fields.flag == 1;
    CGump* const fight = minimized ? desktopWindows.fighting(0, 0) : desktopWindows.fighting(fields.x, fields.y);
    if (fight == nullptr)
        return;
    CGumpManager::pFightGump = fight;
    Place(fight, fields, minimized);
    LinkOnTop(fight);
}

void ApplySpellIcon(const PlacedFields& fields)
{
    if (desktopWindows.spellIcon == nullptr)
        return;
    const int spell = std::min<int>(fields.flag, NUM_SPELLS - 1);
    if (CGump* icon = desktopWindows.spellIcon(fields.x, fields.y, spell))
        LinkOnTop(icon);
}

void ApplyHelpStick(const PlacedFields& fields)
{
    HelpGump::SetStickyPosition(fields.x, fields.y);
}

struct ChatFields {
    std::int32_t x, y, width, height, leftRight, topBottom, minimized, open;
};

void ApplyChat(const ChatFields& chat)
{
    chatDefaultX = Extent(chat.x);
    chatDefaultY = Extent(chat.y);
    chatDefaultW = std::clamp(chat.width, CHAT_MIN_WIDTH, MAX_EXTENT);
    chatDefaultH = std::clamp(chat.height, CHAT_MIN_HEIGHT, MAX_EXTENT);
    chatDefaultLR = std::clamp(chat.leftRight, 0, chatDefaultW);
    chatDefaultTB = std::clamp(chat.topBottom, 0, chatDefaultH);
    chatDefaultM = chat.minimized != 0 ? 1 : 0;
    if (chat.open != 0 && CGumpManager::pChatGump == nullptr && windowHooks.sendChatOpen != nullptr)
        windowHooks.sendChatOpen();
}

struct ScreenFields {
    std::int32_t left, top, x, y, width, height;
};

// The main window within the display (or, before a display is open, within its present size),
// never smaller than the game area, which stays inside it.
void ApplyScreen(const ScreenFields& screen)
{
    int displayWidth = std::max(screenWidth, GAME_AREA_WIDTH), displayHeight = std::max(screenHeight, GAME_AREA_HEIGHT);
    if (GetDisplaySize(&displayWidth, &displayHeight)) {
        displayWidth = std::max(displayWidth, GAME_AREA_WIDTH);
        displayHeight = std::max(displayHeight, GAME_AREA_HEIGHT);
    }
    const int width = std::clamp(screen.width, GAME_AREA_WIDTH, displayWidth);
    const int height = std::clamp(screen.height, GAME_AREA_HEIGHT, displayHeight);
    screenLeft = std::clamp(screen.left, 0, width - GAME_AREA_WIDTH);
    screenTop = std::clamp(screen.top, 0, height - GAME_AREA_HEIGHT);
    // Until the window has its new size the game area must fit the present one.
    KeepGameAreaInWindow();
    ResizeMainWindow(std::clamp(screen.x, 0, displayWidth - width), std::clamp(screen.y, 0, displayHeight - height),
                     width, height);
}

// Reads one record of `type` and applies it; false when the record is cut short, which ends the
// reading with nothing of it used.
bool ApplyRecord(std::uint8_t type, ByteCursor& in)
{
    switch (type) {
    case DSK_PAPERDOLL:
    case DSK_STATUS:
    case DSK_CLIENTCFG:
    case DSK_FIGHT:
    case DSK_SPELLICON:
    case DSK_TEXT:
    case DSK_SKILLS: {
        const PlacedFields fields = ReadPlaced(in, type == DSK_TEXT || type == DSK_SKILLS);
        if (!in.Ok())
            return false;
        switch (type) {
        case DSK_PAPERDOLL: ApplyPaperdoll(fields); break;
        case DSK_STATUS: ApplyStatus(fields); break;
        case DSK_CLIENTCFG: ApplyOptions(fields); break;
        case DSK_FIGHT: ApplyFight(fields); break;
        case DSK_SPELLICON: ApplySpellIcon(fields); break;
        case DSK_TEXT: ApplyJournal(fields); break;
        default: ApplySkills(fields); break;
        }
        return true;
    }
    case DSK_HELPSTICK: {
        PlacedFields fields;
        fields.x = Extent(in.I32());
        fields.y = Extent(in.I32());
        if (!in.Ok())
            return false;
        ApplyHelpStick(fields);
        return true;
    }
    case DSK_CHAT: {
        ChatFields chat{};
        for (std::int32_t* field : {&chat.x, &chat.y, &chat.width, &chat.height, &chat.leftRight, &chat.topBottom,
                                    &chat.minimized, &chat.open})
            *field = in.I32();
        if (!in.Ok())
            return false;
        ApplyChat(chat);
        return true;
    }
    case DSK_SCREEN: {
        ScreenFields screen{};
        for (std::int32_t* field : {&screen.left, &screen.top, &screen.x, &screen.y, &screen.width, &screen.height})
            *field = in.I32();
        if (!in.Ok())
            return false;
        ApplyScreen(screen);
        return true;
    }
    default:
        return true;
    }
}

// The slot's file, or an empty text when it is missing, refused or unreadable.
std::string ReadSlotFile(const char* name)
{
    std::string bytes;
    std::FILE* file = FileManager::openText(name, "rb");
    if (file == nullptr)
        return bytes;
    const int size = FileManager::getOpenFileSize(file);
    if (size > 0 && static_cast<std::size_t>(size) <= MAX_LAYOUT_BYTES) {
        bytes.resize(static_cast<std::size_t>(size));
        bytes.resize(static_cast<std::size_t>(std::max(FileManager::read(bytes.data(), 1, size, file), 0)));
    }
    FileManager::close(file);
    return bytes;
}

}  // namespace

void CGumpManager::SaveDesktop()
{
    const char* const name = SlotFile();
    if (!InWorld() || name == nullptr || pPlayerObject == nullptr)
        return;
    RecordWriter out;
    out.U32(pPlayerObject->serial);
    std::int32_t chatOpen = 0;
    for (CGump* window = contains; window != nullptr; window = window->pNext)
        if (WriteWindow(out, window))
            chatOpen = 1;
    out.U8(DSK_CHAT);
    for (const std::int32_t value :
         {chatDefaultX, chatDefaultY, chatDefaultW, chatDefaultH, chatDefaultLR, chatDefaultTB, chatDefaultM, chatOpen})
        out.I32(value);
    int windowX = 0, windowY = 0;
    GetMainWindowPos(&windowX, &windowY);
    out.U8(DSK_SCREEN);
    for (const std::int32_t value : {screenLeft, screenTop, windowX, windowY, screenWidth, screenHeight})
        out.I32(value);
    out.U8(DSK_HELPSTICK);
    out.I32(HelpGump::stickAtX);
    out.I32(HelpGump::stickAtY);
    const std::string path = std::string(FileManager::getHDPath()) + name;
    WriteWholeFile(path.c_str(), out.Bytes(), USER_FILE_MODE);
}

void CGumpManager::LoadDesktop()
{
    const char* const name = SlotFile();
    if (name == nullptr || pPlayerObject == nullptr)
        return;
    const std::string bytes = ReadSlotFile(name);
    ByteCursor in(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const std::uint32_t serial = in.U32();
    if (!in.Ok() || serial != pPlayerObject->serial)
        return;
    fLoadingDesktop = 1;
    numDesktopItems = 0;
    while (in.Remaining() > 0)
        if (!ApplyRecord(in.U8(), in))
            break;
    if (numDesktopItems == 0)
        fLoadingDesktop = 0;
}

void CGumpManager::ClearDesktop()
{
    GumpWalk walk(contains);
    while (CGump* window = walk.Next())
        if (!window->IsMapGump() && !window->IsInputGump() && !window->IsGameAreaEdgeGump())
            delete window;
    ClearBackgroundGump();
}

bool CGumpManager::TakeDesktopItem(std::uint8_t type, DESKTOP_ITEM* item)
{
    if (fLoadingDesktop == 0)
        return false;
    for (int i = 0; i < numDesktopItems; ++i) {
        if (desktopItems[i].type != type)
            continue;
        *item = desktopItems[i];
        std::copy(desktopItems + i + 1, desktopItems + numDesktopItems, desktopItems + i);
        if (--numDesktopItems == 0)
            fLoadingDesktop = 0;
        return true;
    }
    return false;
}
