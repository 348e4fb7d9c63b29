/*
 * Decodes animation records by hand and checks them against the action tables. DecodeAnimation
 * finds a record through the index, walks the runs of each frame and keeps counts and verdicts,
 * not the picture itself; the main test compares these for each listed body, action and direction.
 * An entry with no data decodes to zero frames, which is how the tests see that an action is not
 * written.
 */
#include <gtest/gtest.h>

#include <array>

#include "datagen/sampleworld.h"
#include "tools/sampledata.h"

namespace {

using namespace datagen::world;
using namespace sampletest;

struct Frame {
    std::int32_t centreX, centreY, width, height;
    int runs = 0;
    int pixels = 0;
    bool inside = true;  // every run lies inside the frame's rectangle
};

struct Animation {
    std::uint32_t frameCount = 0;
    std::vector<Frame> frames;
    bool ended = true;  // every frame ends with the marker inside the record
};

// The record begins with 512 bytes of palette, then the frame count at 512 and one 32-bit offset
// per frame from 516 on.
Animation DecodeAnimation(int entry)
{
    const std::string record = ItemOf(SampleFile("anim.idx"), SampleFile("anim.mul"), static_cast<std::size_t>(entry));
    Animation animation;
    if (record.empty())
        return animation;
    animation.frameCount = U32At(record, 512);
    for (std::uint32_t k = 0; k < animation.frameCount; ++k) {
        // Frame offsets count from byte 512, not from the start of the record: an offset of 20
        // puts the frame's header at 532.
        std::size_t at = 512 + U32At(record, 516 + 4 * k);
        Frame frame{I16At(record, at), I16At(record, at + 2), I16At(record, at + 4), I16At(record, at + 6)};
        at += 8;
        for (;;) {
            // A frame whose marker is missing stops before a header would be read past the record;
            // ended then stays false for the whole animation.
            if (at + 4 > record.size()) {
                animation.ended = false;
                break;
            }
            const std::uint32_t header = U32At(record, at);
            at += 4;
            if (header == 0x7FFF7FFF)
                break;
            std::int32_t x = static_cast<std::int32_t>(header >> 22), y = static_cast<std::int32_t>(header >> 12 & 0x3FF);
            const std::int32_t count = static_cast<std::int32_t>(header & 0xFFF);
            // x and y are 10-bit signed values: 1020 stands for -4, while 511 stays 511.
            x = x >= 512 ? x - 1024 : x;
            y = y >= 512 ? y - 1024 : y;
            // Positions are relative to the centre. With width 20, centreX 10, height 30 and
            // centreY 0, x may run from -10 to 9 and y from -30 to -1.
            frame.inside = frame.inside && x >= -frame.centreX && x + count <= frame.width - frame.centreX &&
                           y >= -frame.height - frame.centreY && y < -frame.centreY;
            ++frame.runs;
            frame.pixels += count;
            // Each pixel is one byte, a palette index, so the run's count is also its length in
            // bytes.
            at += static_cast<std::size_t>(count);
        }
        animation.frames.push_back(frame);
    }
    return animation;
}

// Every animation of the data set with the actions it is written for.
struct WrittenAnimation {
    int animation;
    const BodyAction* actions;
    std::size_t count;
    int minimumPixels;  // what each frame shows at least
};

// The result points into the array it was given, so that array must outlive it; N comes from the
// array's type and cannot disagree with it.
template <std::size_t N>
WrittenAnimation Written(int animation, const std::array<BodyAction, N>& actions, int minimumPixels)
{
    return {animation, actions.data(), N, minimumPixels};
}

TEST(AnimWriter, EveryAnimationHasItsActionsInFiveDirections)
{
    ASSERT_EQ(SampleFile("anim.idx").size(), 140000u * 12);
    const WrittenAnimation animations[] = {
        Written(body::HUMAN, HUMAN_ACTIONS, 200),         Written(body::HUMAN_FEMALE, HUMAN_ACTIONS, 200),
        Written(body::SHIRT_ANIM, HUMAN_ACTIONS, 100),    Written(body::SHIRT_FEMALE_ANIM, HUMAN_ACTIONS, 100),
        Written(body::HAT_ANIM, HUMAN_ACTIONS, 40),       Written(body::SWORD_ANIM, HUMAN_ACTIONS, 20),
        Written(body::SHIELD_ANIM, HUMAN_ACTIONS, 60),    Written(body::HORSE_ANIM, HORSE_ACTIONS, 300),
        Written(body::MONSTER, MONSTER_ACTIONS, 200),     Written(body::ANIMAL, ANIMAL_ACTIONS, 150),
    };
    for (const WrittenAnimation& written : animations) {
        for (std::size_t a = 0; a < written.count; ++a) {
            const BodyAction& action = written.actions[a];
            for (int direction = 0; direction < body::DIRECTIONS; ++direction) {
                const int entry = AnimEntry(written.animation, action.action, direction);
                const Animation animation = DecodeAnimation(entry);
                EXPECT_EQ(animation.frameCount, static_cast<std::uint32_t>(action.frames)) << entry;
                EXPECT_TRUE(animation.ended) << entry;
                for (const Frame& frame : animation.frames) {
                    EXPECT_TRUE(frame.inside) << entry;
                    EXPECT_GT(frame.pixels, written.minimumPixels) << entry;
                    EXPECT_EQ(frame.centreX, frame.width / 2) << entry;
                    EXPECT_EQ(frame.centreY, 0) << entry;
                }
            }
        }
    }
    // Five entries per action, one for each direction: the three sums are 35022, 22076 and 119.
    EXPECT_EQ(AnimEntry(body::HUMAN, body::ACTION_STAND, 2), 35000 + 4 * 5 + 2);
    EXPECT_EQ(AnimEntry(body::ANIMAL, body::ANIMAL_STAND, 1), 22000 + 65 + 2 * 5 + 1);
    EXPECT_EQ(AnimEntry(body::MONSTER, body::MONSTER_STAND, 4), 110 + 5 + 4);
    EXPECT_EQ(DecodeAnimation(AnimEntry(body::HUMAN, 9, 0)).frameCount, 0u);
    EXPECT_EQ(DecodeAnimation(AnimEntry(2, 0, 0)).frameCount, 0u);
    EXPECT_LT(EntryAt(SampleFile("anim.idx"), 139999).offset, 0);
}

TEST(AnimWriter, DirectionsAndWalkingFramesDiffer)
{
    const std::string& index = SampleFile("anim.idx");
    const std::string& data = SampleFile("anim.mul");
    EXPECT_NE(ItemOf(index, data, static_cast<std::size_t>(AnimEntry(body::HUMAN, body::ACTION_WALK, 0))),
              ItemOf(index, data, static_cast<std::size_t>(AnimEntry(body::HUMAN, body::ACTION_WALK, 2))));
    const Animation walk = DecodeAnimation(AnimEntry(body::HUMAN, body::ACTION_WALK, 0));
    const Animation death = DecodeAnimation(AnimEntry(body::HUMAN, body::ACTION_DIE, 0));
    // The six frames are asserted first because frames[5] is read below.
    ASSERT_EQ(death.frames.size(), 6u);
    // The last picture of death lies low and wide.
    EXPECT_GT(death.frames[0].runs, death.frames[5].runs);
    EXPECT_GT(walk.frames[0].runs, 0);
}

TEST(AnimWriter, PaletteHoldsGreysForPartialHues)
{
    const std::string record = ItemOf(SampleFile("anim.idx"), SampleFile("anim.mul"),
                                      static_cast<std::size_t>(AnimEntry(body::HUMAN, body::ACTION_STAND, 0)));
    ASSERT_GT(record.size(), 520u);
    // The same 5-bit level fills all three channels, so entry 32 is black and entry 63, at byte
    // 126, is 0x7FFF.
    for (std::uint32_t grey = 0; grey < 32; ++grey)
        EXPECT_EQ(U16At(record, 2 * (32 + grey)), grey << 10 | grey << 5 | grey);
}

}  // namespace
