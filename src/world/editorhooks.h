#pragma once
// The hooks of the map and art editors that this client does not have: the world view's mouse
// handlers ask the editor first (it never takes the event), dropped objects would be moved as
// statics or snapped to the grid, and the gump-art browser could delete art. Each does nothing
// and answers 0.

int HandleMapMouseUpdate();
int HandleMapCapturedMouseMove(int x, int y);
int HandleMapMouseMove(int x, int y);
int HandleMapRButtonUp(int x, int y);
int HandleMapRButtonDown(int x, int y);
int HandleMapLButtonUp(int x, int y);
int HandleMapLButtonDown(int x, int y);
void HandleMoveStatic(int x, int y, signed char z);
int ClickDragStatics();
int SnapDraggedObjects();
void DeleteGumpArt(int id);
