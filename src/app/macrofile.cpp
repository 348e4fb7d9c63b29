/*
 * Converts keyboard macros between the text of the macro file and the linked list at
 * CApp::macroList. LoadMacros drops the old list, reloads the skills and key names, then
 * ReadMacros takes the text block by block: a key line, its command lines and a closing "#" line.
 * SaveMacros goes the other way through MacroFileText, which turns numbers back into names with
 * the same tables that the parser searches. Commands and arguments are therefore stored in memory
 * as table positions, and the order of those tables matters.
 */
#include "app/macrofile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/spelltable.h"
#include "app/textlines.h"
#include "foundation/ekreport.h"
#include "foundation/filemanager.h"
#include "foundation/memorymanager.h"
#include "platform/keymap.h"
#include "platform/keynames.h"
#include "platform/safefile.h"

// The position is the command number held in MACRO_ITEM, with 0 for no command, so reordering the
// names would change what loaded macros do.
const char* const macroCmdNames[NUM_CMDS + 1] = {
    "NULL",     "Say",     "Emote",    "Whisper",   "Yell",      "Walk",       "War/Peace", "Paste",
    "Open",     "Close",   "Minimize", "Maximize",  "OpenDoor",  "UseSkill",   "LastSkill", "CastSpell",
    "LastSpell", "LastObject", "Bow",  "Salute",    "QuitGame",  "AllNames",
};
const char* const shortdirNames[NUM_DIRECTIONS] = {"NW", "N", "NE", "E", "SE", "S", "SW", "W"};
const char* const gumpNames[NUM_MACRO_GUMPS] = {"Configuration", "Paperdoll", "Status",   "Journal", "Skills",
                                                "Spellbook",     "Chat",      "Backpack", "Overview"};
// Owned strings, one per line of the key names file. The slots stay null while that file has not
// been loaded or cannot be opened.
char* keyTable[NUM_KEY_NAMES] = {};

