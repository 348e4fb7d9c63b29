/*
 * Carries an object through its life: taken from the pool or constructed in the void, put into the
 * world by ToWorld, taken out by ToVoid, and given back by Release or destroyed. ToWorld and
 * ToVoid mirror each other over the world, draw, animation, foliage and light lists, with inVoid
 * telling which of them may be called next. Properties such as height, name and art are looked up
 * in the tile data through objectType and increment, and overhead texts hang in a chain from
 * pBarks.
 */
#include "world/obj.h"

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "platform/platform.h"
#include "world/objectmanager.h"
#include "world/objectpool.h"
#include "world/objecttexts.h"
#include "world/objectwindows.h"
#include "world/player.h"
#include "world/tiledata.h"
#include "foundation/assertion.h"
#include "world/worldview.h"

std::int32_t numStatics = 0;
std::int32_t maxStatics = 0;
bool inNewStatic = false;

namespace {

constexpr int STATIC_BLOCK_SIZE = 512;
constexpr int ITEM_ART_BASE = 16384;
constexpr int MAX_TEXTS_BEFORE_NEW = 2;
constexpr std::uint16_t SINGLE_ART_AMOUNT = 1;
constexpr std::uint16_t SMALL_PILE_AMOUNT = 5;

// The pool links its objects through pNextObj, the same field the world list uses, so an object
// must be out of the world before it is given back.
ObjectPool<CObj, STATIC_BLOCK_SIZE, &CObj::pNextObj> staticPool(
    inNewStatic, numStatics, maxStatics,
    "NewStaticObj: either pointer '&(p[i])' is not valid, or the data it points to is not valid. the program "
    "may crash!\n");

int CountTexts(const CBarkGump* newest)
{
    int count = 0;
    for (; newest != nullptr; newest = ObjectTexts::Older(newest))
        ++count;
    return count;
}

CBarkGump* OldestText(CBarkGump* newest)
{
    while (newest != nullptr && ObjectTexts::Older(newest) != nullptr)
        newest = ObjectTexts::Older(newest);
    return newest;
}

}  // namespace

CObj::CObj()
{
    if (!MemoryManager::validateRawPointer(this, validWord, __FILE__, __LINE__))
        EKReport::error("CObj::CObj: either pointer 'this' is not valid, or the data it points to is not valid. the "
                        "program may crash!\n");
    // Objects built as part of a pool block skip Init here; TakePooledObj runs it each time one is
    // handed out.
    if (!inNewStatic)
        Init();
}

CObj::~CObj()
{
    // During program shutdown the object touches neither lists nor texts.
    if (programShutdown != 0)
        return;
    // Any derived part is already destroyed at this point, so the CObj form is named outright.
    if (inVoid == 0)
        CObj::ToVoid();
    DeleteBarks();
    if ((flags & FLAG_MULTI_COMP) != 0)
        CObjectManager::RemoveMultiComp(this);
}

void CObj::Init()
{
    pNextObj = pPrevObj = nullptr;
    pNextLight = pPrevLight = nullptr;
    pNextAnim = pPrevAnim = nullptr;
    pNextFoliage = pPrevFoliage = nullptr;
    pNextMultiComp = pPrevMultiComp = nullptr;
    pBarks = nullptr;
    objectType = 0;
    increment = 0;
    amount = 0;
    hue = 0;
    direction = 0;
    foliagePopped = 0;
    flags = 0;
    inVoid = 1;
    inLightList = 0;
    locX = -1;
    locY = -1;
    locZ = 0;
}

void CObj::Release()
{
    --numStatics;
    // Everything that links to the object must let go before Give: the next use starts with Init,
    // which clears the link fields without unlinking the neighbours.
    if (inVoid == 0)
        ToVoid();
    DeleteBarks();
    if (IsMultiComp())
        CObjectManager::RemoveMultiComp(this);
    staticPool.Give(this);
}

std::uint32_t CObj::GetFlags() const
{
    return GetItemTile(TileNumber()).flags;
}

void CObj::ToVoid()
{
    EK_ASSERT(!inVoid);
    if (inList != 0)
        RemoveFromDrawList();
    LeaveWorldLists();
    CObjectManager::RemoveFromWorld(this);
    inVoid = 1;
}

void CObj::LeaveWorldLists()
{
    // This reads the record of objectType without increment, as ToWorld does, so a change of
    // increment between the two calls cannot leave the object in the animation list.
    if ((GetItemTile(objectType).flags & TileFlag::ANIMATED) != 0)
        CObjectManager::RemoveAnim(this);
    if (inLightList != 0)
        CObjectManager::RemoveLight(this);
    if ((GetFlags() & TileFlag::FOLIAGE) != 0)
        CObjectManager::RemoveFoliage(this);
}

int CObj::GetHeight() const
{
    return GetItemTile(TileNumber()).height;
}

int CObj::GetSurfaceElev() const
{
    const int height = GetHeight();
    // At z 10 with height 5 the top is 15, or 12 for a bridge, as the half is rounded down.
    return locZ + ((GetFlags() & TileFlag::BRIDGE) != 0 ? height / 2 : height);
}

int CObj::GetValue() const
{
    return GetItemTile(TileNumber()).value;
}

int CObj::GetArtNumber() const
{
    if (objectType > ITEM_ART_BASE)
        return -1;
    if (!HasGenericArt())
        return TileNumber() + ITEM_ART_BASE;
    // Generic art has three consecutive pictures and ignores increment. Graphic 3821 gives 20205
    // for an amount of 0 or 1, 20206 for 2 to 5 and 20207 from 6 up.
    if (amount <= SINGLE_ART_AMOUNT)
        return objectType + ITEM_ART_BASE;
    if (amount <= SMALL_PILE_AMOUNT)
        return objectType + ITEM_ART_BASE + 1;
    return objectType + ITEM_ART_BASE + 2;
}

