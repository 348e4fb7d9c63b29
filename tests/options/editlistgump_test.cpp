// The editable lists of the filter page: the player list (the ignore list) and the plain list (the
// obscene words), each case ending in what the filter page applies and the bytes of the list file
// then written; the spare row known by what it holds, removals from full lists, rows emptied by
// typing, scrolling at both ends, the selection and the mouse.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/scramble.h"
#include "gui/buttongump.h"
#include "gui/guitest.h"
#include "gui/inputcontrol.h"
#include "gui/unicodeinputcontrol.h"
#include "options/editlistgump.h"
#include "options/filterlists.h"
#include "support/testsupport.h"

namespace {

using namespace guitest;

constexpr int PLAYER_ART = 2433;
constexpr int WORD_ART = 2431;
constexpr int BS = 8;
constexpr int DEL = 0xE02E;

// Builds the 34 bytes one ignored player takes in the list file: 30 for the name, padded with
// zeros, then the serial in four bytes, lowest first.
std::string IgnoreRecord(const std::string& name, std::uint32_t serial)
{
    // At most 29 characters are kept, so the resize to 30 leaves at least one zero byte behind the
    // name. A name of 40 letters loses its last 11.
    std::string record = name.substr(0, 29);
    record.resize(30, '\0');
    // The shift binds tighter than the mask, so each turn takes the next higher byte: serial
    // 0x4711 gives 0x11, 0x47, 0, 0.
    for (int n = 0; n < 4; ++n)
        record += static_cast<char>(serial >> (8 * n) & 0xFF);
    return record;
}

// The expected bytes of the word file: the words joined, each closed by a newline. The scrambling
// itself comes from the program's EncryptROT13, so the comparison checks the layout and order and
// not the cipher.
std::string ScrambledWords(const std::vector<std::u16string>& words)
{
    std::string bytes;
    for (const std::u16string& word : words)
        for (const char16_t unit : word + u"\n") {
            // The closing newline is scrambled like the letters. Each unit becomes two bytes, low
            // byte first.
            const unsigned short scrambled = EncryptROT13(static_cast<unsigned short>(unit));
            bytes += static_cast<char>(scrambled & 0xFF);
            bytes += static_cast<char>(scrambled >> 8);
        }
    return bytes;
}

std::string PlayerName(int n)
{
    return "Player" + std::to_string(n);
}

// Gives words of exactly three letters, different for each n below 676: Word(0) is "waa", Word(27)
// is "wbb", Word(79) is "wbd". The cases rely on the length, since three backspaces empty such a
// row.
std::u16string Word(int n)
{
    return u"w" + std::u16string(1, static_cast<char16_t>(u'a' + n % 26)) + std::u16string(1, static_cast<char16_t>(u'a' + n / 26));
}

// Walks the links from the head and gives null when the index lies past the tail. It deduces the
// row type, so it serves both kinds of list.
template <class List>
auto* Row(List* list, int index)
{
    auto* row = list->head;
    for (int n = 0; n < index && row != nullptr; ++n)
        row = row->next;
    return row;
}

// What the player pick does to a row: the serial and "(mobile)", then the name the server gives.
void Pick(CEditListGump* list, ListItem* row, std::uint32_t serial, const char* name)
{
    // The serial and the placeholder text are in place before the list hears of the change. The
    // name set last comes without a further update, so the stored name has to be the field's text
    // at the time of Apply.
    row->field->value = static_cast<std::int32_t>(serial);
    row->field->SetText("(mobile)");
    list->HandleUpdate(row->field);
    row->field->SetText(name);
}

// Keys as the key route hands them: to whatever holds the keyboard.
void Keys(std::initializer_list<int> keys)
{
    // The keyboard holder is looked up again for each key, because a key can move it: Tab goes to
    // another row, and an emptied row hands the keyboard on. A failed assertion here leaves only
    // this helper, and the calling test runs on.
    for (const int key : keys) {
        ASSERT_NE(CGumpManager::pKybdCaptureGump, nullptr);
        CGumpManager::pKybdCaptureGump->HandleChar(key);
    }
}

// Meant for ASCII: where char is signed, a byte above 0x7F would reach HandleChar as a negative
// number.
void Type(const std::string& text)
{
    for (const char c : text)
        Keys({c});
}

class EditLists : public WindowTest {
protected:
    EditLists() : owner(Window(20, 20, 400, 300)) {}