namespace {

// Only this first character is tested when reading, so a single "#" closes a block as well as the
// full line written below.
constexpr char BLOCK_END = '#';
constexpr const char* BLOCK_END_LINE = "########\n";
// Key symbols from 0xFF00 to 0xFFFF are looked up by their low byte in a separate key map.
constexpr std::uint32_t SYMBOL_PAGE_MISC = 0xFF00;
constexpr std::uint32_t LAST_SYMBOL = 0xFFFF;
constexpr int KEY_NAME_BYTES = 64;

// Walks the text of a file line by line as the line reader cuts it.
class Lines {
public:
    explicit Lines(std::string_view theText) : text(theText) {}
    bool More() const { return at < text.size(); }
    // The next line; `last` tells whether the file ends right after it.
    std::string_view Next(bool* last = nullptr)
    {
        const TextLine line = ReadLineAt(text, at);
        at = line.next;
        if (last != nullptr)
            *last = at >= text.size();
        return line.text;
    }

private:
    // This is a view, so the string it came from must outlive the walker and the lines it returns.
    std::string_view text;
    std::size_t at = 0;
};

bool EndsBlock(std::string_view line)
{
    return !line.empty() && line.front() == BLOCK_END;
}

// The whole text of a file found on the search paths; false without it.
bool ReadText(const char* name, std::string& text)
{
    std::FILE* file = FileManager::openText(name, "rb");
    if (file == nullptr)
        return false;
    char buffer[4096];
    // A result of zero or less ends the loop. An empty file still counts as found, and only a
    // failed open returns false.
    for (int got = 0; (got = FileManager::read(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    FileManager::close(file);
    return true;
}

// The caller owns the result and releases it with delete[]. An empty view gives an empty string,
// not null, and its data pointer, which may be null, is not passed to memcpy.
char* CopyOf(std::string_view text)
{
    char* copy = EK_NEW char[text.size() + 1];
    if (!text.empty())
        std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

void FreeKeyTable()
{
    for (char*& name : keyTable) {
        delete[] name;
        // Nulling the slot lets the table be freed again without a double delete, as LoadKeyTable
        // and FreeMacros both do it.
        name = nullptr;
    }
}

void LoadKeyTable()
{
    FreeKeyTable();
    std::string text;
    if (!ReadText(KEY_NAMES_FILE, text))
        return;
    Lines lines(text);
    // When the file has fewer lines than the table has slots, the remaining slots get empty
    // strings.
    for (char*& name : keyTable)
        name = CopyOf(lines.More() ? lines.Next() : std::string_view());
}

// The words of a line, split at spaces (runs of spaces part words once).
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', at);
        if (start == std::string_view::npos)
            break;
        // Without a further space find returns npos, and the minimum turns that into the end of
        // the line.
        const std::size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// The words from `first` on joined with single spaces.
std::string Joined(const std::vector<std::string_view>& words, std::size_t first)
{
    std::string joined;
    for (std::size_t i = first; i < words.size(); ++i)
        joined.append(i > first ? " " : "").append(words[i]);
    return joined;
}

// A speech command's text, cut to MACRO_TEXT_CHARS; a space the cut leaves at its end goes too,
// as a reading of the written line would drop it.
std::string SpeechText(std::string text)
{
    // The minimum keeps resize from padding a shorter text with zero characters.
    text.resize(std::min(text.size(), static_cast<std::size_t>(MACRO_TEXT_CHARS)));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Position of an exact, case-sensitive match. An unknown or missing word gives 0, the first name,
// so "Walk" alone means "NW".
template <std::size_t N>
int IndexIn(const char* const (&names)[N], std::string_view word)
{
    for (std::size_t i = 0; i < N; ++i)
        if (word == names[i])
            return static_cast<int>(i);
    return 0;
}

int SkillIndex(const std::string& name)
{
    // A missing hook ends the search before it is called, and a null name marks the end of the
    // skills. An unknown name gives 0, the same as the first skill.
    for (int i = 0; appHooks.skillName != nullptr && appHooks.skillName(i) != nullptr; ++i)
        if (name == appHooks.skillName(i))
            return i;
    return 0;
}

int SpellIndex(const std::string& name)
{
    // The rows end at the first empty spell name or at the table size, whichever comes first.
    for (int i = 0; i < SPELL_TABLE_ROWS && GetSpellName(spellTable[i])[0] != '\0'; ++i)
        if (name == GetSpellName(spellTable[i]))
            return i;
    return 0;
}

// The virtual-key code a key symbol translates to, 0 for none.
int CodeOfSymbol(std::uint32_t symbol)
{
    if (symbol < KEYMAP_SIZE)
        return m_asciiKeymap[symbol];
    // For example, 0xFF0D reads entry 0x0D.
    if (symbol >= SYMBOL_PAGE_MISC && symbol <= LAST_SYMBOL)
        return m_miscKeymap[symbol & 0xFF];
    return 0;
}

// A key line's key and states: false when the line names no key.
struct KeyLine {
    int code = 0;
    std::uint32_t symbol = 0;
    int ctrl = 0, alt = 0, shift = 0;
};
bool ParseKeyLine(std::string_view line, KeyLine& key)
{
    // The last three characters that are 0 or 1 are the states, shift last.
    std::size_t states[3] = {};
    int found = 0;
    // Scanning from the end keeps digits in the key name out of the states: in "F1 0 1 0" the
    // matches are at 7, 5 and 3, so the "1" of "F1" is not reached and only alt is set.
    for (std::size_t i = line.size(); i-- > 0 && found < 3;)
        if (line[i] == '0' || line[i] == '1')
            states[found++] = i;
    // The name needs at least one character and a space before the first state. This also keeps
    // the subtraction below from wrapping around.
    if (found < 3 || states[2] < 2)
        return false;
    std::string name(line.substr(0, states[2] - 1));
    key.shift = line[states[0]] == '1' ? 1 : 0;
    key.alt = line[states[1]] == '1' ? 1 : 0;
    key.ctrl = line[states[2]] == '1' ? 1 : 0;
    key.symbol = KeysymFromName(name.c_str());
    key.code = CodeOfSymbol(key.symbol);
    // A name that gives no code is tried once more with its first letter in lower case, such as
    // "Space" as "space". The symbol is replaced too, so that it matches the code.
    if (key.code == 0 && !name.empty()) {
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        key.symbol = KeysymFromName(name.c_str());
        key.code = CodeOfSymbol(key.symbol);
    }
    return key.code != 0;
}

// The command lines of a macro up to its "#" line; a line the file ends with is not a command.
void ReadCommands(Lines& lines, MACRO& macro)
{
    while (lines.More()) {
        bool last = false;
        const std::string_view line = lines.Next(&last);
        if (EndsBlock(line) || last)
            return;
        // Commands beyond the limit are still read but dropped, so that reading reaches the "#"
        // line and the next block starts in the right place. A blank line takes up an item with
        // command 0.
        if (macro.itemCount < MAX_MACRO_ITEMS)
            ParseCommandLine(std::string(line).c_str(), &macro.items[macro.itemCount++]);
    }
}

void SkipBlock(Lines& lines)
{
    // The closing line is consumed as well. A block without one is skipped to the end of the text.
    while (lines.More() && !EndsBlock(lines.Next())) {
    }
}

void ReadMacros(std::string_view text)
{
    // Points at the link to fill next, which keeps the macros in file order. The list must be
    // empty on entry, because the first macro overwrites the head.
    MACRO** tail = &CApp::macroList;
    Lines lines(text);
    while (lines.More()) {
        const std::string_view line = lines.Next();
        if (line.empty())
            continue;
        KeyLine key;
        if (!ParseKeyLine(line, key)) {
            SkipBlock(lines);
            continue;
        }
        auto* macro = EK_NEW MACRO;
        macro->key = key.code;
        // The stored symbol carries an extra flag bit, which MacroFileText removes before asking
        // for the key's name.
        macro->keysym = static_cast<std::int32_t>(key.symbol | KEY_LONG_PARAM_BIT);
        macro->ctrl = key.ctrl;
        macro->alt = key.alt;
        macro->shift = key.shift;
        *tail = macro;
        tail = &macro->next;
        ++CApp::numMacros;
        ReadCommands(lines, *macro);
    }
}

// The reverse of the argument parsing in ParseCommandLine: Walk with argument 3 gives "E".
// Direction, gump and spell numbers outside their tables give an empty text.
std::string Argument(const MACRO_ITEM& item)
{
    const int arg = item.argument;
    switch (item.command) {
    case CMD_SAY:
    case CMD_EMOTE:
    case CMD_WHISPER:
    case CMD_YELL:
        return item.text != nullptr ? item.text : "";
    case CMD_WALK:
        return arg >= 0 && arg < NUM_DIRECTIONS ? shortdirNames[arg] : "";
    case CMD_OPEN:
    case CMD_CLOSE:
    case CMD_MINIMIZE:
    case CMD_MAXIMIZE:
        return arg >= 0 && arg < NUM_MACRO_GUMPS ? gumpNames[arg] : "";
    case CMD_USE_SKILL: {
        const char* name = appHooks.skillName != nullptr ? appHooks.skillName(arg) : nullptr;
        return name != nullptr ? name : "";
    }
    case CMD_CAST_SPELL:
        return arg >= 0 && arg < SPELL_TABLE_ROWS ? GetSpellName(spellTable[arg]) : "";
    default:
        return "";
    }
}

// The states are written as the file holds them, 0 or 1.
int State(std::int32_t value)
{
    return value != 0 ? 1 : 0;
}

}  // namespace

void ParseCommandLine(const char* line, MACRO_ITEM* item)
{
    *item = MACRO_ITEM{};
    const std::vector<std::string_view> words = Words(line != nullptr ? line : "");
    if (words.empty())
        return;
    int command = 0;
    // The search starts at 1 and stops at the first match, so an unknown word leaves command 0.
    for (int i = 1; i <= NUM_CMDS && command == 0; ++i)
        if (words[0] == macroCmdNames[i])
            command = i;
    item->command = command;
    const std::string_view next = words.size() > 1 ? words[1] : std::string_view();
    switch (command) {
    case CMD_SAY:
    case CMD_EMOTE:
    case CMD_WHISPER:
    case CMD_YELL:
        // Splitting and rejoining reduces runs of spaces to one: "Say hello   there" stores "hello
        // there". Without any words the text is empty, not null.
        item->text = CopyOf(SpeechText(Joined(words, 1)));
        break;
    case CMD_WALK:
        item->argument = IndexIn(shortdirNames, next);
        break;
    case CMD_OPEN:
    case CMD_CLOSE:
    case CMD_MINIMIZE:
    case CMD_MAXIMIZE:
        item->argument = IndexIn(gumpNames, next);
        break;
    case CMD_USE_SKILL:
        item->argument = SkillIndex(Joined(words, 1));
        break;
    case CMD_CAST_SPELL:
        item->argument = SpellIndex(Joined(words, 1));
        break;
    default:
        break;
    }
}

std::string MacroFileText(const MACRO* macros)
{
    std::string text;
    for (const MACRO* macro = macros; macro != nullptr; macro = macro->next) {
        char name[KEY_NAME_BYTES];
        GetKeyNameText(static_cast<int>(static_cast<std::uint32_t>(macro->keysym) & ~KEY_LONG_PARAM_BIT), name,
                       sizeof name);
        // A name of at most 63 characters, three one-digit states with their spaces, the line feed
        // and the terminator need 71 bytes of the 80.
        char keyLine[KEY_NAME_BYTES + 16];
        std::snprintf(keyLine, sizeof keyLine, "%s %d %d %d\n", name, State(macro->ctrl), State(macro->alt),
                      State(macro->shift));
        text += keyLine;
        for (int i = 0; i < macro->itemCount && i < MAX_MACRO_ITEMS; ++i) {
            const MACRO_ITEM& item = macro->items[i];
            // A number outside the table is written as no command, which keeps the lookup below
            // within its bounds.
            const int command = item.command >= 0 && item.command <= NUM_CMDS ? item.command : CMD_NONE;
            // The space is written even when the argument is empty; Words ignores it on reading.
            text.append(macroCmdNames[command]).append(" ").append(Argument(item)).append("\n");
        }
        // This line also keeps the last command from being the final line of the file, which
        // ReadCommands would discard.
        text += BLOCK_END_LINE;
    }
    return text;
}

void CApp::LoadMacros()
{
    DeleteMacroList(macroList);
    // ReadMacros appends through this pointer, so it must be null before the file is read.
    macroList = nullptr;
    numMacros = 0;
    if (appHooks.reloadSkills != nullptr)
        appHooks.reloadSkills();
    LoadKeyTable();
    std::string text;
    // Without a macro file the list simply stays empty.
    if (ReadText(MACRO_FILE, text))
        ReadMacros(text);
}

// Written where the file service looks first, the hard-disk path; a file that cannot be replaced
// stays whole, and the program ends.
void CApp::SaveMacros()
{
    // The file name is appended directly, so the path has to end with its own separator.
    const std::string path = std::string(FileManager::getHDPath()) + MACRO_FILE;
    if (WriteWholeFile(path.c_str(), MacroFileText(macroList), USER_FILE_MODE) != FileWriteResult::WRITTEN)
        EKReport::fatal("CApp::SaveMacros: cannot open file 'macros.txt' for writing.\n");
}

void CApp::FreeMacros()
{
    DeleteMacroList(macroList);
    // Resetting the pointer keeps a later LoadMacros from releasing the same list twice.
    macroList = nullptr;
    numMacros = 0;
    FreeKeyTable();
}
