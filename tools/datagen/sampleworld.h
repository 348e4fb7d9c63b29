#pragma once
// The sample world that the generator writes: where things are on the map and what the tile,
// item, art, gump, body, sound, light and hue numbers of the sample data set mean. Tests include
// this header to name what they look at ("the wall at HOUSE_X0, HOUSE_Y0").
//
// The map is all holes (tile 0 at height 0) except:
//  - the painted region, 96 x 96 cells from (REGION_X, REGION_Y): grass at height 0 crossed by
//    two dirt roads that meet at the start position; a stone yard with a walled, roofed house; a
//    pyramid hill of sloped grass; a pond of water in a sand ring; a rock plateau at height 40
//    whose west and south sides are cliffs, with a dirt ramp down its south side; trees, a lamp
//    post, a camp fire and three signs that show the patch file at work;
//  - a cave of cave floor in the dungeon area (x 5120 and above, which does not wrap);
//  - marker blocks at the map's corners and on both sides of x 5120, each at its own height, so
//    that wrapping can be told from not wrapping.
//
// The patch file "verdata.mul" replaces the map block at PATCHED_BLOCK_X, PATCHED_BLOCK_Y (a
// checker), hides the statics of the block at HIDDEN_STATICS_X, HIDDEN_STATICS_Y (a tree),
// replaces the art of item::PATCHED_SIGN twice (the later entry, "NEW" on green, is the one to
// show) and its tile data name, hides the art of item::HIDDEN_SIGN, makes item::BLINKING_SIGN
// animate, and replaces hues 9-16.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace datagen::world {

// Map geometry: cells in 8 x 8 blocks, block number = column x 512 + row.
constexpr int MAP_WIDTH = 6144;
constexpr int MAP_HEIGHT = 4096;
constexpr int SURFACE_WIDTH = 5120;  // x below this wraps; the dungeon area above does not
constexpr int BLOCK_SIZE = 8;
constexpr int BLOCK_COLUMNS = MAP_WIDTH / BLOCK_SIZE;
constexpr int BLOCK_ROWS = MAP_HEIGHT / BLOCK_SIZE;
constexpr int MAP_BLOCK_BYTES = 196;  // 4-byte header, then 64 cells of {u16 tile, i8 height}
constexpr int STATIC_RECORD_BYTES = 7;

constexpr int BlockNumber(int x, int y)
{
    return (x / BLOCK_SIZE) * BLOCK_ROWS + y / BLOCK_SIZE;
}

// Land tile numbers (art numbers 0-16383 and land tile data records).
namespace land {
constexpr std::uint16_t VOID = 0;          // the holes of the map, and the fallback tile
constexpr std::uint16_t OUT_OF_MAP = 1;    // what a position outside the map answers (0x8001)
constexpr std::uint16_t HOLE = 2;
constexpr std::uint16_t GRASS = 3;         // textured: slopes are stretched
constexpr std::uint16_t SAND = 22;         // textured
constexpr std::uint16_t DIRT = 113;        // textured
constexpr std::uint16_t WATER = 168;       // impassable, untextured: always flat
constexpr std::uint16_t ROCK = 556;        // textured with a 128 x 128 texture
constexpr std::uint16_t DUNGEON_VOID = 580;
constexpr std::uint16_t COBBLE = 1000;     // untextured
constexpr std::uint16_t CAVE_FLOOR = 1339; // untextured
constexpr std::uint16_t MARKER = 1500;     // the marker blocks and the patched map block
}  // namespace land

// Texture numbers (entries of the texture index); entry 0 is empty.
namespace texture {
constexpr std::uint16_t GRASS = 1;
constexpr std::uint16_t DIRT = 2;
constexpr std::uint16_t ROCK = 3;  // 128 x 128 (extra word 1); the others are 64 x 64
constexpr std::uint16_t SAND = 4;
constexpr int COUNT = 5;
}  // namespace texture

