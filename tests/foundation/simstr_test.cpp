/*
 * Checks the string class SimStr: its length, its capacity and when its buffer is kept or
 * replaced. Comparing the address from chars() before and after an operation shows whether the
 * buffer was reused, and the expected capacities are the text length plus 64 spare characters.
 */
#include <gtest/gtest.h>

#include "foundation/simstr.h"

namespace {

TEST(SimStr, DefaultHasNoBuffer)
{
    const SimStr empty;
    EXPECT_EQ(empty.chars(), nullptr);
    EXPECT_EQ(empty.getLength(), 0);
    EXPECT_EQ(empty.getCapacity(), 0);
    EXPECT_EQ(SimStr(nullptr).chars(), nullptr);
}

TEST(SimStr, CopyLeavesSpareRoomAndAppendStaysInTheBuffer)
{
    SimStr text("abc");
    EXPECT_EQ(text.getLength(), 3);
    // 3 characters plus 64 spare.
    EXPECT_EQ(text.getCapacity(), 67);
    const char* buffer = text.chars();
    text += "de";
    EXPECT_EQ(text.chars(), buffer);
    EXPECT_STREQ(text, "abcde");
    EXPECT_EQ(text.getLength(), 5);
}

TEST(SimStr, AppendBeyondTheCapacityGrowsWithSpareRoom)
{
    SimStr text("ab");
    const std::string longer(70, 'x');
    text += longer.c_str();
    EXPECT_EQ(text.getLength(), 72);
    // The first buffer holds 2 + 64 = 66, too few for 72, so a new one is made with fresh spare
    // room.
    EXPECT_EQ(text.getCapacity(), 72 + 64);
    EXPECT_EQ(std::string(text.chars()), "ab" + longer);
}

TEST(SimStr, AppendingNumbers)
{
    SimStr text;
    text += 12;
    text += -5;
    EXPECT_STREQ(text.chars(), "12-5");
    EXPECT_EQ(text.getLength(), 4);
}

TEST(SimStr, NullAndEmptyAppendNothing)
{
    SimStr text;
    text += nullptr;
    text += "";
    // Appending nothing to a string without a buffer must not create one.
    EXPECT_EQ(text.chars(), nullptr);
}

TEST(SimStr, AssigningNullEmptiesAndKeepsTheBuffer)
{
    SimStr text("hello");
    const char* buffer = text.chars();
    text = static_cast<const char*>(nullptr);
    EXPECT_EQ(text.chars(), buffer);
    EXPECT_STREQ(text.chars(), "");
    EXPECT_EQ(text.getLength(), 0);
    // The capacity stays at the 5 + 64 of the first text although the length is now 0.
    EXPECT_EQ(text.getCapacity(), 69);
}

TEST(SimStr, ShorterAssignmentReusesTheBufferLongerReplacesIt)
{
    SimStr text("hello");
    const char* buffer = text.chars();
    text = "hi";
    EXPECT_EQ(text.chars(), buffer);
    EXPECT_STREQ(text, "hi");
    const std::string longer(100, 'y');
    text = longer.c_str();
    // 100 characters do not fit into 69, so the buffer is replaced by one of 100 + 64.
    EXPECT_EQ(text.getCapacity(), 164);
    EXPECT_EQ(std::string(text.chars()), longer);
}

TEST(SimStr, AssignAndAppendFromItself)
{
    SimStr text("abcdef");
    // Source and target overlap in the same buffer, so the copy has to cope with that.
    text = text.chars() + 2;
    EXPECT_STREQ(text, "cdef");
    text = text.chars();
    EXPECT_STREQ(text, "cdef");

    // The first character appended overwrites the 0 that ends the source, so its length must be
    // settled before copying.
    text += text.chars();
    EXPECT_STREQ(text, "cdefcdef");
    SimStr full(std::string(60, 'z').c_str());
    full += full.chars();  // beyond the capacity: the old buffer is read before it is freed
    EXPECT_EQ(std::string(full.chars()), std::string(120, 'z'));
}

TEST(SimStr, CopiesAreDeep)
{
    SimStr original("one");
    SimStr copy(original);
    EXPECT_NE(copy.chars(), original.chars());
    original += "two";
    EXPECT_STREQ(copy, "one");
    copy = original;
    EXPECT_STREQ(copy, "onetwo");
    EXPECT_NE(copy.chars(), original.chars());
    // A second name for `copy`, which makes the next assignment one from itself.
    SimStr& same = copy;
    copy = same;
    EXPECT_STREQ(copy, "onetwo");
}

}  // namespace
