#pragma once
// CGump: the base of every window and control. A window is a rectangle of pixels held in frame
// bitmaps, placed relative to its parent and linked into a tree: the top-level list of
// CGumpManager (head `contains`, the topmost) owns the top-level windows, and every window owns
// its children (first child the topmost, last child the lowest) and its frame bitmaps.
//
// A window is constructed unlinked, linked with PutInGump, raised with MoveToTop and deleted
// through its virtual destructor, which deletes its subtree. Until it is linked nothing draws or
// hit-tests it. Code that holds a window pointer beyond the moment checks it with IsLiveGump.
//
// Coordinates: a window's x and y are relative to its parent; a top-level window's to the screen,
// or to the game area (screenLeft, screenTop) when WantScreenOffset answers true for it or for a
// window above it in its chain.
//
// The virtual operations keep their slot order: the destructor, hit testing and drawing, the
// mouse, the child notifications, then fifty kind and property queries that stand in for
// run-time type information. Three framework notifications follow the queries, for kinds that
// live in higher layers: HandleKeyboardRelease, ForgetOwner and PairedGump.

#include <cstdint>

#include "foundation/rect.h"

class CDynamicObj;
class CThumbGump;

// One entry of a window's frame table: a bitmap buffer (see render/bitmapbuffer.h) or null.
struct GUMP_FRAME {
    std::int32_t unused;  // always 0
    std::uint16_t* pBMP;
};

class CGump {
public:
    static constexpr const char* DEFAULT_NAME = "normal gump";
    static constexpr const char* FRAME_TABLE_TAG = "framedata in CGump::CGump()";

    // Registered, active, named "normal gump", gump art -1, no frames.
    CGump();
    // As above, placed at (x, y) with the shown object (null for none), `frames` frame slots
    // without bitmaps and the size; the row stride is the width rounded up to a multiple of 8.
    // The gump art is 0 when the object is the player. `parent` is not stored: link the window
    // with PutInGump.
    CGump(int x, int y, CGump* parent, CDynamicObj* object, int frames, int width, int height);
    // Frees a held minimize cell, tells the mouse and window managers, deletes the children
    // (topmost first), unlinks, releases every frame bitmap and the frame table, unregisters.
    virtual ~CGump();
    CGump(const CGump&) = delete;
    CGump& operator=(const CGump&) = delete;

    // The innermost window under a point in this window's coordinates, or null; `exclude` is
    // skipped among the direct children only.
    virtual CGump* GetGumpAt(int x, int y, CGump* exclude);
    // Saves the world pixels under the window (within `clip`, screen coordinates) for the frame.
    virtual void PreDrawGump(RECT* clip);
    // Copies the current frame to the screen within `clip`, then draws the children lowest first
    // (those of the window's page and of page 0).
    virtual void DrawGump(RECT* clip);
    // Whether a child shows on the window's current page: its page is 0 or the window's.
    bool ShowsOnPage(const CGump* child) const;
    // Point test in window coordinates.
    virtual bool InThisGump(int x, int y);

    // Mouse events in window coordinates.
    virtual void HandleLButtonDown(int x, int y);
    // Releases the mouse capture when this window holds it.
    virtual void HandleLButtonUp(int x, int y);
    virtual void HandleRButtonDown(int x, int y);
    virtual void HandleRButtonUp(int x, int y);
    virtual void HandleMouseMove(int x, int y);
    // The pointer left the window: the plain cursor.
    virtual void HandleMouseMoveAway();
    virtual void HandleCapturedMouseMove(int x, int y);
    // Every mouse-manager tick for the window under or capturing the pointer.
    virtual void MouseUpdate();

    // Notifications: a child thumb was dragged (pos of range) or let go, a resize handle reports.
    virtual void HandleThumbMove(int pos, int range, CThumbGump* thumb);
    virtual void HandleThumbRelease(int pos, int range, CThumbGump* thumb);
    virtual void HandleResize(int width, int height, int flag);
    virtual void HandleStartHover(int x, int y);
    // A character, or 0xE000 plus a virtual-key code for an editing key.
    virtual void HandleChar(int c);
    // A child control changed.
    virtual void HandleUpdate(CGump* control);
    // Results handed back as integers.
    virtual void HandleUpdate(int* results);
    virtual void HandleTab();
    virtual void HandleEnter();
    virtual void HandleEscape();
    virtual void HandleFieldClick(CGump* field);
    virtual void HandleFieldDblClick(CGump* field);
    // Once per tick for every top-level window; may delete the window.
    virtual void HandleAnimate();
    virtual void HandleScrollChoice();
    virtual void OpenListBox(CGump* field);
    // The value of a button whose action is GenericButtonFunc.
    virtual void HandleButtonPress(int value);
    virtual bool ReceivesDraggedObjects();
    // True makes the window's position (and its children's) relative to the game area.
    virtual bool WantScreenOffset();

