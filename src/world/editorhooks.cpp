/*
 * Empty bodies let callers link without an editor; the parameters stay unnamed because nothing
 * reads them, and since no call changes state, their order is free.
 */
#include "world/editorhooks.h"

int HandleMapMouseUpdate()
{
    return 0;
}

int HandleMapCapturedMouseMove(int, int)
{
    return 0;
}

int HandleMapMouseMove(int, int)
{
    return 0;
}

int HandleMapRButtonUp(int, int)
{
    return 0;
}

int HandleMapRButtonDown(int, int)
{
    return 0;
}

int HandleMapLButtonUp(int, int)
{
    return 0;
}

int HandleMapLButtonDown(int, int)
{
    return 0;
}

void HandleMoveStatic(int, int, signed char) {}

int ClickDragStatics()
{
    return 0;
}

int SnapDraggedObjects()
{
    return 0;
}

void DeleteGumpArt(int) {}
