// Overhead texts of objects: how many an object keeps, and the store that brings them back when
// the server re-sends a deleted object.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "gui/barkgump.h"
#include "ingame/textmanager.h"
#include "platform/platform.h"
#include "world/barkinfo.h"
#include "world/worldfixture.h"

using namespace worldtest;

namespace {

// The time the tests see. It stands still unless a test or Speaker moves it, which makes creation
// times exact numbers.
std::uint32_t fakeNow = 0;

std::uint32_t FakeMilliseconds()
{
    return fakeNow;
}

// Puts the fake clock and the text manager around each test. The tests speak through Speaker and
// read the result back with Texts, which lists the newest text first, the reverse of the order in
// which Speaker takes them.
class OverheadTexts : public WorldTest {
protected:
    OverheadTexts()
    {
        fakeNow = 50000;
        // The clock is replaced before the text manager starts, and the destructor undoes both in
        // the opposite order.
        SetClockSource({FakeMilliseconds, nullptr});
        TextManager::startup();
    }
    ~OverheadTexts() override
    {
        TextManager::shutdown();
        SetClockSource({nullptr, nullptr});
    }

    static std::vector<std::string> Texts(const CObj* object)
    {
        std::vector<std::string> texts;
        // The chain starts at the newest text, and pNextBark leads to older ones.
        for (const CBarkGump* text = object->pBarks; text != nullptr; text = text->pNextBark)
            texts.emplace_back(text->text.chars());
        return texts;
    }

    static int JournalLines() { return TextManager::numLines; }

