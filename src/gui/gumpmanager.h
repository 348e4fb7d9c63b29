#pragma once
// The window manager: the list of top-level windows (`contains` the topmost, linked through
// pNext down to `lastcontent`), the modal window, the keyboard focus, the window under the
// mouse, the windows that exist at most once, the cascade place of new container windows, and
// the drawing of every window over the world (drawallgumps.cpp).
//
// Walks over window lists go through GumpWalk, so that a window deleted during a walk (the one
// visited, the next one, or any other) never breaks it.

#include <cstdint>

#include "foundation/rect.h"
#include "gui/desktop.h"
#include "gui/mobilestatus.h"
#include "world/coords.h"

class CBarkGump;
class CDynamicObj;
class CGump;
class CMissileGump;
class CMobile;
class CWaitingGump;
class USimStr;

class CGumpManager {
public:
    static constexpr int FIRST_CASCADE = 16;
    static constexpr int CASCADE_STEP = 16;
    // Areas saved under windows in one frame; more make the world repaint whole.
    static constexpr int MAX_UNDRAW_RECTS = 4096;

    // The save-under buffer for the screen, the cascade place, the flags; no windows.
    static void startup();
    // Deletes every window, forgets the main bitmap, frees the save-under buffer.
    static void shutdown();
    // Deletes every top-level window (with its children) and the tool-tip window.
    static void DeleteAllGumps();
    // Fits the main bitmap and the save-under buffer to screenWidth x screenHeight.
    static void ResizeWindow();

    // The innermost window under a screen point, or null. With a modal window only it and its
    // children are found. `exclude` is skipped among the top-level windows; with `forClick`,
    // overhead texts of anything but mobiles and corpses are passed over.
    static CGump* GetGumpAt(int x, int y, CGump* exclude, int forClick);
    // The first window of `list` and its subtrees (siblings from `list` down) that shows the
    // object as a paperdoll (`paperdoll`), a vendor window (`shop`) or otherwise; null for none.
    static CGump* GumpIsOpen(CDynamicObj* object, int paperdoll, int shop, CGump* list);
    // The top-level window of the object's holder: a mobile's paperdoll or a container's
    // window; null for none.
    static CGump* GetGumpForObj(CDynamicObj* object);
    // The window of gump art `id` for the object, raised when one is open, else made and linked
    // under `parent` (top-level when null); null when none can be made. Ids come from the
    // server: one whose art is missing opens nothing.
    static CGump* OpenGump(CDynamicObj* object, int id, CGump* parent = nullptr, int cascade = 0);

    // Keyboard focus: `window` receives the keys; releasing lets the former holder react.
    static void EnableKybdCapture(CGump* window);
    static void ReleaseKybdCapture();

    // Per tick: overhead texts expire, then every top-level window animates.
    static void Update();
    // Deletes every overhead text older than its lifetime.
    static void UpdateBarks();
    // After the view moved: every chain of overhead texts follows its object, newest to oldest,
    // and an object's chain is re-laid.
    static void ReAnchor();
    // Deletes every disposable top-level window.
    static void HandleEscape();
    // Shows a message to the player in a modal box (CWaitingGump with OK, centred unless in the
    // login style) linked as the topmost window; `unicode` reads the text as UTF-16 units. The box,
    // or null when its art is missing: the text then goes to the log and standard error.
    static CWaitingGump* ErrorGump(const char* text, CGump* owner = nullptr, int loginStyle = 0, int toMainMenu = 0,
                                   bool unicode = false);

    // The gump art of the window of a container graphic (9 for graphics not listed).
    static int GetGumpNum(unsigned short graphic);
    // The item area of a container window by its gump art (0, 0, 200, 200 for art not listed).
    static void GetGumpClientRect(int art, RECT* area);
    // 1 when the rectangles overlap.
    static int RectIntersects(const RECT* a, const RECT* b);
    // 1 when an overhead text belongs to a mobile or a corpse, so that it takes clicks.
    static int ClickableBark(CBarkGump* text);

    // Draws every window over `area` of the screen; with `blit` also shows the frame and puts the
    // world pixels under the windows back (see drawallgumps.cpp).
    static void DrawAllGumps(RECT* area, int blit);
    // Saves the world pixels of a screen rectangle (inside the current pass) so that the end of
    // the frame puts them back; the window's own PreDrawGump calls it.
    static void SaveUnder(const RECT& rect);
    // The tool-tip text of a gump art id, or null.
    static const USimStr* GetTranslatedText(int id);

