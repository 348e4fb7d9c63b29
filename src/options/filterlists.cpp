/*
 * Moves the ignore list and the obscene-word list between CApp's fixed-size records and the rows
 * of the two edit lists. The Fill functions add a row per record and then a spare one; the Apply
 * functions rewrite the records and their count from the rows, after which SaveFilterLists can
 * store both.
 */
#include "options/filterlists.h"

#include <algorithm>
#include <cstring>

#include "app/app.h"
#include "gui/inputcontrol.h"
#include "gui/unicodeinputcontrol.h"
#include "options/editlistgump.h"

void FillIgnoreList(CEditListGump* list)
{
    const int count = std::clamp<int>(CApp::numIgnores, 0, CApp::MAX_IGNORES);
    for (int n = 0; n < count; ++n) {
        // The buffer starts zeroed and takes one byte less than it holds, so a record that fills
        // its whole width still reaches AddString terminated.
        char name[CApp::NAME_BYTES] = {};
        std::memcpy(name, CApp::IgnoreList[n], CApp::NAME_BYTES - 1);
        list->AddString(name, CApp::IgnoreIdList[n]);
    }
    list->AddString(CEditListGump::NEW_ROW_TEXT, 0);
}

void FillObsceneList(CUnicodeEditListGump* list)
{
    const int count = std::clamp<int>(CApp::numUnicodeObscene, 0, CApp::MAX_OBSCENE_WORDS);
    for (int n = 0; n < count; ++n) {
        std::uint16_t word[CApp::OBSCENE_WORD_UNITS] = {};
        std::copy_n(CApp::ObsceneListUnicode[n], CApp::OBSCENE_WORD_UNITS - 1, word);
        list->AddString(word, 0);
    }
    const std::uint16_t empty[1] = {0};
    list->AddString(empty, 0);
}

void ApplyIgnoreList(CEditListGump* list)
{
    int count = 0;
    for (const ListItem* row : list->Entries()) {
        if (count == CApp::MAX_IGNORES)
            break;
        char* entry = CApp::IgnoreList[count];
        // Clearing first and copying at most NAME_BYTES - 1 keeps the terminator and leaves
        // nothing of a longer name that stood here before.
        std::memset(entry, 0, CApp::NAME_BYTES);
        std::memcpy(entry, row->field->text, ::strnlen(row->field->text, CApp::NAME_BYTES - 1));
        CApp::IgnoreIdList[count] = static_cast<std::uint32_t>(row->field->value);
        ++count;
    }
    CApp::numIgnores = count;
}

void ApplyObsceneList(CUnicodeEditListGump* list)
{
    int count = 0;
    for (const UnicodeListItem* row : list->Entries()) {
        if (count == CApp::MAX_OBSCENE_WORDS)
            break;
        std::uint16_t* entry = CApp::ObsceneListUnicode[count];
        std::fill_n(entry, CApp::OBSCENE_WORD_UNITS, 0);
        // A text of 35 units is cut to 29, one of 5 stays whole; the zeroed rest of the record
        // ends it.
        const int units = std::min(row->field->TextLength(), CApp::OBSCENE_WORD_UNITS - 1);
        std::copy_n(row->field->text, units, entry);
        ++count;
    }
    CApp::numUnicodeObscene = count;
    CApp::UseObsceneWords();
}

void SaveFilterLists()
{
    CApp::saveList(LIST_OBSCENE);
    CApp::saveList(LIST_IGNORE);
}
