/*
 * Links an edge piece once at construction; each Redraw then moves it, allocates a frame sized
 * from the art and tiles that frame, in this order.
 */
#include "gui/chatborder.h"

#include "render/gumpart.h"

ChatBorder::ChatBorder(CGump* parent)
{
    PutInGump(parent);
}

void ChatBorder::Redraw(int vertical, int art, int newX, int newY, int length)
{
    x = newX;
    y = newY;
    int artWidth = 0, artHeight = 0;
    GetGumpDimensions(art, &artWidth, &artHeight);
    if (vertical != 0) {
        SetSize(artWidth, length, FRAME_TAG);
        DrawVertLine(CurrentFrame(), art, 0, 0, length);
    } else {
        SetSize(length, artHeight, FRAME_TAG);
        DrawHorzLine(CurrentFrame(), art, 0, 0, length);
    }
}
