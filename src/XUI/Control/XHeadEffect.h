#pragma once
// The plate over a role's head: the name, the guild name above it, a VIP icon
// with the VIP level left of the name, and a title and a PK title stacked
// above. Every part is a child window placed by UpdatePosition from the
// plate's bottom-left corner; the two labels come with the plate, the rest
// on first use. A part its exhausted pool withheld is left out.
#include <cstdint>

#include "XUI/Control/XPooledWindow.h"
#include "engine/base/Types.h"

class XHeadEffect;
class XLabel;

template <>
struct XMemPoolBlock<XHeadEffect> {
    static constexpr uint16_t value = 50;
};

class XHeadEffect : public XPooledWindow<XHeadEffect> {
public:
    static constexpr const char* kControlName = "XHeadEffect";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToLabel";
    static constexpr uint8_t kFontSize = 20;
    static constexpr float kNameGap = 10.0f;  // between the VIP level and the name
    static constexpr float kRowGap = 5.0f;    // between the rows stacked over the name

    bool OnCreate() override;
    void UpdatePosition() override;
    void SetSize(float w, float h) override;
    void OnFrame() override;
    void OnDraw(float x, float y, float scale, uint8_t alpha) override;
    // A label the plate took and never linked goes back to its pool here.
    void ReleaseOwned();

    void setRoleName(const char* utf8);
    void setRoleGuild(const char* utf8);
    void setGuildColor(uint8_t r, uint8_t g, uint8_t b);
    // A NUL-terminated UTF-16 name, placed alone: the other parts stay where they are.
    void SetRoleNameByUnicode(const char* utf16);
    void setNameColor(uint8_t r, uint8_t g, uint8_t b);
    void setVipResPath(const char* frame);
    // Shown only beside a VIP icon.
    void setVipLevel(uint8_t level);
    void setVipColor(uint8_t r, uint8_t g, uint8_t b);
    void setTitle(const char* path);
    void setPKTitle(const char* path);
    void ClearPKTitle();

    XLabel* m_pNameLabel = nullptr;
    XLabel* m_pGuildLabel = nullptr;
    XLabel* m_pVipLabel = nullptr;
    XBaseWindow* m_pVipWnd = nullptr;
    XBaseWindow* m_pTitleWnd = nullptr;
    XBaseWindow* m_pPKTitleWnd = nullptr;
    float m_fRowW = 0.0f;    // VIP icon, VIP level and the gap before the name
    float m_fTotalH = 0.0f;  // height used so far from the bottom
    eng::Color3B m_stVipColor{255, 204, 0};

private:
    // Font size 20, centred both ways: how every label of the plate writes.
    static void Style(XLabel* label);
    static void Forget(XLabel*& label);
    // Links and shows a label with its new text, then lays the plate out.
    void ShowText(XLabel* label, const char* utf8);
    // A picture part, made on first use: the window, or null when its pool had none.
    XBaseWindow* Picture(XBaseWindow*& part);
    void SetPicture(XBaseWindow*& part, const char* path);
    // Centres a part in a row of its own over what is stacked so far.
    void Stack(XBaseWindow* part);
};
