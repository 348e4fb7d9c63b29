/*
 * Gives a host item the pieces of its multi and keeps them standing around it. HandleMultiMove
 * drops a multi of another number, has MakeIntoMulti fetch the records and BuildMulti decode them,
 * then places the host and lets CMulti::Move place the pieces. The host holds the multi in pMulti;
 * its placed flag is cleared by a build and set by a move.
 */
#include "world/mzuderinager.h"

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "foundation/bytecursor.h"
#include "world/dhdcache.h"
#include "world/dynamicobj.h"
#include "world/multi.h"
#include "world/obj.h"
#include "world/objectmanager.h"

namespace {

bool StandsAt(const CDynamicObj* host, const Coords& position)
{
    return host->locX == position.x && host->locY == position.y && host->locZ == position.z;
}

void PlaceHost(CDynamicObj* host, const Coords& position)
{
    if (host->inVoid == 0)
        host->ToVoid();
    host->ToWorld(position);
}

}  // namespace

void MzudeRinager::startup()
{
    EKReport::message("MzudeRinager::startup: begin.\n");
}

void MzudeRinager::shutdown() {}

void MzudeRinager::HandleMultiMove(CDynamicObj* host, const Coords& position, int multiNumber)
{
    if (host->pMulti != nullptr && host->pMulti->multiNumber != multiNumber) {
        delete host->pMulti;
        host->pMulti = nullptr;
    }
    // Without records the host is still placed, alone and with pMulti null.
    if (host->pMulti == nullptr && MakeIntoMulti(multiNumber, host) == 0) {
        PlaceHost(host, position);
        return;
    }
    CMulti* const multi = host->pMulti;
    const bool inWorld = host->inVoid == 0 && host->containedBy == nullptr;
    // An update that changes nothing ends here, which spares taking each piece out of the world
    // and back in. A freshly built multi has placed 0 and so gets past this test even when the
    // host has not moved.
    if (multi->placed != 0 && host->inList != 0 && inWorld && StandsAt(host, position))
        return;
    PlaceHost(host, position);
    multi->Move(position);
}

int MzudeRinager::MakeIntoMulti(int multiNumber, CDynamicObj* host)
{
    std::int32_t length = 0;
    const std::uint8_t* records = CDHDCache::GetCacheItem(MULTI_IDX, MULTI_MUL, multiNumber, &length, nullptr);
    if (records == nullptr || length <= 0)
        return 0;
    BuildMulti(multiNumber, host, records, static_cast<std::size_t>(length));
    return 1;
}

void MzudeRinager::BuildMulti(int multiNumber, CDynamicObj* host, const std::uint8_t* records, std::size_t length)
{
    delete host->pMulti;
    host->pMulti = EK_NEW CMulti(multiNumber);
    // Only whole records are read: a length of 30 leaves 24 bytes, two records.
    ByteCursor cursor(records, length - length % RECORD_BYTES);
    for (std::size_t index = 0; cursor.Remaining() >= RECORD_BYTES; ++index) {
        const std::uint16_t graphic = cursor.U16();
        const std::int16_t x = cursor.I16();
        const std::int16_t y = cursor.I16();
        const std::int16_t z = cursor.I16();
        const std::uint32_t flags = cursor.U32();
        if (index == 0) {
            // Record 0 only changes the host's picture; its offsets and flags are ignored.
            host->objectType = graphic & CObj::GRAPHIC_MASK;
        } else if (flags == SHOWN_PIECE) {
            CObj* piece = NewMultiPieceObj(graphic);
            host->pMulti->AddComponent(piece, x, y, z);
            CObjectManager::AddMultiComp(piece);
        }
    }
    host->pMulti->placed = 0;
}
