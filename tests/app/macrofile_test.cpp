// The macro file: files as a table of the macros they give (keys and their states, the lower-case
// retry, unknown keys and short key lines dropping their blocks, command arguments, more than ten
// command lines, overlong texts, the last line of a file), the key names, a load-save-load round
// trip against a golden file, a link at the name replaced and its target kept, and a write that
// cannot be made ending the program with the old file whole.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "app/macrofile.h"
#include "appfixture.h"
#include "platform/keymap.h"
#include "support/testsupport.h"

namespace {

// The codes that the key names in the macro file are turned into. The letter key has the code of
// the capital, 65, though the file spells it "a".
constexpr int KEY_A = 65, KEY_F1 = 112, KEY_F2 = 113, KEY_HOME = 36;

// Stands in for the skill table of the program. The position is the number a UseSkill command
// stores, so "Animal Lore" becomes argument 1.
const char* const SKILLS[] = {"Alchemy", "Animal Lore", "Item Identification"};

// A macro as the test writes it down: key, states and its commands as "command:argument:text".
struct Expected {
    int key;
    int ctrl, alt, shift;
    std::vector<std::string> items;
};

// Writes an item as "1:0:hi". A null text and an empty one look alike in this form, so a test that
// cares about the difference has to look at the item itself.
std::string ItemText(const MACRO_ITEM& item)
{
    return std::to_string(item.command) + ":" + std::to_string(item.argument) + ":" +
           (item.text != nullptr ? item.text : "");
}

// Copies the linked list in its own order. The copy owns its strings, so it can still be compared
// after another load has freed the macros.
std::vector<Expected> Loaded()
{
    std::vector<Expected> macros;
    for (const MACRO* macro = CApp::macroList; macro != nullptr; macro = macro->next) {
        Expected got{macro->key, macro->ctrl, macro->alt, macro->shift, {}};
        for (int i = 0; i < macro->itemCount; ++i)
            got.items.push_back(ItemText(macro->items[i]));
        macros.push_back(got);
    }
    return macros;
}

bool operator==(const Expected& a, const Expected& b)
{
    return a.key == b.key && a.ctrl == b.ctrl && a.alt == b.alt && a.shift == b.shift && a.items == b.items;
}

// Lets a failed comparison print the macros readably, for example {key 65 101 [1:0:hi]} for A with
// Ctrl and Shift.
std::ostream& operator<<(std::ostream& out, const Expected& macro)
{
    out << "{key " << macro.key << " " << macro.ctrl << macro.alt << macro.shift;
    for (const std::string& item : macro.items)
        out << " [" << item << "]";
    return out << "}";
}

// Key names can be resolved only after KeySetup, so it runs before any load. The macro list and
// appHooks are globals; the destructor frees the one and resets the other so that nothing reaches
// the next test.
class MacroFile : public InDirectoryTest {
protected:
    MacroFile()
    {
        KeySetup();
        // Returns null outside the table, so an index past the last skill is never used to read
        // the array.
        appHooks.skillName = [](int index) -> const char* {
            return index >= 0 && index < static_cast<int>(std::size(SKILLS)) ? SKILLS[index] : nullptr;
        };
    }
    ~MacroFile() override
    {
        CApp::FreeMacros();
        appHooks = APP_HOOKS{};
    }
    // Replaces the file and loads it, and on the way checks that the separate counter numMacros
    // agrees with the length of the list.
    std::vector<Expected> Load(const std::string& text)
    {
        write(MACRO_FILE, text);
        CApp::LoadMacros();
        EXPECT_EQ(CApp::numMacros, static_cast<int>(Loaded().size()));
        return Loaded();
    }
};

struct FileCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits only.
    const char* name;
    std::string text;
    std::vector<Expected> macros;
};

// Numbers the lines from 0: Lines("Say line", 2) gives "Say line0" and "Say line1", each with its
// line end. Items builds the matching expected texts.
std::string Lines(const std::string& command, int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += command + std::to_string(i) + "\n";
    return lines;
}

