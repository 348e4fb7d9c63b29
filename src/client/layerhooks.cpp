/*
 * Connects the lower layers to the code above them by filling their function pointers, so that
 * they need not include or know those layers. The small functions here adapt a global, a window or
 * a packet to the signature a hook expects; many cope with a player, socket or window that does
 * not exist at the moment. They share the program's state through globals, above all the targeting
 * variables, the pending text prompt and the keyboard focus. InstallLayerHooks has to run before
 * anything calls a hook, and ClientMain calls it first; the table of tick steps is handed out
 * separately.
 */
#include "client/layerhooks.h"

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "frontend/frontendscreens.h"
#include "gui/gump.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "gui/inputwindow.h"
#include "gui/mousemanager.h"
#include "gui/sequence.h"
#include "gui/weathermanager.h"
#include "gui/windowhooks.h"
#include "ingame/huegump.h"
#include "ingame/ingamewindows.h"
#include "ingame/mapgump.h"
#include "ingame/textmanager.h"
#include "options/chatgump.h"
#include "net/chatprotocol.h"
#include "net/clientsock.h"
#include "net/keepalive.h"
#include "net/macrocommands.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"
#include "net/sendpacket.h"
#include "net/speech.h"
#include "net/targeting.h"
#include "options/optionhue.h"
#include "options/optionsgump.h"
#include "platform/framebuf.h"
#include "platform/platform.h"
#include "platform/soundmanager.h"
#include "render/dirtyrects.h"
#include "render/graphicmanager.h"
#include "render/thelightthingie.h"
#include "world/dhdcache.h"
#include "world/mapmanager.h"
#include "world/mobileanims.h"
#include "world/movehooks.h"
#include "world/movemanager.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/skilltables.h"

