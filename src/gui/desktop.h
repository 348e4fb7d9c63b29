#pragma once
// The window layout file of a character slot, "desktop.ek1" to "desktop.ek5" for slots 0 to 4:
// where the player left the standard windows, the chat window's place and splits, the game area
// in the main window and the stick position of the popup help. All numbers are little-endian and
// the records follow one another without gaps:
//
//   header  u32 serial of the player's mobile
//   then records to the end, each a u8 type and its fields:
//   0  DSK_PAPERDOLL  i32 x, i32 y, u8 minimized                                    10 bytes
//   1  DSK_STATUS     i32 x, i32 y, u8 minimized (the health bar form)              10
//   2  DSK_TEXT       i32 x, i32 y, u8 minimized, u16 width, u16 height (journal)   14
//   4  DSK_SKILLS     i32 x, i32 y, u8 minimized, u16 width, u16 height             14
//   6  DSK_CLIENTCFG  i32 x, i32 y, u8 minimized (options; read, never written)     10
//   7  DSK_FIGHT      i32 x, i32 y, u8 minimized (combat style)                     10
//   8  DSK_SPELLICON  i32 x, i32 y, u8 spell                                        10
//   9  DSK_HELPSTICK  i32 x, i32 y                                                   9
//   10 DSK_CHAT       i32 x, y, width, height, left-right split, top-bottom split,
//                     minimized, open                                               33
//   11 DSK_SCREEN     i32 screenLeft, screenTop, window x, window y, width, height  25
//
// Any other type byte carries no data: the next byte is the next type.

#include <cstdint>

enum DesktopRecord : std::uint8_t {
    DSK_PAPERDOLL = 0,
    DSK_STATUS = 1,
    DSK_TEXT = 2,
    DSK_SKILLS = 4,
    DSK_CLIENTCFG = 6,
    DSK_FIGHT = 7,
    DSK_SPELLICON = 8,
    DSK_HELPSTICK = 9,
    DSK_CHAT = 10,
    DSK_SCREEN = 11,
};

// The queue holds this many records; more paperdoll and skills records are dropped.
constexpr int MAX_DESKTOP_ITEMS = 50;

// A record waiting for its window (the paperdoll, the skills window) to be opened by the server.
struct DESKTOP_ITEM {
    std::uint8_t type = 0;
    std::int32_t minimized = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The chat window's place as the layout file keeps it, for the chat window when it opens;
// chatDefaultX is -1 until a layout or a chat window sets it.
extern std::int32_t chatDefaultX;
extern std::int32_t chatDefaultY;
extern std::int32_t chatDefaultW;
extern std::int32_t chatDefaultH;
extern std::int32_t chatDefaultLR;
extern std::int32_t chatDefaultTB;
extern std::int32_t chatDefaultM;