// Item tile data flags the world tests.
namespace flag {
constexpr std::uint32_t BLOCKING = 0x40;
constexpr std::uint32_t SURFACE = 0x200;
constexpr std::uint32_t BRIDGE = 0x400;
constexpr std::uint32_t STACKABLE = 0x800;
constexpr std::uint32_t ARTICLE_A = 0x4000;
constexpr std::uint32_t ARTICLE_AN = 0x8000;
constexpr std::uint32_t ARTICLE_THE = 0xC000;
constexpr std::uint32_t FOLIAGE = 0x20000;
constexpr std::uint32_t PARTIAL_HUE = 0x40000;
constexpr std::uint32_t MAP = 0x100000;
constexpr std::uint32_t CONTAINER = 0x200000;
constexpr std::uint32_t WEARABLE = 0x400000;
constexpr std::uint32_t LIGHT_SOURCE = 0x800000;
constexpr std::uint32_t ANIMATED = 0x1000000;
constexpr std::uint32_t ROOF = 0x10000000;
constexpr std::uint32_t DOOR = 0x20000000;
constexpr std::uint32_t IMPASSABLE = 0x40;  // the same bit in land records
}  // namespace flag

// Item graphics (item art n is art number 16384 + n).
namespace item {
constexpr std::uint16_t UNKNOWN = 0;
constexpr std::uint16_t WALL_CORNER = 128;   // walls on the north and the west edge of its cell
constexpr std::uint16_t WALL_ALONG_X = 129;  // a wall on the north edge of its cell
constexpr std::uint16_t WALL_ALONG_Y = 130;  // a wall on the west edge of its cell
constexpr std::uint16_t WALL_POST = 131;     // a post at the north corner of its cell
constexpr std::uint16_t FLOOR = 1169;
constexpr std::uint16_t ROOF = 1422;
constexpr std::uint16_t DOOR = 1653;
constexpr std::uint16_t STAIRS = 1848;       // a bridge, height 5, not placed
constexpr std::uint16_t LAMP_POST = 2850;
constexpr std::uint16_t CHAIR = 2894;        // a chair of the seating table (facing 2)
constexpr std::uint16_t CHAIR_SOUTH = 2895;  // a chair for facing 4
constexpr std::uint16_t PATCHED_SIGN = 2965; // its art and its tile data name come from the patch file
constexpr std::uint16_t HIDDEN_SIGN = 2966;  // its art is hidden by the patch file
constexpr std::uint16_t RUN_SAMPLE = 2967;   // art with every kind of run; not placed
constexpr std::uint16_t BLINKING_SIGN = 2968; // animated only through the patch file: frames 2968, 2969
constexpr std::uint16_t TREE_TRUNK = 3274;
constexpr std::uint16_t TREE_LEAVES = 3275;
constexpr std::uint16_t CAMPFIRE = 3555;     // animated, frames 3555-3558, a light source
constexpr int CAMPFIRE_FRAMES = 4;
constexpr std::uint16_t LIGHTNING_FIRST = 3616; // art 20000-20009, drawing only
constexpr int LIGHTNING_FRAMES = 10;
constexpr std::uint16_t ORB = 3630;          // "the orb"
constexpr std::uint16_t BOARD_MESSAGE = 3636; // a message on a bulletin board, never drawn
constexpr std::uint16_t SPELL = 3637;         // a spell in a spell book (amount: spell + 1), never drawn
constexpr std::uint16_t CHEST = 3650;
constexpr std::uint16_t BACKPACK = 3701;     // a container worn on layer 21
constexpr std::uint16_t GOLD_COIN = 3821;    // generic art: 3821, 3822 and 3823 for growing piles
constexpr std::uint16_t SPELLBOOK = 3834;    // a container of spells
constexpr std::uint16_t ARROW = 3903;        // "an arrow" / "arrows"
constexpr std::uint16_t BOOK = 4082;         // a book to read
constexpr std::uint16_t BLANK_BOOK = 4083;   // a book to write in
constexpr std::uint16_t BREAD = 4155;        // "a loaf of bread" / "loaves of bread"
constexpr std::uint16_t STOOL = 4604;        // a seat for every facing
constexpr std::uint16_t THRONE = 4634;       // a seat for facing 0 whose back covers the sitter
constexpr std::uint16_t BLOOD = 4650;
constexpr std::uint16_t MAP_ITEM = 5355;
// What people wear (worn items draw the animation their tile data names, see body::).
constexpr std::uint16_t SHIRT = 5399;        // layer 5, grey: a partial hue colours it
constexpr std::uint16_t HAT = 5444;          // layer 6, red
constexpr std::uint16_t SWORD = 3937;        // layer 1 (the right hand), yellow
constexpr std::uint16_t SHIELD = 7026;       // layer 2 (the left hand), green
constexpr std::uint16_t BULLETIN_BOARD = 7774; // a container of messages
constexpr std::uint16_t HORSE = 16031;       // layer 25: the mount
constexpr std::uint16_t ROBE = 8270;         // layer 22: covers the shirt and the hair on a doll
constexpr std::uint16_t CURSOR_FIRST = 8275; // art 24659-24697: the 39 cursor pictures
constexpr int CURSOR_COUNT = 39;
constexpr std::uint16_t FIGURE_FIRST = 8472; // art 24856-24871: mobiles shown as items
constexpr int FIGURE_COUNT = 16;
constexpr std::uint16_t DECK = 15959;
constexpr std::uint16_t MAST = 15960;
constexpr std::uint16_t TILLER = 15961;
constexpr std::uint16_t HOUSE_SIGN = 15962;  // the first record of the house multi
}  // namespace item

