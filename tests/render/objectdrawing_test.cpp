// Object, land and corpse drawing: rectangles, the pixel operation an object is drawn with, piles,
// hidden things, stretched land that faces away, and corpses.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "datagen/indexedfile.h"
#include "datagen/outputdir.h"
#include "render/animframe.h"
#include "render/objectdrawing.h"
#include "render/pixelops.h"
#include "render/skipdrawhandler.h"
#include "world/corpse.h"
#include "world/dynamicobj.h"
#include "world/expectedcorpse.h"
#include "render/landraster.h"
#include "world/terrain.h"
#include "world/texterr.h"
#include "worldframe.h"

namespace {

using namespace rendertest;

constexpr int SIZE = 160;
constexpr std::uint16_t BACKGROUND = 0x2108;

// One object drawn alone over a plain background, its cell near the middle of a small view.
class ObjectDrawing : public WorldFrame {
protected:
    explicit ObjectDrawing(const std::string& dataSet = datatest::SharedSample().path())
        : WorldFrame(SIZE, SIZE, dataSet)
    {
        theScreenX = (X - Y + MapManager::mapWidth) * 22 - SIZE / 2;
        theScreenY = (X + Y) * 22 - SIZE / 2;
    }

    // The view after drawing the item into all of it.
    Picture Drawn(CDrawItem* item)
    {
        frame.assign(frame.size(), BACKGROUND);
        SetSkipDest(GraphicManager::pMainBitmap, screenWidth);
        RECT all{0, 0, SIZE, SIZE};
        item->DrawClip(&all);
        return View();
    }

    // What an operation makes of the item's art over the background, drawn where the item is.
    Picture DrawnWith(const CObj* object, PixelOp op)
    {
        frame.assign(frame.size(), BACKGROUND);
        SetSkipDest(GraphicManager::pMainBitmap, screenWidth);
        RECT all{0, 0, SIZE, SIZE};
        DoDrawSkip(op, object->GetArt(), &all, object->rect.left - theScreenX, object->rect.top - theScreenY);
        return View();
    }

    static int Changed(const Picture& picture)
    {
        int count = 0;
        for (const std::uint16_t p : picture.pixels)
            count += p != BACKGROUND ? 1 : 0;
        return count;
    }

    static CObj* Static(std::uint16_t graphic)
    {
        CObj* object = NewStaticObj(graphic);
        object->ToWorld(Coords(X, Y, 0));
        return object;
    }

    static CDynamicObj* Item(std::uint32_t serial, std::uint16_t graphic)
    {
        CDynamicObj* item = NewDynamicObj(0x40000000 | serial, graphic, 0);
        item->ToWorld(Coords(X, Y, 0));
        return item;
    }

