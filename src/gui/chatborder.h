#pragma once
// ChatBorder: one edge of a chat-style frame, a gump art tiled along the edge.

#include "gui/chatcontrol.h"

class ChatBorder : public ChatControl {
public:
    static constexpr const char* FRAME_TAG = "ChatBorder frame0";

    // A 1 x 1 piece linked as the parent's topmost child.
    explicit ChatBorder(CGump* parent);

    // Places the piece at (x, y) of its parent and rebuilds it: the art's size with its height
    // (vertical) or its width (horizontal) replaced by `length`, the art tiled along it.
    void Redraw(int vertical, int art, int x, int y, int length);
};
