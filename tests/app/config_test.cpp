/*
 * Checks how settings files are read and rewritten. Most tests write text to "ek.cfg" in a
 * directory of their own, run it through CApp::readConfig, then look at the globals it changed;
 * others call saveConfigDirective and compare the file byte for byte. The settings are
 * process-wide and outlive a test, so a case sets a starting value wherever an old one could hide
 * a line that did nothing. Tables drive the cases that differ only in a line and its result.
 * Smaller groups check the login server lists, the numeric address form, the key table and the
 * colour parser.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/config.h"
#include "app/loginservers.h"
#include "app/scramble.h"
#include "app/settings.h"
#include "appfixture.h"
#include "foundation/filemanager.h"
#include "foundation/textcase.h"
#include "gui/helpgump.h"
#include "gui/tooltipgump.h"
#include "platform/keydispatch.h"
#include "platform/keymap.h"
#include "platform/pixellayout.h"
#include "platform/platform.h"
#include "platform/soundmanager.h"

namespace {

// The login server lists are globals that reading appends to, so they are emptied on both sides of
// each test; otherwise the counts and indexes below would depend on which tests ran before.
class ConfigTest : public InDirectoryTest {
protected:
    ConfigTest() { ClearLoginServers(); }
    ~ConfigTest() override { ClearLoginServers(); }

    // Goes through a real file so that the file search and the line splitting are tested too. With
    // skipLoginServers left true, LoginServer lines have no effect; the tests of those lists pass
    // false.
    void readSettings(const std::string& text, bool skipLoginServers = true)
    {
        write("ek.cfg", text);
        CApp::readConfig("ek.cfg", skipLoginServers);
    }
};

// One line of "ek.cfg": what is set before it is read, and the setting it changes.
struct DirectiveCase {
    const char* line;
    // Null when the starting value does not matter to the case.
    void (*prepare)();
    // Returns long so that switches, numbers, colours and addresses fit one table. A getter may
    // also fold several variables into one number, to check them together.
    long (*read)();
    long expected;
    // GoogleTest finds this by its name and prints the line of the failing case instead of the raw
    // bytes of the struct.
    friend void PrintTo(const DirectiveCase& directive, std::ostream* out) { *out << '"' << directive.line << '"'; }
};

// Takes its fixture from ConfigTest and its parameter from WithParamInterface, so each table row
// runs in a fresh directory with empty server lists.
class DirectiveForm : public ConfigTest, public testing::WithParamInterface<DirectiveCase> {};

TEST_P(DirectiveForm, StoresTheParsedValue)
{
    const DirectiveCase& directive = GetParam();
    // The starting value has to be in place before the file is read, since reading is what may or
    // may not change it.
    if (directive.prepare != nullptr)
        directive.prepare();
    readSettings(std::string(directive.line) + "\r\n");
    EXPECT_EQ(directive.read(), directive.expected);
}

// Both make lambdas without captures, which convert to the plain function pointers of
// DirectiveCase. The argument is a single macro parameter, so it must not contain a comma outside
// parentheses.
#define SET(statement) [] { statement; }
#define GET(expression) []() -> long { return static_cast<long>(expression); }

// Keys and words match in any case, and leading blanks are skipped. For Sound, "on" and "yes"
// switch on, while "1" does not: that case starts from true and ends at 0. A blank or a tab can
// separate or precede the value. PageFlip=gdi clears doPageFlip, and use565=on also moves rshift
// from 11 to 10.
INSTANTIATE_TEST_SUITE_P(
    Switches, DirectiveForm,
    testing::Values(DirectiveCase{"  sOUND=ON", SET(hackSoundOn = false), GET(hackSoundOn), 1},
                    DirectiveCase{"Sound=1", SET(hackSoundOn = true), GET(hackSoundOn), 0},
                    DirectiveCase{"Sound=yes", SET(hackSoundOn = false), GET(hackSoundOn), 1},
                    DirectiveCase{"Sound on", SET(hackSoundOn = false), GET(hackSoundOn), 1},
                    DirectiveCase{"Sound=\ton", SET(hackSoundOn = false), GET(hackSoundOn), 1},
                    // A blank, "=" and a blank leave a value that begins with "=".
                    DirectiveCase{"Sound = on", SET(hackSoundOn = true), GET(hackSoundOn), 0},
                    DirectiveCase{"Sound=", SET(hackSoundOn = false), GET(hackSoundOn), 0},
                    DirectiveCase{"SavePassword=on", nullptr, GET(CApp::fSavePW), 1},
                    DirectiveCase{"FrameSkipping=YES", SET(frameSkipping = false), GET(frameSkipping), 1},
                    DirectiveCase{"use565=on", SET(rshift = 11), GET(use565 && rshift == 10), 1},
                    DirectiveCase{"PageFlip=gdi", SET(doPageFlip = true), GET(doPageFlip), 0}));

// AllowWindowResize=maybe runs from both starting values, because an unknown word must leave the
// setting alone rather than clear it. The popup help settings exist twice, as a global and in
// HelpGump, and an unknown word treats them differently: "nah" clears popupHelpSticky but leaves
// HelpGump::sticky true, and "always" sets popupHelpPersistant but leaves HelpGump::persistant
// false. OrderCache takes a list, so "StartUp" counts after "boot," as well, and a list without it
// switches the setting off.
INSTANTIATE_TEST_SUITE_P(
    Words, DirectiveForm,
    testing::Values(DirectiveCase{"AllowWindowResize=maybe", SET(allowWindowResize = false), GET(allowWindowResize), 0},
                    DirectiveCase{"AllowWindowResize=maybe", SET(allowWindowResize = true), GET(allowWindowResize), 1},
                    DirectiveCase{"AllowWindowResize=0", SET(allowWindowResize = true), GET(allowWindowResize), 0},
                    DirectiveCase{"AllowWindowResize=TRUE", SET(allowWindowResize = false), GET(allowWindowResize), 1},
                    DirectiveCase{"PopupHelpEnabled=1", SET(popupHelpEnabled = HelpGump::enabled = false),
                                  GET(popupHelpEnabled && HelpGump::enabled && HelpGump::configMentionedPopupHelpEnabled),
                                  1},
                    DirectiveCase{"PopupHelpSticky=true", nullptr, GET(popupHelpSticky && HelpGump::sticky), 1},
                    DirectiveCase{"PopupHelpSticky=nah", SET(popupHelpSticky = HelpGump::sticky = true),
                                  GET(!popupHelpSticky && HelpGump::sticky), 1},
                    DirectiveCase{"PopupHelpPersistant=off", nullptr,
                                  GET(!popupHelpPersistant && !HelpGump::persistant), 1},
                    DirectiveCase{"PopupHelpPersistant=always", SET(popupHelpPersistant = HelpGump::persistant = false),
                                  GET(popupHelpPersistant && !HelpGump::persistant), 1},
                    DirectiveCase{"HdUsage=MAX", SET(CApp::hdConfig = 0), GET(CApp::hdConfig), 1},
                    DirectiveCase{"HdUsage=min", nullptr, GET(CApp::hdConfig), 0},
                    DirectiveCase{"Mouse=slow", nullptr, GET(mouseThread), 0},
                    DirectiveCase{"Mouse=FAST", SET(mouseThread = false), GET(mouseThread), 1},
                    DirectiveCase{"Mouse=medium", SET(mouseThread = false), GET(mouseThread), 0},
                    DirectiveCase{"MouseThread=fast", SET(mouseThread = false), GET(mouseThread), 1},
                    DirectiveCase{"MouseThread=1", nullptr, GET(mouseThread), 0},
                    DirectiveCase{"OrderCache=boot,StartUp", nullptr, GET(cacheOrderOnStartup), 1},
                    DirectiveCase{"OrderCache=boot", SET(cacheOrderOnStartup = true), GET(cacheOrderOnStartup), 0}));

// Out-of-range numbers are pulled to a limit: a delay of 50 becomes 100, font 7 becomes 2 and font
// -3 becomes 0. The fonts read 22 because both copies hold 2 (2 * 10 + 2), and the delay 5000 is
// 2500 from each copy. NextLoginKey keeps the low eight bits, 300 - 256 = 44. DefaultChar instead
// ignores what it cannot use, so 7, -1 and "none" leave the 2 in place. CircleTransPos needs both
// numbers: -5 * 1000 + 600 gives -4400, while "12" alone changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Numbers, DirectiveForm,
    testing::Values(DirectiveCase{"ToolTipPreDelay=50", nullptr, GET(toolTipPreDelay), 100},
                    DirectiveCase{"ToolTipFont=7", nullptr, GET(toolTipFont * 10 + ToolTipGump::fontNumber), 22},
                    DirectiveCase{"PopupHelpTextFont=-3", nullptr,
                                  GET(popupHelpTextFont * 10 + HelpGump::helpTextFontNumber), 0},
                    DirectiveCase{"PopupHelpPreDelay=2500", nullptr, GET(popupHelpPreDelay + HelpGump::preDelay), 5000},
                    DirectiveCase{"SoundVol= 128", nullptr, GET(hackSoundVol), 128},
                    DirectiveCase{"CacheSize=12abc", nullptr, GET(CApp::cacheSize), 12},
                    DirectiveCase{"CacheSize=abc", SET(CApp::cacheSize = 5), GET(CApp::cacheSize), 0},
                    // A limit below 1 would divide by zero or hold speech back for ever.
                    DirectiveCase{"SpamLimit=-40", nullptr, GET(spamLimit), 1},
                    DirectiveCase{"SpamLimit=0", nullptr, GET(spamLimit), 1},
                    DirectiveCase{"NextLoginKey=300", nullptr, GET(CApp::nextLoginKey), 44},
                    DirectiveCase{"DefaultChar=3", nullptr, GET(CApp::currentChar), 3},
                    DirectiveCase{"DefaultChar=0", SET(CApp::currentChar = 2), GET(CApp::currentChar), 0},
                    DirectiveCase{"DefaultChar=7", SET(CApp::currentChar = 2), GET(CApp::currentChar), 2},
                    DirectiveCase{"DefaultChar=-1", SET(CApp::currentChar = 2), GET(CApp::currentChar), 2},
                    DirectiveCase{"DefaultChar=none", SET(CApp::currentChar = 2), GET(CApp::currentChar), 2},
                    DirectiveCase{"CircleTransRadius=300", nullptr, GET(circTransRadius), 300},
                    DirectiveCase{"CircleTransPos=-5,600", nullptr, GET(circTransCentreX * 1000 + circTransCentreY),
                                  -4400},
                    DirectiveCase{"CircleTransPos=12", SET(circTransCentreX = 7), GET(circTransCentreX), 7},
                    DirectiveCase{"AltKeyModNum=4", nullptr, GET(altKeyModNum), 4}));

// A colour keeps the top five bits of each channel: red 0xFF becomes 31, and 31 << 10 is 0x7C00.
// The highlight colours come out one higher, so 0x7C01 for red and 1 for black, but a negative hue
// number such as -946 is kept as it is. "#12" fills only the red channel: 0x12 >> 3 is 2, and 2 <<
// 10 is 0x0800. In an address the first group is the highest byte, and a value that is no address
// leaves the old one standing.
INSTANTIATE_TEST_SUITE_P(
    ColoursAndAddresses, DirectiveForm,
    testing::Values(DirectiveCase{"HighlightColorEnemy=#FF0000", nullptr, GET(HighlightColorFixup[5]), 0x7C01},
                    DirectiveCase{"HighlightColorInnocent=#000000", nullptr, GET(HighlightColorFixup[1]), 1},
                    DirectiveCase{"HighlightColorCriminal=-946", nullptr, GET(HighlightColorFixup[4]), -946},
                    DirectiveCase{"ChatColorText=#00ff00", nullptr, GET(chatColorText), 0x03E0},
                    DirectiveCase{"CombatHueColor=16777215", nullptr, GET(combatHueColor), 0x7FFF},
                    DirectiveCase{"ToolTipTextColor=#12", nullptr, GET(toolTipTextColor), 0x0800},
                    DirectiveCase{"PopupHelpTextColor=#0000FF", nullptr,
                                  GET(popupHelpTextColor == 0x1F && HelpGump::helpTextColor == 0x1F), 1},
                    DirectiveCase{"UserCentral=10.1.2.3,2593", nullptr, GET(userCentralIP), 0x0A010203},
                    DirectiveCase{"UserCentral=10.1.2.3,2593", nullptr, GET(userCentralPort), 2593},
                    DirectiveCase{"UserCentral=nowhere", SET(userCentralIP = 5), GET(userCentralIP), 5}));

#undef SET
#undef GET

// Only the first separator splits a line, so the second "=" stays part of the name. Overlong
// values are cut, not refused: 40, 70 and 300 characters shrink to 29, 59 and 255. Comparing whole
// strings also catches a text that lost its terminator.
TEST_F(ConfigTest, TextsAreStoredUpToTheirArrays)
{
    const std::string longName(40, 'n');
    const std::string longLastName(70, 'l');
    readSettings("PlayerName=Sir Bob = the Brave\r\nAcctID=" + longName + "\r\nAcctLastName=" + longLastName +
                 "\r\nFullScreenRes=800x600\r\n");
    // No line of the file is that long; a caller could still pass such a value.
    std::string longPath(300, 'p');
    // Called directly because the file reader would never hand over a value of 300 characters. The
    // parameter is not const, hence data() instead of c_str().
    setCfgDirective(CFG_CDROM_DATA_PATH, longPath.data(), 1);
    EXPECT_STREQ(CApp::name, "Sir Bob = the Brave");
    EXPECT_EQ(std::string(CApp::acctFirstName), longName.substr(0, 29));
    EXPECT_EQ(std::string(CApp::acctLastName), longLastName.substr(0, 59));
    EXPECT_EQ(std::string(CApp::CdRomPath), longPath.substr(0, 255));
    EXPECT_STREQ(fullScreenResStr, "800x600");
}

// The file holds passwords scrambled and the reader unscrambles them while storing, so what the
// program keeps in memory is the plain text.
TEST_F(ConfigTest, ScrambledPasswordsAreStoredPlain)
{
    // Arrays rather than string literals, because EncryptROT13 changes its argument in place.
    char password[] = "s3cret pass";
    char account[] = "Acct!Pw";
    char filter[] = "filter";
    EncryptROT13(password);
    EncryptROT13(account);
    EncryptROT13(filter);
    // Without this check a scramble that did nothing would let the rest of the test pass.
    ASSERT_STRNE(password, "s3cret pass");
    readSettings(std::string("Password=") + password + "\nAcctPassword=" + account + "\nFilterPassword=" + filter +
                 "\n");
    EXPECT_STREQ(CApp::password, "s3cret pass");
    EXPECT_STREQ(CApp::acctPassword, "Acct!Pw");
    EXPECT_STREQ(CApp::filterPassword, "filter");
}

// Lines are applied in file order. saveConfigDirective relies on this: when a key appears twice it
// rewrites only the last line.
TEST_F(ConfigTest, ALaterLineOverridesAnEarlierOne)
{
    readSettings("PlayerName=Alice\nPlayerName=Bob\n");
    EXPECT_STREQ(CApp::name, "Bob");
}

TEST_F(ConfigTest, EveryLineEndIsALineEnd)
{
    // Both start switched on so that "off" is a visible change. The text then ends lines with a
    // lone CR, with LF CR and, for SpamLimit, with the end of the file.
    hackSoundOn = true;
    hackMusicOn = true;
    readSettings("Sound=off\rMusic=off\rPlayerName=Cr\n\rSpamLimit=12");
    EXPECT_FALSE(hackSoundOn);
    EXPECT_FALSE(hackMusicOn);
    EXPECT_STREQ(CApp::name, "Cr");
    EXPECT_EQ(spamLimit, 12);
}

// Covers a comment, an empty line, a line of blanks, an unknown key, a value without a key and a
// key without a value. The known setting comes last, so its value proves that none of them stopped
// the reader.
TEST_F(ConfigTest, LinesWithoutAKnownKeyAreSkipped)
{
    readSettings("; comment\n\n   \nBogus=1\n=on\nPlayerName\nSpamLimit=77\n");
    EXPECT_EQ(spamLimit, 77);
}

// JournalSaveFile has a side effect: it also sets saveJournal. The order of the two lines
// therefore decides, and both orders are read. Switching the journal off afterwards still keeps
// the new file name.
TEST_F(ConfigTest, AJournalFileTurnsTheJournalOnUnlessALaterLineTurnsItOff)
{
    readSettings("SaveJournal=off\nJournalSaveFile=journal.txt\n");
    EXPECT_TRUE(saveJournal);
    EXPECT_STREQ(journalFileName, "journal.txt");
    readSettings("JournalSaveFile=other.txt\nSaveJournal=off\n");
    EXPECT_FALSE(saveJournal);
    EXPECT_STREQ(journalFileName, "other.txt");
}

TEST_F(ConfigTest, PageFlipGdiSetsGdiUnlessGdiFullScreenCameFirst)
{
    // Cleared again before the second read, because the first has just set it and a leftover true
    // would look like a failure.
    useGDI = false;
    readSettings("PageFlip=gdi\n");
    EXPECT_TRUE(useGDI);
    useGDI = false;
    readSettings("GDIFullScreen=off\nPageFlip=gdi\n");
    EXPECT_FALSE(useGDI);
}

// The file service is restarted by the fixture for each test, so the index 4 does not depend on
// paths that other tests add. A change to the number of starting paths would move it.
TEST_F(ConfigTest, AddsASearchPath)
{
    readSettings("FileManagerAddSearchPath=/opt/ek/data/\n");
    EXPECT_STREQ(FileManager::getSearchPath(4), "/opt/ek/data/");
}

TEST_F(ConfigTest, TheLoginServerFileIsChosenAndAFileMissingLogsAnError)
{
    readSettings("LoginServerFile=first.cfg\nLoginServerFile=servers.cfg\n");
    EXPECT_STREQ(CApp::alternateLoginServerFilename, "servers.cfg");
    // No servers.cfg was written in the test directory, so this read has to fail. The watch is set
    // up just before it, and the expected text has an empty name between the quotes.
    const ektest::LogWatch watch;
    CApp::readConfig("servers.cfg", false);
    EXPECT_TRUE(watch.contains("EKReport::error: File:shared/base/config, Function:CApp::readConfig: cannot open file "
                               "''.\n"));
}

// Reads the same line twice, and only the flag differs. With true nothing is added and the current
// index stays -1, which means no server; with false the first entry is added and becomes current,
// index 0. The address is stored with its first group in the highest byte.
TEST_F(ConfigTest, LoginServersAreReadOnlyFromTheLoginServerFile)
{
    readSettings("LoginServer=1.2.3.4,7775\n", true);
    EXPECT_EQ(numLoginServs, 0);
    EXPECT_EQ(currentLoginServ, -1);
    readSettings("LoginServer=1.2.3.4,7775\n", false);
    ASSERT_EQ(numLoginServs, 1);
    EXPECT_EQ(loginServerIP[0], 0x01020304u);
    EXPECT_EQ(loginServerPort[0], 7775);
    EXPECT_EQ(currentLoginServ, 0);
}

// A port of fewer than four digits makes a host entry, resolved later.
TEST_F(ConfigTest, AShortPortMakesAHostEntryHoldingTheWholeValue)
{
    // Both values fail the numeric test for different reasons: the first has a port of two digits,
    // the second has a name instead of four groups. A host entry keeps the text with its port and
    // leaves the address and port at 0. The current backup index stays -1 even though the list now
    // has an entry.
    readSettings("LoginServer=1.2.3.4,80\nBackupLoginServer=login.example.net,7775\n", false);
    ASSERT_EQ(numLoginServs, 1);
    EXPECT_STREQ(loginServerHost[0], "1.2.3.4,80");
    EXPECT_EQ(loginServerIP[0], 0u);
    EXPECT_EQ(loginServerPort[0], 0);
    ASSERT_EQ(numBackupLoginServs, 1);
    EXPECT_STREQ(backupLoginServerHost[0], "login.example.net,7775");
    EXPECT_EQ(currentBackupLoginServ, -1);
}

TEST_F(ConfigTest, EachLoginServerListHoldsEight)
{
    std::string lines;
    for (int n = 1; n <= 10; ++n)
        lines += "LoginServer=10.0.0." + std::to_string(n) + ",7775\n";
    readSettings(lines, false);
    EXPECT_EQ(numLoginServs, 8);
    EXPECT_EQ(loginServerIP[7], 0x0A000008u);
}

struct AddressCase {
    const char* text;
    int numeric;
    friend void PrintTo(const AddressCase& address, std::ostream* out) { *out << '"' << address.text << '"'; }
};

// Needs no directory or file service, since the function under test looks only at the text it is
// given.
class NumericAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(NumericAddress, IsFourGroupsACommaAndAFourOrFiveDigitPort)
{
    EXPECT_EQ(IsNumericAddress(GetParam().text), GetParam().numeric);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NumericAddress,
    testing::Values(AddressCase{"1.2.3.4,7775", 1}, AddressCase{"127.0.0.1,12345", 1},
                    AddressCase{"999.999.999.999,2593", 1}, AddressCase{"1.2.3.4,7775 primary", 1},
                    AddressCase{"1.2.3.4,80", 0}, AddressCase{"1.2.3.4,123456", 0}, AddressCase{"1.2.3,7775", 0},
                    AddressCase{"1234.2.3.4,7775", 0}, AddressCase{"1.2.3.4:7775", 0},
                    AddressCase{"login.example.net,7775", 0}, AddressCase{"", 0}));

// The call ends the process, so EXPECT_EXIT runs it in a child and checks the exit code and the
// error text there. The text is a regular expression, in which each dot matches any character.
TEST(NumericAddressDeathTest, ANullTextIsFatal)
{
    EXPECT_EXIT(IsNumericAddress(nullptr), testing::ExitedWithCode(1),
                "FILE:shared/base/config, Function: IsNumericAddress: val == 0.");
}

// The lookup works in both directions, but fails differently: an unknown key gives CFG_UNKNOWN,
// while an unknown directive gives a null key, which a caller must check before using it as text.
TEST(DirectiveTable, KeysCompareWithoutCaseAndNameTheirDirective)
{
    EXPECT_EQ(getDirType("SOUND"), CFG_SOUND);
    EXPECT_EQ(getDirType("mousethread"), CFG_MOUSE_THREAD);
    EXPECT_EQ(getDirType("GMHelpQueueMaxCharactersPerLine"), CFG_GM_HELP_QUEUE_MAX_CHARACTERS_PER_LINE);
    EXPECT_EQ(getDirType("Nonsense"), CFG_UNKNOWN);
    EXPECT_STREQ(getDirKey(CFG_ORDER_CACHE_ON_STARTUP), "OrderCacheOnStartup");
    EXPECT_EQ(getDirKey(CFG_UNKNOWN), nullptr);
}

// Walks the real table up to its null key, so a new row is covered without a change here. It also
// limits what may be added: a key that equals another key plus "x", or another key without its
// first letter, would fail.
TEST(DirectiveTable, EveryKeyInAnyCaseNamesItsFirstRowAndNoPartOfAKeyDoes)
{
    for (const CfgTableRow* row = CfgTable; row->key != nullptr; ++row) {
        // The same key may stand in more than one row, and the lookup returns the first. This
        // search needs no end check, since it stops at the current row at the latest.
        const CfgTableRow* first = CfgTable;
        while (!equalsIgnoringCase(first->key, row->key))
            ++first;
        std::string upper(row->key), lower(row->key);
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (char& c : lower)
            c = asciiLower(c);
        EXPECT_EQ(getDirType(row->key), first->directive) << row->key;
        EXPECT_EQ(getDirType(upper.c_str()), first->directive) << upper;
        EXPECT_EQ(getDirType(lower.c_str()), first->directive) << lower;
        EXPECT_EQ(getDirType((std::string(row->key) + "x").c_str()), CFG_UNKNOWN) << row->key;
        EXPECT_EQ(getDirType(std::string(row->key).substr(1).c_str()), CFG_UNKNOWN) << row->key;
    }
    EXPECT_EQ(getDirType(""), CFG_UNKNOWN);
}

// saveConfigDirective: the file before, the setting written, the file after, byte for byte.
struct SaveCase {
    const char* name;
    const char* before;  // null: no file
    Directive directive;
    const char* value;
    const char* after;
    friend void PrintTo(const SaveCase& save, std::ostream* out) { *out << save.name; }
};

class SaveDirective : public ConfigTest, public testing::WithParamInterface<SaveCase> {};

// Covers the content and the permissions. The file must end up readable and writable by its owner
// alone, whether it was created, rewritten or started out empty.
TEST_P(SaveDirective, RewritesTheFileExactly)
{
    const SaveCase& save = GetParam();
    if (save.before != nullptr)
        write("ek.cfg", save.before);
    saveConfigDirective(save.directive, save.value);
    EXPECT_EQ(read("ek.cfg"), save.after);
    struct stat status {};
    ASSERT_EQ(::stat(dir.file("ek.cfg").c_str(), &status), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// A replaced line takes the spelling of the key table and ends with CR LF whatever it had before,
// while an appended line ends with LF. If the last line was open, an LF is put in first so that
// the new key does not run into it. Every other byte stays, odd line ends and unknown keys
// included. A value is cut at the first line end or tab: "Eve\r\nPassword=x" is saved as "Eve", so
// it cannot bring in a second setting.
INSTANTIATE_TEST_SUITE_P(
    Files, SaveDirective,
    testing::Values(
        SaveCase{"middle line", "Sound=on\r\nPlayerName=Bob\r\nMusic=off\r\n", CFG_PLAYER_NAME, "Alice",
                 "Sound=on\r\nPlayerName=Alice\r\nMusic=off\r\n"},
        SaveCase{"last line without its end", "Sound=on\nPlayerName=Bob", CFG_PLAYER_NAME, "Alice",
                 "Sound=on\nPlayerName=Alice\r\n"},
        SaveCase{"key in other case", "Sound=on\nplayername Bob\n", CFG_PLAYER_NAME, "Alice",
                 "Sound=on\nPlayerName=Alice\r\n"},
        SaveCase{"only the last line, which the reader obeys", "NextLoginKey=1\nNextLoginKey=2\nSound=on\n",
                 CFG_NEXT_LOGIN_KEY, "200", "NextLoginKey=1\nNextLoginKey=200\r\nSound=on\n"},
        SaveCase{"line ends kept", "\n\rSound=on\n\rShowTips=on\r\n\r\nMusic=on", CFG_SHOW_TIPS, "off",
                 "\n\rSound=on\n\rShowTips=off\r\n\r\nMusic=on"},
        SaveCase{"absent key", "Sound=on\r\n", CFG_MUSIC, "off", "Sound=on\r\nMusic=off\n"},
        SaveCase{"absent key after an open last line", "Sound=on", CFG_MUSIC, "off", "Sound=on\nMusic=off\n"},
        SaveCase{"no file", nullptr, CFG_MUSIC, "off", "Music=off\n"},
        SaveCase{"empty file", "", CFG_MUSIC, "off", "Music=off\n"},
        SaveCase{"a value cannot add lines", "PlayerName=Bob\n", CFG_PLAYER_NAME, "Eve\r\nPassword=x",
                 "PlayerName=Eve\r\n"},
        SaveCase{"tab and form feed end the value", nullptr, CFG_ACCT_ID, "Eve\tSound=off", "AcctID=Eve\n"},
        SaveCase{"unknown keys stay", "Bogus=1\nDefaultChar=1\n", CFG_DEFAULT_CHAR, "4",
                 "Bogus=1\nDefaultChar=4\r\n"}));

TEST_F(ConfigTest, ASavedSettingReadsBackAndLeavesNoTemporaryFile)
{
    write("ek.cfg", "Sound=on\r\nAcctPassword=old\r\n");
    char password[] = "new secret";
    // The save writes the value as given and does not scramble it; the caller does that first, and
    // readConfig undoes it on the way back.
    EncryptROT13(password);
    saveConfigDirective(CFG_ACCT_PASSWORD, password);
    CApp::readConfig("ek.cfg", true);
    EXPECT_STREQ(CApp::acctPassword, "new secret");

    // Lists the directory to show that the save left nothing beside the settings file. Names that
    // begin with a dot are passed over, which also drops "." and "..".
    std::vector<std::string> names;
    DIR* listing = ::opendir(dir.path().c_str());
    ASSERT_NE(listing, nullptr);
    while (const dirent* entry = ::readdir(listing))
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    ::closedir(listing);
    EXPECT_EQ(names, std::vector<std::string>{"ek.cfg"});
}

// Sets mode 0644 explicitly, so the result does not depend on the umask. LastTip is not in the
// file, so this takes the appending path, which must tighten the permissions just as the replacing
// one does.
TEST_F(ConfigTest, AnExistingFileBecomesPrivateWhenAKeyIsAppended)
{
    write("ek.cfg", "Sound=on\n");
    ::chmod(dir.file("ek.cfg").c_str(), 0644);
    saveConfigDirective(CFG_LAST_TIP, "3");
    EXPECT_EQ(read("ek.cfg"), "Sound=on\nLastTip=3\n");
    struct stat status {};
    ASSERT_EQ(::stat(dir.file("ek.cfg").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// A link planted at "ek.cfg" is read through, then replaced by the rewritten file; the file it
// named, outside the working folder, keeps its bytes. Both the replacing and the appending save.
TEST_F(ConfigTest, SavingASettingReplacesALinkAtTheSettingsFile)
{
    const ektest::TempDir outside;
    struct Case {
        Directive directive;
        const char* value;
        const char* after;
    };
    // The first case replaces an existing line and the second adds a key the file lacks, so both
    // ways of saving meet the link.
    const Case cases[] = {
        {CFG_SOUND, "off", "Sound=off\r\nMusic=on\n"},
        {CFG_LAST_TIP, "3", "Sound=on\nMusic=on\nLastTip=3\n"},
    };
    for (const Case& c : cases) {
        ektest::writeFile(outside.file("victim"), "Sound=on\nMusic=on\n");
        // After the first round a regular file stands here, and symlink fails if the name is
        // taken.
        std::remove(dir.file("ek.cfg").c_str());
        ASSERT_EQ(::symlink(outside.file("victim").c_str(), dir.file("ek.cfg").c_str()), 0);
        saveConfigDirective(c.directive, c.value);
        EXPECT_EQ(ektest::readFile(outside.file("victim")), "Sound=on\nMusic=on\n") << c.after;
        struct stat status {};
        // lstat looks at the name itself; stat would follow a surviving link and report its target
        // as a regular file.
        ASSERT_EQ(::lstat(dir.file("ek.cfg").c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode)) << c.after;
        EXPECT_EQ(read("ek.cfg"), c.after);
    }
}

// What is no settings file is neither read at the start nor replaced by a save: each leaves a
// line naming the fault, and returns at once.
TEST_F(ConfigTest, ASettingsFileThatIsNoFileIsNeitherReadNorReplaced)
{
    struct Case {
        std::string what;
        void (*make)(const std::string& path);
        std::string readReason;
        std::string saveReason;
    };
    // The shared list supplies the kinds of things that are not regular files. They all give the
    // same two messages, so only the way each is made differs.
    std::vector<Case> cases;
    for (const ektest::NotAFile& entry : ektest::NOT_A_FILE)
        cases.push_back({entry.what, entry.make, "FileManager::open: './ek.cfg' is not a regular file; not opened.\n",
                         "ReadWholeFile: 'ek.cfg' is not a regular file; not read.\n"});
    // A regular file, but far above the limit of 1048576 bytes. Being sparse it takes up hardly
    // any disk space. The shift is done in uintmax_t because 1 << 32 does not fit an int. This
    // case must stay last, since the size check after the loop looks at what it leaves behind.
    cases.push_back({"a sparse file of 4 GiB",
                     [](const std::string& path) { ektest::writeSparseFile(path, std::uintmax_t{1} << 32); },
                     "FileManager::openText: './ek.cfg' is larger than 1048576 bytes",
                     // Opened at the start, it is saved where the file service found it.
                     "ReadWholeFile: './ek.cfg' is larger than 1048576 bytes; not read.\n"});
    for (const Case& c : cases) {
        std::filesystem::remove(dir.file("ek.cfg"));
        c.make(dir.file("ek.cfg"));
        // The type is taken without following links, so a link is compared as a link after the
        // save.
        const auto before = std::filesystem::symlink_status(dir.file("ek.cfg")).type();
        // A marker: it would change if the read took anything from the file. The save that follows
        // is given 5, and the marker must survive that too.
        spamLimit = 30;
        const ektest::LogWatch log;
        testing::internal::CaptureStderr();
        CApp::readConfig("ek.cfg", true);
        saveConfigDirective(CFG_SPAM_LIMIT, "5");
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(spamLimit, 30) << c.what;
        EXPECT_TRUE(log.contains(c.readReason)) << c.what << log.text();
        EXPECT_TRUE(log.contains("EKReport::error: File:shared/base/config, Function:CApp::readConfig: cannot open "
                                 "file ''.\n"))
            << c.what;
        EXPECT_TRUE(log.contains(c.saveReason)) << c.what << log.text();
        EXPECT_TRUE(log.contains("EKReport::error: saveConfigDirective: cannot open 'ek.cfg'.\n")) << c.what;
        EXPECT_EQ(std::filesystem::symlink_status(dir.file("ek.cfg")).type(), before) << c.what;
    }
    // The sparse file of the last case still has its full size, so the failed save neither cut it
    // nor put a small file in its place.
    EXPECT_EQ(std::filesystem::file_size(dir.file("ek.cfg")), std::uintmax_t{1} << 32);
}

struct ColourCase {
    const char* text;
    std::int32_t value;
};

// Calls the parser directly, without the adjustment the highlight settings make: "#FF0000" is
// 0x7C00 here. "#0000F8" gives the full blue 0x1F because the low three bits of a channel are
// dropped, 0xF8 >> 3 = 31. A negative number is passed through as a hue.
TEST(GetColorVal, ReadsHexColoursHueNumbersAndDecimalColours)
{
    const ColourCase cases[] = {{"#FF0000", 0x7C00}, {"#00ff00", 0x03E0}, {"16777215", 0x7FFF},
                                {"-946", -946},      {"#12", 0x0800},     {"#0000F8", 0x001F}};
    for (const ColourCase& c : cases)
        EXPECT_EQ(GetColorVal(c.text), c.value) << c.text;
}

}  // namespace
