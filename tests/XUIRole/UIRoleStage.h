#pragma once
// The stage of the UI role view's tests: the role stage's tables and hand-made
// act animations (role 1 and NPC 5, acts 0, 2 and 20 of many frames each, so
// that no act ends during a walk), with the event and UI classes on its Lua
// state. Scripts make the view `v`; its events are heard by its object id.
#include <gtest/gtest.h>

#include <string>

#include "../XRole/RoleStage.h"
#include "Game/XGameStateManger.h"
#include "XEvent/XEventLua.h"
#include "XUI/Control/XUIRole.h"
#include "XUI/XUILua.h"
#include "support/LuaRefusal.h"

namespace xtest {

class UIRoleStage : public RoleStage {
protected:
    static constexpr int kFrames = 200;

    UIRoleStage() : m_byLoadPerc(g_byLoadPerc) {
        g_byLoadPerc = 100;  // the view's role ticks once loading is done
        RoleTable({{1, {}}, {5, {}}});
        std::string xml = "<R>";
        for (int id : {1, 5}) {
            xml += "<Role id=\"" + std::to_string(id) + "\">";
            for (int act : {0, 2, 20}) {
                const int ani = id * 100 + act;
                m_oAnis.Add(uint16_t(ani), kFrames);
                xml += "<Act id=\"" + std::to_string(act) + "\" aniId=\"" + std::to_string(ani) + "\"/>";
            }
            xml += "</Role>";
        }
        RoleXml(xml + "</R>");
        tolua_XEvent_open(L);
        tolua_XUI_Open(L);
        RunLua("v = XUIRole:ToUIRole(XUIRole:Create()) v:ShowWindow(true) v:SetPosition(20, 30) "
               "ends = 0 RegEvent(XUIROLE_MOVEEND, function(p) ends = ends + 1 end, v:GetObjGuid())");
        m_pView = View("v");
    }
    ~UIRoleStage() override {
        if (m_pView) m_pView->Cleanup();
        g_byLoadPerc = m_byLoadPerc;
    }

    XUIRole* View(const char* global) {
        lua_getglobal(L, global);
        XUIRole* view = static_cast<XUIRole*>(tolua_tousertype(L, -1, nullptr));
        lua_settop(L, 0);
        return view;
    }
    int Ends() { return std::stoi(Eval("ends")); }
    std::string Eval(const std::string& expression) {
        luaL_dostring(L, ("return tostring(" + expression + ")").c_str());
        std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_settop(L, 0);
        return text;
    }
    // Ticks the view as the UI manager does.
    void Tick(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) m_pView->OnFrame();
    }
    XRole* Role() const { return m_pView->m_pRole; }
    static uint16_t FreeRoles() { return XMemPool<XRole>::GetMemPoolInst()->GetFreeCount(); }

    XUIRole* m_pView = nullptr;

private:
    uint8_t m_byLoadPerc;
};

}  // namespace xtest
