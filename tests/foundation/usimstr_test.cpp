#include <gtest/gtest.h>

#include <string>

#include "foundation/unicode.h"
#include "foundation/usimstr.h"
#include "texttestsupport.h"

namespace {

using texttest::text16;
using texttest::Units;

TEST(USimStr, DefaultHoldsAnEmptyTextInOneUnit)
{
    const USimStr empty;
    ASSERT_NE(empty.chars(), nullptr);
    EXPECT_EQ(empty.chars()[0], 0);
    EXPECT_EQ(empty.getLength(), 0);
    EXPECT_EQ(empty.getCapacity(), 1);
    EXPECT_EQ(USimStr(static_cast<const std::uint16_t*>(nullptr)).chars(), nullptr);
}

TEST(USimStr, WidenedFrom8BitTextHoldsExactlyTheText)
{
    const USimStr text("a\xe9");
    EXPECT_EQ(text16(text), u"a\u00e9");
    EXPECT_EQ(text.getLength(), 2);
    EXPECT_EQ(text.getCapacity(), 3);
    EXPECT_FALSE(USimStr("\xe9") == "\xe9");  // the byte compares as a negative value
}

TEST(USimStr, AppendingTextsAndUnits)
{
    USimStr text(Units(u"ab"));
    text += USimStr(Units(u"\u3042"));
    EXPECT_EQ(text16(text), u"ab\u3042");
    EXPECT_EQ(text.getCapacity(), 4);

    text += static_cast<std::uint16_t>('c');
    EXPECT_EQ(text16(text), u"ab\u3042c");
    EXPECT_EQ(text.getCapacity(), 5);  // exactly length + 2 when it grows
    text += static_cast<std::uint16_t>(0);
    EXPECT_EQ(text.getLength(), 4);
    EXPECT_EQ(text16(text), u"ab\u3042c");

    const std::uint16_t* before = text.chars();
    text += USimStr();
    text += USimStr(static_cast<const std::uint16_t*>(nullptr));
    EXPECT_EQ(text.chars(), before);

    USimStr fromNothing(static_cast<const std::uint16_t*>(nullptr));
    fromNothing += static_cast<std::uint16_t>('x');
    EXPECT_EQ(text16(fromNothing), u"x");
}

TEST(USimStr, AssignmentRules)
{
    USimStr text(Units(u"hello"));
    const std::uint16_t* buffer = text.chars();
    text = static_cast<const std::uint16_t*>(nullptr);
    EXPECT_EQ(text.chars(), buffer);
    EXPECT_EQ(text.getLength(), 0);

    text = USimStr(Units(u"hi"));
    EXPECT_EQ(text.chars(), buffer);
    EXPECT_EQ(text16(text), u"hi");

    text = text.chars() + 1;
    EXPECT_EQ(text16(text), u"i");
    text += text;
    EXPECT_EQ(text16(text), u"ii");

    USimStr copy(text);
    EXPECT_NE(copy.chars(), text.chars());
    text += static_cast<std::uint16_t>('!');
    EXPECT_EQ(text16(copy), u"ii");
}

TEST(USimStr, EqualityIgnoresTheCaseOfAToZOnly)
{
    EXPECT_TRUE(USimStr(Units(u"Hello World")) == USimStr(Units(u"hELLO wORLD")));
    EXPECT_FALSE(USimStr(Units(u"Hello")) != USimStr(Units(u"HELLO")));
    EXPECT_TRUE(USimStr(Units(u"\u00c4")) != USimStr(Units(u"\u00e4")));
    EXPECT_TRUE(USimStr(Units(u"abc")) != USimStr(Units(u"abcd")));
    const USimStr noBuffer(static_cast<const std::uint16_t*>(nullptr));
    EXPECT_TRUE(noBuffer == USimStr());
    EXPECT_TRUE(noBuffer != USimStr(Units(u"a")));
}

TEST(USimStr, ComparisonWith8BitTextIsAPrefixTest)
{
    struct Case {
        std::u16string text;
        const char* other;
        bool equal;
        bool hasPrefix;
    };
    const Case cases[] = {
        {u"Sound", "Sound", true, true},
        {u"Sound", "SoundFX", true, false},
        {u"SoundFX", "Sound", false, true},
        {u"sound", "Sound", false, false},
        {u"", "anything", true, false},
        {u"", "", true, true},
        {u"abc", "", false, true},
        {u"\u00e9", "\xe9", false, false},
        {u"\uffe9", "\xe9", false, false},  // a negative byte equals no unit
    };
    for (const Case& c : cases) {
        const USimStr text(Units(c.text));
        EXPECT_EQ(text == c.other, c.equal) << c.other;
        EXPECT_EQ(text.HasPrefix(c.other), c.hasPrefix) << c.other;
    }
    const USimStr noBuffer(static_cast<const std::uint16_t*>(nullptr));
    EXPECT_FALSE(noBuffer == "x");
    EXPECT_FALSE(noBuffer.HasPrefix(""));
}

TEST(USimStr, IndexingStopsAtTheLength)
{
    const USimStr text(Units(u"ab"));
    EXPECT_EQ(text[0], 'a');
    EXPECT_EQ(text[1], 'b');
    EXPECT_EQ(text[2], 0);
    EXPECT_EQ(text[1000], 0);
}

TEST(USimStr, StringAfterAUnit)
{
    struct Case {
        std::u16string text;
        char16_t unit;
        std::u16string after;
    };
    const Case cases[] = {
        {u"name=value", u'=', u"value"},
        {u"a=b=c", u'=', u"b=c"},
        {u"name=", u'=', u""},
        {u"name", u'=', u""},
        {u"", u'=', u""},
    };
    for (const Case& c : cases) {
        USimStr out(Units(u"previous"));
        USimStr(Units(c.text)).GetStringAfter(out, c.unit);
        EXPECT_EQ(text16(out), c.after);
    }
    USimStr self(Units(u"key=value"));
    self.GetStringAfter(self, u'=');
    EXPECT_EQ(text16(self), u"value");
}

TEST(USimStr, RangeSpec)
{
    struct Case {
        std::u16string text;
        int first;
        int last;
    };
    const Case cases[] = {
        {u"Walk [3-12]", 3, 12},
        {u"[0-0]", 0, 0},
        {u"no range", 0, 0},
        {u"[7-", 7, 0},
        {u"[12", 12, 0},
        {u"[1a-2]", 59, 2},  // units are not checked to be digits: 'a' adds 49
        {u"[99999999999999-1]", static_cast<int>(99999999999999ull % 4294967296ull), 1},
    };
    for (const Case& c : cases) {
        int first = -1;
        int last = -1;
        USimStr(Units(c.text)).GetRangeSpec(first, last);
        EXPECT_EQ(first, c.first) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(last, c.last) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(USimStr, RemoveTrailingChar)
{
    USimStr text(Units(u"price$"));
    EXPECT_TRUE(text.RemoveTrailingChar(u'$'));
    EXPECT_EQ(text16(text), u"price");
    EXPECT_EQ(text.getLength(), 5);
    EXPECT_FALSE(text.RemoveTrailingChar(u'$'));
    USimStr empty;
    EXPECT_FALSE(empty.RemoveTrailingChar(0));
}

}  // namespace
