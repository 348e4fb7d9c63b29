#pragma once
// Helpers of the text tests: UTF-16 texts written as char16_t literals, a regular expression that
// matches a text literally (for death-test messages), and a writer of IFF forms and chunks built
// byte by byte from the file layout, so that no stored binary file is needed.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace texttest {

// A 0-terminated UTF-16 text in host order.
class Units {
public:
    Units(const std::u16string& text) : units(text.begin(), text.end()) { units.push_back(0); }
    std::uint16_t* data() { return units.data(); }
    operator std::uint16_t*() { return units.data(); }
    operator const std::uint16_t*() const { return units.data(); }

private:
    std::vector<std::uint16_t> units;
};

inline std::u16string text16(const std::uint16_t* units)
{
    std::u16string text;
    for (; units != nullptr && *units != 0; ++units)
        text += static_cast<char16_t>(*units);
    return text;
}

// A text of `length` units drawn from the alphabet.
inline std::u16string randomText(std::mt19937& random, const std::u16string& alphabet, std::size_t length)
{
    std::u16string text;
    for (std::size_t i = 0; i < length; ++i)
        text += alphabet[random() % alphabet.size()];
    return text;
}

// The first occurrence of the pattern in the text, compared after folding, found position by
// position: the reference the searches are measured against.
template <typename Unit, typename Fold>
int naiveSearch(const std::basic_string<Unit>& pattern, const std::basic_string<Unit>& text, Fold fold)
{
    for (std::size_t at = 0; at + pattern.size() <= text.size(); ++at) {
        std::size_t k = 0;
        while (k < pattern.size() && fold(pattern[k]) == fold(text[at + k]))
            ++k;
        if (k == pattern.size())
            return static_cast<int>(at);
    }
    return -1;
}

// The text as a POSIX extended regular expression that matches it literally.
inline std::string literal(const std::string& text)
{
    std::string pattern;
    for (const char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

namespace iff {

inline std::string be32(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

inline std::string le32(std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<char>(bits), static_cast<char>(bits >> 8), static_cast<char>(bits >> 16),
            static_cast<char>(bits >> 24)};
}

// A chunk: tag, big-endian length, data and a pad byte after odd data.
inline std::string chunk(const std::string& tag, const std::string& data)
{
    return tag + be32(static_cast<std::uint32_t>(data.size())) + data + (data.size() % 2 != 0 ? std::string(1, '\0') : "");
}

// A FORM: "FORM", big-endian length from the type on, type and children.
inline std::string form(const std::string& type, const std::string& children)
{
    return "FORM" + be32(static_cast<std::uint32_t>(4 + children.size())) + type + children;
}

// A 0-terminated 8-bit text.
inline std::string text8(const std::string& text)
{
    return text + std::string(1, '\0');
}

// A 0-terminated UTF-16 text, little-endian.
inline std::string text16le(const std::u16string& text)
{
    std::string bytes;
    for (const char16_t unit : text + u'\0') {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

inline std::string ints(const std::vector<std::int32_t>& values)
{
    std::string bytes;
    for (const std::int32_t value : values)
        bytes += le32(value);
    return bytes;
}

// A section file: FORM DATA holding FORM LANG with the INFO chunk first, then `chunks`.
inline std::string sectionFile(const std::string& language, int charSize, const std::string& section, int count,
                               const std::string& chunks)
{
    const std::string info = text8(language) + le32(charSize) + le32(7) + text8(section) + le32(9) + le32(count);
    return form("DATA", form("LANG", chunk("INFO", info) + chunks));
}

// An 8-bit TEXT chunk of the given texts.
inline std::string textChunk(const std::vector<std::string>& texts)
{
    std::string data;
    for (const std::string& text : texts)
        data += text8(text);
    return chunk("TEXT", data);
}

// One CODE record of "langcode.iff".
inline std::string codeChunk(const std::string& code, char letter, const std::string& name, const std::string& country)
{
    return chunk("CODE", text8(code) + le32(static_cast<unsigned char>(letter)) + text8(name) + text8(country));
}

inline std::string languageCodesFile(const std::string& codeChunks)
{
    return form("DATA", form("LANG", form("WIN3", codeChunks)));
}

}  // namespace iff
}  // namespace texttest
