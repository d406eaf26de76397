#pragma once
// The stage of the UI manager's tests: the sprite stage (headless GL, a
// director driven frame by frame, a pack of pictures) on a 64 x 48 design
// screen, with a node that draws the manager inside the frame, the event
// functions in Lua for handlers that count, and windows made for the test.
// All of the manager's state that the tests change goes back afterwards:
// layers, layer events, names, the guide, waiting, keyboard, edition, state.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../XSprite/SpriteStage.h"
#include "Game/XGameStateManger.h"
#include "XBase/XScreenGlobals.h"
#include "XEvent/XEventLua.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XTable/XEdition.h"
#include "XUI/Control/XLabel.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XUIManger.h"
#include "engine/2d/Node.h"
#include "engine/base/Touch.h"
#include "engine/script/LuaEngine.h"
#include "support/LogCapture.h"
#include "support/LuaEval.h"

namespace xtest {

// A window that takes a touch inside its own rectangle when none of its
// children does, and counts what the manager and its parent hand it.
class ProbeWindow : public XBaseWindow {
public:
    ProbeWindow() { OnCreate(); }

    int ccTouchBegan(eng::Touch* touch, eng::Event* event) override {
        ++m_nBegan;
        m_pLastTouch = touch;
        m_nLastId = touch->getID();
        m_stLast = touch->getLocationInView();
        if (!IsShown() || !Inside(m_stLast)) return 0;
        if (XBaseWindow::ccTouchBegan(touch, event)) return 1;
        return m_byTouchEnable && m_bTakes ? 1 : 0;
    }
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override {
        ++m_nMoved;
        m_stLast = touch->getLocationInView();
        XBaseWindow::ccTouchMoved(touch, event);
    }
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override {
        ++m_nEnded;
        m_stLast = touch->getLocationInView();
        XBaseWindow::ccTouchEnded(touch, event);
    }
    void OnFrame() override {
        ++m_nFrames;
        XBaseWindow::OnFrame();
    }
    void OnDraw(float x, float y, float scale, uint8_t alpha) override {
        ++m_nDrawn;
        if (m_fnOnDraw) m_fnOnDraw();
        XBaseWindow::OnDraw(x, y, scale, alpha);
    }
    void OnShow() override { ++m_nShown; }
    void OnHide() override { ++m_nHidden; }
    void OnReLoad() override { ++m_nReLoaded; }

    bool Inside(const eng::Vec2& p) const {
        return p.x >= m_fX && p.x <= m_fX + m_fW && p.y >= m_fY && p.y <= m_fY + m_fH;
    }

    bool m_bTakes = true;  // false: declines like a plain window
    std::function<void()> m_fnOnDraw;  // run as the window is drawn
    int m_nBegan = 0, m_nMoved = 0, m_nEnded = 0, m_nFrames = 0, m_nDrawn = 0;
    int m_nShown = 0, m_nHidden = 0, m_nReLoaded = 0;
    eng::Vec2 m_stLast;
    const eng::Touch* m_pLastTouch = nullptr;  // of the last begin
    int m_nLastId = -1;
};

class UIMangerStage : public SpriteStage {
protected:
    static constexpr uint16_t kScreenW = 64;
    static constexpr uint16_t kScreenH = 48;

    UIMangerStage()
        : SpriteStage(kScreenW, kScreenH, eng::Size(kScreenW, kScreenH)),
          L(eng::LuaEngine::getInstance()->getLuaState()),
          m_wScreenW(SCR_W),
          m_wScreenH(SCR_H),
          m_wEdition(g_wChannelNum),
          m_byState(XGameStateManger::m_byState) {
        SCR_W = kScreenW;
        SCR_H = kScreenH;
        g_wChannelNum = 0;
        tolua_XEvent_open(L);
        run("hits = {}");
        auto* node = new DrawNode;
        Show(node);
        node->release();
    }

    ~UIMangerStage() override {
        XUIManger::ResetGuild();
        ClearLayers();
        for (uint32_t& id : XUIManger::m_aunLayerEvent) id = 0;
        XUIManger::m_byWaiting = 0;
        XUIManger::m_fRotation = 0.0f;
        XUIManger::m_pIMEControl = nullptr;
        XUIManger::m_byTouchBegin = 0;
        XUIManger::m_nPanelNum = 0;
        if (XUIManger::m_pWaitingSpr) XUIManger::m_pWaitingSpr->cleanup();
        XUIManger::m_pWaitingSpr = nullptr;
        for (const std::string& name : m_aNames) XUIManger::m_HashControl.Del(name.c_str());
        XEventManger::Clear();
        eng::LuaEngine::purgeInstance();
        XGameStateManger::m_byState = m_byState;
        g_wChannelNum = m_wEdition;
        SCR_W = m_wScreenW;
        SCR_H = m_wScreenH;
    }

