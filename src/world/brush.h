#pragma once
// The placement brush: a preview of a multi or of a list of objects as ghost objects under the
// pointer. This client never makes one: brushManager and currentBrush stay null, and the code
// that would use a brush (the target packets, the map window's click, the dirty-rectangle pass)
// tests them and passes over it.

class BrushManager;
class CBrush;

extern BrushManager* brushManager;
extern CBrush* currentBrush;
