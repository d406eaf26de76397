#pragma once
// The stage of the window tests: a Lua state with the event functions whose
// handlers write down what they heard, animations 1 to 6 of a few frames in
// the animation table for the windows' effects, pooled windows that go back to their pool after the test,
// and a probe window that writes its calls into a trace and can run a step of
// the test's own inside any of them. The UI layers are emptied after each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Role/XEffect.h"
#include "XEvent/XEventLua.h"
#include "XEvent/XEventManger.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XUIManger.h"
#include "engine/base/Touch.h"
#include "engine/script/LuaEngine.h"
#include "support/LogCapture.h"
#include "support/RecordingAnimation.h"

namespace xtest {

// A window that writes "<name>.<call>" into a trace and runs `m_fnDuring`
// (when set) inside each traced call, before the base behaviour.
class Probe : public XBaseWindow {
public:
    Probe(std::vector<std::string>& trace, std::string name) : m_rTrace(trace), m_szName(std::move(name)) {
        ShowWindow(true);
    }
    // Probes live on the test's stack: no list keeps a link to one that went.
    ~Probe() override {
        while (m_pHead) XLM_DelLinkItem(m_pHead);
        if (m_pLinkOwner) m_pLinkOwner->XLM_DelLinkItem(this);
    }

    void OnFrame() override {
        Note("frame");
        XBaseWindow::OnFrame();
    }
    void OnDraw(float x, float y, float scale, uint8_t alpha) override {
        Note("draw");
        m_fDrawX = x;
        m_fDrawY = y;
        m_fDrawScale = scale;
        m_byDrawAlpha = alpha;
        XBaseWindow::OnDraw(x, y, scale, alpha);
    }
    // Takes the touch itself when `m_bAccept` and no child took it.
    int ccTouchBegan(eng::Touch* touch, eng::Event* event) override {
        Note("began", touch);
        const int nTaken = XBaseWindow::ccTouchBegan(touch, event);
        if (nTaken || !m_bAccept || !IsShown()) return nTaken;
        const eng::Vec2 point = touch->getLocationInView();
        return point.x >= m_fX && point.x <= m_fX + m_fW && point.y >= m_fY && point.y <= m_fY + m_fH ? 1 : 0;
    }
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override {
        Note("moved", touch);
        XBaseWindow::ccTouchMoved(touch, event);
    }
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override {
        Note("ended", touch);
        XBaseWindow::ccTouchEnded(touch, event);
    }
    void ClearTouch() override {
        Note("clear");
        XBaseWindow::ClearTouch();
    }
    void Cleanup() override {
        Note("cleanup");
        XBaseWindow::Cleanup();
    }
    void OnShow() override { Note("show"); }
    void OnHide() override { Note("hide"); }

    const std::string& Name() const { return m_szName; }
    void Place(float x, float y, float w, float h) {
        m_fX = x;
        m_fY = y;
        m_fW = w;
        m_fH = h;
    }

    std::function<void(Probe&)> m_fnDuring;
    bool m_bAccept = false;
    eng::Vec2 m_stTouch;  // the last point handed in
    int m_nTouchID = -1;
    eng::Vec2 m_stTouchStart;
    float m_fDrawX = 0.0f, m_fDrawY = 0.0f, m_fDrawScale = 0.0f;
    uint8_t m_byDrawAlpha = 0;

private:
    void Note(const char* call, eng::Touch* touch = nullptr) {
        m_rTrace.push_back(m_szName + "." + call);
        if (touch) {
            m_stTouch = touch->getLocationInView();
            m_stTouchStart = touch->getStartLocationInView();
            m_nTouchID = touch->getID();
        }
        if (m_fnDuring) m_fnDuring(*this);
    }