    // Writes the players straight into the program's arrays and fills a new list from them. The
    // count is not checked against MAX_IGNORES, so the caller must keep within it. Player n gets
    // serial 0x100 + n, which FirstPlayers repeats as the expected value.
    CEditListGump* Players(int count)
    {
        CApp::numIgnores = count;
        for (int n = 0; n < count; ++n) {
            std::snprintf(CApp::IgnoreList[n], CApp::NAME_BYTES, "%s", PlayerName(n).c_str());
            CApp::IgnoreIdList[n] = static_cast<std::uint32_t>(0x100 + n);
        }
        auto* list = EK_NEW CEditListGump(10, 10, 0, 0, PLAYER_ART, CApp::MAX_IGNORES);
        list->fieldX = 4;
        list->PutInGump(owner);
        FillIgnoreList(list);
        return list;
    }

    CUnicodeEditListGump* Words(int count)
    {
        CApp::numUnicodeObscene = count;
        for (int n = 0; n < count; ++n) {
            // The copy below writes no terminator, so this fill supplies the zero that ends the
            // word. It also clears what a longer word may have left in the slot.
            std::fill_n(CApp::ObsceneListUnicode[n], CApp::OBSCENE_WORD_UNITS, 0);
            const std::u16string word = Word(n);
            std::copy(word.begin(), word.end(), CApp::ObsceneListUnicode[n]);
        }
        auto* list = EK_NEW CUnicodeEditListGump(200, 10, 0, 0, WORD_ART, CApp::MAX_OBSCENE_WORDS, 30);
        list->PutInGump(owner);
        FillObsceneList(list);
        return list;
    }

    // Reads every linked row, shown or scrolled away, and includes the spare row.
    static std::vector<std::string> RowTexts(CEditListGump* list)
    {
        std::vector<std::string> texts;
        for (const ListItem* row = list->head; row != nullptr; row = row->next)
            texts.emplace_back(row->field->text);
        return texts;
    }

    static std::vector<std::u16string> RowTexts(CUnicodeEditListGump* list)
    {
        std::vector<std::u16string> texts;
        for (const UnicodeListItem* row = list->head; row != nullptr; row = row->next)
            texts.emplace_back(reinterpret_cast<const char16_t*>(row->field->text));
        return texts;
    }

    // A press and release on a row field, the pointer far from any earlier click.
    static void ClickRow(CGump* field)
    {
        // Moves the test clock on, so that this press is not paired with an earlier one as a
        // double click.
        testNow += 1000;
        // A point just inside the field, in the field's own coordinates; the call below turns it
        // into screen coordinates in place.
        int x = 2, y = 2;
        field->GumpToScreenCoords(&x, &y);
        Click(x, y);
    }

    static std::string IgnoreFile() { return ektest::readFile("ignore.lst"); }
    static std::string WordFile() { return ektest::readFile("ekbscene.lst"); }

