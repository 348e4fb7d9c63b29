/*
 * Turns the bytes of the credits file into an array of styled, measured text lines and a song
 * list. Load fetches the file, Parse splits it into lines, and Measure then fills in the sizes.
 * Directive lines change a pending style that the next text line uses up, while the default
 * directives change class-wide values that outlast the object. Tokens and ReadLine do the
 * low-level reading and treat any byte sequence as valid input.
 */
#include "frontend/creditdata.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/config.h"
#include "foundation/bytecursor.h"
#include "foundation/filemanager.h"
#include "foundation/list.h"
#include "foundation/memorymanager.h"
#include "render/unicodefont.h"

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
// "=" separates only the first token. The mark must stand alone: "! font 1" is a directive line,
// but "!font 1" is a text line, its first token being "!font". Later on a line "font=1" is one
// unknown word.
constexpr const char* FIRST_DELIMITERS = " \t\n\r\f=";
constexpr const char* DELIMITERS = " \t\n\r\f";
constexpr const char* DIRECTIVE_MARK = "!";

// The tokens of a line, as a tokenizer that may change its delimiters between tokens sees them.
class Tokens {
public:
    explicit Tokens(const std::string& line) : text(line) {}

    // The next token, or false at the end of the line.
    bool Next(const char* delimiters, std::string& token)
    {
        // strchr also finds the terminating null, so a zero byte in the line counts as a
        // delimiter.
        while (at < text.size() && std::strchr(delimiters, text[at]) != nullptr)
            ++at;
        if (at >= text.size())
            return false;
        const std::size_t start = at;
        while (at < text.size() && std::strchr(delimiters, text[at]) == nullptr)
            ++at;
        token.assign(text, start, at - start);
        if (at < text.size())
            ++at;  // the delimiter that ended the token is used up
        return true;
    }

private:
    // Only a reference is kept: the line must outlive the tokenizer and stay unchanged while it is
    // in use.
    const std::string& text;
    std::size_t at = 0;
};

// One line of the file: up to its end (CR, LF, CR LF or LF CR), the first MAX_LINE_CHARS kept.
// False when the bytes are used up.
bool ReadLine(ByteCursor& in, std::string& line)
{
    line.clear();
    if (in.Remaining() == 0)
        return false;
    while (in.Remaining() > 0) {
        const char c = static_cast<char>(in.U8());
        if (c == CR || c == LF) {
            // Only the opposite character joins the pair, so a repeated CR or LF ends a second,
            // empty line. "A", CR LF, CR LF, "B" reads as "A", an empty line and "B".
            const char pair = c == CR ? LF : CR;
            if (in.Remaining() > 0 && static_cast<char>(*in.Position()) == pair)
                in.Skip(1);
            return true;
        }
        // Characters over the limit are still consumed; otherwise the rest of a long line would
        // come back as a line of its own.
        if (static_cast<int>(line.size()) < CCreditData::MAX_LINE_CHARS)
            line += c;
    }
    // A last line without a line end still counts, while a line end at the very end of the file
    // adds no empty line.
    return true;
}

int FontNumber(const std::string& token)
{
    const int font = std::atoi(token.c_str());
    return font >= 0 && font <= CCreditData::MAX_FONT ? font : 0;
}

// What the directives since the last text line set.
struct PENDING {
    std::int32_t color;
    std::int32_t font;
};

void ApplyDirectives(Tokens& tokens, PENDING& pending, CSongList& songs)
{
    std::string keyword, argument;
    while (tokens.Next(DELIMITERS, keyword)) {
        const bool known = keyword == "color" || keyword == "defaultcolor" || keyword == "font" ||
                           keyword == "defaultfont" || keyword == "song";
        // Only the unknown word is skipped, not an argument after it: in "size font 1" the font
        // still applies. The comparison is case-sensitive.
        if (!known)
            continue;
        if (!tokens.Next(DELIMITERS, argument))
            return;
        if (keyword == "color") {
            pending.color = GetColorVal(argument.c_str());
        } else if (keyword == "defaultcolor") {
            // Sets the pending value as well, because pending was filled from the old default and
            // the next text line would otherwise miss the change.
            pending.color = CreditLine::defaultColor = GetColorVal(argument.c_str());
        } else if (keyword == "font") {
            pending.font = FontNumber(argument);
        } else if (keyword == "defaultfont") {
            pending.font = CreditLine::defaultFont = FontNumber(argument);
        } else {
            songs.AddSong(std::atoi(argument.c_str()));
        }
    }
}

