#pragma once
// What the grid and the list share: a minimum size the container never goes
// below, gaps between the children, a lazy layout (a change marks it, the
// next draw lays the children out) and their tick and draw. A container
// class is XPooledWindow<Itself, XContainerWindow>.
//
// Inside a parent window the container owns its children's visibility: each
// tick shows those that overlap the parent's rectangle and ticks them, and
// hides the others, whatever a script did to them. A container in no window
// (a top window of a layer) neither shows, hides nor ticks its children.
//
// It draws without a clip, an outline or its own back effect, and its
// background picture without the window's tint or the picture's own scale.
#include <cstdint>

#include "XUI/XBaseWindow.h"

class XContainerWindow : public XBaseWindow {
public:
    XContainerWindow();
    ~XContainerWindow() override;
    XContainerWindow(const XContainerWindow&) = delete;
    XContainerWindow& operator=(const XContainerWindow&) = delete;

    bool OnCreate() override;
    void GetSize(float& w, float& h) override;
    // No ended effect is told to the scripts.
    void OnFrame() override;
    void OnDraw(float x, float y, float scale, uint8_t alpha) override;
    // The minimum size; the children are laid out again.
    void SetCalSize(float w, float h) override;
    // Raises the size to the minimum; a raise lays the children out again.
    void CmpCalSize() override;

    uint8_t m_byUpdate;   // the children are laid out before the next draw
    float m_fOffsetX;     // gaps beside and between the children
    float m_fOffsetY;
    float m_fCalW;        // minimum size
    float m_fCalH;

protected:
    bool IsChild(const XBaseWindow* window) const;
    // Takes a child out of the list and, when `bCleanup`, cleans it up,
    // unless its own Cleanup is what takes it out.
    void TakeOut(XBaseWindow& child, bool bCleanup);
    // The child lays itself out (a container child then knows its size) and
    // gives its size.
    static void Measure(XBaseWindow& child, float& w, float& h);

private:
    // Shows and ticks the children that overlap the parent, hides the others.
    void CullChildren(XBaseWindow& parent);
    void DrawBackground(float x, float y, float scale, uint8_t alpha);
};
