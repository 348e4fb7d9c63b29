#pragma once
// CDumbGump: a passive picture (a bitmap, gump art or world art) that no click reaches and Escape
// never closes; its children are not drawn. The creator sets drawArt and translucent after
// construction: with drawArt the run-length world art `worldArt` is drawn instead of the bitmap,
// with translucent the bitmap is blended three quarters over what lies under it.

#include <cstdint>

#include "gui/gump.h"

class CDumbGump : public CGump {
public:
    static constexpr const char* NAME = "dumb gump";
    static constexpr const char* FRAME_TAG = "dumb frame0";

    // A width x height picture at (x, y); `pixels`, when not null, are width x height pixels
    // copied into it, then gump art `gumpArt` (unless -1) is copied over them. The parent is not
    // stored: the caller links the picture.
    CDumbGump(int x, int y, CGump* parent, int width, int height, int worldArt, const std::uint16_t* pixels,
              int gumpArt);

    void DrawGump(RECT* clip) override;
    bool InThisGump(int, int) override { return false; }
    bool IsDisposable() override { return false; }
    bool IsDumbGump() override { return true; }

    std::int32_t drawArt = 0;
    std::int32_t translucent = 0;
    std::int32_t worldArt;
};