const std::uint16_t* CObj::GetArt() const
{
    const int number = GetArtNumber();
    return number >= 0 ? WorldView::GetArtAddress(number) : nullptr;
}

bool CObj::DrawShifted() const
{
    // Generic art is left out because its picture already changes with the amount.
    return (GetFlags() & TileFlag::STACKABLE) != 0 && !HasGenericArt() && amount > 1;
}

bool CObj::HasGenericArt() const
{
    return CObjectManager::HasGenericArt(objectType);
}

bool CObj::IsBlood() const
{
    return IsBloodType(TileNumber());
}

bool CObj::IsFlesh() const
{
    return IsFleshType(TileNumber());
}

void CObj::ToWorld(Coords position)
{
    EK_ASSERT(inVoid);
    CObjectManager::AppendToWorld(this);
    // The position is set before AddToDrawList, which sorts the object by its altitude.
    locX = position.x;
    locY = position.y;
    locZ = position.z;
    inVoid = 0;
    AddToDrawList();
    if ((GetItemTile(objectType).flags & TileFlag::ANIMATED) != 0)
        CObjectManager::AddAnim(this);
    const std::uint32_t tileFlags = GetFlags();
    if ((tileFlags & TileFlag::FOLIAGE) != 0)
        CObjectManager::AddFoliage(this);
    // The inLightList test keeps an object already in the light list from being added twice.
    if ((tileFlags & TileFlag::LIGHT_SOURCE) != 0 && inLightList == 0)
        CObjectManager::AddLight(this);
    // The player's personal light is added to the ambient level on entering the world, and the
    // radar and screen are redrawn to show it.
    if (this == pPlayerObject && pPlayerObject->personalLightLevel != 0) {
        ambientLightLevel += pPlayerObject->personalLightLevel;
        ObjectWindows::RedrawRadar();
        WorldView::InvalidateScreen();
    }
}

const char* CObj::GetName() const
{
    const bool plural = (GetFlags() & TileFlag::STACKABLE) != 0 && amount > 1;
    return GetPluralizedName(TileNumber(), plural ? 1 : 0);
}

void CObj::Bark(const char* text, int theHue, int font, CGump* owner, int nonDisposable)
{
    // Reducing comes before showing, so at most three texts stand afterwards unless some of the
    // older ones are non-disposable.
    ReduceBarks();
    ObjectTexts::Show(this, text, theHue, font, owner, nonDisposable);
}

void CObj::EBark(const char* text, int theHue, int font, CGump* owner)
{
    EraseBarks();
    ObjectTexts::Show(this, text, theHue, font, owner, 0);
}

void CObj::BarkUnicode(const std::uint16_t* text, int theHue, int font, const char* language, CGump* owner)
{
    ReduceBarks();
    ObjectTexts::ShowUnicode(this, text, theHue, font, language, owner);
}

void CObj::EBarkUnicode(const std::uint16_t* text, int theHue, int font, const char* language, CGump* owner)
{
    EraseBarks();
    ObjectTexts::ShowUnicode(this, text, theHue, font, language, owner);
}

void CObj::EraseBarks()
{
    CBarkGump* text = pBarks;
    while (text != nullptr) {
        // The older neighbour is read first, since the text may be deleted before the loop moves
        // on.
        CBarkGump* const older = ObjectTexts::Older(text);
        if (!ObjectTexts::IsNonDisposable(text))
            ObjectTexts::Delete(text);
        text = older;
    }
}

void CObj::ReduceBarks()
{
    // With five texts the loop runs three times and leaves two. Each pass starts again from pBarks
    // at the oldest text and steps towards newer ones past those that are non-disposable; when it
    // finds no other, reducing stops early.
    for (int count = CountTexts(pBarks); count > MAX_TEXTS_BEFORE_NEW; --count) {
        CBarkGump* victim = OldestText(pBarks);
        while (victim != nullptr && ObjectTexts::IsNonDisposable(victim))
            victim = ObjectTexts::Newer(victim);
        if (victim == nullptr)
            return;
        ObjectTexts::Delete(victim);
    }
}

void CObj::DeleteBarks()
{
    ObjectTexts::DeleteChain(pBarks);
}

namespace {

// An object of the static pool made anew, in the void, of the graphic with its top bits cleared.
CObj* TakePooledObj(std::uint16_t graphic)
{
    CObj* object = staticPool.Take();
    // Init comes before the graphic is stored because it zeroes objectType too. It also wipes what
    // an earlier use left in the object. A graphic of 16389 is stored as 5.
    object->Init();
    object->objectType = graphic & CObj::GRAPHIC_MASK;
    return object;
}

}  // namespace

CObj* NewMultiPieceObj(std::uint16_t graphic)
{
    CObj* object = TakePooledObj(graphic);
    // The flag is set after Init, which clears flags; Release and the destructor later use it to
    // take the piece off the multi-component list.
    object->SetMultiComp();
    return object;
}

CObj* NewStaticObj(std::uint16_t graphic)
{
    CObj* object = TakePooledObj(graphic);
    const ITEM_TILE_DATA& tile = GetItemTile(object->objectType);
    // Only the low 16 bits of the tile's amount word are kept, the width of the amount field.
    object->amount = static_cast<std::uint16_t>(tile.amountWord & 0xFFFF);
    object->hue = tile.hueWord;
    return object;
}