    // A server item in the world that speaks the given texts, oldest first.
    static CDynamicObj* Speaker(std::uint32_t serial, const std::vector<const char*>& texts, int nonDisposable = 0)
    {
        CDynamicObj* speaker = NewDynamicObj(serial, item::ORB, 0);
        speaker->ToWorld(Coords(5, 5, 0));
        for (const char* text : texts) {
            speaker->Bark(text, 33, 3, nullptr, nonDisposable);
            // Texts are 100 ms apart: three of them are created at 50000, 50100 and 50200, and the
            // clock is left at 50300. The caller has to release the returned object.
            fakeNow += 100;
        }
        return speaker;
    }
};

using Strings = std::vector<std::string>;

TEST_F(OverheadTexts, AFourthTextPushesOutTheOldestDisposableOne)
{
    CDynamicObj* speaker = Speaker(ItemSerial(1), {"one", "two", "three"});
    speaker->Bark("four", 33, 3, nullptr, 0);
    EXPECT_EQ(Texts(speaker), (Strings{"four", "three", "two"}));
    speaker->Release();
}

TEST_F(OverheadTexts, TextsThatAreNotDisposableAreNeverPushedOut)
{
    CDynamicObj* speaker = Speaker(ItemSerial(1), {"one", "two", "three"}, 1);
    speaker->Bark("four", 33, 3, nullptr, 0);
    // The limit of three gives way here, because none of the old texts may be removed; the object
    // then holds four.
    EXPECT_EQ(Texts(speaker), (Strings{"four", "three", "two", "one"}));
    speaker->Bark("five", 33, 3, nullptr, 0);  // "four" is the only disposable old one
    EXPECT_EQ(Texts(speaker), (Strings{"five", "three", "two", "one"}));
    speaker->Release();
}

TEST_F(OverheadTexts, ErasingKeepsOnlyTheTextsThatAreNotDisposable)
{
    CDynamicObj* speaker = Speaker(ItemSerial(1), {"one"}, 1);
    speaker->Bark("two", 33, 3, nullptr, 0);
    // Only two texts are held at this point, so it is EBark itself and not the limit that removes
    // "two".
    speaker->EBark("three", 33, 3, nullptr);
    EXPECT_EQ(Texts(speaker), (Strings{"three", "one"}));
    // "three" was added as disposable and goes as well, although it is the newest.
    speaker->EraseBarks();
    EXPECT_EQ(Texts(speaker), (Strings{"one"}));
    speaker->Release();
}

TEST_F(OverheadTexts, ATextIsJournalledAsItsKindAsks)
{
    CDynamicObj* speaker = Speaker(ItemSerial(1), {});
    // The kind and the source name are set ahead of the text they belong to. They serve one text
    // only: the first line carries the name, the second does not.
    TextManager::incomingBarkType = 2;
    std::snprintf(TextManager::incomingSourceName, sizeof TextManager::incomingSourceName, "%s", "Mira");
    speaker->Bark("hello", 33, 3, nullptr, 0);
    speaker->Bark("again", 33, 3, nullptr, 0);
    ASSERT_EQ(JournalLines(), 2);
    EXPECT_STREQ(TextManager::textbuf->text, "Mira: hello");
    EXPECT_STREQ(TextManager::textbuf->next->text, "again");
    speaker->Release();
}

TEST_F(OverheadTexts, AnObjectSentAgainSoonShowsItsTextsInTheirOldOrderAndExpiry)
{
    CDynamicObj* speaker = Speaker(ItemSerial(7), {"first", "second", "third"});
    const std::uint32_t newestCreated = speaker->pBarks->creationTime;
    const std::uint32_t newestLifetime = speaker->pBarks->lifetime;
    // Saving must come before Release, which deletes the object's texts.
    CObjectManager::SaveBarks(speaker);
    speaker->Release();
    const int journalled = JournalLines();

    // The clock is now at 53300. The restored text must still show 50200 as its creation time,
    // otherwise it would stay visible longer than it was meant to.
    fakeNow += 3000;
    for (int second = 0; second < 3; ++second)
        CObjectManager::AgeBarks();
    CDynamicObj* again = NewDynamicObj(ItemSerial(7), item::ORB, 0);
    CObjectManager::GetBarks(again);

    EXPECT_EQ(Texts(again), (Strings{"third", "second", "first"}));
    EXPECT_EQ(again->pBarks->creationTime, newestCreated);
    EXPECT_EQ(again->pBarks->lifetime, newestLifetime);
    EXPECT_EQ(JournalLines(), journalled);  // not journalled a second time
    // The flag must be down again after the restore, and the store must have given up the entries
    // it handed back.
    EXPECT_EQ(rebark, 0);
    EXPECT_EQ(CObjectManager::barkInfoList.GetCount(), 0);
    again->Release();
}

TEST_F(OverheadTexts, AnObjectSentAgainAfterSixSecondsShowsNone)
{
    CDynamicObj* speaker = Speaker(ItemSerial(7), {"first"});
    CObjectManager::SaveBarks(speaker);
    speaker->Release();
    // The clock does not move in this test, so the age in the store is counted in calls of
    // AgeBarks, one per second. An entry is still there after four calls and gone after six.
    for (int second = 0; second < 4; ++second)
        CObjectManager::AgeBarks();
    EXPECT_EQ(CObjectManager::barkInfoList.GetCount(), 1);
    for (int second = 4; second < 6; ++second)
        CObjectManager::AgeBarks();
    EXPECT_EQ(CObjectManager::barkInfoList.GetCount(), 0);
    CDynamicObj* again = NewDynamicObj(ItemSerial(7), item::ORB, 0);
    CObjectManager::GetBarks(again);
    EXPECT_EQ(again->pBarks, nullptr);
    again->Release();
}

TEST_F(OverheadTexts, OnlyTheTextsOfTheSameSerialComeBack)
{
    CDynamicObj* a = Speaker(ItemSerial(1), {"a1", "a2"});
    CDynamicObj* b = Speaker(ItemSerial(2), {"b1"});
    CObjectManager::SaveBarks(a);
    CObjectManager::SaveBarks(b);
    a->Release();
    b->Release();
    CDynamicObj* again = NewDynamicObj(ItemSerial(2), item::ORB, 0);
    CObjectManager::GetBarks(again);
    EXPECT_EQ(Texts(again), (Strings{"b1"}));
    // Three texts were saved and one was taken back; the two of the other object keep waiting.
    EXPECT_EQ(CObjectManager::barkInfoList.GetCount(), 2);
    again->Release();
}

TEST_F(OverheadTexts, TextsComeBackAtMostThreeWhenTheObjectAlreadySpeaks)
{
    CDynamicObj* speaker = Speaker(ItemSerial(3), {"s1", "s2", "s3"});
    CObjectManager::SaveBarks(speaker);
    speaker->Release();
    CDynamicObj* again = Speaker(ItemSerial(3), {"new"});
    CObjectManager::GetBarks(again);
    // "new" is the one that goes missing, although its creation time of 50300 is later than those
    // of the three restored texts.
    EXPECT_EQ(Texts(again), (Strings{"s3", "s2", "s1"}));
    again->Release();
}

TEST_F(OverheadTexts, ALifetimeIsFortyMillisecondsTimesTheModifier)
{
    // Both settings are global and must be in place before the text is spoken, because the
    // lifetime is read from the text afterwards: 40 * 150 = 6000 ms.
    barkTimeModifier = 150;
    scaleBarkTimes = false;  // the lifetime is not scaled by the text's height
    CDynamicObj* speaker = Speaker(ItemSerial(1), {"x"});
    EXPECT_EQ(speaker->pBarks->lifetime, 6000u);
    EXPECT_EQ(speaker->pBarks->creationTime, 50000u);
    // Puts the values back for the tests that follow. The checks above are EXPECTs, which do not
    // leave the test early, so these lines are reached even when one fails.
    barkTimeModifier = 100;
    scaleBarkTimes = true;
    speaker->Release();
}

TEST_F(OverheadTexts, ReleasingAnObjectDeletesItsTexts)
{
    CDynamicObj* speaker = Speaker(ItemSerial(1), {"x", "y"});
    // After the release this pointer serves only as a key for the lookup and must not be
    // dereferenced.
    CBarkGump* text = speaker->pBarks;
    ASSERT_TRUE(PointerManager->PtrExists(text));
    speaker->Release();
    EXPECT_FALSE(PointerManager->PtrExists(text));
}

}  // namespace