namespace {

constexpr int KEY_ESCAPE = 27;
constexpr int KEY_TAB = 9;
// Walking keys arrive as negative values, which keeps them apart from typed characters.
// WALK_DIRECTIONS needs one entry for each value from here up to -1.
constexpr int FIRST_WALK_CHAR = -8;
// The kind of target a text field that accepts a player's name asks for.
constexpr std::int32_t TARGET_MOBILE = 2;

// The direction (0 north-west, clockwise) that each walking value -8 to -1 asks for.
constexpr int WALK_DIRECTIONS[] = {3, 4, 5, 2, 6, 1, 0, 7};

// Order matters: movement, weather, sequences and windows are updated ahead of the map drawing, so
// a drawn frame shows the state this tick produced.
constexpr TickStep CLIENT_TICK_WORK[] = {
    {CApp::SpamTick, TickStep::EVERY_TICK},
    {PathFindUpdate, TickStep::EVERY_TICK},
    {SoundManager::Update, TickStep::EVERY_TICK},
    {MouseManager::Update, TickStep::EVERY_TICK},
    {MoveManager::Update, TickStep::EVERY_TICK},
    {CObjectManager::UpdateMovement, TickStep::EVERY_TICK},
    {CObjectManager::AgeBarks, TickStep::SECOND_TICK},
    {WeatherManager::UpdateWeather, TickStep::EVERY_TICK},
    {ContinueDueSequences, TickStep::EVERY_TICK},
    {CGumpManager::Update, TickStep::EVERY_TICK},
    {GraphicManager::Draw_Map_Isometric, TickStep::DRAWING_TICK},
    {GraphicManager::Update_Animation, TickStep::EVERY_TICK},
    {KeepAlive, TickStep::EVERY_TICK},
};

void ResetWorld()
{
    darkness = 0;
    ambientLightLevel = 0;
    // The world's light is reset above in any case, but the personal light lives in the player
    // object, which may not exist.
    if (pPlayerObject != nullptr)
        pPlayerObject->personalLightLevel = 0;
    drawOffset = 0;
    drawOffsetX = 0;
    drawOffsetY = 0;
    ResetSequenceRecorder();
    // A message request left unanswered would block every later one.
    threadHack = 0;
    // The weather belongs to the world left: its drops would otherwise come back one a tick over
    // whatever shows next, the main menu included.
    WeatherManager::StopAllWeather();
    CObjectManager::ResetAll();
    MapManager::ResetAll();
    MoveManager::ResetAll();
}

void MakePlayer()
{
    pPlayerObject = EK_NEW CPlayer(CApp::UserID, 0, 0);
    // A failed check is only logged; start-up carries on with the pointer as it is.
    if (!MemoryManager::validateRawPointer(pPlayerObject, pPlayerObject->validWord, __FILE__, __LINE__))
        EKReport::error("CApp::LoadPlayerFile: either pointer 'pPlayerObject' is not valid, or the data it points "
                        "to is not valid. the program may crash!\n");
}

// Decides who gets a typed value, in a fixed order: walking first, then Tab, then Escape, and last
// ordinary characters, which go to the focused window or, with none, to the speech line.
void RouteTypedChar(int ch)
{
    CInputWindow* const speechLine = CApp::pInputWindow;
    if (ch >= FIRST_WALK_CHAR && ch < 0) {
        // The offset turns the value into a table index: -5 gives -5 + 8 = 3, which is direction
        // 2, and -1 gives 7, the last entry.
        MoveManager::KB_Move_Player(WALK_DIRECTIONS[ch - FIRST_WALK_CHAR], 0);
        return;
    }
    CGump* const focus = CGumpManager::pKybdCaptureGump;
    // Tab is meant for a focused window alone; without one it is dropped and does not reach the
    // speech line.
    if (ch == KEY_TAB) {
        if (focus != nullptr)
            focus->HandleChar(ch);
        return;
    }
    // One press undoes one thing, the most urgent first: a pending text prompt, then the target
    // cursor, then the focused window's own handling, and only then the window manager's. With a
    // prompt and a target cursor both open, it takes two presses to clear both.
    if (ch == KEY_ESCAPE) {
        if (bTextEntryHack != 0 && speechLine != nullptr)
            speechLine->DoTextEntry(0, "");
        else if (isTargeting != 0)
            CancelTarget();
        else if (focus != nullptr)
            focus->HandleChar(ch);
        else
            CGumpManager::HandleEscape();
        return;
    }
    if (focus != nullptr)
        focus->HandleChar(ch);
    else if (speechLine != nullptr)
        speechLine->HandleChar(ch);
}

const char* SkillName(int index)
{
    // Valid indexes run from 0 to numSkills - 1. Others give null, as does every index while no
    // skills are loaded, so callers must test the result.
    return index >= 0 && index < numSkills ? skillNames[index] : nullptr;
}

// Read again only once the data files gave a table: the first load follows the data files.
void ReloadSkills()
{
    if (numSkills != 0)
        SetupSkillData();
}

void RedrawSpeechLine()
{
    CInputWindow* const speechLine = CApp::pInputWindow;
    // The speech line can exist without a display to draw on, hence both tests.
    if (speechLine != nullptr && speechLine->display != nullptr)
        speechLine->DrawTextLine();
}

bool GameStarted()
{
    return inGame != 0;
}

// Reads isConnected, not the inGame flag behind GameStarted, so the inWorld and inGame hooks can
// give different answers.
bool InWorld()
{
    return isConnected != 0;
}

void SendHelpRequest(std::uint32_t serial)
{
    // Without a socket the request is dropped silently.
    if (CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_HELP_REQUEST> request;
    PacketManager::MakePacket(&request, serial, 0);
    CApp::pSock->SendPacket(&request);
}

void ShowMessageWindow(const char* text)
{
    CGumpManager::ErrorGump(text, nullptr, 0, 0, false);
}

// The target cursor of the player commands, as the windows over the world use it.
bool TargetCursorOpen()
{
    // A cursor that has no targetFunc counts as closed here, since ChooseTarget would have nothing
    // to call. Escape in RouteTypedChar looks at isTargeting alone.
    return isTargeting != 0 && targetFunc != nullptr;
}

int TargetKind()
{
    return targMode;
}

// Only runs the callback; closing the cursor is left to CloseTargetCursor or to the callback
// itself.
void ChooseTarget(CDrawItem* object)
{
    if (targetFunc != nullptr)
        targetFunc(object);
}

void CloseTargetCursor()
{
    UnTarget();
    // Resets the kind as well, so TargetKind does not go on reporting that of the finished cursor.
    targMode = 0;
}

void TargetMobile(void (*chosen)(CDrawItem* object))
{
    // The cursor is opened first and its type and callback are stored afterwards, so the values
    // set here are the ones in force on return.
    Target();
    targType = TARGET_MOBILE;
    targetFunc = chosen;
}

void UseFromText(CObj* object)
{
    // Double clicks go through the map window; while there is none, they are ignored.
    if (GraphicManager::pMapGump != nullptr)
        GraphicManager::pMapGump->HandleDoubleLeftClick(object);
}

// The name the server gives for the mobile a text field targeted.
void ShowNameInField(CInputControl* field, const char* name)
{
    // The text is set before the redraw, so the frame shows the new name.
    field->SetText(name);
    field->RedrawFrame();
}

// Only asks; the name arrives later and reaches the field through targetingHooks.showNameInField.
void RequestMobileName(std::uint32_t serial)
{
    SendPacketOf<PDSTRUCT_MOBNAME>(serial);
}

bool TextPromptPending()
{
    return bTextEntryHack != 0;
}

void AnswerTextPrompt(int ok, const char* text)
{
    // The two ids tell the server which prompt is being answered.
    SendPacketOf<PDSTRUCT_TEXT_ENTRY>(TextEntryObjId, TextEntryId, static_cast<std::uint32_t>(ok), text);
    // Clearing the flag ends the prompt: TextPromptPending turns false and Escape is free for the
    // next choice in RouteTypedChar.
    bTextEntryHack = 0;
}

// The chat buttons and the layout file: an open chat window is raised, else the server is asked
// to open chat.
void RequestChat()
{
    if (ChatGump* const chat = TheChatGump()) {
        chat->MoveToTop(0);
        return;
    }
    SendChatOpen(nullptr);
}

void ChatSplits(CGump* window, std::int32_t* leftRight, std::int32_t* topBottom)
{
    // For other windows both outputs stay untouched, so the caller must set them beforehand. The
    // test also justifies the cast below.
    if (!window->IsChatGump())
        return;
    const auto* chat = static_cast<const ChatGump*>(window);
    *leftRight = chat->leftRightDistance;
    *topBottom = chat->topBottomDistance;
}

// What the sound service reads of the world: the sound index of the data cache, the player's
// place and the map's distances.
const std::uint8_t* SoundIndexEntry(int id)
{
    return CDHDCache::GetCacheItem(SOUNDIDX_MUL, id);
}

bool PlayerPosition(int* x, int* y)
{
    // On false neither x nor y is written, so the caller must check the result before using them.
    if (pPlayerObject == nullptr || pPlayerObject->inVoid != 0)
        return false;
    *x = pPlayerObject->locX;
    *y = pPlayerObject->locY;
    return true;
}

int MapDistance(int x1, int y1, int x2, int y2)
{
    // Both points get the same third coordinate, so only x and y can make a difference.
    return MapManager::DistBetween(Coords(x1, y1, 0), Coords(x2, y2, 0));
}

}  // namespace

void InstallLayerHooks()
{
    // Assigning a whole struct replaces earlier contents, and a member not named here goes back to
    // its default. The windowHooks below are set one by one, which leaves the other members alone.
    platformHooks = PLATFORM_HOOKS{
        .beforeBlit = MouseManager::HandleMainDrawStart,
        .afterBlit = MouseManager::HandleMainDrawEnd,
        .showMessage = ShowMessageWindow,
        .repaintWholeFrame = RepaintWholeFrame,
    };
    windowHooks.inGame = GameStarted;
    windowHooks.sendHelpRequest = SendHelpRequest;
    windowHooks.systemMessage = TextManager::ShowTextMessage;
    continueWaitingSequence = ContinueWaitingSequence;
    windowHooks.targeting = TargetCursorOpen;
    windowHooks.targetKind = TargetKind;
    windowHooks.chooseTarget = ChooseTarget;
    windowHooks.closeTarget = CloseTargetCursor;
    windowHooks.targetMobile = TargetMobile;
    windowHooks.queryTarget = QueryTarget;
    windowHooks.requestMobileName = RequestMobileName;
    windowHooks.worldDoubleClick = UseFromText;
    targetingHooks.showNameInField = ShowNameInField;
    windowHooks.textPromptPending = TextPromptPending;
    windowHooks.answerTextPrompt = AnswerTextPrompt;
    InstallFrontEnd();
    InstallInGameWindows();
    huePickerHooks.optionsHueReturn = HandleOptionsHueReturn;
    // The lambda is needed because a function pointer must match in its return type, and the hook
    // returns a CGump pointer.
    gumpOpeners.options = [] { return static_cast<CGump*>(OpenOptionsGump()); };
    windowHooks.inWorld = InWorld;
    windowHooks.sendChatOpen = RequestChat;
    desktopWindows.chatSplits = ChatSplits;
    windowHooks.objectUnderPoint = HoveredServerObject;
    moveHooks.pointerIndicatesWalking = MouseManager::MouseIndicatesWalking;
    SoundManager::world = SoundWorld{
        .soundIndexEntry = SoundIndexEntry,
        .playerPosition = PlayerPosition,
        .mapDistance = MapDistance,
    };
    appHooks = APP_HOOKS{
        .resetAll = ResetWorld,
        .loadPlayerFile = MakePlayer,
        .handleChar = RouteTypedChar,
        .redrawSpeechLine = RedrawSpeechLine,
        .sendText = SendSpeech,
        .sendTextUnicode = SendSpeechUnicode,
        .showSystemMessage = TextManager::ShowTextMessage,
        .reloadSkills = ReloadSkills,
        .skillName = SkillName,
        .runMacroCommand = RunMacroCommand,
    };
}

std::span<const TickStep> ClientTickWork()
{
    // The table has static storage, so the span stays valid for the whole run.
    return CLIENT_TICK_WORK;
}
