/*
 * Passes the world model's text operations on to the bark windows, so that world code need not
 * know those classes. A chain starts at the object's newest text and runs through pNextBark to the
 * oldest. Creating and deleting texts changes the chain, while the copy functions only move values
 * between a text and its saved record.
 */
#include "world/objecttexts.h"

#include "gui/barkgump.h"
#include "gui/unicodebarkgump.h"
#include "ingame/textmanager.h"
#include "world/barkinfo.h"
#include "world/obj.h"

namespace {

constexpr int JOURNAL_YOU_SEE = 3;

}  // namespace

CBarkGump* ObjectTexts::Show(CObj* object, const char* text, int hue, int font, CGump* owner, int nonDisposable)
{
    return CBarkGump::Create(object, text, hue, font, owner, nonDisposable);
}

CBarkGump* ObjectTexts::ShowUnicode(CObj* object, const std::uint16_t* text, int hue, int font, const char* language,
                                    CGump* owner)
{
    return CUnicodeBarkGump::Create(object, text, hue, font, language, owner);
}

void ObjectTexts::ShowSeen(CObj* object, const char* text, int hue, int font)
{
    // Set before Show, because the text is journalled while it is being made.
    TextManager::incomingBarkType = JOURNAL_YOU_SEE;
    Show(object, text, hue, font, nullptr, 0);
}

CBarkGump* ObjectTexts::Older(const CBarkGump* text)
{
    return text->pNextBark;
}

CBarkGump* ObjectTexts::Newer(const CBarkGump* text)
{
    return text->pPrevBark;
}

bool ObjectTexts::IsNonDisposable(const CBarkGump* text)
{
    return text->IsNonDisposable();
}

void ObjectTexts::Delete(CBarkGump* text)
{
    delete text;
}

void ObjectTexts::FollowObject(CObj* object)
{
    CBarkGump* const newest = object->pBarks;
    if (newest == nullptr)
        return;
    // Every text is re-anchored before the stack is laid out once, starting from the newest.
    for (CBarkGump* text = newest; text != nullptr; text = text->pNextBark)
        text->ReAnchor();
    newest->ReshiftBarkList();
}

void ObjectTexts::DeleteChain(CBarkGump*& newest)
{
    // The old value is put back at the end, so a call made while the flag is already set leaves it
    // set.
    const std::int32_t previous = Cheesola;
    Cheesola = 1;
    // `newest` is a reference to the chain's head, which each deletion moves on to the next older
    // text; with a local copy the loop would not end.
    while (newest != nullptr)
        delete newest;
    Cheesola = previous;
}

void ObjectTexts::CopyToSaved(const CBarkGump* text, CBarkInfo& saved)
{
    saved.text = text->text;
    saved.hue = text->hue;
    saved.font = text->font;
    saved.creationTime = text->creationTime;
    saved.lifetime = text->lifetime;
}

// Overwrites the times the new text was created with, so a restored text does not start a fresh
// lifetime.
void ObjectTexts::TakeSavedTimes(CBarkGump* text, const CBarkInfo& saved)
{
    text->creationTime = saved.creationTime;
    text->lifetime = saved.lifetime;
}
