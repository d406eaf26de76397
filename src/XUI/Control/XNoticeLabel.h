#pragma once
// The notice banner: a background and a one-line label over it that fade in,
// stand or scroll for a set time, fade out, raise 181 and go. Its phases run
// on the director's clock in milliseconds and move on only when it is drawn.
#include <cstdint>

#include "XUI/Control/XPooledWindow.h"

class XLabel;
class XNoticeLabel;

template <>
struct XMemPoolBlock<XNoticeLabel> {
    static constexpr uint16_t value = 2;
};

class XNoticeLabel : public XPooledWindow<XNoticeLabel> {
public:
    static constexpr const char* kControlName = "XNoticeLabel";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToLabel";

    enum : uint8_t { TYPE_STAND = 0, TYPE_SCROLL = 1 };
    enum : uint8_t { STATE_FADE_IN = 0, STATE_SHOW = 1, STATE_FADE_OUT = 2, STATE_DONE = 3 };
    static constexpr uint8_t DEFAULT_FONT_SIZE = 20;
    static constexpr float SCROLL_PAST = 20.0f;  // how far past the left edge the text runs

    bool OnCreate() override;
    void OnDraw(float x, float y, float scale, uint8_t alpha) override;

    void setNoticeBG(const char* name, float w, float h);
    void setNoticeText(const char* utf8);
    void setNoticeTextByUnicode(const char* utf16);
    void setNoticeLabelType(uint8_t type);
    void setNoticeTime(float ms);
    void setFadeOutTime(float ms);
    void setTextColor(uint8_t r, uint8_t g, uint8_t b);
    void setFontSize(uint8_t size);

    // The children go with the window's clean-up; only the pointers are left.
    void ReleaseOwned();

    uint8_t m_byNoticeType = TYPE_STAND;
    XLabel* m_pLabel = nullptr;
    XBaseWindow* m_pBG = nullptr;
    float m_fNoticeTime = 1.0f;
    float m_fFadeTime = 1.0f;
    float m_fPhaseStart = 0.0f;
    uint8_t m_byNoticeState = STATE_DONE;

private:
    static XBaseWindow* HiddenChild(XBaseWindow* child);
    // The alpha of this draw; moves to the next phase when the current one is over.
    uint8_t PhaseAlpha(float now);
    // Places and shows the label with its new text and starts again from the fade-in.
    void Restart();
    // Starts or ends a phase at `now`.
    void Enter(uint8_t state, float now);
    void PlaceLabel(float x);
};