// The art of graphical effects: item art whose tile data quality is its number of frames, and the
// lightning bolts, which are gump art. Every picture shows its id and its frame.
namespace effect {
constexpr std::uint16_t PLACE_EXPLOSION = 14001;  // the explosion at a place: 14001-14013
constexpr int PLACE_EXPLOSION_FRAMES = 13;
constexpr std::uint16_t MOBILE_EXPLOSION = 14027; // the explosion at a mobile: 14027-14035
constexpr int MOBILE_EXPLOSION_FRAMES = 9;
constexpr std::uint16_t FIREBALL = 14036;         // a flying ball: 14036-14039
constexpr int FIREBALL_FRAMES = 4;
constexpr int FIRST_BOLT_GUMP = 20000;            // lightning: gump art 20000-20009
constexpr int BOLT_GUMPS = 10;
constexpr int BOLT_WIDTH = 40;
constexpr int BOLT_HEIGHT = 120;
}  // namespace effect

constexpr std::uint32_t ItemArtNumber(std::uint16_t graphic)
{
    return 16384u + graphic;
}

// Light ids (records of "lightidx.mul", 100 of them; the others are empty).
namespace light {
constexpr int COUNT = 100;
constexpr std::uint8_t LAMP = 1;
constexpr std::uint8_t FIRE = 2;
}  // namespace light

// Hue numbers (1-based records of "hues.mul").
namespace hue {
constexpr int COUNT = 3000;
constexpr int GROUPS = 375;
constexpr std::uint16_t GREY = 946;          // a plain grey ramp (ghosts, greyed drawing)
constexpr std::uint16_t SAMPLE_STATIC = 33;  // the hue of one tree's leaves
constexpr int PATCHED_GROUP = 1;             // hues 9-16: replaced by the patch file
}  // namespace hue

// The painted region.
constexpr int REGION_X = 1024;
constexpr int REGION_Y = 1024;
constexpr int REGION_SIZE = 96;

// Where the player is expected to start: on the crossroads, at height 0.
constexpr int START_X = REGION_X + 48;
constexpr int START_Y = REGION_Y + 48;
constexpr int START_Z = 0;

// Two dirt roads two cells wide: rows ROAD_Y, ROAD_Y + 1 and columns ROAD_X, ROAD_X + 1.
constexpr int ROAD_X = REGION_X + 47;
constexpr int ROAD_Y = REGION_Y + 47;