    RecordingGump* owner;
};

struct PlayerCase {
    const char* name;
    int players;
    std::function<void(CEditListGump*)> act;
    // The players expected after Apply, in list order. The spare row is never among them.
    std::vector<std::pair<std::string, std::uint32_t>> stored;
    // Whether the last row must be the spare one at the end. It is false just where the list is
    // full.
    bool spareRow;
    // GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes
    // of the struct.
    friend void PrintTo(const PlayerCase& c, std::ostream* out) { *out << c.name; }
};

class PlayerLists : public EditLists, public testing::WithParamInterface<PlayerCase> {};

std::vector<std::pair<std::string, std::uint32_t>> FirstPlayers(int count)
{
    std::vector<std::pair<std::string, std::uint32_t>> players;
    for (int n = 0; n < count; ++n)
        players.emplace_back(PlayerName(n), 0x100 + n);
    return players;
}

TEST_P(PlayerLists, ApplyStoresThePlayersAndNeverTheSpareRow)
{
    const PlayerCase& c = GetParam();
    CEditListGump* list = Players(c.players);
    c.act(list);
    EXPECT_EQ(list->IsSpare(list->tail), c.spareRow);
    // The spare row counts as a row: 19 players with it and 20 players without it both make 20.
    EXPECT_EQ(list->rowCount, static_cast<int>(c.stored.size()) + (c.spareRow ? 1 : 0));
    // Apply takes the rows into the program's arrays. SaveFilterLists is given no list and works
    // from the program's state, so it has to come second.
    ApplyIgnoreList(list);
    SaveFilterLists();
    std::string expected;
    for (const auto& [name, serial] : c.stored)
        expected += IgnoreRecord(name, serial);
    EXPECT_EQ(IgnoreFile(), expected);
    EXPECT_EQ(CApp::numIgnores, static_cast<int>(c.stored.size()));
}

auto WithPlayer(int count, const std::string& name, std::uint32_t serial)
{
    auto players = FirstPlayers(count);
    players.emplace_back(name, serial);
    return players;
}

// The index must be below the count, as erasing at the end is undefined.
auto WithoutPlayer(int count, int gone)
{
    auto players = FirstPlayers(count);
    players.erase(players.begin() + gone);
    return players;
}

// GoogleTest builds the test names from the case names, so these must be unique and hold only
// letters, digits and underscores. The cases sit around the limit of 20 players, where the spare
// row disappears and comes back.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerLists,
    testing::Values(
        PlayerCase{"nineteenPlayersAndNew", 19, [](CEditListGump*) {}, FirstPlayers(19), true},
        PlayerCase{"twentyPlayersAndNoNewRow", 20, [](CEditListGump*) {}, FirstPlayers(20), false},
        PlayerCase{"noPlayers", 0, [](CEditListGump*) {}, {}, true},
        PlayerCase{"aPickIntoNewAppendsANewRow", 3,
                   [](CEditListGump* list) { Pick(list, list->tail, 0x4711, "Hrothgar"); },
                   WithPlayer(3, "Hrothgar", 0x4711), true},
        PlayerCase{"aPickIntoNewFillsTheLimit", 19,
                   [](CEditListGump* list) { Pick(list, list->tail, 0x4711, "Hrothgar"); },
                   WithPlayer(19, "Hrothgar", 0x4711), false},
        PlayerCase{"aLongNameIsCutToItsRecord", 1,
                   [](CEditListGump* list) { Pick(list, list->tail, 9, std::string(40, 'n').c_str()); },
                   WithPlayer(1, std::string(29, 'n'), 9), true},
        PlayerCase{"deleteOnTheLastPlayerOfAFullList", 20,
                   [](CEditListGump* list) {
                       // A full list has no spare row, so its tail is Player19. Its removal frees
                       // a place and the spare row returns.
                       list->HandleFieldClick(list->tail->field);
                       Keys({DEL});
                   },
                   FirstPlayers(19), true},
        PlayerCase{"deleteOnAMiddlePlayer", 4,
                   [](CEditListGump* list) {
                       list->HandleFieldClick(Row(list, 1)->field);
                       Keys({DEL});
                   },
                   WithoutPlayer(4, 1), true},
        PlayerCase{"deleteOnNewDoesNothing", 2,
                   [](CEditListGump* list) {
                       // Here the tail is the spare row, so both players must survive the key.
                       list->HandleFieldClick(list->tail->field);
                       Keys({DEL});
                   },
                   FirstPlayers(2), true}),
    [](const auto& info) { return info.param.name; });

struct WordCase {
    const char* name;
    int words;
    std::function<void(CUnicodeEditListGump*)> act;
    std::vector<std::u16string> stored;
    bool spareRow;
    friend void PrintTo(const WordCase& c, std::ostream* out) { *out << c.name; }
};

