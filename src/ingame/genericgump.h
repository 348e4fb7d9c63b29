#pragma once
// GenericGump: a window the server lays out (0xB0): a layout text of commands in braces and a list
// of UTF-16 texts become a tree of elements (GGumpItem) on numbered pages and in nested groups:
// pictures, item pictures, resizable backgrounds, texts, buttons, checkboxes, radio buttons and
// text entries. A reply button or a right click sends the server the reply (0xB1) with the button,
// the switches that are on and every entry's text, and closes the window.
//
// The layout comes from the server: a block too long, an element with too few numbers or a
// negative place, a text index past the list, a group nested too deep or an art that does not
// exist are each refused or drawn as nothing; the window's picture never grows past
// MAX_FRAME x MAX_FRAME. The picture is the bounding box, from (0, 0), of what the current pages
// show, rebuilt whole after every change.

#include <cstdint>
#include <string_view>
#include <vector>

#include "gui/gump.h"

class GenericGump;
struct GENERIC_REPLY_ENTRY;

enum GumpItemType : std::uint8_t {
    GUMP_GROUP = 0,
    GUMP_PICTURE = 1,
    GUMP_TILE_PICTURE = 2,
    GUMP_RESIZE_PICTURE = 3,
    GUMP_TEXT = 4,
    GUMP_BUTTON = 5,
    GUMP_CHECKBOX = 6,
    GUMP_RADIO = 7,
    GUMP_TEXT_ENTRY = 8,
};

// One element; its children and its text are its own. Positions are in window coordinates.
struct GGumpItem {
    static constexpr std::uint8_t REPLY = 0x01;      // buttons: send the reply and close
    static constexpr std::uint8_t GO_TO_PAGE = 0x02; // buttons: show the page target
    // A text entry holds at most this many characters.
    static constexpr int MAX_ENTRY_CHARS = 239;

    GGumpItem() = default;
    // Deletes the children.
    ~GGumpItem();
    GGumpItem(const GGumpItem&) = delete;
    GGumpItem& operator=(const GGumpItem&) = delete;

    // Shown while its holder shows `holderPage`: on page 0 or on that page.
    bool OnPage(int holderPage) const { return page == 0 || page == holderPage; }
    // The element's text with a 0 unit after it, and the caret before that when asked for.
    std::vector<std::uint16_t> Terminated(bool withCaret) const;

    // Draws the element (a group its shown children) into the window's picture.
    void Draw(GenericGump* window) const;
    // The deepest shown element at (x, y): the last shown child that answers, else the element
    // itself when it is not a group and the point lies inside it; null for none.
    GGumpItem* InThisGump(int x, int y);
    void HandleLButtonDown(int x, int y, GenericGump* window);
    // False when the release deleted the window.
    bool HandleLButtonUp(int x, int y, GenericGump* window);
    // A key for the text entry being edited.
    void HandleChar(int ch, GenericGump* window);
    void HandleKeyboardRelease(GenericGump* window);
    // The group element of that number among this element and what follows it (depth first), or
    // null.
    GGumpItem* FindGroupItem(int wanted);
    // The switches that are on and the text entries, children before the element, over this
    // element and what follows it.
    int CountSelections() const;
    void AddSelectedInfo(std::vector<std::uint32_t>& ids) const;
    int CountEntries() const;
    void AddEntryInfo(std::vector<GENERIC_REPLY_ENTRY>& entries) const;

    GGumpItem* parent = nullptr;
    std::int32_t page = 0;
    std::int32_t currentPage = 1;
    std::int32_t group = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t art = 0;
    std::int32_t secondArt = 0;
    GGumpItem* firstChild = nullptr;
    GGumpItem* next = nullptr;
    GumpItemType type = GUMP_GROUP;
    // Without its 0; empty for none.
    std::vector<std::uint16_t> text;
    std::uint8_t flags = 0;
    std::uint32_t id = 0;
    std::int32_t pageTarget = 0;  // buttons: the page shown; switches: the state the layout gave
    std::int32_t state = 0;       // switches: on; buttons: held; text entries: being edited

private:
    void DrawPicture(GenericGump* window) const;
    void DrawTilePicture(GenericGump* window) const;
    void DrawResizePicture(GenericGump* window) const;
    void DrawText(GenericGump* window) const;
    bool ReleaseButton(int x, int y, GenericGump* window);
    void ReleaseRadio(GenericGump* window);
};

