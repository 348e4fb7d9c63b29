#pragma once
// The speech line: the text the player types, its speech mode and its display window.

#include <cstdint>

class CInputGump;

class CInputWindow {
public:
    static constexpr int TEXT_BYTES = 264;

    CInputWindow();
    virtual ~CInputWindow() = default;
    CInputWindow(const CInputWindow&) = delete;
    CInputWindow& operator=(const CInputWindow&) = delete;

    void Init();
    // A typed character that no window took.
    void HandleChar(int ch);
    // A translated key (virtual-key code and long parameter) that no window or macro took.
    void HandleKeyDown(unsigned int code, unsigned int longParam);
    // Redraws the line (its look shows whether it has the keyboard).
    void DrawTextLine();
    // Answers the pending text prompt of the server (ok 0 cancels) and empties the line.
    void DoTextEntry(int ok, const char* text);

    std::int32_t length = 0;
    char text[TEXT_BYTES] = {};
    std::int32_t mode = 0;
    // Made at the first drawing; null before.
    CInputGump* display = nullptr;
    char lastText[TEXT_BYTES] = {};
    std::int32_t lastMode = 0;
};