    // Kind and property queries; all false here except IsTransparent (pixel 0 is see-through for
    // drawing and hit testing) and IsDisposable (Escape closes the window).
    virtual bool IsGenericGump() { return false; }
    virtual bool IsMapGump() { return false; }
    virtual bool IsGameAreaEdgeGump() { return false; }
    virtual bool IsInputGump() { return false; }
    virtual bool IsPaperdollGump() { return false; }
    virtual bool IsTransparent() { return true; }
    virtual bool IsDisposable() { return true; }
    virtual bool IsBarkGump() { return false; }
    virtual bool UsesSkipDraw() { return false; }
    virtual bool IsDragGump() { return false; }
    virtual bool IsChatGump() { return false; }
    virtual bool IsChatControl() { return false; }
    virtual bool IsContainerGump() { return false; }
    virtual bool IsTextGump() { return false; }
    virtual bool IsThumbGump() { return false; }
    virtual bool IsStackGump() { return false; }
    virtual bool IsShopGump() { return false; }
    virtual bool IsBillGump() { return false; }
    virtual bool IsButtonGump() { return false; }
    virtual bool IsStatusGump() { return false; }
    virtual bool IsSkillGump() { return false; }
    virtual bool IsCourseGump() { return false; }
    virtual bool IsCharCreationGump() { return false; }
    virtual bool IsCharStatGump() { return false; }
    virtual bool IsClientCfgGump() { return false; }
    virtual bool IsOptionGump() { return false; }
    virtual bool IsToggleControl() { return false; }
    virtual bool IsInputControl() { return false; }
    virtual bool IsUnicodeInputControl() { return false; }
    virtual bool IsBookGump() { return false; }
    virtual bool IsSpellBookGump() { return false; }
    virtual bool IsMacroGump() { return false; }
    virtual bool IsMacroCmdGump() { return false; }
    virtual bool IsBBGump() { return false; }
    virtual bool IsBBLineGump() { return false; }
    virtual bool IsBBMsgGump() { return false; }
    virtual bool IsFightingGump() { return false; }
    virtual bool IsProgressGump() { return false; }
    virtual bool IsMissileGump() { return false; }
    virtual bool IsCityChoiceGump() { return false; }
    virtual bool IsSignGump() { return false; }
    virtual bool IsHueGump() { return false; }
    virtual bool IsEditListGump() { return false; }
    virtual bool IsUnicodeEditListGump() { return false; }
    virtual bool IsDumbGump() { return false; }
    virtual bool IsSpellIconGump() { return false; }
    virtual bool IsWaitingGump() { return false; }
    virtual bool IsRadarGump() { return false; }
    virtual bool IsTradeGump() { return false; }
    virtual bool IsToolTipGump() { return false; }
    virtual bool IsProfileGump() { return false; }
    virtual bool IsDeathMenuGump() { return false; }

    // The keyboard focus was taken from this window (not while windows are torn down): text
    // fields switch their art and redraw, lists unselect, and so on.
    virtual void HandleKeyboardRelease() {}
    // `owner` is being deleted: a top-level window that keeps it (a message box, a list chooser,
    // a resize handle) forgets it.
    virtual void ForgetOwner(CGump* owner);
    // The window raised together with this one (a vendor window's partner), or null.
    virtual CGump* PairedGump() { return nullptr; }

    // Links the window as the topmost child of `parent`, or as the topmost top-level window when
    // `parent` is null. `flag` has no effect.
    void PutInGump(CGump* parent, int flag = 0);
    // Deletes every top-level overhead text attached to this window (its owner).
    void DeleteAttachedTexts();
    // Raises the window to the top of its siblings; unless `holdFocus`, keyboard focus held
    // outside the window's direct children is released. Character creation and city choice
    // windows never move.
    void MoveToTop(int holdFocus);

    // Window and screen coordinates, through the chain of parents.
    void GumpToScreenCoords(int* px, int* py);
    void ScreenToGumpCoords(int* px, int* py);
    // The window's rectangle on the screen.
    RECT ScreenRect();

