// The bounded copy of a text into a fixed field: what fits is copied whole, what does not is cut
// to the field less its 0, and the rest of the field is 0 whatever stood there before.

#include "foundation/textcopy.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

struct CASE {
    const char* from;
    std::string expected;
};

TEST(CopyBounded, CopiesWhatFitsCutsTheRestAndClearsTheTail)
{
    const CASE cases[] = {{"", ""}, {"abc", "abc"}, {"1234567", "1234567"}, {"12345678", "1234567"},
                          {"a much longer text", "a much "}};
    for (const CASE& c : cases) {
        std::array<char, 8> field;
        field.fill('x');
        CopyBounded(field.data(), field.size(), c.from);
        EXPECT_EQ(std::string(field.data()), c.expected) << c.from;
        for (std::size_t i = c.expected.size(); i < field.size(); ++i)
            EXPECT_EQ(field[i], '\0') << c.from << " at " << i;
    }
}

}  // namespace
