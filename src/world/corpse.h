#pragma once
// CCorpse: a corpse container (graphic CORPSE_OBJ). Its amount is the dead creature's body, its
// direction byte the facing (bits 0-2) and the death form (0x80).

#include <cstdint>

#include "world/containerobj.h"

constexpr std::uint16_t CORPSE_OBJ = 0x2006;

class CCorpse : public CContainerObj {
public:
    static constexpr int NUM_LAYERS = 26;
    static constexpr int CORPSE_HEIGHT = 6;

    CCorpse();
    // The graphic must be CORPSE_OBJ.
    CCorpse(std::uint32_t serial, std::uint16_t theType);
    ~CCorpse() override;

    // Listed one above its altitude, shifted east by its width, with its bands.
    void AddToDrawList() override;
    // Releases the bands first; the corpse must be listed.
    void RemoveFromDrawList() override;
    // The last death picture of the body, with what the dead wore (src/render/objectdrawing.cpp).
    void DrawClip(RECT* clip) override;
    void CalcRect() override;
    bool IsCorpse() const override { return true; }
    std::uint32_t GetFlags() const override { return 0; }
    int GetHeight() const override { return CORPSE_HEIGHT; }

    // The serials of what the dead mobile wore, by layer; drawn on the corpse.
    std::uint32_t layerSerials[NUM_LAYERS] = {};
};