std::vector<std::string> Items(const std::string& command, int count)
{
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i)
        items.push_back(command + std::to_string(i));
    return items;
}

class Files : public MacroFile, public testing::WithParamInterface<FileCase> {};

TEST_P(Files, GiveTheseMacros)
{
    EXPECT_EQ(Load(GetParam().text), GetParam().macros);
}

// A block is a key line with the Ctrl, Alt and Shift states, then commands, then the line of
// hashes. A bad key line loses its own block but not the next. An unknown command still takes a
// place as item 0, and an unknown direction or window gives argument 0. Of eleven commands ten are
// kept. Text is cut to 127 characters and then loses a blank at its end: 126 letters, a blank and
// "y" leave 126 letters. The last line of a file is not taken as a command, so a file without
// closing hashes loses "Salute".
INSTANTIATE_TEST_SUITE_P(
    MacrosTxt, Files,
    testing::Values(
        FileCase{"TheLetterAWithCtrlAndShift", "a 1 0 1\nSay hi\n########\n", {{KEY_A, 1, 0, 1, {"1:0:hi"}}}},
        FileCase{"TheCapitalAFindsItsKeyLowerCase", "A 0 0 0\nBow \n########\n", {{KEY_A, 0, 0, 0, {"18:0:"}}}},
        FileCase{"AFunctionKeyAndAMiscKey", "F1 0 1 0\nOpenDoor \n########\nHome 0 0 0\nLastSpell \n########\n",
                 {{KEY_F1, 0, 1, 0, {"12:0:"}}, {KEY_HOME, 0, 0, 0, {"16:0:"}}}},
        FileCase{"ASayOfThreeSpacesIsJoinedByOne", "F1 0 0 0\nSay good   day   to you\n########\n",
                 {{KEY_F1, 0, 0, 0, {"1:0:good day to you"}}}},
        FileCase{"TheSpeechCommands", "F1 0 0 0\nEmote waves\nWhisper psst\nYell HEY\n########\n",
                 {{KEY_F1, 0, 0, 0, {"2:0:waves", "3:0:psst", "4:0:HEY"}}}},
        FileCase{"AnUnknownDirectionWalksNorthWest", "F1 0 0 0\nWalk XX\nWalk SE\n########\n",
                 {{KEY_F1, 0, 0, 0, {"5:0:", "5:4:"}}}},
        FileCase{"WindowKinds", "F1 0 0 0\nOpen Overview\nClose Journal\nMinimize Backpack\nMaximize Nothing\n########\n",
                 {{KEY_F1, 0, 0, 0, {"8:8:", "9:3:", "10:7:", "11:0:"}}}},
        FileCase{"SkillsAndSpellsByName", "F1 0 0 0\nUseSkill Animal Lore\nCastSpell Heal\nCastSpell Greater Heal\n########\n",
                 {{KEY_F1, 0, 0, 0, {"13:1:", "15:3:", "15:28:"}}}},
        FileCase{"AnUnknownKeySkipsItsBlockOnly",
                 "NoSuchKey 0 0 0\nSay lost\n########\nF2 0 0 0\nSay kept\n########\n",
                 {{KEY_F2, 0, 0, 0, {"1:0:kept"}}}},
        FileCase{"AKeyLineOfOneDigitDropsItsBlock", "1\nSay lost\n########\nF2 0 0 0\nBow \n########\n",
                 {{KEY_F2, 0, 0, 0, {"18:0:"}}}},
        FileCase{"AKeyLineWithoutANameDropsItsBlock", "0 0 0\nSay lost\n########\nF2 0 0 0\nBow \n########\n",
                 {{KEY_F2, 0, 0, 0, {"18:0:"}}}},
        FileCase{"ElevenCommandLinesKeepTen", "F1 0 0 0\n" + Lines("Say line", 11) + "########\nF2 0 0 0\nBow \n########\n",
                 {{KEY_F1, 0, 0, 0, Items("1:0:line", 10)}, {KEY_F2, 0, 0, 0, {"18:0:"}}}},
        FileCase{"AnOverlongSayKeeps127Characters", "F1 0 0 0\nSay " + std::string(300, 'x') + "\n########\n",
                 {{KEY_F1, 0, 0, 0, {"1:0:" + std::string(127, 'x')}}}},
        FileCase{"ACutAtASpaceLeavesNoSpaceAtTheEnd", "F1 0 0 0\nSay " + std::string(126, 'x') + " y\n########\n",
                 {{KEY_F1, 0, 0, 0, {"1:0:" + std::string(126, 'x')}}}},
        FileCase{"UnknownCommandsAreEmptyItems", "F1 0 0 0\nDance now\nBow \n########\n",
                 {{KEY_F1, 0, 0, 0, {"0:0:", "18:0:"}}}},
        FileCase{"TheLastLineOfTheFileIsNotACommand", "F1 0 0 0\nBow \nSalute \n",
                 {{KEY_F1, 0, 0, 0, {"18:0:"}}}},
        FileCase{"NorWithoutItsLineEnd", "F1 0 0 0\nBow \nSalute ", {{KEY_F1, 0, 0, 0, {"18:0:"}}}},
        FileCase{"CarriageReturnsEndLinesToo", "F1 0 0 0\r\nSay one\r\n########\r\n\r\nF2 1 1 1\rAllNames \r########\r",
                 {{KEY_F1, 0, 0, 0, {"1:0:one"}}, {KEY_F2, 1, 1, 1, {"21:0:"}}}},
        FileCase{"AnEmptyFile", "", {}}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// Covers a missing file and an empty one. Loading replaces the macros rather than adding to them,
// so the empty file must bring both the counter and the list back to nothing.
TEST_F(MacroFile, WithoutTheFileThereAreNoMacrosAndALoadFreesTheOldOnes)
{
    CApp::LoadMacros();
    EXPECT_EQ(CApp::numMacros, 0);
    Load("F1 0 0 0\nSay hi\n########\n");
    ASSERT_EQ(CApp::numMacros, 1);
    Load("");
    EXPECT_EQ(CApp::numMacros, 0);
    EXPECT_EQ(CApp::macroList, nullptr);
}

// Without the names file the entries are null. Once it has been read, the entries beyond its last
// line are empty strings instead, up to the end of the table.
TEST_F(MacroFile, TheKeyNamesComeFromTheirFileOneALine)
{
    CApp::LoadMacros();
    for (const char* name : keyTable)
        EXPECT_EQ(name, nullptr);
    write(KEY_NAMES_FILE, "F1\nF2\r\nHome\n");
    CApp::LoadMacros();
    EXPECT_STREQ(keyTable[0], "F1");
    EXPECT_STREQ(keyTable[1], "F2");
    EXPECT_STREQ(keyTable[2], "Home");
    EXPECT_STREQ(keyTable[3], "");
    EXPECT_STREQ(keyTable[NUM_KEY_NAMES - 1], "");
}

TEST_F(MacroFile, ReloadingTheSkillsComesFirst)
{
    // Static because the hook is a plain function pointer: a lambda that captured a local counter
    // would not convert to it.
    static int reloads = 0;
    appHooks.reloadSkills = [] { ++reloads; };
    CApp::LoadMacros();
    EXPECT_EQ(reloads, 1);
}

// Chosen to be changed by loading: a run of blanks, an unknown command and extra words after a
// command that may not need them.
const char* const ROUND_TRIP =
    "F1 0 0 0\nSay Hello   there\nWalk E\n########\n"
    "a 1 0 1\nOpen Overview\nCastSpell Heal\nUseSkill Item Identification\n########\n"
    "KP_Home 0 1 0\nDance \nAllNames\nQuitGame extra words\n########\n";

// The saved file is compared with the golden file and not with the input, since loading already
// joins words by single blanks. The second load must give equal macros and the second save equal
// bytes, so repeated saving does not make the file drift.
TEST_F(MacroFile, ASaveWritesWhatALoadGivesBackByteForByte)
{
    const std::vector<Expected> first = Load(ROUND_TRIP);
    ASSERT_EQ(first.size(), 3u);
    CApp::SaveMacros();
    const std::string saved = read(MACRO_FILE);
    EXPECT_EQ(saved, ektest::readFile(std::string(APP_GOLDEN_DIR) + "/macros.txt"));
    CApp::LoadMacros();
    EXPECT_EQ(Loaded(), first);
    CApp::SaveMacros();
    EXPECT_EQ(read(MACRO_FILE), saved);
}

// The macros stay in memory after the load, so the file can be swapped for a link before saving.
// lstat then shows that the name itself is a regular file again.
TEST_F(MacroFile, ALinkAtTheNameIsReplacedAndItsTargetKept)
{
    Load("F1 0 0 0\nBow \n########\n");
    const ektest::TempDir outside;
    ektest::writeFile(outside.file("victim"), "keep me");
    ::unlink(dir.file(MACRO_FILE).c_str());
    ASSERT_EQ(::symlink(outside.file("victim").c_str(), dir.file(MACRO_FILE).c_str()), 0);
    CApp::SaveMacros();
    EXPECT_EQ(ektest::readFile(outside.file("victim")), "keep me");
    struct stat status {};
    ASSERT_EQ(::lstat(dir.file(MACRO_FILE).c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(read(MACRO_FILE), "F1 0 0 0\nBow \n########\n");
}

// dup returns the lowest free descriptor, say 5. With the limit set to 5 only descriptors 0 to 4
// are allowed, so the next open fails. The hard limit is lowered as well, so this must run only in
// the child process of EXPECT_EXIT.
void SaveWithNoFileToSpare()
{
    const int next = ::dup(0);
    ::close(next);
    const rlimit limit{static_cast<rlim_t>(next), static_cast<rlim_t>(next)};
    ::setrlimit(RLIMIT_NOFILE, &limit);
    CApp::SaveMacros();
}

// No file can be opened at all (the process's limit of open files reached): the save cannot be
// made, the program ends with the fatal line, and the old file is as it was.
TEST_F(MacroFile, AWriteThatCannotBeMadeIsFatalAndKeepsTheOldFile)
{
    Load("F1 0 0 0\nBow \n########\n");
    // Differs from what a save would write, so a file that was touched can be told from one left
    // alone. The macros loaded above stay in memory.
    write(MACRO_FILE, "the old file\n");
    EXPECT_EXIT(SaveWithNoFileToSpare(), testing::ExitedWithCode(1),
                "CApp::SaveMacros: cannot open file 'macros.txt' for writing\\.");
    EXPECT_EQ(read(MACRO_FILE), "the old file\n");
}

// The item is reused without being reset, so each parse has to set the command and text itself.
// The text belongs to the caller, who frees it with delete[] before the next parse overwrites the
// pointer. Runs of blanks shrink to one and those at the end go.
TEST(MacroCommandLine, FillsAClearedItem)
{
    MACRO_ITEM item;
    ParseCommandLine("Yell   over   here  ", &item);
    EXPECT_EQ(item.command, CMD_YELL);
    EXPECT_STREQ(item.text, "over here");
    delete[] item.text;
    ParseCommandLine("", &item);
    EXPECT_EQ(item.command, CMD_NONE);
    EXPECT_EQ(item.text, nullptr);
    ParseCommandLine("say lower case", &item);
    EXPECT_EQ(item.command, CMD_NONE) << "names are case-sensitive";
}

}  // namespace