// The stone yard and the house on it (the house spans four map blocks).
constexpr int YARD_X0 = REGION_X + 18, YARD_Y0 = REGION_Y + 18, YARD_X1 = REGION_X + 33, YARD_Y1 = REGION_Y + 33;
constexpr int HOUSE_X0 = REGION_X + 22, HOUSE_Y0 = REGION_Y + 22, HOUSE_X1 = REGION_X + 29, HOUSE_Y1 = REGION_Y + 29;
constexpr int WALL_HEIGHT = 20;   // tile data height of the walls and the door
constexpr int ROOF_Z = 20;        // the roof lies on the walls
constexpr int DOOR_X = REGION_X + 26, DOOR_Y = HOUSE_Y1;  // in the south wall
// The walls stand on the north and west edges of their cells: the north wall in row HOUSE_Y0,
// the south wall in row HOUSE_Y1, the west and east walls in columns HOUSE_X0 and HOUSE_X1; the
// floor and the roof cover HOUSE_X0..HOUSE_X1 - 1 by HOUSE_Y0..HOUSE_Y1 - 1.
constexpr int CHAIR_X = REGION_X + 25, CHAIR_Y = REGION_Y + 25;
constexpr int LAMP_X = REGION_X + 31, LAMP_Y = REGION_Y + 27;
// Two seats in the open, east of the crossroads and away from the other views: a chair facing
// south and a throne facing north.
constexpr int CHAIR_SOUTH_X = REGION_X + 58, CHAIR_SOUTH_Y = REGION_Y + 56;
constexpr int THRONE_X = REGION_X + 56, THRONE_Y = REGION_Y + 58;
constexpr int CAMPFIRE_X = REGION_X + 45, CAMPFIRE_Y = REGION_Y + 53;
constexpr int PATCHED_SIGN_X = REGION_X + 50, PATCHED_SIGN_Y = REGION_Y + 44;
constexpr int HIDDEN_SIGN_X = REGION_X + 52, HIDDEN_SIGN_Y = REGION_Y + 44;
constexpr int BLINKING_SIGN_X = REGION_X + 54, BLINKING_SIGN_Y = REGION_Y + 44;

struct Cell {
    int x;
    int y;
};
constexpr std::array<Cell, 6> TREES = {{
    {REGION_X + 10, REGION_Y + 10},
    {REGION_X + 14, REGION_Y + 12},
    {REGION_X + 60, REGION_Y + 20},
    {REGION_X + 62, REGION_Y + 31},
    {REGION_X + 8, REGION_Y + 58},
    {REGION_X + 40, REGION_Y + 88},
}};
constexpr int HUED_TREE = 2;  // the index of the tree whose leaves carry hue::SAMPLE_STATIC

// The hill: a pyramid of sloped grass, HILL_PEAK_Z at its centre, 2 lower per ring.
constexpr int HILL_X = REGION_X + 20, HILL_Y = REGION_Y + 72;
constexpr int HILL_RADIUS = 12;
constexpr int HILL_PEAK_Z = 24;

// The pond: water within POND_RADIUS, sand up to SAND_RADIUS (distances squared).
constexpr int POND_X = REGION_X + 70, POND_Y = REGION_Y + 70;
constexpr int POND_RADIUS_SQUARED = 36;
constexpr int SAND_RADIUS_SQUARED = 81;
constexpr int WATER_Z = -5;

// The plateau of rock at PLATEAU_Z: cliffs on its west side (between x PLATEAU_X0 - 1 and
// PLATEAU_X0) and its south side, where a dirt ramp leads down from RAMP_Y0 to RAMP_Y1.
constexpr int PLATEAU_X0 = REGION_X + 76, PLATEAU_Y1 = REGION_Y + 29;
constexpr int PLATEAU_Z = 40;
constexpr int RAMP_X0 = REGION_X + 80, RAMP_X1 = REGION_X + 87;
constexpr int RAMP_Y0 = REGION_Y + 30, RAMP_Y1 = REGION_Y + 39;
constexpr int RAMP_STEP = 4;  // height lost per row going south

// The cave in the dungeon area.
constexpr int CAVE_X0 = 5200, CAVE_Y0 = 1024, CAVE_X1 = 5215, CAVE_Y1 = 1039;

// Marker blocks: every cell of the block is land::MARKER at the block's height.
struct MarkerBlock {
    int column;
    int row;
    std::int8_t z;
};
constexpr std::array<MarkerBlock, 12> MARKER_BLOCKS = {{
    {0, 0, 1},   {639, 0, 2},   {640, 0, 3},   {767, 0, 4},
    {0, 128, 5}, {639, 128, 6}, {640, 128, 7}, {767, 128, 8},
    {0, 511, 9}, {639, 511, 10}, {640, 511, 11}, {767, 511, 12},
}};

// The map block whose statics the patch file hides (it holds the last tree of TREES).
constexpr int HIDDEN_STATICS_X = REGION_X + 40, HIDDEN_STATICS_Y = REGION_Y + 88;

