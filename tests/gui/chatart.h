#pragma once
// The chat-style pieces of the chat control, text box and help window tests, in sizes of their
// own (art.h of the set below), and a chat-style owner window that records what its controls
// report.

#include <cstdint>
#include <string>
#include <vector>

#include "artset.h"
#include "gui/chatcontrol.h"
#include "guitest.h"

namespace guitest {

namespace chatart {
constexpr int HORIZONTAL = 2700;  // 30 x 5
constexpr int VERTICAL = 2701;    // 6 x 7
constexpr int UP = 2704;          // 10 x 10, pressed 2705
constexpr int DOWN = 2706;        // 10 x 11, pressed 2707
constexpr int TRACK = 2712;       // 12 x 9
constexpr int THUMB = 2713;       // 10 x 8
constexpr int TILE = 2720;        // 7 x 6, a text box background
}  // namespace chatart

inline const ArtSet& ChatArtSet()
{
    static const ArtSet set({{chatart::HORIZONTAL, {30, 5}},
                             {chatart::VERTICAL, {6, 7}},
                             {chatart::UP, {10, 10}},
                             {chatart::UP + 1, {10, 10}},
                             {chatart::DOWN, {10, 11}},
                             {chatart::DOWN + 1, {10, 11}},
                             {chatart::TRACK, {12, 9}},
                             {chatart::THUMB, {10, 8}},
                             {chatart::TILE, {7, 6}}});
    return set;
}

// A chat-style window of its own size without frames, which records every report.
class RecordingChatGump : public ChatControl {
public:
    RecordingChatGump(int x, int y, int w, int h) : ChatControl(x, y, w, h) {}

    struct View {
        int pos;
        int total;
        int id;
        bool operator==(const View&) const = default;
    };
    struct Press {
        int x;
        int y;
        bool operator==(const Press&) const = default;
    };

    // Hit over its whole rectangle.
    bool InThisGump(int x, int y) override { return x >= 0 && y >= 0 && x < width && y < height; }
    void SetScrollbarPos(int pos, int total, int id) override { views.push_back({pos, total, id}); }
    void HandleScrollButton(int direction, ChatScrollBar*) override { buttons.push_back(direction); }
    void HandleScrollBarMove(int pos, int total, ChatScrollBar*) override { thumbMoves.push_back({pos, total, 0}); }
    void HandleTextSelect(const std::uint16_t* text, ChatControl*) override
    {
        std::u16string chosen;
        for (const std::uint16_t* at = text; at != nullptr && *at != 0; ++at)
            chosen.push_back(static_cast<char16_t>(*at));
        selected.push_back(chosen);
    }
    bool HandleInputString(const std::uint16_t* text, ChatTextBox*) override
    {
        std::u16string line;
        for (const std::uint16_t* at = text; at != nullptr && *at != 0; ++at)
            line.push_back(static_cast<char16_t>(*at));
        entered.push_back(line);
        const bool taken = takeInput;
        if (deleteOnInput)
            delete this;
        return taken;
    }
    void HandleLButtonDown(int x, int y) override { downs.push_back({x, y}); }
    void HandleLButtonUp(int x, int y) override { ups.push_back({x, y}); }

    std::vector<View> views;
    std::vector<int> buttons;
    std::vector<View> thumbMoves;
    std::vector<std::u16string> selected;
    std::vector<std::u16string> entered;
    std::vector<Press> downs;
    std::vector<Press> ups;
    bool takeInput = true;
    bool deleteOnInput = false;
};

inline std::vector<std::uint16_t> Units(const std::u16string& text)
{
    std::vector<std::uint16_t> units(text.begin(), text.end());
    units.push_back(0);
    return units;
}

}  // namespace guitest