class WordLists : public EditLists, public testing::WithParamInterface<WordCase> {};

std::vector<std::u16string> FirstWords(int count)
{
    std::vector<std::u16string> words;
    for (int n = 0; n < count; ++n)
        words.push_back(Word(n));
    return words;
}

TEST_P(WordLists, ApplyStoresTheWordsAndNeverTheSpareRow)
{
    const WordCase& c = GetParam();
    CUnicodeEditListGump* list = Words(c.words);
    c.act(list);
    // The next frame is drawn: a row emptied by typing is gone by then.
    RECT all{0, 0, WIDTH, HEIGHT};
    owner->DrawGump(&all);
    EXPECT_EQ(list->IsSpare(list->tail), c.spareRow);
    // Counts the rows by following the links, so a removed row that is still linked would show up
    // here.
    EXPECT_EQ(RowTexts(list).size(), c.stored.size() + (c.spareRow ? 1 : 0));
    ApplyObsceneList(list);
    SaveFilterLists();
    EXPECT_EQ(WordFile(), ScrambledWords(c.stored));
    EXPECT_EQ(CApp::numUnicodeObscene, static_cast<int>(c.stored.size()));
}

// A position past the end is cut to the end, so position 3 in a list of three words appends.
auto WithWord(std::vector<std::u16string> words, const std::u16string& word, std::size_t at)
{
    words.insert(words.begin() + static_cast<std::ptrdiff_t>(std::min(at, words.size())), word);
    return words;
}

auto WithoutWord(int count, int gone)
{
    auto words = FirstWords(count);
    words.erase(words.begin() + gone);
    return words;
}

// Gives a row the keyboard with the caret behind its text, so that backspaces eat the word and
// typed letters are appended. The row must exist: with three words, index 3 is the spare row and
// index 4 would follow a null pointer.
void Focus(CUnicodeEditListGump* list, int index)
{
    auto* row = list->head;
    for (int n = 0; n < index; ++n)
        row = row->next;
    CGumpManager::EnableKybdCapture(row->field);
    row->field->HandleChar(CUnicodeInputControl::KEY_END);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordLists,
    testing::Values(
        WordCase{"seventyNineWordsAndTheEmptyRow", 79, [](CUnicodeEditListGump*) {}, FirstWords(79), true},
        WordCase{"eightyWordsAndNoEmptyRow", 80, [](CUnicodeEditListGump*) {}, FirstWords(80), false},
        WordCase{"typingIntoTheSpareRowAppendsOne", 3,
                 [](CUnicodeEditListGump* list) {
                     Focus(list, 3);
                     Type("frak");
                 },
                 WithWord(FirstWords(3), u"frak", 3), true},
        WordCase{"theSpareRowTypedIntoAndEmptiedGoes", 3,
                 [](CUnicodeEditListGump* list) {
                     // The typed letter turns the spare row into a word and adds a new spare row
                     // below. Once emptied again it must go, or two empty rows would remain.
                     Focus(list, 3);
                     Type("x");
                     Keys({BS});
                 },
                 FirstWords(3), true},
        WordCase{"anEmptiedMiddleRowGoes", 5,
                 [](CUnicodeEditListGump* list) {
                     Focus(list, 2);
                     Keys({BS, BS, BS});
                 },
                 WithoutWord(5, 2), true},
        WordCase{"anEmptiedRowOfAFullListGivesItsSpareRowBack", 80,
                 [](CUnicodeEditListGump* list) {
                     Focus(list, 0);
                     Keys({BS, BS, BS});
                 },
                 WithoutWord(80, 0), true},
        WordCase{"theEmptiedLastRowOfAFullListIsItsSpareRow", 80,
                 [](CUnicodeEditListGump* list) {
                     // Row 79 is the last of 80. Emptied, it serves as the spare row itself,
                     // leaving 79 words and one empty row.
                     Focus(list, 79);
                     Keys({BS, BS, BS});
                 },
                 FirstWords(79), true},
        WordCase{"anEditedMiddleRowIsStoredAsTyped", 3,
                 [](CUnicodeEditListGump* list) {
                     // The letters go behind "wba", so the middle word is stored as "wbazz"
                     // between "waa" and "wca".
                     Focus(list, 1);
                     Type("zz");
                 },
                 WithWord(WithoutWord(3, 1), Word(1) + u"zz", 1), true}),
    [](const auto& info) { return info.param.name; });

