#pragma once
// The one-line text entry: a tap inside takes the input method (the soft
// keyboard opens), typed UTF-8 is appended to a buffer of at most 255 bytes,
// the back key removes the last character, Enter or a tap elsewhere gives the
// input method up. It shows its input, stars in password mode, or a
// placeholder while empty, clipped to itself with the text's end in view and
// a blinking caret while focused. The engine's text field is its third base:
// the input method calls its delegate operations on the GL thread.
//
// Focus is the window's touch capture byte (m_byChildTouch), so a clearing of
// the capture ends it silently; while focused the field is the UI manager's
// input control. Pooled 4 per block; no ToBaseWindow in its class table.
#include <cstdint>

#include "XUI/Control/XPooledWindow.h"
#include "engine/text/TextFieldTTF.h"

class XInputText;
class XRenderString;

template <>
struct XMemPoolBlock<XInputText> {
    static constexpr uint16_t value = 4;
};

class XInputText : public XPooledWindow<XInputText>, public eng::TextFieldTTF {
public:
    static constexpr const char* kControlName = "XInputText";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToInputText";
    static constexpr bool kLuaToBase = false;
    static constexpr uint16_t kMaxBytes = 255;   // of the input and the placeholder
    static constexpr uint8_t kFontSize = 24;     // the glyph cache's own size
    static constexpr uint8_t kBlinkDraws = 30;   // a caret cycle; shown in its first half
    static constexpr uint8_t kDimAlpha = 64;     // the placeholder while the keyboard is open

    XInputText();
    ~XInputText() override;

    void OnException(const char* file, int line, const char* text) override;
    bool OnCreate() override;
    void OnRelease() override;
    int ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    bool InitByXml(tinyxml2::XMLElement* element) override;
    void OnDraw(float x, float y, float scale, uint8_t alpha) override;
    void setText(const char* utf8) override;
    void ReleaseOwned();

    // The delegate's operations, then the field's own.
    const char* getContentText() override;
    void insertText(const char* text, int len) override;
    void deleteBackward() override;
    void keyboardWillShow() override {}
    void keyboardDidShow() override {}
    void keyboardWillHide() override {}
    void keyboardDidHide() override {}
    void didAttachWithIME() override;
    void didDetachWithIME() override;
    const char* getString() override;
    virtual const char* GetText();

    void SetText(const char* utf8);
    void SetStr(const char* utf8);
    void Clear();
    bool IsFocused() const { return m_byChildTouch != 0; }

    char m_szPlaceholder[kMaxBytes + 1];  // UTF-8, shown while the input is empty
    int16_t m_wCaretX;                    // from the field's left edge
    int16_t m_wTextOffY;                  // the text's bottom inside the field
    int16_t m_wTextOffX;                  // 0, or negative when the text is wider
    char m_szInput[kMaxBytes + 1];        // UTF-8
    uint16_t m_wInputLen;                 // bytes in m_szInput
    XRenderString* m_pRenderString;       // owned: the input, its stars or the placeholder
    bool m_bPassword;
    uint8_t m_byBlink;                    // 0 to 29, a step per draw
    uint8_t m_byCaretR;
    uint8_t m_byCaretG;
    uint8_t m_byCaretB;

private:
    void SetLable(const char* utf8);
    void ShowInput();
    void PlaceCaret();
    void PlaceTextY();
    void Focus();
    void Unfocus();
    void KeepPlaceholder(const char* utf8);
    void DrawCaret(float x, float y, float scale);
};