class GenericGump : public CGump {
public:
    static constexpr const char* NAME = "generic gump";
    static constexpr const char* FRAME_TAG = "generic gump frame";
    static constexpr int MAX_FRAME = 2048;
    static constexpr int MAX_BLOCK = 1007;
    static constexpr int MAX_GROUP_DEPTH = 32;
    static constexpr std::uint16_t TEXT_OUTLINE_COLOUR = 1;
    // The colour of a text's hue ramp that it is drawn in.
    static constexpr int TEXT_RAMP_COLOUR = 30;

    // Parses the 0-terminated `layout`, takes the element texts it names from `texts` (`textCount`
    // 0-terminated UTF-16 strings in host order, copied), draws itself and links itself as the
    // topmost top-level window.
    GenericGump(int x, int y, const char* layout, const std::uint16_t* const* texts, int textCount,
                std::uint32_t serial, std::uint32_t windowId);
    // Deletes every element.
    ~GenericGump() override;

    // Sends the reply for `buttonId` when the window has a serial and a connection exists; the
    // window stays.
    void HandleCloseTrigger(std::uint32_t buttonId);
    // Rebuilds the picture from what the pages show now.
    void Redraw();

    // Only where a shown element lies.
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    // Sends the reply with button 0 and closes, unless "noclose".
    void HandleRButtonUp(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    // Goes to the text entry being edited.
    void HandleChar(int ch) override;
    // The keyboard went elsewhere: the entry being edited stops.
    void HandleKeyboardRelease() override;
    bool IsGenericGump() override { return true; }
    bool IsDisposable() override { return disposable != 0; }

    // The element builders of the layout: each takes the element's numbers, then the page and the
    // group it is made in; an element of a group that does not exist is not made.
    GGumpItem* AddNodraw(int page, int parentGroup, int group);
    GGumpItem* AddGumpPic(int x, int y, int art, int page, int group);
    GGumpItem* AddTilePic(int x, int y, int art, int page, int group);
    GGumpItem* AddGumpResizePic(int x, int y, int art, int width, int height, int page, int group);
    GGumpItem* AddText(int x, int y, int hue, const std::uint16_t* text, int page, int group);
    GGumpItem* AddTextEntry(int x, int y, int width, int height, int hue, std::uint32_t id, const std::uint16_t* text,
                            int page, int group);
    GGumpItem* AddButton(int x, int y, int upArt, int downArt, int reply, int pageTarget, std::uint32_t id, int page,
                         int group);
    GGumpItem* AddCheckbox(int x, int y, int offArt, int onArt, int state, std::uint32_t id, int page, int group);
    GGumpItem* AddRadioButton(int x, int y, int offArt, int onArt, int state, std::uint32_t id, int page, int group);

    // The picture's pixels (rows of its width) while a redraw draws into it.
    std::uint16_t* Pixels();

    std::int32_t currentPage = 1;
    std::int32_t pressed = 0;
    std::int32_t movable = 1;
    std::int32_t disposable = 1;
    std::int32_t closable = 1;
    std::uint32_t serial;
    std::uint32_t windowId;
    GGumpItem* first = nullptr;
    GGumpItem* pressedItem = nullptr;
    GGumpItem* activeEntry = nullptr;

    // Where the layout's parser stands: the page and the group of the next element, and the
    // texts elements take.
    struct LAYOUT_STATE {
        int page = 0;
        int group = 0;
        const std::uint16_t* const* texts = nullptr;
        int textCount = 0;
    };

private:
    void ParseLayout(const char* layout, const std::uint16_t* const* texts, int textCount);
    void RunCommand(std::string_view block, LAYOUT_STATE& state);
    // Links the element on the page into the group (0: the top level); false, the element
    // deleted, when the group does not exist or is nested too deep.
    bool Place(GGumpItem* item, int page, int group);
    void ResizeFrame(int w, int h);
    void SendReply(std::uint32_t buttonId);
};