TEST_F(EditLists, AnEmptiedMiddleRowHandsTheKeyboardUpAndTheRowsBelowMoveUp)
{
    CUnicodeEditListGump* list = Words(3);
    // The heights are kept as numbers because the row itself is gone by the time they are
    // compared.
    const int secondY = Row(list, 1)->field->y;
    const int thirdY = Row(list, 2)->field->y;
    Focus(list, 1);
    Keys({BS, BS, BS});
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, Row(list, 0)->field);
    EXPECT_EQ(Row(list, 0)->field->caret, 3);  // at the end of the row above
    (void)list->Entries();                     // the row goes once the field's handler has returned
    EXPECT_EQ(RowTexts(list), (std::vector<std::u16string>{Word(0), Word(2), u""}));
    EXPECT_EQ(Row(list, 1)->field->y, secondY);
    EXPECT_LT(Row(list, 1)->field->y, thirdY);
    // The first row emptied hands the keyboard down.
    Keys({BS, BS, BS});
    (void)list->Entries();
    EXPECT_EQ(RowTexts(list), (std::vector<std::u16string>{Word(2), u""}));
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, Row(list, 0)->field);
    EXPECT_FALSE(owner->updates.empty());
    EXPECT_EQ(owner->updates.back(), list);
}

TEST_F(EditLists, TabMovesToTheNextRowOnlyFromARowOfTheList)
{
    CUnicodeEditListGump* list = Words(5);
    auto* stranger = EK_NEW CUnicodeInputControl(0, 0, owner, 50, 29, CUnicodeInputControl::TEXT, 10, 1, 902, 1, 0, 0);
    stranger->PutInGump(owner);
    CGumpManager::EnableKybdCapture(stranger);
    // A field of the same window that is no row of the list: HandleTab must leave the keyboard
    // with it.
    list->HandleTab();
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, stranger);
    Focus(list, 2);
    Keys({9});
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, Row(list, 3)->field);
    // The fourth row lies below the list's three visible rows: the list scrolls down to it.
    EXPECT_EQ(list->firstVisible, 1);
}

TEST_F(EditLists, ScrollingStopsAtBothEndsAndTheButtonsShowWhereItCanGo)
{
    CEditListGump* list = Players(8);
    ASSERT_EQ(list->rowCount, 9);
    EXPECT_EQ(list->upButton->active, 0);
    EXPECT_EQ(list->downButton->active, 1);
    const int firstY = list->head->field->y;
    list->ScrollUp();
    EXPECT_EQ(list->firstVisible, 0);
    EXPECT_EQ(list->head->field->y, firstY);
    for (int n = 0; n < 20; ++n)
        list->ScrollDown();
    // Nine rows have indexes 0 to 8, and scrolling goes on until the last one stands alone at the
    // top. Twenty calls are more than the eight needed, so the stop is tested too.
    EXPECT_EQ(list->firstVisible, 8);
    EXPECT_EQ(list->topRow, list->tail);
    EXPECT_EQ(list->downButton->active, 0);
    EXPECT_EQ(list->upButton->active, 1);
    EXPECT_EQ(list->tail->field->y, firstY);
    EXPECT_EQ(list->tail->field->active, 1);
    EXPECT_EQ(list->head->field->active, 0);
    for (int n = 0; n < 20; ++n)
        list->ScrollUp();
    EXPECT_EQ(list->firstVisible, 0);
    EXPECT_EQ(list->head->field->y, firstY);
    EXPECT_EQ(list->upButton->active, 0);
    // Only rows that fit are shown.
    for (const ListItem* row = list->head; row != nullptr; row = row->next)
        EXPECT_EQ(row->field->active != 0, row->field->y >= 3 && row->field->y + 17 <= list->height);
}