    static constexpr int X = sample::START_X + 3, Y = sample::START_Y;
};

TEST_F(ObjectDrawing, AnObjectStandsOnItsCellAndLandFillsItsDiamond)
{
    CObj* wall = Static(sample::item::WALL_ALONG_X);
    const std::uint16_t* art = wall->GetArt();
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(wall->rect.bottom, wall->screenRow * 22 + 43);
    EXPECT_EQ(wall->rect.top, wall->rect.bottom - ArtHeight(art));
    EXPECT_EQ(wall->rect.left, wall->screenColumn * 22 - (ArtWidth(art) >> 1));
    EXPECT_EQ(Drawn(wall), DrawnWith(wall, pixcpy));
    wall->Release();
    CTerrain* land = NewTerrainObj(sample::land::GRASS, Coords(X, Y, 2));
    land->AddToDrawList();
    EXPECT_EQ(land->rect, (RECT{land->screenColumn * 22 - 22, land->screenRow * 22 - 8, land->screenColumn * 22 + 22,
                                land->screenRow * 22 + 36}));
    int diamond = 0;
    for (const int width : tileLineWidth)
        diamond += width;
    EXPECT_EQ(Changed(Drawn(land)), diamond);
    land->Release();
}

TEST_F(ObjectDrawing, APileIsDrawnTwiceInARectangleFivePixelsLarger)
{
    CDynamicObj* arrows = Item(1, sample::item::ARROW);
    const std::uint16_t* art = arrows->GetArt();
    ASSERT_NE(art, nullptr);
    const RECT single = arrows->rect;
    arrows->amount = 20;
    arrows->AddToDrawList();
    EXPECT_EQ(arrows->rect.right - arrows->rect.left, single.right - single.left + 5);
    EXPECT_EQ(arrows->rect.bottom - arrows->rect.top, single.bottom - single.top + 5);
    EXPECT_EQ(arrows->rect.bottom, single.bottom);
    const Picture pile = Drawn(arrows);
    arrows->amount = 1;
    arrows->AddToDrawList();
    EXPECT_GT(Changed(pile), Changed(Drawn(arrows)));
    arrows->Release();
}

TEST_F(ObjectDrawing, TileDataFlagsHuesAndTheSettingsChooseTheOperation)
{
    CObj* wall = Static(sample::item::WALL_ALONG_X);
    ITEM_TILE_DATA& tile = CObjectManager::itemTileData[sample::item::WALL_ALONG_X];
    tile.flags |= 0x20008;
    EXPECT_EQ(Drawn(wall), DrawnWith(wall, pixcpy_tl4));
    tile.flags &= ~0x20000u;
    EXPECT_EQ(Drawn(wall), DrawnWith(wall, pixcpy_tl));
    tile.flags &= ~0x8u;
    wall->hue = 5;
    drawSkipParam = 4;
    EXPECT_EQ(Drawn(wall), DrawnWith(wall, pixcpy_hue));
    wall->hue = 60001;
    EXPECT_EQ(Changed(Drawn(wall)), 0);
    wall->hue = 0;
    mapOnObj = wall;  // the item under the pointer: hue 53 even without a hue of its own
    const Picture pointed = Drawn(wall);
    mapOnObj = nullptr;
    drawSkipParam = 52;
    EXPECT_EQ(pointed, DrawnWith(wall, pixcpy_hue));
    wall->Release();
}

TEST_F(ObjectDrawing, UnhuedBloodIsCensoredWhenAskedTo)
{
    CObj* blood = Static(sample::item::BLOOD);
    const bool saved = censorBlood;
    censorBlood = true;
    EXPECT_EQ(Drawn(blood), DrawnWith(blood, pixcpy_censor));
    blood->hue = 5;
    drawSkipParam = 4;
    EXPECT_EQ(Drawn(blood), DrawnWith(blood, pixcpy_hue));
    censorBlood = saved;
    blood->Release();
}

TEST_F(ObjectDrawing, HiddenItemsShowOnlyToTheBodyThatSeesThem)
{
    CDynamicObj* chest = Item(2, sample::item::CHEST);
    chest->status = CDynamicObj::STATUS_HIDDEN;
    EXPECT_EQ(Changed(Drawn(chest)), 0);
    pPlayerObject->objectType = SEES_HIDDEN_BODY;
    drawSkipParam = GREY_HUE - 1;
    EXPECT_EQ(Drawn(chest), DrawnWith(chest, pixcpy_hue));
    pPlayerObject->objectType = sample::body::HUMAN;
    chest->Release();
}

TEST_F(ObjectDrawing, WithoutArtAnObjectShowsLandTileZero)
{
    CObj* nothing = Static(16383);  // no art record
    EXPECT_EQ(nothing->GetArt(), nullptr);
    EXPECT_EQ(nothing->rect.right - nothing->rect.left, 44);
    const Picture drawn = Drawn(nothing);
    frame.assign(frame.size(), BACKGROUND);
    const RECT all{0, 0, SIZE, SIZE};
    DrawTerrainTile(0, nothing->rect.left - theScreenX, nothing->rect.top - theScreenY, &all);
    EXPECT_EQ(drawn, View());
    EXPECT_GT(Changed(drawn), 500);
    nothing->objectType = 1;  // never drawn
    EXPECT_EQ(Changed(Drawn(nothing)), 0);
    nothing->Release();
}

TEST_F(ObjectDrawing, StretchedLandThatFacesAwayHasARectangleButNoPicture)
{
    const std::int8_t corners[4] = {0, 2, 11, 3};
    CTexTerr* away = NewTexTerrObj(sample::land::GRASS, Coords(X, Y, 4), corners);
    away->AddToDrawList();
    EXPECT_EQ(away->facesAway, 1);
    EXPECT_EQ(away->rect.top, away->screenRow * 22 - 0);
    EXPECT_EQ(away->rect.bottom, away->screenRow * 22 + 14);  // the right corner's line is the lowest
    EXPECT_EQ(Changed(Drawn(away)), 0);
    away->Release();
    const std::int8_t slope[4] = {0, 2, 4, 2};
    CTexTerr* facing = NewTexTerrObj(sample::land::GRASS, Coords(X, Y, 2), slope);
    facing->AddToDrawList();
    EXPECT_GT(Changed(Drawn(facing)), 600);
    facing->Release();
}

TEST_F(ObjectDrawing, ACorpseShowsTheLastDeathPictureOfItsBody)
{
    auto* corpse = EK_NEW CCorpse(0x40000005, CORPSE_OBJ);
    corpse->amount = sample::body::HUMAN;
    corpse->direction = 3;
    corpse->ToWorld(Coords(X, Y, 0));
    int entry = 0, number = 0;
    EXPECT_EQ(GetCorpseAnimFrame(sample::body::HUMAN, 3, &entry, &number), 35000 + 105 + 0);
    EXPECT_EQ(number, 5);
    ANIM_FRAME frame;
    ASSERT_TRUE(FindAnimFrame(entry, number, frame));
    EXPECT_EQ(corpse->rect.right - corpse->rect.left, frame.width);
    EXPECT_GT(Changed(Drawn(corpse)), 10);
    corpse->amount = 1000;
    EXPECT_EQ(Changed(Drawn(corpse)), 0);
    corpse->Release();
}

TEST(CorpseFrames, EachBodyRangeHasItsEntriesUpToItsLastBody)
{
    struct Case {
        int body;
        int direction;
        int entry;
        int frame;
    };
    // Facings 0-7 take the file directions 3, 2, 1, 0, 1, 2, 3, 4; bit 7 of the direction byte
    // chooses the second death, which bodies 150-199 do not have.
    const Case cases[] = {
        {0, 3, 10, 3},          {10, 0x80 | 4, 1116, 3}, {149, 0x80 | 7, 16409, 3}, {150, 0, 16543, 5},
        {199, 0x80 | 2, 21931, 5}, {200, 5, 22042, 5},     {399, 0x80 | 6, 34998, 5},   {400, 1, 35107, 5},
        {401, 0x80 | 4, 35286, 5},
    };
    for (const Case& c : cases) {
        int index = 0, frame = 0;
        EXPECT_EQ(GetCorpseAnimFrame(c.body, c.direction, &index, &frame), c.entry) << c.body << " " << c.direction;
        EXPECT_EQ(frame, c.frame) << c.body;
    }
}

TEST_F(ObjectDrawing, EachHighlightTypeHasItsHueAndOthersNone)
{
    EXPECT_EQ(NotorietyCompareColor(nullptr), 0);
    auto* mobile = EK_NEW CMobile(0x300, sample::body::HUMAN, 0);
    struct Case {
        int notoriety;
        int hue;
    };
    // None, innocent, friend, can attack, criminal, enemy, murderer; the type is the notoriety
    // modulo 100.
    const Case cases[] = {{0, 0}, {1, 89}, {2, 63}, {3, 946}, {4, 946}, {5, 144}, {6, 34}, {7, 0}, {99, 0}, {105, 144}};
    for (const Case& c : cases) {
        mobile->notoriety = static_cast<std::uint8_t>(c.notoriety);
        EXPECT_EQ(NotorietyCompareColor(mobile), c.hue) << c.notoriety;
    }
    delete mobile;
}

// Texture records as a damaged data file may hold them: too short, named the other size, with an
// unknown size word, on an odd address; and sound ones beside them.
struct TextureRecordCase {
    const char* name;
    std::size_t length;
    std::int32_t extra;
    std::size_t address;  // the record's offset from an aligned address
    bool sound;
    int texSize;
};

constexpr std::size_t PIXELS_64 = 64 * 64 * 2;
constexpr std::size_t PIXELS_128 = 128 * 128 * 2;

// In this order the records laid one after another in a texture file stand on even addresses,
// but for the one that asks for an odd address (after the one byte).
const TextureRecordCase TEXTURE_RECORDS[] = {
    {"no bytes", 0, 0, 0, false, 0},
    {"one byte", 1, 0, 0, false, 0},
    {"64 x 64 on an odd address", PIXELS_64, 0, 1, false, 0},
    {"a byte short of 64 x 64", PIXELS_64 - 1, 0, 0, false, 0},
    {"a pixel short of 64 x 64", PIXELS_64 - 2, 0, 0, false, 0},
    {"64 x 64 named 128 x 128", PIXELS_64, 1, 0, false, 0},
    {"a pixel short of 128 x 128", PIXELS_128 - 2, 1, 0, false, 0},
    {"a size word of 2", PIXELS_128 * 2, 2, 0, false, 0},
    {"a negative size word", PIXELS_64, -1, 0, false, 0},
    {"64 x 64", PIXELS_64, 0, 0, true, 0},
    {"64 x 64 with bytes after it", PIXELS_64 + 4, 0, 0, true, 0},
    {"128 x 128", PIXELS_128, 1, 0, true, 1},
};

// Each record in a heap block that ends where the record ends, so that a read past it is caught.
TEST(TextureRecords, DamagedRecordsAreRefusedAndSoundOnesGiveTheirPixelsInPlace)
{
    for (const TextureRecordCase& c : TEXTURE_RECORDS) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> block(c.address + c.length, 0x5A);
        const std::uint8_t* record = block.data() + c.address;
        int texSize = -1;
        const std::uint16_t* pixels = TextureRecordPixels(record, c.length, c.extra, texSize);
        if (!c.sound) {
            EXPECT_EQ(pixels, nullptr);
            EXPECT_EQ(texSize, -1);
            continue;
        }
        EXPECT_EQ(static_cast<const void*>(pixels), static_cast<const void*>(record));
        EXPECT_EQ(texSize, c.texSize);
    }
}