// Text lines are widened unit by unit as unsigned bytes.
USimStr Widened(const std::string& line)
{
    USimStr text;
    // Without the unsigned step, a byte such as 0xE9 would widen to 0xFFE9 where char is signed.
    for (const char c : line)
        text += static_cast<std::uint16_t>(static_cast<unsigned char>(c));
    return text;
}

}  // namespace

CreditLine::CreditLine() : color(defaultColor), font(defaultFont) {}

void CreditLine::Reset()
{
    text = USimStr();
    color = defaultColor;
    font = defaultFont;
    width = height = baseline = 0;
}

void CSongList::AddSong(int song)
{
    if (numSongs < MAX_SONGS)
        songs[numSongs++] = song;
}

int CSongList::GetCurrentSong() const
{
    return numSongs > 0 ? songs[currentSong] : -1;
}

int CSongList::NextSong()
{
    if (numSongs == 0)
        return -1;
    // The cursor moves before the song is read, so with three songs the first call from a fresh
    // list answers the second song, and the third call wraps to the first.
    currentSong = (currentSong + 1) % numSongs;
    return songs[currentSong];
}

CCreditData::~CCreditData()
{
    Free();
}

void CCreditData::Free()
{
    delete[] lines;
    lines = nullptr;
    numLines = 0;
}

bool CCreditData::Load()
{
    char* bytes = nullptr;
    const int size = FileManager::load(FILE_NAME, bytes);
    if (size <= 0) {
        delete[] bytes;
        return false;
    }
    const bool read = Parse(reinterpret_cast<const std::uint8_t*>(bytes), static_cast<std::size_t>(size));
    // Parse copies the characters into the lines, so the buffer can go before Measure runs.
    delete[] bytes;
    if (read)
        Measure();
    return read;
}

bool CCreditData::Parse(const std::uint8_t* bytes, std::size_t size)
{
    Free();
    // The number of lines is known only at the end, so they gather in a list and are then copied
    // to an array that GetLine can index.
    CList<CreditLine> gathered;
    ByteCursor in(bytes, size);
    PENDING pending{CreditLine::defaultColor, CreditLine::defaultFont};
    std::string line, first;
    while (ReadLine(in, line)) {
        Tokens tokens(line);
        if (tokens.Next(FIRST_DELIMITERS, first) && first == DIRECTIVE_MARK) {
            ApplyDirectives(tokens, pending, songs);
            // Pending is left alone here, so several directive lines in a row add up for the next
            // text line.
            continue;
        }
        auto* credit = EK_NEW CreditLine;
        credit->text = Widened(line);
        credit->color = pending.color;
        credit->font = pending.font;
        gathered.AddTail(credit);
        // A colour or font set for one line ends with it; the defaults are read afresh, as the
        // file has left them so far.
        pending = {CreditLine::defaultColor, CreditLine::defaultFont};
    }
    numLines = gathered.GetCount();
    if (numLines == 0)
        return false;
    lines = EK_NEW CreditLine[static_cast<std::size_t>(numLines)];
    int n = 0;
    for (CNode<CreditLine>* node = gathered.GetHead(); node != nullptr; node = node->next)
        lines[n++] = *CList<CreditLine>::GetAt(node);
    return true;
}

// A font chosen before the fonts are mapped would fall back to font 0: they are mapped first.
void CCreditData::Measure()
{
    LoadUnicodeFonts();
    const int previous = UnicodeGetFontNum();
    for (int i = 0; i < numLines; ++i) {
        CreditLine& credit = lines[i];
        UnicodeSetFontNum(credit.font);
        UnicodeCalcInfo(credit.text.chars(), &credit.width, &credit.height, &credit.baseline);
    }
    UnicodeSetFontNum(previous);
}

// Callers walk the lines until they get null. The pointer lasts until the next Parse or the
// object's end.
const CreditLine* CCreditData::GetLine(int n) const
{
    return n >= 0 && n < numLines ? &lines[n] : nullptr;
}
