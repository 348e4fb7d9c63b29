#include "datagen/languagewriter.h"

#include <cstdint>
#include <string_view>

#include "datagen/bytewriter.h"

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
    for (int shift = 24; shift >= 0; shift -= 8)
        out.U8(static_cast<std::uint32_t>(value >> shift));
}

Bytes Chunk(std::string_view tag, const Bytes& data)
{
    ByteWriter out;
    Tag(out, tag);
    BigEndian32(out, data.size());
    out.Append(data);
    if (data.size() % 2 != 0)
        out.U8(0);
    return out.Take();
}

Bytes Form(std::string_view type, const Bytes& children)
{
    ByteWriter out;
    Tag(out, "FORM");
    BigEndian32(out, FORM_TYPE_BYTES + children.size());
    Tag(out, type);
    out.Append(children);
    return out.Take();
}

void Text(ByteWriter& out, std::string_view text)
{
    for (const char c : text)
        out.U8(static_cast<unsigned char>(c));
    out.U8(0);
}

Bytes CodeChunk(std::string_view code, char letter, std::string_view name, std::string_view country)
{
    ByteWriter data;
    Text(data, code);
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
    data.I32(static_cast<std::int32_t>(count));
    return Chunk("INFO", data.Data());
}

template <typename Field>
Bytes ValuesChunk(std::string_view tag, const std::vector<LanguageText>& texts, Field field)
{
    ByteWriter data;
    for (const LanguageText& text : texts)
        for (const int value : field(text))
            data.I32(value);
    return Chunk(tag, data.Data());
}

// INFO, TEXT, COLR, FONT and POSN of 8-bit texts.
ByteWriter PlacedTextChunks(std::string_view section, const std::vector<LanguageText>& texts)
{
    ByteWriter chunks;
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

}  // namespace

const std::vector<LanguageText>& ChatTexts()
{
    static const std::vector<LanguageText> texts = {
        {"Say what?", 255, 255, 255, 0, 10, 20, 0, 0, {0}},
        {"", 255, 128, 0, 1, 30, 40, 1, 4, {1, 7}},
        {"%s whispers: %s", 40, 200, 90, 3, 640, 480, 5, 9, {2, 5}},
        {"The chat is closed.", 0, 0, 0, 2, -5, -8, 10, 10, {}},
    };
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
    int index = 0;
    chunks.Append(ValuesChunk("TKEY", texts, [&index](const LanguageText& t) {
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
    const std::vector<std::string>& texts = IntroTexts();
    ByteWriter chunks;
    chunks.Append(InfoChunk("enu", 2, "intro", texts.size()));
    ByteWriter text;
    for (const std::string& t : texts) {
        for (const char c : t)
            text.U16(static_cast<unsigned char>(c));
        text.U16(0);
    }
    chunks.Append(Chunk("TEXT", text.Data()));
    return SectionFile(chunks.Data());
}

void WriteLanguageFiles(OutputDir& out)
{
    out.Write("language/langcode.iff", LanguageCodesFile());
    out.Write("language/chat.enu", ChatSectionFile());
    out.Write("language/intro.enu", IntroSectionFile());
}

}  // namespace datagen