// The map block whose record the patch file replaces: grass in "map0.mul", a checker of
// land::MARKER and land::COBBLE at height 0 through the patch.
constexpr int PATCHED_BLOCK_X = REGION_X + 64, PATCHED_BLOCK_Y = REGION_Y;

struct LandCell {
    std::uint16_t tile;
    std::int8_t z;
};

constexpr bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

constexpr int Chebyshev(int dx, int dy)
{
    const int ax = dx < 0 ? -dx : dx;
    const int ay = dy < 0 ? -dy : dy;
    return ax > ay ? ax : ay;
}

// The land of the painted region at offsets (rx, ry) from its corner.
constexpr LandCell RegionLandAt(int rx, int ry)
{
    const int x = REGION_X + rx, y = REGION_Y + ry;
    if (x >= PLATEAU_X0 && y <= PLATEAU_Y1)
        return {land::ROCK, PLATEAU_Z};
    if (InRange(x, RAMP_X0, RAMP_X1) && InRange(y, RAMP_Y0, RAMP_Y1))
        return {land::DIRT, static_cast<std::int8_t>(PLATEAU_Z - RAMP_STEP * (y - PLATEAU_Y1))};
    const int pondDistance = (x - POND_X) * (x - POND_X) + (y - POND_Y) * (y - POND_Y);
    if (pondDistance <= POND_RADIUS_SQUARED)
        return {land::WATER, WATER_Z};
    if (pondDistance <= SAND_RADIUS_SQUARED)
        return {land::SAND, 0};
    if (const int ring = Chebyshev(x - HILL_X, y - HILL_Y); ring <= HILL_RADIUS)
        return {land::GRASS, static_cast<std::int8_t>(HILL_PEAK_Z - 2 * ring)};
    if (InRange(x, YARD_X0, YARD_X1) && InRange(y, YARD_Y0, YARD_Y1))
        return {land::COBBLE, 0};
    if (InRange(x, ROAD_X, ROAD_X + 1) || InRange(y, ROAD_Y, ROAD_Y + 1))
        return {land::DIRT, 0};
    return {land::GRASS, 0};
}

// The land of any map cell as "map0.mul" holds it (before patches).
constexpr LandCell LandAt(int x, int y)
{
    if (InRange(x, REGION_X, REGION_X + REGION_SIZE - 1) && InRange(y, REGION_Y, REGION_Y + REGION_SIZE - 1))
        return RegionLandAt(x - REGION_X, y - REGION_Y);
    if (InRange(x, CAVE_X0, CAVE_X1) && InRange(y, CAVE_Y0, CAVE_Y1))
        return {land::CAVE_FLOOR, 0};
    for (const MarkerBlock& block : MARKER_BLOCKS)
        if (x / BLOCK_SIZE == block.column && y / BLOCK_SIZE == block.row)
            return {land::MARKER, block.z};
    return {land::VOID, 0};
}

// The land of a cell of the patched map block as the patch file gives it.
constexpr LandCell PatchedLandAt(int x, int y)
{
    return {((x + y) & 1) != 0 ? land::MARKER : land::COBBLE, 0};
}

// One record of "statics0.mul", at absolute map coordinates.
struct Static {
    int x;
    int y;
    std::int8_t z;
    std::uint16_t graphic;
    std::uint16_t hue;
};

// Every static object of the sample world, in the order the file holds them within a block.
const std::vector<Static>& Statics();

// Item tile data of the sample set (every other record is zero).
struct ItemTile {
    std::uint16_t graphic;
    std::uint32_t flags;
    std::uint8_t weight;
    std::uint8_t quality;   // the layer of a wearable, the light id of a light source
    std::uint16_t animation;
    std::uint8_t height;
    std::string_view name;
};
const std::vector<ItemTile>& ItemTiles();

// The name that the patch file gives to item::PATCHED_SIGN in place of its file name.
constexpr std::string_view PATCHED_SIGN_NAME = "patched sign";

struct LandTile {
    std::uint16_t tile;
    std::uint32_t flags;
    std::uint16_t texture;
    std::string_view name;
};
const std::vector<LandTile>& LandTiles();

