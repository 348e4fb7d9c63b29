// The player's speech: the forms a line is sent in (spaces squeezed in 8-bit form, trailing spaces
// cut in UTF-16 form, emotes between asterisks), the flood limiter as a table of (limit,
// accumulator, queue, elapsed time) to what is sent, its notice, and the ignore list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "app/queuedsay.h"
#include "app/settings.h"
#include "platform/platform.h"

namespace {

struct Sent {
    std::u16string text;  // 8-bit lines widened
    int mode;
    bool unicode;
    bool operator==(const Sent&) const = default;
};

std::vector<Sent> sent;
std::vector<std::string> notices;
std::uint32_t clock = 0;

std::u16string Widen(const std::string& text)
{
    return {text.begin(), text.end()};
}

class Speech : public testing::Test {
protected:
    Speech() : savedHooks(appHooks), savedLimit(spamLimit)
    {
        sent.clear();
        notices.clear();
        clock = 500000;
        SetClockSource({[] { return clock; }, nullptr});
        appHooks.sendText = [](const char* text, int mode) { sent.push_back({Widen(text), mode, false}); };
        appHooks.sendTextUnicode = [](const std::uint16_t* text, int mode) {
            sent.push_back({reinterpret_cast<const char16_t*>(text), mode, true});
        };
        appHooks.showSystemMessage = [](int hue, int font, const char* text) {
            EXPECT_EQ(hue, 0);
            EXPECT_EQ(font, 3);
            notices.emplace_back(text);
        };
        CApp::spamAccumulator = 0;
        CApp::spamPaidRemainder = 0;
        CApp::spamLastTickCount = clock;
        CApp::queuedSays.RemoveAll();
    }
    ~Speech() override
    {
        CApp::queuedSays.RemoveAll();
        CApp::spamAccumulator = 0;
        CApp::spamPaidRemainder = 0;
        CApp::numIgnores = 0;
        spamLimit = savedLimit;
        appHooks = savedHooks;
        SetClockSource({nullptr, nullptr});
    }

