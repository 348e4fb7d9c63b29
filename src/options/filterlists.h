#pragma once
// The filter page's lists and the player's own lists: the ignore list's rows come from and go back
// to CApp::IgnoreList and CApp::IgnoreIdList, the obscene-word list's rows to
// CApp::ObsceneListUnicode. What goes back is cut to the records' widths (names of at most 29
// bytes, words of at most 29 units, each with its terminator) and to their counts (20 and 80).

class CEditListGump;
class CUnicodeEditListGump;

// One row per ignored player with the serial as its number, then the "(new)" row.
void FillIgnoreList(CEditListGump* list);
// One row per obscene word, then the empty row.
void FillObsceneList(CUnicodeEditListGump* list);
// The rows but the spare one become the ignore list.
void ApplyIgnoreList(CEditListGump* list);
// The rows but the spare one become the obscene-word list, which the filter then uses.
void ApplyObsceneList(CUnicodeEditListGump* list);
// Writes "ekbscene.lst", then "ignore.lst".
void SaveFilterLists();
