#pragma once
// Head plates of 200 x 100 on the UI manager's stage, with the Lua classes of
// the controls open, a VIP icon frame and two title pictures of the image
// maker, and the children's places read back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "XItemWindow/ItemWindowStage.h"
#include "XUI/Control/XControlLua.h"
#include "XUI/Control/XHeadEffect.h"
#include "XUI/Control/XLabel.h"
#include "XUI/XBaseWindowLua.h"

namespace xtest {

class PlateStage : public ItemWindowStage {
protected:
    static constexpr float kW = 200, kH = 100;
    static constexpr float kIconW = 12, kIconH = 40;  // taller than a 20-point name
    static constexpr float kTitleW = 50, kTitleH = 14;
    static constexpr float kPKW = 30, kPKH = 8;

    PlateStage() {
        const std::string icon = Solid("vip.png", int(kIconW), int(kIconH));
        m_szTitle = Solid("title.png", int(kTitleW), int(kTitleH), 0, 255, 0);
        m_szPK = Solid("pk.png", int(kPKW), int(kPKH), 0, 0, 255);
        StartPacks();
        m_szIcon = FrameOf(icon, "vip");
        tolua_XBaseWindow_open(L);
        XControlLua::Open(L);
    }

    // A shown 200 x 100 plate on top of UI layer 0, as roles make them.
    static XHeadEffect* Plate() {
        XBaseWindow* plate = Place(XHeadEffect::Create(), 0, 0, kW, kH, nullptr, 0);
        if (!plate) ADD_FAILURE() << "the plate pool gave nothing";
        return static_cast<XHeadEffect*>(plate);
    }
    // Every part: name, guild, VIP icon and level, title and PK title.
    void Fill(XHeadEffect& plate) const {
        plate.setRoleName("Hero");
        plate.setRoleGuild("Guild");
        plate.setVipResPath(m_szIcon.c_str());
        plate.setVipLevel(3);
        plate.setTitle(m_szTitle.c_str());
        plate.setPKTitle(m_szPK.c_str());
    }
    static std::pair<float, float> At(const XBaseWindow* part) {
        return part ? std::make_pair(part->m_fX, part->m_fY) : std::make_pair(-1.0f, -1.0f);
    }
    // The plate's children from the head, with their places.
    static std::vector<std::pair<const XBaseWindow*, std::pair<float, float>>> Children(const XHeadEffect& plate) {
        std::vector<std::pair<const XBaseWindow*, std::pair<float, float>>> children;
        for (const XBaseWindow* child = plate.m_pHead; child; child = child->m_pLinkNext)
            children.push_back({child, At(child)});
        return children;
    }
    static bool Linked(const XHeadEffect& plate, const XBaseWindow* part) {
        for (const auto& child : Children(plate))
            if (child.first == part) return true;
        return false;
    }
    static uint32_t FreeWindows() { return XMemPool<XBaseWindow>::GetMemPoolInst()->GetFreeCount(); }

    std::string m_szIcon, m_szTitle, m_szPK;
};

}  // namespace xtest
