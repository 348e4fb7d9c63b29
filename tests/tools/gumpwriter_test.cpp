/*
 * Decodes gumps from the index and the run-length data back into plain pixels and checks their
 * sizes and looks. The tests go through DecodeGump, which gives an empty image for an id without
 * art, so they check for a size or for pixels before they compare looks. Pixels are compared as
 * the 16-bit values in the file, where 0 is transparent. Ids and expected sizes come from the
 * sample world's tables or are written out in the tests.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <set>

#include "datagen/sampleworld.h"
#include "tools/sampledata.h"

namespace {

using namespace datagen::world;
using namespace sampletest;

struct GumpImage {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // row by row
    // Stays true for an id without art, so it says something only together with the size.
    bool wellFormed = true;
};

GumpImage DecodeGump(int id)
{
    const IndexEntry entry = EntryAt(SampleFile("gumpidx.mul"), static_cast<std::size_t>(id));
    GumpImage image;
    // Both tests are needed: an unused entry can have a negative offset or a length of 0.
    if (entry.offset < 0 || entry.length == 0)
        return image;
    const std::string record = SampleFile("gumpart.mul").substr(static_cast<std::size_t>(entry.offset),
                                                               static_cast<std::size_t>(entry.length));
    // The index entry's extra value holds the width in its high half and the height in its low
    // half: 0x028001E0 is 640 x 480.
    image.width = entry.extra >> 16;
    image.height = entry.extra & 0xFFFF;
    for (std::uint32_t y = 0; y < image.height; ++y) {
        // The record begins with one 32-bit number per row, which gives the row's start in units
        // of 4 bytes from the start of the record. A value of 480 means byte 1920.
        std::size_t at = 4 * static_cast<std::size_t>(U32At(record, 4 * y));
        std::uint32_t covered = 0;
        // The second condition ends a row whose runs are cut off by the end of the record; it is
        // then too short and marked as not well formed.
        while (covered < image.width && at + 4 <= record.size()) {
            const std::uint32_t run = U32At(record, at);
            at += 4;
            // A run has its length in the high half and its colour in the low half: 0x00057FFF is
            // five pixels of 0x7FFF. The length is read as signed, and one of 0 or less adds no
            // pixels.
            const std::int32_t count = static_cast<std::int16_t>(run >> 16);
            for (std::int32_t i = 0; i < count; ++i)
                image.pixels.push_back(run & 0xFFFF);
            covered += static_cast<std::uint32_t>(count > 0 ? count : 0);
        }
        // Runs must end exactly at the width. A last run that goes too far makes covered larger
        // and fails as well, and one bad row marks the whole image.
        image.wellFormed = image.wellFormed && covered == image.width;
    }
    return image;
}

TEST(GumpWriter, EveryGumpOfTheTableDecodesToItsSize)
{
    ASSERT_EQ(SampleFile("gumpidx.mul").size(), 65536u * 12);
    std::set<int> ids;
    for (const Gump& gump : Gumps()) {
        // A repeated id would leave two table rows sharing one index entry.
        EXPECT_TRUE(ids.insert(gump.id).second) << "two gumps with id " << gump.id;
        const GumpImage image = DecodeGump(gump.id);
        EXPECT_EQ(image.width, static_cast<std::uint32_t>(gump.width)) << gump.id;
        EXPECT_EQ(image.height, static_cast<std::uint32_t>(gump.height)) << gump.id;
        EXPECT_TRUE(image.wellFormed) << gump.id;
        EXPECT_EQ(image.pixels.size(), image.width * image.height) << gump.id;
    }
    // An id that has no art must have an empty entry.
    EXPECT_EQ(EntryAt(SampleFile("gumpidx.mul"), 1).length, 0);
}

TEST(GumpWriter, FrameworkAndFrontEndArtIsThere)
{
    for (int id = gump::TOOLTIP_FIRST; id < gump::TOOLTIP_FIRST + gump::TOOLTIP_PIECES; ++id) {
        const GumpImage piece = DecodeGump(id);
        EXPECT_EQ(piece.width, 16u) << id;
        EXPECT_EQ(piece.height, 16u) << id;
    }
    struct Window {
        int art;
        int minWidth, minHeight;  // what its children need
    };
    // These are lower bounds, so the art may be larger than its children need.
    const Window windows[] = {
        {gump::BACKGROUND, 640, 480},   {gump::MAIN_MENU, 309 + 90, 192 + 22},
        {gump::ACCOUNT_LOGIN, 243 + 60, 114 + 22}, {gump::CHARACTER_LIST, 246 + 80, 183 + 22},
        {gump::MESSAGE_BOX, 100 + 40, 75 + 20},   {gump::LOGIN_MESSAGE_BOX, 330, 190 + 22},
        {1228, 378, 286},
    };
    for (const Window& window : windows) {
        const GumpImage image = DecodeGump(window.art);
        EXPECT_GE(image.width, static_cast<std::uint32_t>(window.minWidth)) << window.art;
        EXPECT_GE(image.height, static_cast<std::uint32_t>(window.minHeight)) << window.art;
    }
    for (int id = gump::CHEST_FIRST; id <= gump::CHEST_FIRST + 15; ++id)
        EXPECT_EQ(DecodeGump(id).width, 640u) << id;
}

TEST(GumpWriter, ButtonStatesLookDifferent)
{
    for (const int up : {1011, 1045, 1048, 1282, 2071, 2074}) {
        // The three states lie on consecutive ids: normal, pressed, hover.
        const GumpImage normal = DecodeGump(up), pressed = DecodeGump(up + 1), hover = DecodeGump(up + 2);
        // If the normal art were missing, its empty image would differ from the others and the
        // comparisons below would pass.
        ASSERT_FALSE(normal.pixels.empty()) << up;
        EXPECT_NE(normal.pixels, pressed.pixels) << up;
        EXPECT_NE(normal.pixels, hover.pixels) << up;
    }
}

// A text field's states (normal, empty, hover, selected) look different from one another, and
// the chosen or focused state is the one with the bright border; the play and delete dialogs'
// password field is a field, not a button.
TEST(GumpWriter, FieldStatesLookDifferentAndTheSelectedOneStandsOut)
{
    struct States {
        // An id of 0 means that the field has no art for that state.
        int normal, empty, hover, selected;
    };
    const States fields[] = {{1055, 1041, 1042, 1056}, {1057, 1043, 1044, 1058}, {1116, 0, 1117, 1118},
                             {1128, 0, 1129, 1130},    {1141, 0, 1142, 1143},    {2443, 0, 0, 2444}};
    // The bright yellow of a selected field's border, as the file holds it (555).
    const std::uint32_t yellow = (31u << 10) | (27u << 5) | 6u;
    for (const States& field : fields) {
        std::set<std::vector<std::uint32_t>> looks;
        int states = 0;
        for (const int id : {field.normal, field.empty, field.hover, field.selected}) {
            if (id == 0)
                continue;
            const GumpImage image = DecodeGump(id);
            ASSERT_FALSE(image.pixels.empty()) << id;
            // The set keeps equal images once, so its size matches the number of states only if no
            // two look the same.
            looks.insert(image.pixels);
            ++states;
            const bool bright = std::count(image.pixels.begin(), image.pixels.end(), yellow) > 0;
            // Works both ways: the selected state must contain the yellow, and the others must not
            // have a single pixel of it.
            EXPECT_EQ(bright, id == field.selected) << id;
        }
        EXPECT_EQ(static_cast<int>(looks.size()), states) << field.normal;
    }
    EXPECT_EQ(DecodeGump(1141).width, 200u);
    EXPECT_NE(DecodeGump(1141).pixels, DecodeGump(1147).pixels);
}

TEST(GumpWriter, PaperdollFiguresAreTransparentAroundTheBody)
{
    const GumpImage body = DecodeGump(12);
    ASSERT_FALSE(body.pixels.empty());
    // The first pixel is the top left corner, outside the figure; the next check takes the pixel
    // in the middle.
    EXPECT_EQ(body.pixels.front(), 0u);
    EXPECT_NE(body.pixels[static_cast<std::size_t>(body.height / 2 * body.width + body.width / 2)], 0u);
}

TEST(GumpWriter, ResizableFramesHaveNineDifferentPiecesAndTheirOrnaments)
{
    for (const int base : {gump::FRAME_MENU, gump::FRAME_COURSE}) {
        // Starts anew for each frame, so the two frames may share colours but the pieces of one
        // frame may not.
        std::set<std::uint32_t> middles;
        for (int place = 0; place < 9; ++place) {
            const GumpImage piece = DecodeGump(base + place);
            ASSERT_FALSE(piece.pixels.empty()) << base + place;
            // Places run row by row through a 3 x 3 grid, with 4 in the centre. Place 1, in the
            // middle of the top row, is FRAME_EDGE wide and FRAME_CORNER high; place 3, at the
            // left side, is the other way round.
            const std::uint32_t other = place == 4 ? gump::FRAME_CENTRE : gump::FRAME_CORNER;
            const std::uint32_t across = place == 1 || place == 7 ? gump::FRAME_EDGE : other;
            const std::uint32_t down = place == 3 || place == 5 ? gump::FRAME_EDGE : other;
            EXPECT_EQ(piece.width, across) << base + place;
            EXPECT_EQ(piece.height, down) << base + place;
            for (const std::uint32_t pixel : piece.pixels)
                EXPECT_NE(pixel, 0u) << base + place;
            // The colour in the middle of each piece is its own.
            EXPECT_TRUE(middles.insert(piece.pixels[(piece.height / 2) * piece.width + 1]).second) << base + place;
        }
        // Eight ornaments follow the nine pieces, after a gap of two ids.
        for (int id = base + 11; id <= base + 18; ++id) {
            const GumpImage ornament = DecodeGump(id);
            EXPECT_EQ(ornament.width, static_cast<std::uint32_t>(gump::FRAME_ORNAMENT)) << id;
            EXPECT_EQ(ornament.pixels.front(), 0u) << id;  // see-through around its shape
        }
    }
}

TEST(GumpWriter, TheHighlightCapsAreRoundOnTheirOuterSides)
{
    const GumpImage left = DecodeGump(gump::HIGHLIGHT_LEFT), right = DecodeGump(gump::HIGHLIGHT_RIGHT);
    ASSERT_EQ(left.width, 20u);
    ASSERT_EQ(right.width, 6u);
    // Only the two ends of the top row are looked at: the outer corner must be transparent and the
    // inner one filled, so that the caps join what lies between them.
    EXPECT_EQ(left.pixels.front(), 0u);
    EXPECT_NE(left.pixels[left.width - 1], 0u);
    EXPECT_NE(right.pixels.front(), 0u);
    EXPECT_EQ(right.pixels[right.width - 1], 0u);
}

}  // namespace