// Multis: entry n of "multi.idx" is multi number n (the host item's graphic is 16384 + n).
namespace multi {
constexpr int COUNT = 4096;  // entries of the index, one per multi number; two hold data
constexpr int HOUSE = 1;
constexpr int BOAT = 2;
}  // namespace multi

struct MultiPiece {
    std::uint16_t graphic;
    std::int16_t x;
    std::int16_t y;
    std::int16_t z;
    std::uint32_t flags;  // 1: shown
};
// The pieces of a multi in file order; empty for a number without data.
std::vector<MultiPiece> MultiPieces(int multiNumber);

// The hair styles (worn on layer 11) and facial hair styles (layer 16) of character creation, each
// an item of its own whose tile data names its animation number; its picture in the creation
// portrait is the gump art at that number plus 50000, for hair also plus 60000 for a female.
namespace hair {
constexpr std::uint8_t LAYER = 11;
constexpr std::uint8_t FACIAL_LAYER = 16;
constexpr int MALE_GUMP = 50000;
constexpr int FEMALE_GUMP = 60000;
}  // namespace hair
struct HairStyle {
    std::uint16_t item;
    std::uint16_t animation;
    bool facial;
    std::string_view name;
};
const std::vector<HairStyle>& HairStyles();

// Animation data: the records of animated items.
struct AnimRecord {
    std::uint16_t graphic;
    std::array<std::int8_t, 64> offsets;
    std::uint8_t frameCount;
    std::uint8_t interval;
    std::uint8_t startDelay;
};
// The campfire's record, as "animdata.mul" holds it.
AnimRecord CampfireAnimation();
// The blinking sign's record, which only the patch file holds.
AnimRecord BlinkingSignAnimation();

// Bodies and their animations in "anim.idx"/"anim.mul". Every animation is written in the five
// stored directions. Each frame of a body shows its direction as a digit at its top left and its
// frame number as a digit at its top right, so that a wrong mirror, direction or frame shows.
// Worn items have animations of their own, numbered like bodies (400-999) and drawn at the
// wearer's anchor, each in a colour of its own so that the order of the layers shows.
namespace body {
constexpr int MONSTER = 1;           // a body of 0-199 (22 actions)
constexpr int ANIMAL = 201;          // a body of 200-399 (13 actions)
constexpr int HUMAN = 400;           // a person (35 actions, bodies 400 and up), male
constexpr int HUMAN_FEMALE = 401;
constexpr int DIRECTIONS = 5;
// The animations of worn items (item tile data animation numbers).
constexpr int SHIRT_ANIM = 538;      // a female body wears 986 instead
constexpr int SHIRT_FEMALE_ANIM = 986;
constexpr int HAT_ANIM = 500;
constexpr int SWORD_ANIM = 600;
constexpr int SHIELD_ANIM = 576;     // one of the shields
constexpr int HORSE_ANIM = 900;      // the mount under a rider (mounted actions only)
// Hair and facial hair: every style has an animation number of its own (see HairStyles), and all
// hair styles are drawn as the one hair animation, all facial hair as the one beard animation.
constexpr int HAIR_ANIM = 700;       // 700-709: the hair styles
constexpr int FACIAL_HAIR_ANIM = 720;  // 720-726: the facial hair styles
// Worn items shown only on paperdolls (their doll pictures are gump art animation + 50000, a
// female form + 60000): no animation of the world draws them.
constexpr int ROBE_ANIM = 550;       // with a female form
constexpr int BACKPACK_ANIM = 562;
// Actions of people and of what they wear.
constexpr int ACTION_WALK = 0;
constexpr int ACTION_WALK_ARMED = 1;  // walking with something other than a shield in the left hand
constexpr int ACTION_RUN = 2;
constexpr int ACTION_RUN_ARMED = 3;
constexpr int ACTION_STAND = 4;
constexpr int ACTION_FIDGET = 5;
constexpr int ACTION_FIDGET_2 = 6;
constexpr int ACTION_WAR_STAND = 7;
constexpr int ACTION_WAR_STAND_2H = 8;
constexpr int ACTION_SWING = 10;      // 10, 11 and 12: three swings
constexpr int ACTION_WAR_WALK = 15;
constexpr int ACTION_DIE = 21;
constexpr int ACTION_DIE_2 = 22;
constexpr int ACTION_RIDE = 23;
constexpr int ACTION_RIDE_FAST = 24;
constexpr int ACTION_MOUNTED_STAND = 25;
// Actions of the monster (bodies below 200).
constexpr int MONSTER_WALK = 0;
constexpr int MONSTER_STAND = 1;
constexpr int MONSTER_DIE = 2;
constexpr int MONSTER_DIE_2 = 3;
constexpr int MONSTER_FIDGET = 17;
constexpr int MONSTER_FIDGET_2 = 18;
// Actions of the animal (bodies 200-399).
constexpr int ANIMAL_WALK = 0;
constexpr int ANIMAL_RUN = 1;
constexpr int ANIMAL_STAND = 2;
constexpr int ANIMAL_DIE = 8;
constexpr int ANIMAL_FIDGET = 9;
constexpr int ANIMAL_FIDGET_2 = 10;
constexpr int ANIMAL_DIE_2 = 12;
}  // namespace body