    // Graphical effects (missilegump.cpp). Starts one effect of a kind of EffectKind, or records
    // it while a sequence is recorded; the mobiles are null where the server named none.
    static void DoEffect(std::uint8_t kind, CMobile* source, CMobile* target, std::uint16_t graphic, Coords sourcePos,
                         Coords targetPos, std::uint8_t speed, std::uint8_t duration, std::uint8_t backwards,
                         std::uint8_t bounce, std::uint8_t fixedDirection, std::uint8_t explode);
    // A flight from a place or mobile to a place or mobile, linked as the topmost top-level
    // window; the window manager owns the effect returned.
    static CMissileGump* DoMissile(std::uint16_t graphic, Coords from, Coords to, std::uint8_t speed,
                                   std::uint8_t fixedDirection, std::uint8_t explode);
    static CMissileGump* DoMissile(std::uint16_t graphic, Coords from, CMobile* to, std::uint8_t speed,
                                   std::uint8_t fixedDirection, std::uint8_t explode);
    static CMissileGump* DoMissile(std::uint16_t graphic, CMobile* from, Coords to, std::uint8_t speed,
                                   std::uint8_t fixedDirection, std::uint8_t explode);
    static CMissileGump* DoMissile(std::uint16_t graphic, CMobile* from, CMobile* to, std::uint8_t speed,
                                   std::uint8_t fixedDirection, std::uint8_t explode);
    // Destroys every effect window (the map was recentred).
    static void ResetMissiles();
    // Every effect's view point moves by the view's scroll (dx, dy), so effects keep their places.
    static void ChangeMissiles(int dx, int dy);
    // The window layout file of the character slot (desktop.cpp). Writes where the standard
    // windows are, the chat window's place, the main window and the help's stick position; only
    // while the player is in a game server's world.
    static void SaveDesktop();
    // Reads the slot's file when it holds the player's serial: reopens the windows that open at
    // once and asks the server for the paperdoll and the skills, whose records wait in the queue.
    static void LoadDesktop();
    // Deletes every top-level window but the world view, the speech display and the game-area
    // edges, and removes the play area's background picture.
    static void ClearDesktop();
    // The first waiting record of a type (DSK_PAPERDOLL, DSK_SKILLS), taken out of the queue,
    // while a layout is loading; false when there is none. The window that takes it applies its
    // own size limits.
    [[nodiscard]] static bool TakeDesktopItem(std::uint8_t type, DESKTOP_ITEM* item);

    static CGump* contains;
    static CGump* lastcontent;
    static CGump* modalGump;
    static CGump* pKybdCaptureGump;
    static CGump* mouseonGump;
    static std::int32_t nextGumpX;
    static std::int32_t nextGumpY;
    static std::int32_t fNoBitmap;
    static std::int32_t fLoggingIn;
    static std::int32_t fPprdollFix;
    static CBarkGump* pNullBarks;
    static CGump* helpTextGump;
    static CGump* toolTipTranslation;
    // Windows that exist at most once, set and cleared by their own windows.
    static CGump* pRadarGump;
    static CGump* pLoginGump;
    static CGump* pCharCreationGump;
    static CGump* pSkillGump;
    static CGump* pFightGump;
    static CGump* pChatGump;
    static CGump* pLoginStatusGump;
    static CGump* pCityChoiceGump;
    static CGump* pHintGump;
    static CGump* pSafetyDepositBox;
    static CGump* pMainMenuGump;
    static CGump* pAcctLoginGump;
    static CGump* pCourseGump;
    static CGump* pCharStatGump;
    static CGump* pInitSkillGump;
    // The status the last full status packet (0x11) reported, for whichever mobile it named;
    // cleared at start-up.
    static MOBILE_STATUS newmobileStat;
    // The layout file's queue of records waiting for their windows, in file order.
    static DESKTOP_ITEM desktopItems[MAX_DESKTOP_ITEMS];
    static std::int32_t numDesktopItems;
    // 1 from the start of a layout load until its queue is empty.
    static std::int32_t fLoadingDesktop;

private:
    // The save-under buffer of the screen (drawallgumps.cpp): fitted to screenWidth x
    // screenHeight, and freed.
    static void AllocateSaveUnder();
    static void FreeSaveUnder();
    // Forgets the saved areas, the hovered window and the tool-tip texts.
    static void ResetDrawing();
    static CGump* ModalGumpAt(int x, int y, CGump* exclude);
    static CGump* OpenListedGump(CDynamicObj* object, int id, CGump* parent, int cascade, int width, int height);
    static CGump* OpenArtGump(CDynamicObj* object, int id, CGump* parent, int cascade, int width, int height);
    static CGump* RaiseJournal();
    static void DeleteTopLevelWindows(bool (CGump::*kind)());
    static void LinkCreated(CGump* window, CGump* parent);
};

// A walk over a list of sibling windows that survives the deletion of any window during the walk,
// the visited one included: a window's destructor moves every walk about to visit it on to its
// successor in that walk's direction. Walks live on the stack and nest.
class GumpWalk {
public:
    enum class Direction { Down, Up };  // through pNext from a topmost window, or through pPrev

    explicit GumpWalk(CGump* first, Direction direction = Direction::Down);
    ~GumpWalk();
    GumpWalk(const GumpWalk&) = delete;
    GumpWalk& operator=(const GumpWalk&) = delete;

    // The next window to visit, or null at the end.
    CGump* Next();

    // Called by the window destructor.
    static void Forget(const CGump* dying);

private:
    CGump* next;
    Direction direction;
    GumpWalk* outer;
    static GumpWalk* innermost;
};

// The font of login-style message boxes.
extern std::uint16_t waitingFontHack;
