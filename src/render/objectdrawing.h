#pragma once
// What the drawing of world objects (the CalcRect and DrawClip bodies of CObj, CTerrain,
// CTexTerr and CCorpse in objectdrawing.cpp) shares with the rest of the client.

#include <cstddef>
#include <cstdint>

class CCorpse;
class CDynamicObj;
class CMobile;
class CObj;

// Graphics drawn in this hue: ghosts see the world in it, and hidden things are shown in it.
constexpr int GREY_HUE = 946;
// The body that sees what is hidden.
constexpr std::uint16_t SEES_HIDDEN_BODY = 987;

// The moveable item under the pointer, drawn in hue 53; kept by the world-view window (null while
// there is none).
extern const CObj* mapOnObj;
// The mobile under the pointer while the player is in war mode or a target cursor is open, kept
// by the world-view window (null otherwise); drawn in its highlight hue.
extern const CMobile* mapOnMobile;

// The player is a ghost: the world is drawn in the grey hue.
bool PlayerIsGhost();
// The player's body sees what is hidden.
bool PlayerSeesHidden();

// The highlight hue of a mobile's highlight type (0-6); 0 for another type or a null mobile.
int NotorietyCompareColor(const CMobile* m);

// The pixels of a texture record of `length` bytes whose index entry has the extra word `extra`:
// 64 x 64 555 pixels row after row for extra 0, 128 x 128 for extra 1, read in place; `texSize`
// receives 0 or 1. Null for any other extra word, a record too short for its pixels, or one on an
// odd address.
const std::uint16_t* TextureRecordPixels(const std::uint8_t* record, std::size_t length, std::int32_t extra,
                                         int& texSize);

// The animation entry and frame of a corpse's picture: the body's last death picture facing the
// corpse's direction (bit 7 of the direction byte: the second death action). Returns the entry.
int GetCorpseAnimFrame(int body, int direction, int* index, int* frame);

// What a corpse shows on a layer: the item whose serial the dead wore there, found in the corpse's
// contents; null for none.
const CDynamicObj* CorpseLayerItem(const CCorpse& corpse, int layer);