// The animation index entry of a body, action and direction.
constexpr int AnimEntry(int bodyNumber, int action, int direction)
{
    if (bodyNumber < 200)
        return bodyNumber * 110 + action * 5 + direction;
    if (bodyNumber < 400)
        return 22000 + (bodyNumber - 200) * 65 + action * 5 + direction;
    return 35000 + (bodyNumber - 400) * 175 + action * 5 + direction;
}

// The index has an entry for every body below 1000 (35 actions of bodies 400 and up), so that a
// body the server names is an empty entry rather than a number past the index.
constexpr int ANIM_INDEX_ENTRIES = AnimEntry(999, 34, 4) + 1;

struct BodyAction {
    int action;
    int frames;
};
constexpr std::array<BodyAction, 18> HUMAN_ACTIONS = {{
    {body::ACTION_WALK, 9},         {body::ACTION_WALK_ARMED, 9}, {body::ACTION_RUN, 9},
    {body::ACTION_RUN_ARMED, 9},    {body::ACTION_STAND, 1},      {body::ACTION_FIDGET, 5},
    {body::ACTION_FIDGET_2, 5},     {body::ACTION_WAR_STAND, 1},  {body::ACTION_WAR_STAND_2H, 1},
    {body::ACTION_SWING, 3},        {body::ACTION_SWING + 1, 3},  {body::ACTION_SWING + 2, 3},
    {body::ACTION_WAR_WALK, 9},     {body::ACTION_DIE, 6},        {body::ACTION_DIE_2, 6},
    {body::ACTION_RIDE, 4},         {body::ACTION_RIDE_FAST, 4},  {body::ACTION_MOUNTED_STAND, 1},
}};
constexpr std::array<BodyAction, 3> HORSE_ACTIONS = {{
    {body::ACTION_RIDE, 4}, {body::ACTION_RIDE_FAST, 4}, {body::ACTION_MOUNTED_STAND, 1}}};
constexpr std::array<BodyAction, 6> MONSTER_ACTIONS = {{
    {body::MONSTER_WALK, 9}, {body::MONSTER_STAND, 1}, {body::MONSTER_DIE, 5},
    {body::MONSTER_DIE_2, 5}, {body::MONSTER_FIDGET, 5}, {body::MONSTER_FIDGET_2, 5}}};
constexpr std::array<BodyAction, 7> ANIMAL_ACTIONS = {{
    {body::ANIMAL_WALK, 4}, {body::ANIMAL_RUN, 4}, {body::ANIMAL_STAND, 1}, {body::ANIMAL_DIE, 6},
    {body::ANIMAL_FIDGET, 5}, {body::ANIMAL_FIDGET_2, 3}, {body::ANIMAL_DIE_2, 6}}};

// Sounds of "soundidx.mul"/"sound.mul" (numbers 0-653; the others are empty).
namespace sound {
constexpr int COUNT = 654;
constexpr std::array<int, 6> WRITTEN = {81, 85, 297, 298, 299, 300};
constexpr int HEADER_BYTES = 40;
constexpr int SAMPLE_RATE = 22050;
}  // namespace sound

