/*
 * Checks the masking of listed words in 8-bit text, 16-bit text and UTF-16 speech. The fixture
 * installs a word list, hands each filter function a writable copy of the text, since masking
 * happens in place, and returns the result. Expected masks follow from one rule: a unit is
 * replaced by the character of "!@#$%&*" at its code modulo 7. A final randomized test compares
 * the 16-bit filter with a simple reference.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/obscenefilter.h"
#include "foundation/unicode.h"
#include "support/testsupport.h"
#include "texttestsupport.h"

namespace {

using texttest::text16;
using texttest::Units;

// Sets the filter's list for the test and empties it afterwards.
class ObsceneFilterTest : public testing::Test {
protected:
    // The list belongs to the filter, not to the fixture, so it would carry over into later tests.
    // This body runs before `words` is destroyed, so the list is emptied while its units still
    // exist.
    ~ObsceneFilterTest() override { SetObsceneWordList(nullptr, 0); }

    // The units stay alive in `words` until the next call or the end of the test, whereas the
    // array of pointers ends with this function.
    void setWords(const std::vector<std::u16string>& list)
    {
        words.assign(list.begin(), list.end());
        std::vector<const std::uint16_t*> pointers;
        for (const Units& word : words)
            pointers.push_back(word);
        SetObsceneWordList(pointers.data(), static_cast<int>(pointers.size()));
    }

    // Reading back stops at the first 0, so a text with an embedded 0 would come back shortened.
    std::u16string filtered(const std::u16string& text)
    {
        Units units(text);
        FilterObsceneText(units.data());
        return text16(units);
    }

    std::string filtered8(std::string text)
    {
        FilterObsceneText(text.data());
        return text;
    }

    std::u16string filteredSpeech(const std::u16string& text)
    {
        Units units(text);
        FilterObsceneTextUnicode(units.data());
        return text16(units);
    }

    std::vector<Units> words;
};

TEST_F(ObsceneFilterTest, MaskCharacterComesFromTheTextsOwnCode)
{
    setWords({u"bad"});
    // B is 66, a 97, d 100: indexes 3, 6 and 2 of "!@#$%&*".
    EXPECT_EQ(filtered(u"Bad"), u"$*#");
    EXPECT_EQ(filtered8("Bad"), "$*#");
}

TEST_F(ObsceneFilterTest, WordsAtTheStartMiddleAndEndInBothWidths)
{
    setWords({u"bad", u"worse"});
    struct Case {
        std::string text;
        std::string masked;
    };
    // Case changes the mask because the original code counts: "bad" is 98, 97, 100 and gives
    // indexes 0, 6, 2, while "BAD" is 66, 65, 68 and gives 3, 2, 5.
    const Case cases[] = {
        {"bad start", "!*# start"},
        {"a bad middle", "a !*# middle"},
        {"at the end: BAD", "at the end: $#&"},
        {"bad and bad", "!*# and !*#"},
        {"worse than bad", "!*#$$ than !*#"},
        {"badbad", "!*#!*#"},
        {"nothing to hide", "nothing to hide"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filtered8(c.text), c.masked) << c.text;
        const std::u16string wide(c.text.begin(), c.text.end());
        const std::u16string masked(c.masked.begin(), c.masked.end());
        EXPECT_EQ(filtered(wide), masked) << c.text;
        EXPECT_EQ(filteredSpeech(wide), masked) << c.text;
    }
}

TEST_F(ObsceneFilterTest, BytesOfNoListedWordStay)
{
    setWords({u"bad"});
    // Bytes from 0x80 up are negative where char is signed; they must neither match nor be altered
    // beside a masked word.
    EXPECT_EQ(filtered8("caf\xe9 bad \xff"), "caf\xe9 !*# \xff");
    EXPECT_EQ(filtered8("caf\xe9"), "caf\xe9");
}

TEST_F(ObsceneFilterTest, WordsWithLettersBeyondAsciiAreMaskedInUtf16Speech)
{
    // The list holds the small letter and the text the capital, so matching folds case. The mask
    // still uses the unfolded unit: 196 % 7 is 0, whereas the small letter, 228, would give index
    // 4.
    setWords({u"\u00e4rger", u"bad"});
    // U+00C4 is 196 (index 0), r 114 (2), g 103 (5), e 101 (3), r 114 (2).
    EXPECT_EQ(filteredSpeech(u"kein \u00c4rger"), u"kein !#&$#");
    EXPECT_EQ(filteredSpeech(u"\u3042bad\u3042"), u"\u3042!*#\u3042");
    EXPECT_EQ(filtered(u"kein \u00c4rger"), u"kein !#&$#");
}

TEST_F(ObsceneFilterTest, OverlappingOccurrencesAreAllMasked)
{
    setWords({u"aa"});
    // Masking removes the letters a later overlap would need. In "aaaaa" the pairs at 0 and 2 go
    // and one letter is left; in "ababa" the match at 0 takes the middle 'a', so "ba" stays.
    EXPECT_EQ(filtered(u"aaaaa"), u"****a");
    setWords({u"aba"});
    EXPECT_EQ(filtered(u"ababa"), u"*!*ba");
}

TEST_F(ObsceneFilterTest, EmptyAndSelfMaskingWordsDoNotLoopForEver)
{
    // '@' is 64, and 64 % 7 is 1, the index of '@' itself. Its masked text still matches, and an
    // empty word matches everywhere, so the search must move on after each masking.
    setWords({u"", u"@", u"@@", u"bad"});
    EXPECT_EQ(filtered(u"@ bad @@"), u"@ !*# @@");
    EXPECT_EQ(filtered8("@@@"), "@@@");
}

TEST_F(ObsceneFilterTest, WordsBeyond100UnitsAreLeftOutWithAWarning)
{
    // The watch comes first because the warning is written while the list is being set.
    const ektest::LogWatch watch;
    setWords({std::u16string(101, u'x'), u"bad"});
    EXPECT_TRUE(watch.contains("BMPattern::prepare: pattern of 101 characters is longer than 100."));
    EXPECT_EQ(filtered(std::u16string(101, u'x') + u" bad"), std::u16string(101, u'x') + u" !*#");
}

TEST_F(ObsceneFilterTest, TextsOfAnyLength)
{
    setWords({u"bad"});
    std::string text(20000, '.');
    // The first word lies across offset 8192 and the second ends on the last character, which
    // tests a text handled in pieces as well as its very end.
    text.replace(8190, 3, "bad");
    text.replace(19997, 3, "bad");
    std::string masked = text;
    masked.replace(8190, 3, "!*#");
    masked.replace(19997, 3, "!*#");
    EXPECT_EQ(filtered8(text), masked);
    EXPECT_EQ(filtered(std::u16string(text.begin(), text.end())), std::u16string(masked.begin(), masked.end()));
}

TEST_F(ObsceneFilterTest, EmptyListAndNullTextChangeNothing)
{
    EXPECT_EQ(filtered(u"bad"), u"bad");
    setWords({u"bad"});
    // The casts choose between the 8-bit and 16-bit overloads, which a bare nullptr would leave
    // ambiguous.
    FilterObsceneText(static_cast<std::uint16_t*>(nullptr));
    FilterObsceneText(static_cast<char*>(nullptr));
    FilterObsceneTextUnicode(nullptr);
    setWords({});
    EXPECT_EQ(filtered(u"bad"), u"bad");
}

// The filter as first designed: every word searched from the start of the text again after each
// masking, with a naive search. The prepared filter must give the same text.
std::u16string referenceFilter(std::u16string text, const std::vector<std::u16string>& list)
{
    static const char REPLACE[] = "!@#$%&*";
    // The text is captured by reference, so each search sees what earlier maskings wrote.
    const auto findFirst = [&text](const std::u16string& word) {
        return texttest::naiveSearch(word, text, [](char16_t unit) { return UnicodeToLower(unit); });
    };
    for (const std::u16string& word : list)
        for (int at = findFirst(word); at >= 0; at = findFirst(word))
            for (std::size_t k = 0; k < word.size(); ++k)
                text[at + k] = static_cast<char16_t>(REPLACE[text[at + k] % 7]);
    return text;
}

TEST_F(ObsceneFilterTest, AgreesWithSearchingFromTheStartEachTime)
{
    std::mt19937 random(7);
    // The mask characters are included so that masked text can match another word. '@' is left out
    // because it masks to itself and the reference would never finish; the others all reach it in
    // the end, as 'a' does through '*', '!', '&', '$', '@'.
    const std::u16string alphabet = u"aAbB!#$%&*\u00c4\u00e4";
    const auto pick = [&](std::size_t length) { return texttest::randomText(random, alphabet, length); };
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::u16string> list;
        for (int i = 0; i < 3; ++i)
            list.push_back(pick(1 + random() % 3));
        const std::u16string text = pick(random() % 30);
        setWords(list);
        ASSERT_EQ(filtered(text), referenceFilter(text, list)) << round;
    }
}

}  // namespace
