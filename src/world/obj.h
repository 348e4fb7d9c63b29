#pragma once
// CObj: a drawable world object. Static map objects are plain CObj from the static pool; every
// server object is a CDynamicObj or one of its kinds. An object is in exactly one place at a time:
// the void (inVoid = 1, where it is born), the world (world list and draw list), a container's
// contents or a mobile's equipment layer; the placement operations move it between them.
//
// One link pair (pNextObj, pPrevObj) serves the world list and a container's contents list; the
// other pairs link the object into the light, animation, foliage and multi-component lists of
// CObjectManager.
//
// Virtual operations added after CDrawItem's, in slot order: IsCorpse, IsEquipped, IsMoveable,
// IsMap, IsSpellbook, IsMultiComp, SetMultiComp, GetHeight, GetValue, GetArt, DrawShifted,
// HasGenericArt.

#include <cstdint>

#include "world/coords.h"
#include "world/drawitem.h"

class CBarkGump;
class CGump;

class CObj : public CDrawItem {
public:
    static constexpr std::uint16_t GRAPHIC_MASK = 0x3FFF;
    static constexpr std::uint8_t FLAG_MULTI_COMP = 0x01;

    // Initialised unless a static block is being built.
    CObj();
    ~CObj() override;

    // Clears every link, the graphic, increment, amount, hue, direction and flags; back in the void
    // at (-1, -1, 0).
    void Init();

    // Back to the static pool (multi components too, which are plain CObj).
    void Release() override;
    // Drawing (src/render/objectdrawing.cpp): the art's rectangle above the cell, or the cell's
    // diamond without art; the art through the pixel operation of its tile data and hue.
    void DrawClip(RECT* clip) override;
    void CalcRect() override;
    // Sorted by altitude, lower for tile data flag bit 0, higher for a height.
    void AddToDrawList() override;
    bool IsObj() const override { return true; }
    bool IsDynamic() const override { return false; }
    // The tile data flags of objectType + increment.
    std::uint32_t GetFlags() const override;
    // Out of the world: draw list, animation, light, foliage and world lists.
    void ToVoid() override;
    // Hidden by a roof, a ceiling or land above the player, or see-through foliage in front of
    // the player (src/render/popping.cpp).
    bool IsPopped() const override;
    // The height of the object's top: z plus its tile data height, half of it for a bridge (the
    // middle of a stair).
    int GetSurfaceElev() const override;

    virtual bool IsCorpse() const { return false; }
    virtual bool IsEquipped() const { return false; }
    virtual bool IsMoveable() const { return false; }
    virtual bool IsMap() const { return false; }
    virtual bool IsSpellbook() const { return false; }
    virtual bool IsMultiComp() const { return (flags & FLAG_MULTI_COMP) != 0; }
    virtual void SetMultiComp() { flags |= FLAG_MULTI_COMP; }
    virtual int GetHeight() const;
    virtual int GetValue() const;
    // The run-length art record the object is drawn with, or null.
    virtual const std::uint16_t* GetArt() const;
    // A pile drawn twice: stackable, no generic art, more than one.
    virtual bool DrawShifted() const;
    // Graphics 654 and 3821 choose their art by the amount.
    virtual bool HasGenericArt() const;

    // The art number GetArt looks up, or -1 for a graphic above 16384 (no art).
    int GetArtNumber() const;
    // The tile record number of the object's picture: objectType + increment.
    int TileNumber() const { return objectType + increment; }
    bool IsBlood() const;
    bool IsFlesh() const;
    // The art drawn and picked: GetArt, or the censored flesh picture while flesh is censored.
    const std::uint16_t* DrawnArt() const;

    // Placement (server objects also go into containers and onto mobiles, see CDynamicObj).
    // Into the world at the position; the object must be in the void.
    void ToWorld(Coords position);
    // Within n cells of the map centre in x and in y, measured at the outermost holder (at the
    // last queued step of a mobile) and widened by a multi's radius; the player always is.
    bool InRange(int n) const;
    // Within 3 cells of the player and in its line of sight.
    bool WithinReach() const;
    // The tile name, plural for a stackable pile of more than one (GetPluralizedName's buffer).
    const char* GetName() const;

    // Overhead texts (the newest is pBarks, the older ones chain from it).
    // Shows a new text over the object after reducing the object's texts.
    void Bark(const char* text, int hue, int font, CGump* owner, int nonDisposable);
    // Deletes every disposable text, then shows a new disposable one.
    void EBark(const char* text, int hue, int font, CGump* owner);
    // The UTF-16 forms of Bark (always disposable) and EBark; `language` is the server's code.
    void BarkUnicode(const std::uint16_t* text, int hue, int font, const char* language, CGump* owner);
    void EBarkUnicode(const std::uint16_t* text, int hue, int font, const char* language, CGump* owner);
    void EraseBarks();
    // Deletes the oldest disposable texts until at most two remain (or none is disposable).
    void ReduceBarks();
    // Deletes every text without re-laying the others.
    void DeleteBarks();

    std::uint16_t objectType = 0;
    std::int8_t increment = 0;
    std::uint16_t amount = 0;
    std::uint16_t hue = 0;
    CObj* pNextObj = nullptr;
    CObj* pPrevObj = nullptr;
    CObj* pNextLight = nullptr;
    CObj* pPrevLight = nullptr;
    CObj* pNextAnim = nullptr;
    CObj* pPrevAnim = nullptr;
    CObj* pNextFoliage = nullptr;
    CObj* pPrevFoliage = nullptr;
    CObj* pNextMultiComp = nullptr;
    CObj* pPrevMultiComp = nullptr;
    CBarkGump* pBarks = nullptr;
    std::uint8_t inVoid = 1;
    std::uint8_t inLightList = 0;
    std::uint8_t direction = 0;
    // The popped state of foliage, worked out while the pop altitudes are computed.
    mutable std::int32_t foliagePopped = 0;
    std::uint8_t flags = 0;

protected:
    // Leaves the animation, light and foliage lists, as both ToVoid forms do.
    void LeaveWorldLists();
};

// A static object from the static pool: graphic with its top bits cleared, amount and hue from
// the item tile data of the graphic. In the void.
CObj* NewStaticObj(std::uint16_t graphic);
// A multi's piece from the static pool, which its release gives it back to: graphic with its top
// bits cleared, flagged as a multi component, amount and hue zero. In the void.
CObj* NewMultiPieceObj(std::uint16_t graphic);

// The pool counters: objects in use and capacity; the flag is set while a block is built.
extern std::int32_t numStatics;
extern std::int32_t maxStatics;
extern bool inNewStatic;
