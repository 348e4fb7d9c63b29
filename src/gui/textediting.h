#pragma once
// The editing that the 8-bit and the UTF-16 text fields share over their unit type: where a key
// goes, and what Backspace, Delete, a typed character and a typed digit do to a 0-terminated text
// or a number and its caret. The fields keep their own drawing, scrolling and notifications.

#include <algorithm>
#include <cstdint>

#include "gui/gump.h"

namespace TextEditing {

constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;
// Keys without a character arrive as KEY_BASE plus their virtual-key code.
constexpr int KEY_BASE = 0xE000;
constexpr int KEY_LAST = KEY_BASE + 0xFF;
constexpr int KEY_DELETE = KEY_BASE + 46;

// Tab, Enter and Escape go to the owner (when there is one); Backspace and Delete to
// `remove(forward)`; the keys without a character to `editKey(key)`; any other value to `type(c)`.
template <class Remove, class EditKey, class Type>
void RouteKey(CGump* owner, int c, Remove&& remove, EditKey&& editKey, Type&& type)
{
    switch (c) {
    case KEY_TAB:
        if (owner != nullptr)
            owner->HandleTab();
        return;
    case KEY_ENTER:
        if (owner != nullptr)
            owner->HandleEnter();
        return;
    case KEY_ESCAPE:
        if (owner != nullptr)
            owner->HandleEscape();
        return;
    case KEY_BACKSPACE:
        remove(false);
        return;
    case KEY_DELETE:
        remove(true);
        return;
    default:
        break;
    }
    if (c >= KEY_BASE && c <= KEY_LAST)
        editKey(c);
    else
        type(c);
}

inline bool IsAlphanumeric(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

template <class Unit>
int Length(const Unit* text)
{
    int length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}

// Backspace (or Delete when `forward`) at the caret, which is first brought inside the text:
// removes the unit before it (Delete: the unit at it) and moves the caret back. False, with
// nothing changed, for an empty text and for Delete at its end.
template <class Unit>
bool RemoveAtCaret(Unit* text, int& caret, bool forward)
{
    const int length = Length(text);
    if (length == 0)
        return false;
    caret = std::clamp(caret, 0, length);
    if (forward) {
        if (caret >= length)
            return false;
        ++caret;
    }
    if (caret > 0) {
        std::copy(text + caret, text + length + 1, text + caret - 1);
        --caret;
    }
    return true;
}

// Puts `c` at the caret (first brought inside the text), the caret after it. The buffer must hold
// one unit more than the text and its terminator.
template <class Unit>
void InsertAtCaret(Unit* text, int& caret, Unit c)
{
    const int length = Length(text);
    caret = std::clamp(caret, 0, length);
    std::copy_backward(text + caret, text + length + 1, text + length + 2);
    text[caret] = c;
    ++caret;
}

// Backspace or Delete on a number: drops its last digit and moves the caret back (not before the
// first digit). False for 0, which has none to drop.
template <class Number>
bool RemoveDigit(Number& number, int& caret)
{
    if (number == 0)
        return false;
    number /= 10;
    if (caret > 1)
        --caret;
    return true;
}

// A typed digit appended to a number when the result stays within `limit`; computed wide, so that
// no number wraps past it. False for any other character and for a number that would grow too big.
template <class Number>
bool AppendDigit(Number& number, std::int64_t limit, int c)
{
    if (c < '0' || c > '9')
        return false;
    const std::int64_t next = static_cast<std::int64_t>(number) * 10 + (c - '0');
    if (next > limit)
        return false;
    number = static_cast<Number>(next);
    return true;
}

}  // namespace TextEditing
