#pragma once
// The text control: one render string laid out in the window, aligned or
// sizing the label to itself, in one colour with a black outline or in runs
// of colours built on the font manager's shared buffer, shown at once or
// revealed by the render string's draw count with event 190 once the reveal
// is complete. A label never takes a touch. Pooled 128 per block.
#include <cstdint>

#include "XUI/Control/XPooledWindow.h"

class XLabel;
class XRenderString;

template <>
struct XMemPoolBlock<XLabel> {
    static constexpr uint16_t value = 128;
};

class XLabel : public XPooledWindow<XLabel> {
public:
    static constexpr const char* kControlName = "XLabel";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToLabel";
    static constexpr uint8_t ALIGN_CENTRE = 1;
    static constexpr size_t kMaxTextBytes = 255;  // of a UTF-8 text from a script or a layout
    static constexpr uint8_t kRevealFrames = 30;  // draws over which `speed` characters show

    XLabel();
    ~XLabel() override;

    bool OnCreate() override;
    int ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    bool InitByXml(tinyxml2::XMLElement* element) override;
    void OnFrame() override;
    void OnDraw(float x, float y, float scale, uint8_t alpha) override;
    void setText(const char* utf8) override;
    void setTextByGB2132(const char* gbk) override;
    void setTextByUnicode(const char* utf16) override;
    void ReleaseOwned();

    void setTextAutoScale(const char* utf8);
    void setTextByGB2132AutoScale(const char* gbk);
    void setTextByUnicodeAutoScale(const char* utf16);
    void addBegin();
    void addText(const char* utf8, uint8_t r, uint8_t g, uint8_t b);
    void addTextByUnicode(const char* utf16, uint8_t r, uint8_t g, uint8_t b);
    void addEnd(uint8_t size, uint8_t space);
    void addEndAutoScale(uint8_t size, uint8_t space);
    void setTextColor(uint8_t r, uint8_t g, uint8_t b);
    void ChangeColor(uint8_t r, uint8_t g, uint8_t b);
    void setFontSize(uint8_t size);
    uint8_t getFontSize() const;
    void setHorizontalAlignment(uint8_t alignment);
    uint8_t getHorizontalAlignment() const;
    void setVerticalAlignment(uint8_t alignment);
    uint8_t getVerticalAlignment() const;
    void setMulti(bool multi);
    void setIsMB(bool outline);
    void setSpace(uint8_t space);
    void SetAddPerSec(uint8_t speed, int16_t delay);
    void ShowAll();
    bool IsShowAll() const;

    XRenderString* m_pRenderString;  // owned; null: no text
    uint8_t m_byFontSize;            // of the next single-colour text
    uint8_t m_byHAlign;              // 0 left, 1 centre, 2 right
    uint8_t m_byVAlign;              // 0 top, 1 centre, 2 bottom
    uint8_t m_bySpace;               // extra pixels between lines
    bool m_bMulti;                   // wrap at the label's width
    bool m_bMB;                      // black outline
    float m_fTextX;                  // the text's bottom-left corner inside the label
    float m_fTextY;
    float m_fR;                      // colour of the next text, 0 to 255
    float m_fG;
    float m_fB;
    uint8_t m_byAddPerSec;           // typewriter speed; 0: none
    uint8_t m_byAdding;              // 255 while a reveal waits for its event
    int16_t m_wShowAllDelay;         // ticks from the full reveal to 190; 0 or less: none

private:
    // How a made text takes its place: aligned in the label or sizing it.
    enum class XFit { Align, AutoScale };

    void Prepare();
    XRenderString* Make(const char* utf16);
    void EndRich(uint8_t size, uint8_t space, XFit fit);
    bool Adopt(XRenderString* text, XFit fit);
    void SetFormat();
    void StartReveal();
    void Fit(XFit fit);
    void Align();
    void TickReveal();
    bool InitText(const char* utf8);
};