    // Moves the window by (dx, dy); with `keepOnScreen` at least 50 pixels of it (or all of a
    // smaller one) stay on the screen, and the overhead texts attached to it follow. With `move`
    // 0 nothing moves: the screen rectangles of the window, its children and its texts are merged
    // into `area` (an all-zero area takes the first).
    void MoveGumpRelative(int dx, int dy, int move, RECT* area, int keepOnScreen);

    // Button actions, run with the owning window as their object.
    // Calls HandleButtonPress with the value of the button pressed last.
    void GenericButtonFunc();
    // Deletes the window.
    void CloseParentGump();
    // Shows the minimized form at the minimized place (a cell of the grid when arranging is on).
    void MinimizeParentGump();
    // Back to the normal place; a dragged minimized window keeps that place for next time.
    void MaximizeParentGump();
    // The OK or Cancel of a message box, run on the box (waitinggump.cpp): its owner is made active
    // again and the box closes, or the game is left for the main menu.
    void WaitingCancel();
    // The arrows of a list chooser, run on the chooser (scrollchoicegump.cpp).
    void ScrollChoiceUp();
    void ScrollChoiceDown();
    // The sort buttons of the game-server chooser, run on the chooser (scrollchoicegump.cpp).
    void SortByTimeZone();
    void SortByFullness();
    void SortByConnection();
    // The world view's confirmations (src/ingame/mapgump.cpp), each deleting the window at its
    // end: the object of targetId goes to the pending target function when it still exists; the
    // target request is cancelled; the mobile of attackId is attacked.
    void DoTarget();
    void CancelTarget();
    void DoAttack();
    // The front end's actions (src/frontend), each run on the screen that owns the button. The
    // main menu's: the account login screen, the intro, the two web pages, the set-up, the credits
    // roll, the end of the program; the game start of the hint window; the return to the main menu.
    void PlayGame();
    void ShowIntro();
    void ViewDocs();
    void ViewAcctStatus();
    void RunSetup();
    void Credits();
    void QuitGame();
    void DoStartGame();
    void GotoMainMenu();
    // The account login screen's OK and Cancel.
    void FinishAcctLogin();
    void CancelAcctLogin();
    // The character list's Play, Delete, New and Cancel, and the OK of its play and delete dialogs.
    void FinishLogin();
    void PreDelChar();
    void NewChar();
    void CancelLogin();
    void PlayChar();
    void DelChar();
    // Character creation (src/frontend), each run on its own step's screen. Step 1: the template
    // chooser, OK and the Cancel of the whole creation. Step 2: the three skill choosers, OK and
    // Back. Step 3: the gender, the two style choosers, OK and Back. Step 4: the city chooser,
    // Back and Finish. The help pages, run on the help window: Next, Previous and Finish.
    void PickTemplate();
    void FinishCharStat();
    void CancelCharStat();
    void PickSkill1();
    void PickSkill2();
    void PickSkill3();
    void FinishInitSkill();
    void CancelInitSkill();
    void ToggleGender();
    void PickHairStyle();
    void PickFacialHairStyle();
    void FinishCharCreation();
    void CancelCharCreation();
    void PickCity();
    void CancelCityChoice();
    void FinishCityChoice();
    void NextTutorialScreen();
    void PrevTutorialScreen();
    void FinishTutorialScreen();
    // The journal window's buttons, run on the journal (src/ingame/textgump.cpp): scroll by 6
    // pixels (turning the scroll lock on), the scroll lock switched, the resize handle opened.
    void ScrollTextUp();
    void ScrollTextDown();
    void ToggleScroll();
    void ResizeJournal();
    // The amount picker's OK, run on the picker (src/ingame/stackgump.cpp).
    void FinishStackGump();
    // The death menu's choices, run on the menu (src/ingame/deathmenugump.cpp).
    void PlayAsGhost();
    void ResurrectHere();
    // The chat window's resize handles, run on the window (src/options/chatgump.cpp): the whole
    // window, and its two splits.
    void ResizeChat();
    void ResizeChatInternals();
    // The course window's Edit and Clear, run on the window (src/frontend/coursegump.cpp): ask
    // the server to switch edit mode; remove every pin.
    void ToggleEdit();
    void ClearPath();
    // A bulletin board's new post and scrolling, run on the board (src/ingame/bbgump.cpp).
    void OpenNewMsg();
    void ScrollBBoardUp();
    void ScrollBBoardDown();
    // A bulletin-board message window's buttons, run on the window (src/ingame/bbmsggump.cpp): the
    // post, the reply, the deletion, the scrolling and the resize handle.
    void PostMsg();
    void ReplyToMsg();
    void DeleteMsg();
    void ScrollMsgUp();
    void ScrollMsgDown();
    void ResizeBBMsg();
    // The tips window's buttons, run on the window (src/ingame/tipsgump.cpp): ask for the tip
    // before or after the last one and close; the arrows do nothing.
    void PrevTip();
    void NextTip();
    void ScrollTipsUp();
    void ScrollTipsDown();
    // The hue picker's buttons, run on the picker (src/ingame/huegump.cpp): one brightness step
    // lighter or darker.
    void AddHueLight();
    void RemoveHueLight();
    // The server's menus and query, each run on its own window (src/ingame/objpickergump.cpp,
    // stringpickergump.cpp, stringquerygump.cpp): the item menu's strip slides one picture; the
    // text menu's OK and Cancel; the query's OK and Cancel. OK, Cancel and a finished slide may
    // delete the window.
    void ScrollObjPickerLeft();
    void ScrollObjPickerRight();
    void FinishStringPicker();
    void CancelStringPicker();
    void String_OK();
    void String_Cancel();
    // The paperdoll's buttons, run on the doll (src/ingame/paperdollgump.cpp): the doll's mobile's
    // status window raised or opened and its status asked for; war or peace asked for (the
    // player's doll only); the journal; the skill list asked for, whose answer opens the skills
    // window; the chat window raised or asked for; the options window; the call for help; the
    // question whether to leave for the main menu.
    void RequestMobileStat();
    void ToggleCombatMode();
    void OpenTextGump();
    void OpenSkillsGump();
    void OpenChatGump();
    void OpenOptions();
    void CallGM();
    void LogOut();
    // The combat style window's buttons, run on the window (src/ingame/fightinggump.cpp): a slider
    // knob one pixel along; the values taken and sent, the window kept or closed; the second
    // choice turned on.
    void MoreAggressive();
    void LessAggressive();
    void MoreRetreat();
    void LessRetreat();
    void ApplyStrategy();
    void OkayStrategy();
    void DefaultStrategy();
    // The skills window's buttons, run on the window (src/ingame/skillgump.cpp): one row up or
    // down; a new group; the skill of the pressed Use button (its value) used, and kept as the
    // last skill used; the resize handle opened.
    void ScrollSkillUp();
    void ScrollSkillDown();
    void NewSkillGroup();
    void UseSkill();
    void ResizeSkills();
    // The vendor list's double click on a row and scroll buttons, run on the list
    // (src/ingame/shopgump.cpp); the deal sent once the bill's signature is complete.
    void BuyMore();
    void ScrollShopUp();
    void ScrollShopDown();
    void FinishDeal();
    // The vendor bill's line buttons, scroll buttons, accept and clear, run on the bill
    // (src/ingame/billgump.cpp): a line's quantity one step up or down, the top line moved, the
    // signature started, every line removed.
    void BuyMoreBill();
    void BuyLessBill();
    void ScrollBillUp();
    void ScrollBillDown();
    void StartFinishDeal();
    void ClearDeal();
    // The scroll buttons of the options window's lists, run on the list (src/options): one row of
    // the ignore list, of the obscene-word list, or of the macro editor's steps.
    void ScrollEditListUp();
    void ScrollEditListDown();
    void ScrollUnicodeEditListUp();
    void ScrollUnicodeEditListDown();
    void ScrollMacroListUp();
    void ScrollMacroListDown();

