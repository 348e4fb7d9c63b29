#pragma once
// The overhead-text hooks of the world model: the few places where a world object makes, walks
// and deletes the texts over it. The texts are windows (CBarkGump, src/gui) journalled by the
// journal (src/ingame); the world model reaches them only through here. A chain runs from an
// object's newest text (CObj::pBarks) to its oldest.

#include <cstdint>

class CBarkGump;
class CBarkInfo;
class CGump;
class CObj;

class ObjectTexts {
public:
    // A new text over `object` (null: a system text), the newest of its chain, which owns it.
    // `owner` is the window it belongs to or null; a nonzero `nonDisposable` keeps it when the
    // object's texts are thinned out or erased. Null when the text cannot be shown (its item lies in a
    // container without a window): it is only journalled.
    static CBarkGump* Show(CObj* object, const char* text, int hue, int font, CGump* owner, int nonDisposable);
    // A new UTF-16 text over `object` (null: a system text), disposable; `language` the server's
    // code (null: "enu"). Null as for Show.
    static CBarkGump* ShowUnicode(CObj* object, const std::uint16_t* text, int hue, int font, const char* language,
                                  CGump* owner);
    // The same, disposable and without owner, journalled as "You see: " and the text.
    static void ShowSeen(CObj* object, const char* text, int hue, int font);
    // The next older text of a chain, or null at its end; the next newer, or null at its start.
    static CBarkGump* Older(const CBarkGump* text);
    static CBarkGump* Newer(const CBarkGump* text);
    static bool IsNonDisposable(const CBarkGump* text);
    // Deletes a text; it leaves its chain.
    static void Delete(CBarkGump* text);
    // The texts over `object` follow it to where it is drawn now, newest to oldest, and their
    // stack is laid again; nothing when it has none.
    static void FollowObject(CObj* object);
    // Deletes every text of the chain whose newest is `newest` (which ends null), without
    // re-laying the chain after each.
    static void DeleteChain(CBarkGump*& newest);
    // What the store of overhead texts keeps of a text: its text, hue, font, creation time and
    // lifetime; and the times given back to a text made again from the store.
    static void CopyToSaved(const CBarkGump* text, CBarkInfo& saved);
    static void TakeSavedTimes(CBarkGump* text, const CBarkInfo& saved);
};