    std::vector<std::string>& m_rTrace;
    std::string m_szName;
};

// A touch at a point of the windows' coordinates.
inline std::unique_ptr<eng::Touch> TouchAt(float x, float y, int id = 7) {
    auto touch = std::make_unique<eng::Touch>();
    touch->setTouchInfo(id, x, y);
    return touch;
}

// A shown plain window from the pool at (x, y), w x h, added to `parent`
// when given; null (the test failed) when the pool or the parent refuses.
inline XBaseWindow* NewWindow(float x, float y, float w, float h, XBaseWindow* parent = nullptr) {
    XBaseWindow* window = XBaseWindow::Create();
    if (!window) {
        ADD_FAILURE() << "the window pool gave nothing";
        return nullptr;
    }
    window->m_fX = x;
    window->m_fY = y;
    window->SetSize(w, h);
    window->ShowWindow(true);
    if (parent && !parent->AddChild(window)) ADD_FAILURE() << "the parent refused the window";
    return window;
}

class WindowStage : public ::testing::Test {
protected:
    static constexpr int kEffectFrames = 3;
    static constexpr uint16_t kEffectAnimations = 6;  // ids 1 to 6

    WindowStage() : L(eng::LuaEngine::getInstance()->getLuaState()) {
        XEventManger::Clear();
        tolua_XEvent_open(L);
        for (uint16_t id = 1; id <= kEffectAnimations; ++id) m_oAnis.Add(id, kEffectFrames);
        Run("heard = {}");
    }
    ~WindowStage() override {
        for (XBaseWindow* window : m_aMade) window->Cleanup();
        for (XLinkManager<XBaseWindow>& layer : XUIManger::m_arrayLayer)
            while (layer.m_pHead) layer.XLM_DelLinkItem(layer.m_pHead);
        XEventManger::Clear();
        eng::LuaEngine::purgeInstance();
    }

    // A touch at a point of the windows' coordinates.
inline std::unique_ptr<eng::Touch> TouchAt(float x, float y, int id = 7) {
    auto touch = std::make_unique<eng::Touch>();
    touch->setTouchInfo(id, x, y);
    return touch;
}

// A shown plain window from the pool at (x, y), w x h, in `parent` when
    // given; it goes back to the pool after the test if nothing cleaned it up.
    XBaseWindow* Make(float x, float y, float w, float h, XBaseWindow* parent = nullptr) {
        XBaseWindow* window = NewWindow(x, y, w, h, parent);
        if (window) m_aMade.push_back(window);
        return window;
    }

    // A Lua handler of `id` filtered by the window (0: unfiltered) that
    // writes the id down.
    void Listen(int id, const void* filter) {
        Run("RegEvent(" + std::to_string(id) + ", function() heard[#heard + 1] = " + std::to_string(id) + " end, " +
            std::to_string(reinterpret_cast<uintptr_t>(filter)) + ")");
    }
    // The ids heard since the last call.
    std::vector<int> Heard() {
        std::vector<int> ids;
        lua_getglobal(L, "heard");
        const int count = static_cast<int>(lua_objlen(L, -1));
        for (int i = 1; i <= count; ++i) {
            lua_rawgeti(L, -1, i);
            ids.push_back(static_cast<int>(lua_tonumber(L, -1)));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        Run("heard = {}");
        return ids;
    }

    void Run(const std::string& chunk) {
        ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
        lua_settop(L, 0);
    }

    static void MoveTo(eng::Touch& touch, float x, float y) { touch.setTouchInfo(touch.getID(), x, y); }

    static uint32_t FreeWindows() { return XMemPool<XBaseWindow>::GetMemPoolInst()->GetFreeCount(); }

    static uint32_t FreeEffects() { return XMemPool<XEffect>::GetMemPoolInst()->GetFreeCount(); }

    // The draws of the window's effect animation.
    std::vector<RecordingAnimation::Drawn>& DrawsOf(uint16_t aniId) { return m_oAnis[aniId].m_aDraws; }

    lua_State* L;
    LogCapture m_log;
    AnimationTableScope m_oAnis;

private:
    std::vector<XBaseWindow*> m_aMade;
};

}  // namespace xtest