// Pixels of one colour that is not transparent, so that a drawn cell shows.
datagen::Bytes TextureBytes(std::size_t length)
{
    datagen::Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 2 == 0 ? 0x1F : 0x42);
    return bytes;
}

// The sample set whose texture files hold the records of TEXTURE_RECORDS that have bytes, in
// order, each under its texture number (entry 0 stays empty).
const datatest::SampleSet& DamagedTextureSet()
{
    static const datatest::SampleSet set;
    static const bool written = [] {
        datagen::IndexedFile textures(std::size(TEXTURE_RECORDS) + 1);
        std::size_t offset = 0;
        for (std::size_t i = 0; i < std::size(TEXTURE_RECORDS); ++i) {
            const TextureRecordCase& c = TEXTURE_RECORDS[i];
            if (c.sound || c.address != 0) {
                EXPECT_EQ(offset % 2, c.address) << c.name;
            }
            if (c.length == 0)
                continue;
            textures.Set(i + 1, TextureBytes(c.length), static_cast<std::uint32_t>(c.extra));
            offset += c.length;
        }
        datagen::OutputDir out(set.path());
        out.Write("texidx.mul", textures.IndexBytes());
        out.Write("texmaps.mul", textures.DataBytes());
        EXPECT_TRUE(out.Ok()) << out.Error();
        return true;
    }();
    (void)written;
    return set;
}

class DamagedTextures : public ObjectDrawing {
protected:
    DamagedTextures() : ObjectDrawing(DamagedTextureSet().path()) {}
};

TEST_F(DamagedTextures, LandOfADamagedTextureIsNotDrawnAndLandOfASoundOneIs)
{
    const std::int8_t slope[4] = {0, 2, 4, 2};
    for (std::size_t i = 0; i < std::size(TEXTURE_RECORDS); ++i) {
        const TextureRecordCase& c = TEXTURE_RECORDS[i];
        SCOPED_TRACE(c.name);
        CObjectManager::terrTileData[sample::land::GRASS].texture = static_cast<std::uint16_t>(i + 1);
        CTexTerr* cell = NewTexTerrObj(sample::land::GRASS, Coords(X, Y, 2), slope);
        cell->AddToDrawList();
        if (c.sound)
            EXPECT_GT(Changed(Drawn(cell)), 600);
        else
            EXPECT_EQ(Changed(Drawn(cell)), 0);
        cell->Release();
    }
}

}  // namespace
