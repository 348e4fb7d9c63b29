/*
 * Checks a case-blind substring search over 8-bit and UTF-16 text, whose answer is the index of
 * the first match, or -1. Tables of worked examples cover the edges, and a long random run
 * compares each answer with that of a naive search given the same folding rule. 8-bit text goes in
 * as C strings, UTF-16 text wrapped in Units. A pattern can also be prepared once and then
 * searched for from a chosen position.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "foundation/bmsearch.h"
#include "foundation/unicode.h"
#include "support/testsupport.h"
#include "texttestsupport.h"

namespace {

using texttest::Units;

TEST(BMSearch, ExamplesIn8BitText)
{
    struct Case {
        const char* pattern;
        const char* text;
        int found;
    };
    // An empty pattern matches at 0, even in an empty text. "[" and "{" lie 32 apart, just as "A"
    // and "a" do, so a fold that did not stop at the letters would answer 1 instead of 2 in the
    // last row.
    const Case cases[] = {
        {"GM", "a gm said", 2},
        {"GM", "nothing here", -1},
        {"aba", "xbaba", 2},
        {"", "anything", 0},
        {"", "", 0},
        {"abc", "", -1},
        {"abc", "ab", -1},
        {"Bard", "the BARD", 4},
        {"abcab", "abcaabcab", 4},
        {"needle", "haystack with a NeEdLe and another needle", 16},
        {"\xe9", "caf\xe9", 3},
        {"\xc9", "caf\xe9", -1},  // 8-bit folding stops at A to Z
        {"[", "a{[", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bmsearch(c.pattern, c.text), c.found) << c.pattern << " in " << c.text;
}

TEST(BMSearch, ExamplesInUtf16Text)
{
    struct Case {
        std::u16string pattern;
        std::u16string text;
        int found;
    };
    const Case cases[] = {
        {u"GM", u"a gm said", 2},
        {u"aba", u"xbaba", 2},
        {u"", u"x", 0},
        {u"\u00c4rger", u"kein \u00e4rger", 5},     // U+00C4 folds to U+00E4
        {u"\u00e4", std::u16string(u"x") + char16_t(0x8E), 1},  // code page 437 A-umlaut
        {u"\u3042\u3044", u"\u3044\u3042\u3042\u3044", 2},
        {u"a\u3042", u"\u3042a\u3042", 1},
        {u"\u0100", u"x\u0101", 1},
        {u"\u0100", u"x\u0102", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bmsearch(Units(c.pattern), Units(c.text)), c.found);
}

TEST(BMSearch, PatternsUpTo100CharactersSearchLongerOnesAreRefused)
{
    const std::string hundred(100, 'q');
    const std::string text = "xx" + hundred + "yy";
    EXPECT_EQ(bmsearch(hundred.c_str(), text.c_str()), 2);
    const std::string longer(101, 'q');
    // The text does hold the pattern, at index 1, so an answer of -1 can come only from the
    // refusal.
    const std::string longText = "x" + longer;
    const ektest::LogWatch watch;
    EXPECT_EQ(bmsearch(longer.c_str(), longText.c_str()), -1);
    EXPECT_TRUE(watch.contains("EKReport::warning: BMPattern::prepare: pattern of 101 characters is longer than 100. "
                               "it finds nothing.\n"));
    const std::u16string wide(101, u'q');
    EXPECT_EQ(bmsearch(Units(wide), Units(u"x" + wide)), -1);
}

TEST(BMSearch, PreparedPatternSearchesFromAPosition)
{
    BMPattern pattern;
    ASSERT_TRUE(pattern.prepare(Units(u"ab")));
    // "ab" stands at 0, 4 and 7. Answers count from the start of the text, not from the position
    // given: a search from 5 answers 7, and one from 8 has a single character left, too few for a
    // match.
    const Units text(u"abxxabxab");
    EXPECT_EQ(pattern.find(text, 9), 0);
    EXPECT_EQ(pattern.find(text, 9, 1), 4);
    EXPECT_EQ(pattern.find(text, 9, 5), 7);
    EXPECT_EQ(pattern.find(text, 9, 8), -1);
    EXPECT_EQ(pattern.find(text, 5), 0);
}

// Small alphabets make repeated suffixes and near-matches common, where the shift rules err.
TEST(BMSearch, AgreesWithTheNaiveSearchOnRandomTexts)
{
    // The seed is fixed, so the round number printed on a failure is enough to repeat it.
    std::mt19937 random(20240611);
    const std::u16string alphabet = u"abAB\u00c4\u00e4\u3042";
    const auto pick = [&](std::size_t length) { return texttest::randomText(random, alphabet, length); };
    const auto foldWide = [](char16_t unit) { return UnicodeToLower(unit); };
    const auto foldByte = [](char byte) { return byte >= 'A' && byte <= 'Z' ? byte + 32 : byte; };
    for (int round = 0; round < 20000; ++round) {
        // Patterns are 1 to 8 units long and texts 0 to 39, so some patterns are longer than their
        // text.
        const std::u16string pattern = pick(1 + random() % 8);
        const std::u16string text = pick(random() % 40);
        ASSERT_EQ(bmsearch(Units(pattern), Units(text)), texttest::naiveSearch(pattern, text, foldWide)) << round;

        // The same round is repeated in 8-bit text. The two umlauts become the pair C and c, which
        // 8-bit folding does cover, and U+3042 masked with 0x7F becomes 0x42, "B".
        std::string narrowPattern;
        std::string narrowText;
        for (const char16_t unit : pattern)
            narrowPattern += static_cast<char>(unit == u'\u00c4' ? 'C' : unit == u'\u00e4' ? 'c' : unit & 0x7F);
        for (const char16_t unit : text)
            narrowText += static_cast<char>(unit == u'\u00c4' ? 'C' : unit == u'\u00e4' ? 'c' : unit & 0x7F);
        ASSERT_EQ(bmsearch(narrowPattern.c_str(), narrowText.c_str()), texttest::naiveSearch(narrowPattern, narrowText, foldByte))
            << round;
    }
}

}  // namespace
