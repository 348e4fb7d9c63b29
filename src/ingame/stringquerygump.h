#pragma once
// CStringQueryGump: the server's text query (0xAB), a modal window: a prompt, a description, a
// text or number field that has the keyboard, OK and, when the query may be cancelled, Cancel.
// OK (or Enter) answers the server (0xAC) with the field's text, Cancel (or Escape, only when it
// may be cancelled) with the text and 0; each closes the query. A query of another style has no
// field and answers an empty text.

#include <cstdint>

#include "gui/gump.h"

class CInputControl;

class CStringQueryGump : public CGump {
public:
    static constexpr const char* NAME = "Stringquery gump";
    static constexpr const char* FRAME_TAG = "stringquery frame0";
    static constexpr int FRAME_ART = 1140;
    static constexpr int FIELD_ART = 1141;
    static constexpr int X = 121;
    static constexpr int Y = 102;
    static constexpr std::uint8_t STYLE_TEXT = 1;
    static constexpr std::uint8_t STYLE_NUMBER = 2;
    static constexpr std::uint8_t MAY_CANCEL = 1;
    // The longest text a text field takes.
    static constexpr int MAX_TEXT_LIMIT = 187;

    // The query `queryId` of object `serial`; `flags` bit 0 when it may be cancelled; `limit` the
    // longest text (cut to MAX_TEXT_LIMIT) or the largest number. Needs FRAME_ART. Makes itself the
    // modal window; the caller links it.
    CStringQueryGump(std::uint32_t serial, std::uint16_t queryId, const char* prompt, std::uint8_t flags,
                     std::uint8_t style, std::int32_t limit, const char* description);
    // Clears CGumpManager::modalGump when it is this window.
    ~CStringQueryGump() override;

    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleCapturedMouseMove(int, int) override {}
    void MouseUpdate() override {}
    void HandleEnter() override;
    void HandleEscape() override;
    bool IsDisposable() override { return false; }

    // The answer (OK 1, Cancel 0) with the field's text, a number field's as "%d"; the window
    // closes.
    void Answer(std::uint8_t ok);

    std::int32_t pressed = 0;
    std::uint32_t serial;
    std::uint16_t queryId;
    std::uint8_t style;
    std::uint8_t flags;
    CInputControl* field = nullptr;

private:
    void DrawTexts(const char* prompt, const char* description);
    void MakeField(std::int32_t limit);
    void MakeButtons();
};