TEST_F(EditLists, AClickSelectsAPlayerInHue88AndLosingTheKeyboardUnselects)
{
    CEditListGump* list = Players(3);
    ListItem* second = Row(list, 1);
    ClickRow(second->field);
    EXPECT_EQ(list->selectedRow, second);
    EXPECT_EQ(second->field->hue, 88);
    // The list itself takes the keyboard and not the clicked field, which is how a later Delete
    // key reaches the selected player.
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, list);
    ClickRow(Row(list, 0)->field);
    EXPECT_EQ(second->field->hue, 902);
    EXPECT_EQ(list->selectedRow, Row(list, 0));
    CGumpManager::ReleaseKybdCapture();
    EXPECT_EQ(list->selectedRow, nullptr);
    EXPECT_EQ(Row(list, 0)->field->hue, 902);
    // A click on a word row gives that row the keyboard, which ends the selection at once.
    CUnicodeEditListGump* words = Words(2);
    ClickRow(Row(words, 1)->field);
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, Row(words, 1)->field);
    EXPECT_EQ(words->selectedRow, nullptr);
    EXPECT_EQ(Row(words, 1)->field->hue, 902);
}

TEST_F(EditLists, ARightClickReachesTheOwnerAtTheOriginAndADragMovesTheOwner)
{
    CEditListGump* list = Players(1);
    int x = 30, y = 5;
    list->GumpToScreenCoords(&x, &y);
    MouseManager::OnRButtonDown(x, y);
    MouseManager::OnRButtonUp(x, y);
    EXPECT_EQ(owner->rightReleases, 1);
    const int ownerX = owner->x, ownerY = owner->y;
    testNow += 1000;
    list->HandleLButtonDown(30, 60);
    list->HandleCapturedMouseMove(40, 66);
    EXPECT_EQ(list->clicks.dragging, 1);
    // The window follows the pointer's travel from the press: 40 - 30 across and 66 - 60 down.
    EXPECT_EQ(owner->x, ownerX + 10);
    EXPECT_EQ(owner->y, ownerY + 6);
    list->HandleLButtonUp(40, 66);
    EXPECT_EQ(list->clicks.dragging, 0);
    EXPECT_EQ(list->clicks.state, ClickTimer::IDLE);
}

TEST_F(EditLists, AMissingBackgroundDrawsNothingButKeepsTheRows)
{
    // An art number without a picture. The rows must still be filled, survive a draw and be
    // applied.
    auto* list = EK_NEW CEditListGump(0, 0, 0, 0, 65000, CApp::MAX_IGNORES);
    list->PutInGump(owner);
    CApp::numIgnores = 2;
    std::snprintf(CApp::IgnoreList[0], CApp::NAME_BYTES, "Kept");
    std::snprintf(CApp::IgnoreList[1], CApp::NAME_BYTES, "Also");
    FillIgnoreList(list);
    RECT all{0, 0, WIDTH, HEIGHT};
    owner->DrawGump(&all);
    ApplyIgnoreList(list);
    EXPECT_EQ(CApp::numIgnores, 2);
    EXPECT_STREQ(CApp::IgnoreList[1], "Also");
}

TEST_F(EditLists, AnEightBitTextIsWidenedByteForByte)
{
    auto* list = EK_NEW CUnicodeEditListGump(0, 0, 0, 0, WORD_ART, 10, 30);
    list->PutInGump(owner);
    // The bytes above 0x7F catch sign extension: 0xE9 must become 0x00E9 and not 0xFFE9.
    list->AddString("d\xE9j\xE0", 0);
    EXPECT_EQ(RowTexts(list), (std::vector<std::u16string>{u"d\u00E9j\u00E0"}));
    const std::string tooLong(2000, 'q');
    // The text is cut to 30 units, the limit given last to the constructor.
    list->AddString(tooLong.c_str(), 0);
    EXPECT_EQ(RowTexts(list).back(), std::u16string(30, u'q'));
}

}  // namespace