    // The current frame's bitmap, or null.
    std::uint16_t* CurrentFrame() const;

    std::uint32_t validWord;
    const char* name = DEFAULT_NAME;
    std::int32_t buttonValue = 0;
    std::int32_t curFrame = 0;
    std::int32_t numFrames = 0;
    std::int32_t rowStride = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t minWidth = 0;
    std::int32_t minHeight = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    CDynamicObj* pObj = nullptr;
    GUMP_FRAME* frames = nullptr;
    CGump* pNext = nullptr;       // the sibling below
    CGump* pPrev = nullptr;       // the sibling above
    CGump* pChild = nullptr;      // the topmost child
    CGump* pParent = nullptr;
    CGump* pLastChild = nullptr;  // the lowest child
    std::int32_t gumpArt = -1;    // -1 for none; also the key of the tool-tip text
    std::uint8_t page = 0;        // a child with a page other than 0 is drawn and hit only on that page
    // Counts the step actions since a child button was last pressed (every press clears it).
    std::int32_t pressCount = 0;
    std::int32_t savedUnder = 0;
    std::int32_t minimized = 0;
    std::int32_t active = 1;      // an inactive window is neither drawn nor hit, nor are its children
    std::int32_t pressX = 0;
    std::int32_t pressY = 0;
    std::int32_t normalX = 0;
    std::int32_t normalY = 0;
    std::int32_t minX = 0;
    std::int32_t minY = 0;
    std::int32_t slotX = 0;       // the grid cell remembered by the window, (0, 0) for none
    std::int32_t slotY = 0;
    // The grid lists the remembered cell as this window's: a restore or the destructor frees it,
    // once.
    std::int32_t slotHeld = 0;

protected:
    // Makes every frame a cleared bitmap buffer of the window's size, under `tag`.
    void AllocateFrameBitmaps(const char* tag);
    // The whole-window point test of the base: inside the size and, for a transparent window,
    // on a non-zero pixel of the current frame (rows of `width` pixels); false without a frame.
    bool InFrame(int x, int y);
    // For windows whose frames differ in size (a full and a minimized picture): the point lies on
    // a non-zero pixel of the current frame, measured by the frame's own size; and the current
    // frame copied transparently at the window's place within `clip`, children left to the caller.
    bool OnCurrentFramePixel(int x, int y);
    void DrawCurrentFrame(RECT* clip);
    // The window's width x height of its current frame, from the frame's top left (the frame may
    // be wider), copied transparently at the window's place within `clip`.
    void DrawFrameAtWindowSize(RECT* clip);
    // The children lowest first, those of the window's present form: a button when its
    // shown-while-minimized flag equals the minimized state, any other child only while the
    // window is minimized (`othersWhileMinimized`) or only while it is not.
    void DrawChildrenOfForm(RECT* clip, bool othersWhileMinimized);
    // For windows with a full (frame 0) and a minimized (frame 1) picture: makes the picture of the
    // present form current; then draws it and the children of that form (nothing while inactive),
    // or tests the point on it.
    void SelectFrameOfForm();
    void DrawFrameOfForm(RECT* clip, bool othersWhileMinimized);
    bool OnFrameOfForm(int x, int y);
    // Deletes every child (each unlinks itself as it goes); the base's destructor does it last, a
    // window whose children must go before its own tear-down calls it first.
    void DeleteChildren();
    // Clears the shown object's links to this window; the base's destructor does it, a window
    // that must stop being its object's before its own tear-down calls it first.
    void ForgetShownObject();
    // Unlinks the window from its parent and forgets the parent, for a window whose tear-down may
    // end its parent.
    void LeaveParent();

private:
    void LinkFirst(CGump* parent);
    void Unlink();
    void RaiseAttachedTexts();
    void ReleaseFrames();
    void KeepOnScreen();
    void MoveAttachedTexts(int dx, int dy);
    void MergeScreenRects(RECT* area);
};

// True when `gump` is a live window: known to the pointer registry (while it exists) and carrying
// the validity word. An unknown pointer is never read. False answers warn with the caller's file
// and line.
[[nodiscard]] bool IsLiveGump(const CGump* gump, const char* file, int line);

// Watches a window across a call that may delete it (a button's action, a window's handler):
// the window's destructor tells every watch of it. Watches live on the stack and nest.
class GumpWatch {
public:
    explicit GumpWatch(const CGump* window);
    ~GumpWatch();
    GumpWatch(const GumpWatch&) = delete;
    GumpWatch& operator=(const GumpWatch&) = delete;

    // False once the window was deleted (and for a null window).
    bool Alive() const { return window != nullptr; }

    // Called by the window destructor.
    static void Forget(const CGump* dying);

private:
    const CGump* window;
    GumpWatch* outer;
    static GumpWatch* innermost;
};

// Set while a window deletes its children: the windows torn down neither release the keyboard
// focus with a reaction nor re-lay overhead texts. A count, so that nested tear-downs nest.
extern std::int32_t gumpTearDownDepth;
// True while windows are torn down or the program is shutting down.
bool GumpTearingDown();
