#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sampledata.h"

namespace {

using sampletest::SampleFile;
using sampletest::U32At;
using sampletest::U8At;

// The chunk lengths of the interchange format are big-endian.
std::uint32_t BigEndian32At(const std::string& bytes, std::size_t offset)
{
    return U8At(bytes, offset) << 24 | U8At(bytes, offset + 1) << 16 | U8At(bytes, offset + 2) << 8 |
           U8At(bytes, offset + 3);
}

// What a section file says: the section named in its INFO chunk and its texts (UTF-16 ones
// narrowed, as the sample's are all ASCII).
struct Section {
    std::string name;
    std::vector<std::string> texts;
};

std::string TextFrom(const std::string& bytes, std::size_t& at)
{
    const std::size_t end = bytes.find('\0', at);
    std::string text = bytes.substr(at, end - at);
    at = end + 1;
    return text;
}

// A little-endian UTF-16 text up to its 0.
std::string WideTextFrom(const std::string& bytes, std::size_t& at)
{
    std::string text;
    for (; at + 1 < bytes.size() && (U8At(bytes, at) != 0 || U8At(bytes, at + 1) != 0); at += 2)
        text.push_back(static_cast<char>(U8At(bytes, at)));
    at += 2;
    return text;
}

// FORM DATA { FORM LANG { INFO, TEXT } }: the forms' headers take 24 bytes.
Section Read(const std::string& file)
{
    Section section;
    std::uint32_t characterSize = 1;
    std::size_t at = 24;
    while (at + 8 <= file.size()) {
        const std::string tag = file.substr(at, 4);
        const std::size_t length = BigEndian32At(file, at + 4);
        std::size_t inside = at + 8;
        if (tag == "INFO") {
            TextFrom(file, inside);
            characterSize = U32At(file, inside);
            inside += 8;
            section.name = TextFrom(file, inside);
            inside += 4;
            section.texts.resize(U32At(file, inside));
        } else if (tag == "TEXT") {
            for (std::string& text : section.texts)
                text = characterSize == 2 ? WideTextFrom(file, inside) : TextFrom(file, inside);
        }
        at += 8 + length + length % 2;
    }
    return section;
}

// Every section the client asks for at its start is in the sample set, named as asked, with texts,
// but for the skill pages that the help pages of creation leave out.
TEST(ClientSections, TheSampleSetHoldsTheSectionsTheStartAsksFor)
{
    std::vector<std::string> names = {"intro",   "gt_0000", "gt_1010",  "gt_2000", "gt_2310", "gt_2400",
                                      "gt_5000", "gt_5400", "skilname", "chat",    "options"};
    for (int i = 1; i <= 6; ++i)
        names.push_back(std::to_string(i) + "gen");
    for (const std::string& section : names) {
        const std::string file = SampleFile("language/" + section + ".enu");
        ASSERT_FALSE(file.empty()) << section;
        const Section read = Read(file);
        EXPECT_EQ(read.name, section);
        ASSERT_FALSE(read.texts.empty()) << section;
    }
    EXPECT_EQ(Read(SampleFile("language/skilname.enu")).texts.size(), 50u);
}

// The options window's description: the restart message, then the ten tabs, and the end.
TEST(ClientSections, TheOptionsDescriptionOpensTheTenTabsAndEnds)
{
    const std::vector<std::string> texts = Read(SampleFile("language/options.enu")).texts;
    ASSERT_GT(texts.size(), 3u);
    EXPECT_EQ(texts[1], "##");
    EXPECT_EQ(texts[2].rfind("#TAB0", 0), 0u);
    EXPECT_EQ(texts.back(), "#END");
    int tabs = 0;
    for (const std::string& text : texts)
        tabs += text.rfind("#TAB", 0) == 0 ? 1 : 0;
    EXPECT_EQ(tabs, 10);
}

}  // namespace
