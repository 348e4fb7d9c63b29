#pragma once
// Seated mobiles. The animation files hold no sitting pictures: a person standing still on a seat
// is drawn by painting one standing frame, with everything worn, into a private 64 x 128 picture
// and copying that picture to the frame through a fixed displacement table that folds the figure
// into a sitting pose. On two kinds of seat the seat is drawn again over part of the figure.
//
// The picture's anchor (where a frame's anchor falls) is column 32, row 80.

#include <cstdint>

#include "foundation/rect.h"
#include "render/animframe.h"

class CMobile;
class CObj;

// A row of the seat table: the item graphic, the facings it seats (bit 1 facing 0, 2 facing 2,
// 4 facing 4, 8 facing 6; bit 16: only while the sitter stands still), the picture's downward
// shift for facings 2 and 4 and for facings 0 and 6, and how far the seat covers the figure.
struct CHAIR_ROW {
    std::int32_t graphic;
    std::int32_t mask;
    std::int32_t shiftSide;   // facings 2 and 4
    std::int32_t shiftFront;  // facings 0 and 6
    std::int32_t overlap;
};
constexpr int NUM_CHAIRS = 71;
// The seats, ended by a row of graphic 0.
extern const CHAIR_ROW chairTable[NUM_CHAIRS + 1];
// The facing bits of the seat table's masks, by facing (odd facings have none).
extern const int dirThing[8];
constexpr int CHAIR_STILL_ONLY = 16;

// The first row of a seat graphic with a non-zero mask, or -1.
int ChairRowOf(int graphic);

class SitDrawer {
public:
    static constexpr int WIDTH = 64;
    static constexpr int HEIGHT = 128;
    static constexpr int ANCHOR_X = 32;
    static constexpr int ANCHOR_Y = 80;

    // Builds the four displacement tables; table t serves facing 2t.
    SitDrawer();

    // Turns a facing into the seat's nearest allowed facing: the first of f, f + 1, f - 1, f + 2,
    // f - 2, f + 3, f - 3 (modulo 8) that the seat allows, else f + 4.
    void ConvertDir(int& facing) const;
    // Prepares the picture of a sitter anchored at view pixel (x, y) + the picture's anchor.
    void Begin(const RECT& clip, int x, int y, int mirror, int facing);
    // Paints a frame (found sound) into the picture: hue number 0 the palette colours, else the
    // hue's colour of each colour's red (bit 15: of grey colours only); bit 14 has no effect.
    void Draw(int hueWord, const ANIM_FRAME& frame);
    // Moves the picture down by the seat's shift for the facing.
    void ApplyChairShift();
    // The picture's pixel shown at view pixel (x, y); 0 outside the picture or where it is empty.
    std::uint16_t PixelAt(int viewX, int viewY) const;
    // Applies the seat's shift, copies the displaced picture into the frame buffer inside the
    // clip, then, facing 0 or 6 on a seat with an overlap, draws the seat of m's cell again over
    // the figure.
    void Finish(const CMobile& m);

    std::int32_t chair = -1;  // the row found by the last IsSitting
    RECT clip{};
    std::uint16_t picture[HEIGHT][WIDTH] = {};
    std::int32_t displacement[4][HEIGHT][WIDTH] = {};
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t mirror = 0;
    std::int32_t facing = 0;

private:
    // The seat item of m's cell that the last IsSitting found, or null.
    CObj* FindChair(const CMobile& m) const;
};

extern SitDrawer sitDrawer;
