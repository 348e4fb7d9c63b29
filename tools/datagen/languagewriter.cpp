/*
 * Builds the language files in memory from the inside out: small helpers write texts and integers
 * into a chunk's data, Chunk and Form put tag and length in front, and SectionFile wraps the
 * finished chunks in the two outer forms. Sections of 8-bit texts with colours, fonts and
 * positions share PlacedTextChunks, to which the chat section adds its frames and keys.
 * WriteLanguageFiles writes the client's other sections first and then the four files made here.
 * The order of the texts matters throughout, because a text is known by its place in the list.
 */
#include "datagen/languagewriter.h"

#include <cstdint>
#include <string_view>

#include "datagen/bytewriter.h"
#include "datagen/clientsections.h"
#include "datagen/optionstexts.h"

namespace datagen {

namespace {

constexpr std::size_t FORM_TYPE_BYTES = 4;

void Tag(ByteWriter& out, std::string_view tag)
{
    for (const char c : tag)
        out.U8(static_cast<unsigned char>(c));
}

void BigEndian32(ByteWriter& out, std::size_t value)
{
    // The highest byte goes first, unlike the ByteWriter integers inside the chunks: 258 becomes
    // 0, 0, 1, 2. Only the low 32 bits of the size are kept.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.U8(static_cast<std::uint32_t>(value >> shift));
}

Bytes Chunk(std::string_view tag, const Bytes& data)
{
    ByteWriter out;
    Tag(out, tag);
    // The length counts the data alone, without the tag, the length itself or the pad byte.
    BigEndian32(out, data.size());
    out.Append(data);
    // The pad keeps the next tag at an even offset. The INFO data of "chat" is 4 + 4 + 4 + 5 + 4 +
    // 4 = 25 bytes, so the length says 25 and 26 bytes follow.
    if (data.size() % 2 != 0)
        out.U8(0);
    return out.Take();
}

Bytes Form(std::string_view type, const Bytes& children)
{
    ByteWriter out;
    Tag(out, "FORM");
    // A form's length includes its four type bytes, so a form without children would say 4. No pad
    // is needed here, as children made by Chunk and Form already have an even size.
    BigEndian32(out, FORM_TYPE_BYTES + children.size());
    Tag(out, type);
    out.Append(children);
    return out.Take();
}

void Text(ByteWriter& out, std::string_view text)
{
    for (const char c : text)
        out.U8(static_cast<unsigned char>(c));
    // The terminating zero is the only thing that parts one text from the next, so a text must not
    // hold a zero byte itself.
    out.U8(0);
}

Bytes CodeChunk(std::string_view code, char letter, std::string_view name, std::string_view country)
{
    ByteWriter data;
    Text(data, code);
    // The letter takes four bytes: 'e' is stored as 101, 0, 0, 0.
    data.I32(letter);
    Text(data, name);
    Text(data, country);
    return Chunk("CODE", data.Data());
}

Bytes InfoChunk(std::string_view language, int charSize, std::string_view section, std::size_t count)
{
    ByteWriter data;
    Text(data, language);
    data.I32(charSize);
    data.I32(0);
    Text(data, section);
    data.I32(0);
    // The count must match the number of terminated texts in the TEXT chunk, so callers pass the
    // size of the same list they write there.
    data.I32(static_cast<std::int32_t>(count));
    return Chunk("INFO", data.Data());
}

template <typename Field>
Bytes ValuesChunk(std::string_view tag, const std::vector<LanguageText>& texts, Field field)
{
    ByteWriter data;
    // Records carry no text number of their own; they follow in list order, and `field` is called
    // exactly once for each text. The TKEY lambda in ChatSectionFile relies on both to count its
    // index.
    for (const LanguageText& text : texts)
        for (const int value : field(text))
            data.I32(value);
    return Chunk(tag, data.Data());
}

// INFO, TEXT, COLR, FONT and POSN of 8-bit texts.
ByteWriter PlacedTextChunks(std::string_view section, const std::vector<LanguageText>& texts)
{
    ByteWriter chunks;
    // All the chunks are made from the same `texts`, so record n of each belongs to text n. For
    // each text COLR takes 12 bytes, FONT 4 and POSN 8.
    chunks.Append(InfoChunk("enu", 1, section, texts.size()));
    ByteWriter text;
    for (const LanguageText& t : texts)
        Text(text, t.text);
    chunks.Append(Chunk("TEXT", text.Data()));
    chunks.Append(ValuesChunk("COLR", texts, [](const LanguageText& t) {
        return std::vector<int>{t.red, t.green, t.blue};
    }));
    chunks.Append(ValuesChunk("FONT", texts, [](const LanguageText& t) { return std::vector<int>{t.font}; }));
    chunks.Append(ValuesChunk("POSN", texts, [](const LanguageText& t) { return std::vector<int>{t.x, t.y}; }));
    return chunks;
}

Bytes SectionFile(const Bytes& chunks)
{
    return Form("DATA", Form("LANG", chunks));
}

// The "chat" texts from number 4 on.
std::vector<const char*> ChatTextsFrom4()
{
    // The place in this list plus 4 is the text's number, so inserting or removing a line
    // renumbers all that follow. The "(unused)" entries hold the places of numbers 8 and 13.
    return {
        // 4-19: labels of the command list, the chat-name and new-conference dialogs.
        "Who is...", "Hide my name", "Show my name", "List the users", "(unused)", "Ignore a user",
        "Stop ignoring", "Make an operator", "Take operator away", "(unused)", "Change my name",
        "Choose the name the others see in chat.", "Name:",
        "Open a new conference. A password keeps it private.", "Name:", "Password:",
        // 20-60: system lines of the chat messages 1-41.
        "The conference %1 is full.", "There is no conference %1.", "%1 has left the conference.",
        "%1 is ignoring you.", "You are no longer ignoring %1.", "You are ignoring %1.", "%1 cannot hear you.",
        "%1 is not in the chat.", "The password of %1 has changed.", "%1 is now an operator.",
        "%1 is no longer an operator.", "%1 may speak.", "%1 may not speak.", "%1 was kicked by %2.",
        "You were kicked from %1.", "%1 is the new name of the conference.", "The topic of %1: %2",
        "%1 is away: %2", "%1 is back.", "Your name is %1.", "%1 has joined the conference.",
        "The conference %1 is private.", "You cannot join %1.", "%1 is on the ban list.", "%1 left the ban list.",
        "%1 invites you to %2.", "%1 was invited.", "You may not do that in %1.", "%1: the password is wrong.",
        "Chat names are unique: %1 is taken.", "%1 is now called %2.", "%1 shows its name.", "%1 hides its name.",
        "Conferences: %1", "Users of %1: %2", "%1 is not a conference.", "%1: %2", "* %1 %2",
        "%1 whispers: %2", "%1 answers 100%% %2", "%1 says %",
        // 61-88: command words.
        "/conf ", "/create ", "/leave$", "/msg ", "/emote ", "/list$", "/whois ", "/ignore ", "/unignore ",
        "/kick ", "/op ", "/deop ", "/voice ", "/mute ", "/password ", "/users$", "/topic ", "/away ",
        "/showname$", "/hidename$", "/rename ", "/invite ", "/ban ", "/unban ", "/me ", "/admin ", "/allow ",
        "/deny ",
        // 89, 90: the first line of a new window, the line of entering a conference.
        "Welcome to the chat.", "You have entered the conference %1.",
        // 91-97: the prompts of the commands with an argument, in list order.
        "Whom do you want to message?", "Whose details?", "Whom to ignore?", "Whom to stop ignoring?",
        "Whom to make an operator?", "Whom to take it from?", "Your new chat name:",
    };
}

}  // namespace

// The "chat" section: the chat window's labels and headings (0-19), the system lines of the
// chat messages 1-41 (20-60, "%1" the first parameter, any other "%" pair the second), the
// command words (61-88, each ending in '$' when sent at once or in a space when an argument
// follows), the first and the entering lines (89, 90) and the prompts of the command dialogs
// (91-97). Each text is named by its number (two by one more key); the first four carry every
// optional chunk's values.
const std::vector<LanguageText>& ChatTexts()
{
    // The list is built on the first call and then shared, so the returned reference stays valid
    // for the rest of the run.
    static const std::vector<LanguageText> texts = [] {
        std::vector<LanguageText> list = {
            {"New conference...", 255, 255, 255, 0, 10, 20, 0, 0, {0}},
            {"Conferences", 255, 128, 0, 1, 30, 40, 1, 4, {1, 101}},
            {"Commands", 40, 200, 90, 3, 640, 480, 5, 9, {2, 105}},
            {"Send a private message", 0, 0, 0, 2, -5, -8, 10, 10, {3}},
        };
        for (const char* text : ChatTextsFrom4())
            list.push_back({text, 255, 255, 255, 0, 0, 0, 0, 0, {static_cast<int>(list.size())}});
        return list;
    }();
    return texts;
}

const std::vector<std::string>& IntroTexts()
{
    static const std::vector<std::string> texts = {"Welcome", "", "Press any key to begin"};
    return texts;
}

Bytes LanguageCodesFile()
{
    ByteWriter codes;
    // The data of this chunk is 4 + 4 + 8 + 14 = 30 bytes, with each text's terminating zero
    // counted.
    codes.Append(CodeChunk("enu", 'e', "English", "United States"));
    codes.Append(CodeChunk("deu", 'd', "Deutsch", "Deutschland"));
    codes.Append(CodeChunk("FRA", '?', "Francais", "France"));
    return Form("DATA", Form("LANG", Form("WIN3", codes.Data())));
}

Bytes ChatSectionFile()
{
    const std::vector<LanguageText>& texts = ChatTexts();
    ByteWriter chunks = PlacedTextChunks("chat", texts);
    chunks.Append(ValuesChunk("TIME", texts, [](const LanguageText& t) {
        return std::vector<int>{t.firstFrame, t.lastFrame};
    }));
    // The lambda holds this counter by reference, so it must outlive the ValuesChunk call and
    // start at 0 for each file.
    int index = 0;
    chunks.Append(ValuesChunk("TKEY", texts, [&index](const LanguageText& t) {
        // A record is the text's number, its key count and then the keys: text 1 gives 1, 2, 1,
        // 101. As the records vary in length, a reader needs the count to find the next one.
        std::vector<int> record = {index++, static_cast<int>(t.keys.size())};
        record.insert(record.end(), t.keys.begin(), t.keys.end());
        return record;
    }));
    return SectionFile(chunks.Data());
}

Bytes PlacedSectionFile(std::string_view section, const std::vector<LanguageText>& texts)
{
    return SectionFile(PlacedTextChunks(section, texts).Data());
}

Bytes IntroSectionFile()
{
    return WideSectionFile("intro", IntroTexts());
}

Bytes WideSectionFile(std::string_view section, const std::vector<std::string>& texts)
{
    ByteWriter chunks;
    // Character size 2 tells the reader that the texts and their terminators are 16 bits wide; it
    // must agree with the U16 calls below.
    chunks.Append(InfoChunk("enu", 2, section, texts.size()));
    ByteWriter text;
    for (const std::string& t : texts) {
        for (const char c : t)
            text.U16(static_cast<unsigned char>(c));
        text.U16(0);
    }
    chunks.Append(Chunk("TEXT", text.Data()));
    return SectionFile(chunks.Data());
}

Bytes TextSectionFile(std::string_view section, const std::vector<std::string>& texts)
{
    ByteWriter chunks;
    // Character size 1 goes with the single-byte texts and terminators that Text writes.
    chunks.Append(InfoChunk("enu", 1, section, texts.size()));
    ByteWriter text;
    for (const std::string& t : texts)
        Text(text, t);
    chunks.Append(Chunk("TEXT", text.Data()));
    return SectionFile(chunks.Data());
}

void WriteLanguageFiles(OutputDir& out)
{
    WriteClientSections(out);
    out.Write("language/langcode.iff", LanguageCodesFile());
    out.Write("language/chat.enu", ChatSectionFile());
    out.Write("language/intro.enu", IntroSectionFile());
    out.Write("language/options.enu", WideSectionFile("options", OptionsTexts()));
}

}  // namespace datagen
