#include "platform/keymap.h"

#include <algorithm>
#include <iterator>

int m_asciiKeymap[KEYMAP_SIZE] = {};
int m_miscKeymap[KEYMAP_SIZE] = {};
int altKeyModNum = -1;
int fCtrl = 0;
int fShift = 0;
int fAlt = 0;
int hack_wParam = 0;
int hack_lParam = 0;

namespace {

constexpr std::uint32_t MISC_KEYSYM_PAGE = 0xFF00;

// A run of consecutive key-symbol low bytes that translate to consecutive codes, or (step 0) to
// one code: the left and right keys of a modifier.
struct KeyRun {
    int firstSymbol;
    int lastSymbol;
    int firstCode;
    int step = 1;
};

// Symbols below 256 (Latin-1): the main keyboard's characters.
constexpr KeyRun ASCII_RUNS[] = {
    {' ', ' ', 32},
    {',', '9', ','},  // , - . / and the digits
    {';', ';', ';'},
    {'=', '=', '='},
    {'[', ']', '['},  // [ \ ]
    {'`', '`', '`'},
    {'a', 'z', 'A'},
};

// The low bytes of the symbols 0xFF00-0xFFFF: editing, cursor, keypad, function and modifier keys.
constexpr KeyRun MISC_RUNS[] = {
    {0x08, 0x09, 8},    // BackSpace, Tab
    {0x0B, 0x0B, 12},   // Clear
    {0x0D, 0x0D, 13},   // Return
    {0x13, 0x13, 19},   // Pause
    {0x14, 0x14, 145},  // Scroll_Lock
    {0x1B, 0x1B, 27},   // Escape
    {0x50, 0x50, 36},   // Home
    {0x51, 0x54, 37},   // Left, Up, Right, Down
    {0x55, 0x56, 33},   // Prior, Next
    {0x57, 0x57, 35},   // End
    {0x61, 0x61, 42},   // Print
    {0x63, 0x63, 45},   // Insert
    {0x7F, 0x7F, 144},  // Num_Lock
    {0x8D, 0x8D, 108},  // KP_Enter
    {0x95, 0x95, 36},   // KP_Home
    {0x96, 0x99, 37},   // KP_Left, KP_Up, KP_Right, KP_Down
    {0x9A, 0x9B, 33},   // KP_Prior, KP_Next
    {0x9C, 0x9C, 35},   // KP_End
    {0x9D, 0x9D, 101},  // KP_Begin
    {0x9E, 0x9E, 96},   // KP_Insert
    {0x9F, 0x9F, 110},  // KP_Delete
    {0xAA, 0xAB, 106},  // KP_Multiply, KP_Add
    {0xAD, 0xAF, 109},  // KP_Subtract, KP_Decimal, KP_Divide
    {0xBE, 0xC9, 112},  // F1-F12
    {0xE1, 0xE2, 16, 0},  // Shift_L, Shift_R
    {0xE3, 0xE4, 17, 0},  // Control_L, Control_R
    {0xE5, 0xE5, 20},     // Caps_Lock
    {0xE9, 0xEA, 18, 0},  // Alt_L, Alt_R
    {0xFF, 0xFF, 46},   // Delete
};

template <std::size_t N>
void fill(int (&table)[KEYMAP_SIZE], const KeyRun (&runs)[N])
{
    for (const KeyRun& run : runs) {
        for (int symbol = run.firstSymbol; symbol <= run.lastSymbol; ++symbol)
            table[symbol] = run.firstCode + run.step * (symbol - run.firstSymbol);
    }
}

}  // namespace

void KeySetup()
{
    std::fill(std::begin(m_asciiKeymap), std::end(m_asciiKeymap), 0);
    std::fill(std::begin(m_miscKeymap), std::end(m_miscKeymap), 0);
    fill(m_asciiKeymap, ASCII_RUNS);
    fill(m_miscKeymap, MISC_RUNS);
}

void TranslateKeysym(std::uint32_t keysym, int* code, int* longParam)
{
    if (keysym < KEYMAP_SIZE)
        *code = m_asciiKeymap[keysym];
    else if ((keysym & ~0xFFu) == MISC_KEYSYM_PAGE)
        *code = m_miscKeymap[keysym & 0xFFu];
    else
        *code = 0;
    *longParam = static_cast<int>(keysym | KEY_LONG_PARAM_BIT);
}