// Skills: 50 records of {u8 flags, name}; flag 1 marks a skill that can be used directly.
namespace skill {
constexpr int COUNT = 50;
constexpr std::uint8_t USABLE = 1;
}  // namespace skill
struct Skill {
    std::uint8_t flags;
    std::string_view name;
};
const std::array<Skill, skill::COUNT>& Skills();

// Regions of "regions.mul".
struct Region {
    std::uint16_t number;
    std::string_view name;
    std::int16_t x, y, width, height, zMin, zMax;
    std::string_view secondName;  // the music name of the newer layouts
    std::uint16_t a, b, c;
    std::uint8_t d;
    std::uint16_t e;
};
const std::vector<Region>& Regions();

// Gump art (window art) of the sample set: id, size, the look it is drawn with and its label.
// The ids come from the windows that use them; the sizes are chosen to hold each window's
// children at the places the windows put them.
enum class GumpKind {
    Background,     // a full picture behind the front end
    Panel,          // a window's face with its label as title
    Button,         // a push button: up, pressed and hover pictures are three kinds
    ButtonPressed,
    ButtonHover,
    Field,          // a text field's background, in its normal state
    FieldEmpty,     // the same with nothing typed in it
    FieldHover,     // the same under the pointer
    FieldSelected,  // the same holding the keyboard, or the line chosen in a list
    Check,          // a check box; its label "ON" or "OFF"
    Piece,          // a piece of a frame drawn from several pieces
    Icon,           // a small picture: arrows, marks, thumbs
    Figure,         // a figure of the paperdoll, on a transparent background
    FramePiece,     // one of the nine pieces of a resizable frame: its place is id % 10
    Ornament,       // an ornament laid on the edge of a resizable frame
    Cap,            // an end of a highlight bar: opaque only in its rounded shape
    Bolt,           // a lightning bolt of an effect, its frame id - 20000
    Map,            // the minimap's face: a panel whose map area (a diamond) holds the mask colour
    Sheet,          // a light piece of a window's face, marked with its id in a corner
    Tab,            // a tab with its label; a label ending in "+" is the tab in front
    Swatch,         // a colour swatch: a frame around a transparent middle the window fills
};
// The mask colour of the minimap's map area: RGB (1, 1, 1).
constexpr std::uint16_t MAP_AREA_COLOUR = 0x0421;
// The map area of a minimap face of w x h: the diamond |x - w/2| + |y - h/2| <= w/2 - MAP_AREA_INSET.
constexpr int MAP_AREA_INSET = 6;
struct Gump {
    int id;
    int width;
    int height;
    GumpKind kind;
    std::string_view label;
};
const std::vector<Gump>& Gumps();
const Gump* FindGump(int id);

// Fixed gump ids the framework and the front end need.
namespace gump {
constexpr int INDEX_ENTRIES = 65536;
constexpr int TOOLTIP_FIRST = 83;  // 83-91: the tool-tip frame pieces, 16 x 16 each
constexpr int TOOLTIP_PIECES = 9;
constexpr int TOOLTIP_PIECE = 16;
constexpr int BACKGROUND = 1000;
constexpr int CHEST_FIRST = 1400;  // 1400-1415: the main menu's opening pictures
constexpr int MAIN_MENU = 1281;
constexpr int ACCOUNT_LOGIN = 1040;
constexpr int CHARACTER_LIST = 1100;
constexpr int MESSAGE_BOX = 2070;
constexpr int LOGIN_MESSAGE_BOX = 1140;
// Resizable frames: the nine pieces at base + 0 to base + 8 (corners 12 x 12, top and bottom edges
// 18 x 12, left and right edges 12 x 18, centre 20 x 20), each in a colour of its own and marked
// with its place; the ornaments at base + 11 to base + 18 (8 x 8, pairs of two shapes).
constexpr int FRAME_MENU = 5100;
constexpr int FRAME_COURSE = 5170;
constexpr int FRAME_CORNER = 12;
constexpr int FRAME_EDGE = 18;
constexpr int FRAME_CENTRE = 20;
constexpr int FRAME_ORNAMENT = 8;
// The highlight bar's caps: the left one 20 x 15, the right one 6 x 15.
constexpr int HIGHLIGHT_LEFT = 5109;
constexpr int HIGHLIGHT_RIGHT = 5110;
}  // namespace gump

}  // namespace datagen::world
