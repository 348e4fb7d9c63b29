/*
 * Supplies the tables of the sample world that are too large for constants in the header: placed
 * statics, tile data, multis, animation records, skills, hair and regions. The larger tables are
 * built once on first use and returned by const reference, while multis and animation records are
 * made anew on each call. HousePieces serves both the house on the map and the house multi, so a
 * change to it alters both. HairStyles feeds ItemTiles, which appends one item record for each
 * style.
 */
#include "datagen/sampleworld.h"

namespace datagen::world {

namespace {

// Coordinates are plain ints so that the same pieces can hold map cells or offsets around a
// multi's host; the callers narrow them to the types of their records.
struct HousePiece {
    int x, y, z;
    std::uint16_t graphic;
};

// A walled, floored and roofed house on the cells x0..x1, y0..y1 with a door in its south wall.
// Walls stand on the north and west edges of their cells, so the south and east walls stand in
// the last row and column, and the floor and the roof cover the cells inside them.
std::vector<HousePiece> HousePieces(int x0, int y0, int x1, int y1, int doorX)
{
    // The corner piece already carries both the north and the west wall of its cell, which is why
    // the two loops below start one cell further on. The post fills the corner at x1, y1, where no
    // wall piece stands.
    std::vector<HousePiece> pieces = {{x0, y0, 0, item::WALL_CORNER}, {x1, y1, 0, item::WALL_POST}};
    for (int x = x0 + 1; x < x1; ++x)
        pieces.push_back({x, y0, 0, item::WALL_ALONG_X});
    for (int y = y0 + 1; y < y1; ++y)
        pieces.push_back({x0, y, 0, item::WALL_ALONG_Y});
    // Runs from x0, since no corner piece stands in this row, and stops before the post. doorX
    // must lie in x0..x1 - 1, or the house gets no door.
    for (int x = x0; x < x1; ++x)
        pieces.push_back({x, y1, 0, x == doorX ? item::DOOR : item::WALL_ALONG_X});
    for (int y = y0; y < y1; ++y)
        pieces.push_back({x1, y, 0, item::WALL_ALONG_Y});
    // The cells of row y1 and column x1 lie outside the house, as their walls stand on the near
    // edges, so both loops stop before them.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            pieces.push_back({x, y, 0, item::FLOOR});
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            pieces.push_back({x, y, ROOF_Z, item::ROOF});
    return pieces;
}

// The house is 7 cells wide and deep inside its walls: 2 corner pieces, 6 + 6 + 7 + 7 wall pieces
// including the door, 49 floors and 49 roofs make 126 statics, and the chair is the 127th.
void AddHouse(std::vector<Static>& statics)
{
    for (const HousePiece& piece : HousePieces(HOUSE_X0, HOUSE_Y0, HOUSE_X1, HOUSE_Y1, DOOR_X))
        statics.push_back({piece.x, piece.y, static_cast<std::int8_t>(piece.z), piece.graphic, 0});
    statics.push_back({CHAIR_X, CHAIR_Y, 0, item::CHAIR, 0});
}

void AddTrees(std::vector<Static>& statics)
{
    for (std::size_t i = 0; i < TREES.size(); ++i) {
        // Taking the height from the land keeps a tree on the ground if its cell is moved: at the
        // hill's centre it would stand at 24. The present six cells all lie at height 0.
        const std::int8_t z = LandAt(TREES[i].x, TREES[i].y).z;
        // With HUED_TREE at 2, the third tree, at offset 60, 20 of the region, gets leaves in hue
        // 33; the others keep hue 0. Trunks stay unhued.
        const std::uint16_t leavesHue = static_cast<int>(i) == HUED_TREE ? hue::SAMPLE_STATIC : 0;
        statics.push_back({TREES[i].x, TREES[i].y, z, item::TREE_TRUNK, 0});
        statics.push_back({TREES[i].x, TREES[i].y, z, item::TREE_LEAVES, leavesHue});
    }
}

// The order of the calls is the order of the records within a map block, so a new static belongs
// at the end unless it has to come before another in its block. The result has 127 house records,
// 12 for the trees and 7 single ones, 146 in all.
std::vector<Static> BuildStatics()
{
    std::vector<Static> statics;
    AddHouse(statics);
    AddTrees(statics);
    statics.push_back({LAMP_X, LAMP_Y, 0, item::LAMP_POST, 0});
    statics.push_back({CAMPFIRE_X, CAMPFIRE_Y, 0, item::CAMPFIRE, 0});
    statics.push_back({PATCHED_SIGN_X, PATCHED_SIGN_Y, 0, item::PATCHED_SIGN, 0});
    statics.push_back({HIDDEN_SIGN_X, HIDDEN_SIGN_Y, 0, item::HIDDEN_SIGN, 0});
    statics.push_back({BLINKING_SIGN_X, BLINKING_SIGN_Y, 0, item::BLINKING_SIGN, 0});
    statics.push_back({CHAIR_SOUTH_X, CHAIR_SOUTH_Y, 0, item::CHAIR_SOUTH, 0});
    statics.push_back({THRONE_X, THRONE_Y, 0, item::THRONE, 0});
    return statics;
}

constexpr std::uint8_t FIXED = 255;  // the weight of things that cannot be picked up

}  // namespace

const std::vector<Static>& Statics()
{
    static const std::vector<Static> statics = BuildStatics();
    return statics;
}

const std::vector<ItemTile>& ItemTiles()
{
    using namespace flag;
    // Fields run graphic, flags, weight, quality, animation, height, name. Unqualified names such
    // as DOOR are flags, while item::DOOR is a graphic. Quality changes meaning with the item:
    // layer 5 for the shirt, a light id for the lamp post, the number of frames for an explosion.
    // Between percent signs a name holds its plural ending and, after a slash, the singular one:
    // "loa%ves/f% of bread" gives "loaves of bread" and "loaf of bread".
    static const std::vector<ItemTile> tiles = {
        {item::UNKNOWN, 0, FIXED, 0, 0, 0, "unknown item"},
        {effect::PLACE_EXPLOSION, 0, FIXED, effect::PLACE_EXPLOSION_FRAMES, 0, 0, "explosion"},
        {effect::MOBILE_EXPLOSION, 0, FIXED, effect::MOBILE_EXPLOSION_FRAMES, 0, 0, "explosion"},
        {effect::FIREBALL, 0, FIXED, effect::FIREBALL_FRAMES, 0, 0, "fireball"},
        {item::WALL_CORNER, BLOCKING, FIXED, 0, 0, WALL_HEIGHT, "stone wall"},
        {item::WALL_ALONG_X, BLOCKING, FIXED, 0, 0, WALL_HEIGHT, "stone wall"},
        {item::WALL_ALONG_Y, BLOCKING, FIXED, 0, 0, WALL_HEIGHT, "stone wall"},
        {item::WALL_POST, BLOCKING, FIXED, 0, 0, WALL_HEIGHT, "stone wall"},
        {item::FLOOR, SURFACE, FIXED, 0, 0, 0, "wooden floor"},
        {item::ROOF, ROOF, FIXED, 0, 0, 3, "roof"},
        {item::DOOR, DOOR | BLOCKING | ARTICLE_A, FIXED, 0, 0, WALL_HEIGHT, "wooden door"},
        {item::STAIRS, BRIDGE | SURFACE, FIXED, 0, 0, 5, "stairs"},
        {item::LAMP_POST, LIGHT_SOURCE | BLOCKING | ARTICLE_A, FIXED, light::LAMP, 0, WALL_HEIGHT, "lamp post"},
        {item::CHAIR, ARTICLE_A, 20, 0, 0, 3, "chair"},
        {item::CHAIR_SOUTH, ARTICLE_A, 20, 0, 0, 3, "chair"},
        {item::THRONE, ARTICLE_A, 40, 0, 0, 3, "throne"},
        {item::SHIRT, WEARABLE | PARTIAL_HUE | ARTICLE_A, 1, 5, body::SHIRT_ANIM, 1, "shirt"},
        {item::HAT, WEARABLE | ARTICLE_A, 1, 6, body::HAT_ANIM, 1, "hat"},
        {item::SWORD, WEARABLE | ARTICLE_A, 6, 1, body::SWORD_ANIM, 1, "sword"},
        {item::SHIELD, WEARABLE | ARTICLE_A, 8, 2, body::SHIELD_ANIM, 1, "shield"},
        {item::HORSE, WEARABLE | ARTICLE_A, FIXED, 25, body::HORSE_ANIM, 1, "horse"},
        {item::ROBE, WEARABLE | PARTIAL_HUE | ARTICLE_A, 2, 22, body::ROBE_ANIM, 1, "robe"},
        {item::PATCHED_SIGN, ARTICLE_A, FIXED, 0, 0, 10, "sign before patching"},
        {item::HIDDEN_SIGN, ARTICLE_A, FIXED, 0, 0, 10, "hidden sign"},
        {item::RUN_SAMPLE, 0, FIXED, 0, 0, 0, "run sample"},
        {item::BLINKING_SIGN, ANIMATED | ARTICLE_A, FIXED, 0, 0, 10, "blinking sign"},
        {item::BLINKING_SIGN + 1, ARTICLE_A, FIXED, 0, 0, 10, "blinking sign"},
        {item::TREE_TRUNK, BLOCKING | ARTICLE_A, FIXED, 0, 0, WALL_HEIGHT, "tree"},
        {item::TREE_LEAVES, FOLIAGE, FIXED, 0, 0, WALL_HEIGHT, "leaves"},
        {item::CAMPFIRE, ANIMATED | LIGHT_SOURCE | ARTICLE_A, FIXED, light::FIRE, 0, 2, "camp fire"},
        {item::CAMPFIRE + 1, LIGHT_SOURCE | ARTICLE_A, FIXED, light::FIRE, 0, 2, "camp fire"},
        {item::CAMPFIRE + 2, LIGHT_SOURCE | ARTICLE_A, FIXED, light::FIRE, 0, 2, "camp fire"},
        {item::CAMPFIRE + 3, LIGHT_SOURCE | ARTICLE_A, FIXED, light::FIRE, 0, 2, "camp fire"},
        {item::ORB, ARTICLE_THE, 1, 0, 0, 2, "orb"},
        {item::CHEST, CONTAINER | ARTICLE_A, 25, 0, 0, 3, "wooden chest"},
        {item::BACKPACK, CONTAINER | WEARABLE | ARTICLE_A, 3, 21, body::BACKPACK_ANIM, 3, "backpack"},
        {item::GOLD_COIN, STACKABLE | ARTICLE_A, 0, 0, 0, 0, "gold coin%s%"},
        {item::GOLD_COIN + 1, STACKABLE, 0, 0, 0, 0, "gold coin%s%"},
        {item::GOLD_COIN + 2, STACKABLE, 0, 0, 0, 0, "gold coin%s%"},
        {item::ARROW, STACKABLE | ARTICLE_AN, 0, 0, 0, 0, "arrow%s%"},
        {item::BREAD, STACKABLE | ARTICLE_A, 1, 0, 0, 1, "loa%ves/f% of bread"},
        {item::STOOL, ARTICLE_A, 10, 0, 0, 3, "stool"},
        {item::BLOOD, 0, FIXED, 0, 0, 0, "blood"},
        {item::MAP_ITEM, MAP | ARTICLE_A, 1, 0, 0, 0, "map"},
        {item::DECK, SURFACE, FIXED, 0, 0, 0, "deck"},
        {item::MAST, BLOCKING | ARTICLE_A, FIXED, 0, 0, WALL_HEIGHT, "mast"},
        {item::TILLER, BLOCKING, FIXED, 0, 0, 10, "tiller"},
        {item::HOUSE_SIGN, ARTICLE_A, FIXED, 0, 0, 0, "house sign"},
        {item::BOOK, ARTICLE_A, 1, 0, 0, 1, "book"},
        {item::BLANK_BOOK, ARTICLE_A, 1, 0, 0, 1, "blank book"},
        {item::SPELLBOOK, CONTAINER | ARTICLE_A, 3, 0, 0, 1, "spellbook"},
        {item::SPELL, 0, 0, 0, 0, 0, "spell"},
        {item::BULLETIN_BOARD, CONTAINER | ARTICLE_A, FIXED, 0, 0, 10, "bulletin board"},
        {item::BOARD_MESSAGE, 0, 0, 0, 0, 0, "message"},
    };
    // A second static holds the fixed records plus the hair, so the joining is done once and later
    // calls return the same vector. The lambda can read tiles without a capture because tiles is
    // static too. A style's layer goes into quality: 16 for facial hair, 11 for the rest.
    static const std::vector<ItemTile> withHair = [] {
        std::vector<ItemTile> all = tiles;
        for (const HairStyle& style : HairStyles())
            all.push_back({style.item, WEARABLE, 0, style.facial ? hair::FACIAL_LAYER : hair::LAYER, style.animation, 0,
                           style.name});
        return all;
    }();
    return withHair;
}

const std::vector<LandTile>& LandTiles()
{
    using flag::IMPASSABLE;
    // Fields run tile, flags, texture, name. Texture 0 means none, as entry 0 of the textures is
    // empty; such tiles are drawn flat from their art, so sloped ground needs a tile with a
    // texture.
    static const std::vector<LandTile> tiles = {
        {land::VOID, 0, 0, "void"},
        {land::OUT_OF_MAP, 0, 0, "out of map"},
        {land::HOLE, 0, 0, "hole"},
        {land::GRASS, 0, texture::GRASS, "grass"},
        {land::SAND, 0, texture::SAND, "sand"},
        {land::DIRT, 0, texture::DIRT, "dirt"},
        {land::WATER, IMPASSABLE, 0, "water"},
        {land::ROCK, 0, texture::ROCK, "rock"},
        {land::DUNGEON_VOID, IMPASSABLE, 0, "darkness"},
        {land::COBBLE, 0, 0, "cobblestones"},
        {land::CAVE_FLOOR, 0, 0, "cave floor"},
        {land::MARKER, 0, 0, "marker"},
    };
    return tiles;
}

// The order of the pieces matters, since the first record stands for the host itself. A number
// other than HOUSE or BOAT falls through both branches and gives an empty vector.
std::vector<MultiPiece> MultiPieces(int multiNumber)
{
    std::vector<MultiPiece> pieces;
    if (multiNumber == multi::HOUSE) {
        // A 5 x 5 house around its host: the first record names the host's graphic.
        pieces.push_back({item::HOUSE_SIGN, 0, 0, 0, 0});
        // Offsets -2..2 give 2 corner pieces, 3 + 3 + 4 + 4 wall pieces, 16 floors and 16 roofs,
        // 48 in all, with the door at 0, 2. The sign in front and the hidden floor behind bring
        // the multi to 50 records.
        for (const HousePiece& piece : HousePieces(-2, -2, 2, 2, 0))
            pieces.push_back({piece.graphic, static_cast<std::int16_t>(piece.x), static_cast<std::int16_t>(piece.y),
                              static_cast<std::int16_t>(piece.z), 1});
        pieces.push_back({item::FLOOR, 0, 0, 0, 0});  // a piece that is not shown
    } else if (multiNumber == multi::BOAT) {
        // This record has flags 0 and is not shown; the loop below lays a shown deck piece on 0, 0
        // as well. With 3 x 7 deck pieces, the mast and the tiller the boat has 24 records.
        pieces.push_back({item::DECK, 0, 0, 0, 0});
        for (int y = -3; y <= 3; ++y)
            for (int x = -1; x <= 1; ++x)
                pieces.push_back({item::DECK, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0, 1});
        pieces.push_back({item::MAST, 0, -1, 0, 1});
        pieces.push_back({item::TILLER, 0, 3, 0, 1});
    }
    return pieces;
}

AnimRecord CampfireAnimation()
{
    // The empty braces set all 64 offsets to zero, so entries past the frame count stay 0. The
    // last two values are the interval and the start delay.
    AnimRecord record{item::CAMPFIRE, {}, item::CAMPFIRE_FRAMES, 2, 0};
    // Offsets are added to the item's own graphic: 0, 1, 2, 3 on 3555 give the frames 3555 to
    // 3558, each of which has its own record in ItemTiles.
    for (int k = 0; k < item::CAMPFIRE_FRAMES; ++k)
        record.offsets[static_cast<std::size_t>(k)] = static_cast<std::int8_t>(k);
    return record;
}

AnimRecord BlinkingSignAnimation()
{
    // Two frames, interval 5, start delay 1. Offset 0 is already zero from the braces, so setting
    // offset 1 to 1 is enough to alternate between 2968 and 2969.
    AnimRecord record{item::BLINKING_SIGN, {}, 2, 5, 1};
    record.offsets[1] = 1;
    return record;
}

const std::array<Skill, skill::COUNT>& Skills()
{
    // A short alias keeps the table in columns; the other skills carry flags 0.
    constexpr std::uint8_t U = skill::USABLE;
    // A skill is known by its position alone, counted from 0 row by row, so entries must not be
    // sorted or removed. Too many entries fail to compile, but too few would leave empty names at
    // the end without an error.
    static const std::array<Skill, skill::COUNT> skills = {{
        {U, "Herbalism"},      {0, "Archery"},         {U, "Appraising"},     {0, "Smithing"},
        {0, "Fletching"},      {U, "Calming"},         {0, "Camping"},        {0, "Woodworking"},
        {0, "Mapmaking"},      {0, "Cooking"},         {U, "Searching"},      {U, "Distracting"},
        {U, "Mind Reading"},   {0, "Healing"},         {0, "Fishing"},        {U, "Examining"},
        {0, "Herding"},        {U, "Hiding"},          {U, "Taunting"},       {U, "Scribing"},
        {0, "Lockpicking"},    {0, "Spellcasting"},    {0, "Warding"},        {0, "Tactics"},
        {0, "Prying"},         {0, "Music"},           {U, "Poisoning"},      {0, "Shooting"},
        {U, "Spirit Talk"},    {U, "Stealing"},        {0, "Tailoring"},      {U, "Taming"},
        {U, "Tasting"},        {0, "Tinkering"},       {U, "Tracking"},       {0, "Animal Care"},
        {0, "Swordplay"},      {0, "Clubbing"},        {0, "Spearplay"},      {0, "Brawling"},
        {0, "Woodcutting"},    {0, "Mining"},          {U, "Meditation"},     {U, "Stealth"},
        {U, "Remove Trap"},    {0, "Necromancy"},      {0, "Riding"},         {0, "Swimming"},
        {U, "Begging"},        {0, "Alchemy"},
    }};
    return skills;
}

// ItemTiles calls this while its own static is still being initialised, so nothing here may call
// ItemTiles: entering that initialisation again is undefined behaviour.
const std::vector<HairStyle>& HairStyles()
{
    // The item numbers follow no order, but the animation numbers run on without gaps from their
    // bases, 700-709 for hair and 720-726 for facial hair. A new style needs a number of its own
    // in that run.
    static const std::vector<HairStyle> styles = {
        {0x203B, body::HAIR_ANIM + 0, false, "short hair"},
        {0x203C, body::HAIR_ANIM + 1, false, "long hair"},
        {0x203D, body::HAIR_ANIM + 2, false, "ponytail"},
        {0x2044, body::HAIR_ANIM + 3, false, "mohawk"},
        {0x2045, body::HAIR_ANIM + 4, false, "pageboy hair"},
        {0x2046, body::HAIR_ANIM + 5, false, "buns"},
        {0x2047, body::HAIR_ANIM + 6, false, "curly hair"},
        {0x2048, body::HAIR_ANIM + 7, false, "receding hair"},
        {0x2049, body::HAIR_ANIM + 8, false, "two tails"},
        {0x204A, body::HAIR_ANIM + 9, false, "topknot"},
        {0x2040, body::FACIAL_HAIR_ANIM + 0, true, "goatee"},
        {0x203E, body::FACIAL_HAIR_ANIM + 1, true, "long beard"},
        {0x203F, body::FACIAL_HAIR_ANIM + 2, true, "short beard"},
        {0x2041, body::FACIAL_HAIR_ANIM + 3, true, "moustache"},
        {0x204B, body::FACIAL_HAIR_ANIM + 4, true, "short full beard"},
        {0x204C, body::FACIAL_HAIR_ANIM + 5, true, "long full beard"},
        {0x204D, body::FACIAL_HAIR_ANIM + 6, true, "vandyke"},
    };
    return styles;
}

// A region's number is stored in its record and is independent of its position, as the jump from 3
// to 7 and 8191 shows. The values of c and e reach only the Facf layout.
const std::vector<Region>& Regions()
{
    // The bounds follow the painted land. The pond's 19 cells are its centre and 9 on each side,
    // the reach of the sand (9 x 9 = 81). High Rock takes the 20 columns from offset 76 to the
    // region's edge at 95 and rows 0 to 29. Fields a to e differ within each record, so swapped
    // fields show, and the last region puts values with the top bit set into a, b and d, which
    // would turn negative if read as signed.
    static const std::vector<Region> regions = {
        {1, "Greenfield", REGION_X, REGION_Y, REGION_SIZE, REGION_SIZE, -10, 60, "meadow", 11, 12, 13, 14, 15},
        {2, "Pond", POND_X - 9, POND_Y - 9, 19, 19, -10, 10, "water", 21, 22, 23, 24, 25},
        {3, "High Rock", PLATEAU_X0, REGION_Y, 20, 30, 30, 60, "mountain", 31, 32, 33, 34, 35},
        {7, "Sample Cave", CAVE_X0, CAVE_Y0, 16, 16, -20, 20, "cave", 71, 72, 73, 74, 75},
        {8191, "Last Region", 0, 0, 8, 8, -128, 127, "edge", 0xFFFF, 0x8000, 0x7FFF, 0xFF, 0x1234},
    };
    return regions;
}

}  // namespace datagen::world