    static void Say(const std::string& line, int mode = 0)
    {
        std::string text = line;
        CApp::SayText(text.data(), static_cast<int>(text.size()), mode);
    }
    static void SayUnicode(const std::u16string& line, int mode = 0)
    {
        std::u16string text = line;
        CApp::SayTextUnicode(reinterpret_cast<unsigned short*>(text.data()), static_cast<int>(text.size()), mode);
    }
    // Ticks every 100 ms (the tick's working interval) for `milliseconds`.
    static void Ticks(int milliseconds)
    {
        for (int passed = 0; passed < milliseconds; passed += 100) {
            clock += 100;
            CApp::SpamTick();
        }
    }

private:
    APP_HOOKS savedHooks;
    std::int32_t savedLimit;
};

TEST_F(Speech, EightBitRunsOfSpacesBecomeOneAndTheTextIsChangedInPlace)
{
    spamLimit = 1000;
    std::string text = "  two  words ";
    CApp::SayText(text.data(), 0, 0);
    EXPECT_EQ(sent, (std::vector<Sent>{{u" two words ", 0, false}}));
    EXPECT_STREQ(text.c_str(), " two words ");
    sent.clear();
    Say(" ");
    EXPECT_EQ(sent, (std::vector<Sent>{{u" ", 0, false}})) << "a line of one character goes unchanged";
}

TEST_F(Speech, UnicodeKeepsInnerSpacesAndLosesTrailingOnes)
{
    spamLimit = 1000;
    SayUnicode(u"two  words \u00e9  ");
    EXPECT_EQ(sent, (std::vector<Sent>{{u"two  words \u00e9", 0, true}}));
}

TEST_F(Speech, AnEmoteGoesBetweenAsterisksInBothForms)
{
    spamLimit = 1000;
    Say("waves", 2);
    SayUnicode(u"waves", 2);
    EXPECT_EQ(sent, (std::vector<Sent>{{u"*waves*", 2, false}, {u"*waves*", 2, true}}));
}

TEST_F(Speech, AnAccumulatorAtTheLimitShowsTheNoticeAndQueuesTheLine)
{
    spamLimit = 30;
    CApp::spamAccumulator = 45;
    Say("held back");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(notices, (std::vector<std::string>{"[Spam detected, speech queued for 0 seconds]"}));
    EXPECT_EQ(CApp::queuedSays.GetCount(), 1);
    // The next notice counts the queued line: (9 + 45 - 30) / 30.
    Say("more");
    EXPECT_EQ(notices.back(), "[Spam detected, speech queued for 0 seconds]");
    CApp::spamAccumulator = 100;
    Say("again");
    EXPECT_EQ(notices.back(), "[Spam detected, speech queued for 2 seconds]");
}

struct LimiterCase {
    const char* name;
    int limit;
    int accumulator;
    std::vector<std::string> queue;  // lines said while the accumulator is at the limit
    int elapsed;                     // milliseconds of 100 ms ticks
    std::vector<std::string> sent;   // what has gone out by then, in order
    int accumulatorAfter;
};

class Limiter : public Speech, public testing::WithParamInterface<LimiterCase> {};

TEST_P(Limiter, SendsWhatThePaidOffBudgetAllows)
{
    const LimiterCase& c = GetParam();
    spamLimit = c.limit;
    CApp::spamAccumulator = c.accumulator;
    for (const std::string& line : c.queue)
        Say(line);
    EXPECT_TRUE(sent.empty());
    Ticks(c.elapsed);
    std::vector<Sent> expected;
    for (const std::string& line : c.sent)
        expected.push_back({Widen(line), 0, false});
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(CApp::spamAccumulator, c.accumulatorAfter);
    EXPECT_EQ(CApp::queuedSays.GetCount(), static_cast<int>(c.queue.size() - c.sent.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Limiter,
    testing::Values(
        // 30 a second: 60 over the limit, paid down below 30 after 1.1 s (33 paid).
        LimiterCase{"DefaultLimit", 30, 60, {"second"}, 1000, {}, 30},
        LimiterCase{"DefaultLimitAfterMore", 30, 60, {"second"}, 1100, {"second"}, 33},
        // Two queued lines go one after the other as the budget allows.
        LimiterCase{"TwoLinesInTurn", 30, 30, {"0123456789", "abc"}, 100, {"0123456789"}, 37},
        LimiterCase{"TwoLinesBoth", 30, 30, {"0123456789", "abc"}, 400, {"0123456789", "abc"}, 31},
        // A limit of 1: a tick of 100 ms earns a tenth of a character, kept until it adds up.
        LimiterCase{"LimitOneWaits", 1, 1, {"x"}, 900, {}, 1},
        LimiterCase{"LimitOneSends", 1, 1, {"x"}, 1000, {"x"}, 1},
        // A limit of 9: 0.9 characters a tick, never lost to truncation (below 9 after 1.4 s, the
        // second line after 2.4 s).
        LimiterCase{"LimitNine", 9, 20, {"abcdefghi", "j"}, 2000, {"abcdefghi"}, 11},
        LimiterCase{"LimitNineAll", 9, 20, {"abcdefghi", "j"}, 3100, {"abcdefghi", "j"}, 3}),
    [](const testing::TestParamInfo<LimiterCase>& info) { return std::string(info.param.name); });

TEST_F(Speech, EveryQueuedLineIsSentInTheEndWhateverTheLimit)
{
    for (const int limit : {1, 2, 9, 10, 30}) {
        sent.clear();
        CApp::queuedSays.RemoveAll();
        spamLimit = limit;
        CApp::spamAccumulator = limit;
        for (int i = 0; i < 5; ++i)
            Say("line" + std::to_string(i));
        Ticks(60000);
        EXPECT_EQ(sent.size(), 5u) << limit;
        EXPECT_EQ(CApp::queuedSays.GetCount(), 0) << limit;
    }
}

TEST_F(Speech, AnIdleLimiterSavesNoCredit)
{
    spamLimit = 30;
    Ticks(10000);
    EXPECT_EQ(CApp::spamAccumulator, 0);
    EXPECT_EQ(CApp::spamPaidRemainder, 0);
    Say(std::string(40, 'a'));
    Say("next");
    EXPECT_EQ(sent.size(), 1u) << "ten idle seconds did not pay for the next line in advance";
}

TEST_F(Speech, AUnicodeLineQueuedComesBackInUnicode)
{
    spamLimit = 30;
    CApp::spamAccumulator = 30;
    SayUnicode(u"\u00e9t\u00e9", 8);
    Ticks(100);
    EXPECT_EQ(sent, (std::vector<Sent>{{u"\u00e9t\u00e9", 8, true}}));
}

TEST_F(Speech, TheIgnoreListIsSearchedInItsCount)
{
    CApp::IgnoreIdList[0] = 0x111;
    CApp::IgnoreIdList[1] = 0x222;
    CApp::numIgnores = 1;
    EXPECT_TRUE(IgnoringPlayer(0x111));
    EXPECT_FALSE(IgnoringPlayer(0x222));
    CApp::numIgnores = 500;
    EXPECT_TRUE(IgnoringPlayer(0x222)) << "a count past the list reads only the list";
}

}  // namespace