    // Every window of every layer unlinked and cleaned up (probes stay allocated).
    static void ClearLayers() {
        for (XLinkManager<XBaseWindow>& layer : XUIManger::m_arrayLayer)
            while (XBaseWindow* top = layer.m_pTail) {
                layer.XLM_DelLinkItem(top);
                top->Cleanup();
            }
    }

    // A plain pooled window at (x, y, w, h), shown, in `parent` or else in
    // UI layer `layer` (on top of it; negative: in none).
    XBaseWindow* Plain(float x, float y, float w, float h, XBaseWindow* parent = nullptr, int layer = 0) {
        return Place(XBaseWindow::Create(), x, y, w, h, parent, layer);
    }
    // A probe window placed the same way; the stage deletes it at the end.
    ProbeWindow* Probe(float x, float y, float w, float h, XBaseWindow* parent = nullptr, int layer = 0) {
        m_aProbes.push_back(std::make_unique<ProbeWindow>());
        return static_cast<ProbeWindow*>(Place(m_aProbes.back().get(), x, y, w, h, parent, layer));
    }
    // Registers the window under a name, as a layout would.
    void Name(XBaseWindow* window, const std::string& name) {
        snprintf(window->m_szInstName, sizeof(window->m_szInstName), "%s", name.c_str());
        XUIManger::m_HashControl.Push(window->m_szInstName, window);
        m_aNames.push_back(name);
    }

    // Touches at a UI point (y from the bottom): the view point has y from the top.
    static void AtUI(eng::Touch& touch, float x, float y) { touch.setTouchInfo(1, x, float(SCR_H) - y); }
    static bool Began(float x, float y) {
        eng::Touch touch;
        AtUI(touch, x, y);
        return XUIManger::ccTouchBegan(&touch, nullptr);
    }
    static void Moved(float x, float y) {
        eng::Touch touch;
        AtUI(touch, x, y);
        XUIManger::ccTouchMoved(&touch, nullptr);
    }
    static void Ended(float x, float y) {
        eng::Touch touch;
        AtUI(touch, x, y);
        XUIManger::ccTouchEnded(&touch, nullptr);
    }

    // A Lua handler of `id` for `filter` that counts into hits[key].
    void Count(int id, uintptr_t filter, const std::string& key) {
        run("hits['" + key + "'] = 0 RegEvent(" + std::to_string(id) + ", function() hits['" + key + "'] = hits['" +
            key + "'] + 1 end, " + std::to_string(filter) + ")");
    }
    int Hits(const std::string& key) { return std::stoi(eval("hits['" + key + "'] or 0")); }

    void run(const std::string& chunk) { RunChunk(L, chunk); }
    std::string eval(const std::string& expression) { return EvalText(L, expression); }

    static uint32_t FreeLabels() { return XMemPool<XLabel>::GetMemPoolInst()->GetFreeCount(); }

    lua_State* L;
    LogCapture m_log;

private:
    // Draws the UI as the states do, inside the director's frame.
    class DrawNode : public eng::Node {
    public:
        void draw() override { XUIManger::OnDraw(0.0f, 0.0f, 1.0f, 255); }
    };

protected:
    // Shown, in `parent` or else on top of UI layer `layer` (negative: in none).
    static XBaseWindow* Place(XBaseWindow* window, float x, float y, float w, float h, XBaseWindow* parent,
                              int layer) {
        if (!window) return nullptr;
        window->m_fX = x;
        window->m_fY = y;
        window->SetSize(w, h);
        window->ShowWindow(true);
        if (parent)
            parent->AddChild(window);
        else
            window->SetLayer(int8_t(layer));
        return window;
    }

private:
    uint16_t m_wScreenW, m_wScreenH, m_wEdition;
    uint8_t m_byState;
    std::vector<std::string> m_aNames;
    std::vector<std::unique_ptr<ProbeWindow>> m_aProbes;
};

}  // namespace xtest
