#pragma once
// The stage of the role drawing tests that record what was drawn: the role
// stage with role 1, whose act n plays recording animation 100 + n (two
// frames each), a shadow of size 1000 and a name plate height of 40, on a
// dungeon map at the camera's origin.
#include "XRole/RoleStage.h"

#include "XCamera/XCamera.h"

namespace xtest {

class RoleDrawStage : public RoleStage {
protected:
    static constexpr int kPlateAt = 17;
    static constexpr int kShadowAt = 20;
    static constexpr int kPlateH = 40;

    RoleDrawStage() {
        RoleTable({{1, {{kPlateAt, kPlateH}, {kShadowAt, 1000}}}});
        std::string xml = "<R><Role id=\"1\">";
        for (int act = 0; act < XRole::kActs; ++act) {
            m_oAnis.Add(uint16_t(100 + act), 2);
            xml += "<Act id=\"" + std::to_string(act) + "\" aniId=\"" + std::to_string(100 + act) + "\"/>";
        }
        RoleXml(xml + "</Role></R>");
        m_rRole.SetRoleID(1);
        m_oMap.m_nType = XMap::TYPE_IZ;
        m_oMap.AddMapObj(&m_rRole);
        m_rRole.ChangeAct(0, true, 9);
        m_rRole.m_astAct[0].OnFrame();
        XCamera* camera = XCamera::Instance();
        camera->m_fX = camera->m_fY = camera->m_fShakeX = camera->m_fShakeY = 0;
    }
    ~RoleDrawStage() override { m_oMap.DelMapObj(&m_rRole); }

    // The draws of act `act`'s animation so far.
    std::vector<RecordingAnimation::Drawn>& Draws(uint8_t act) { return m_oAnis[uint16_t(100 + act)].m_aDraws; }

    XRole& m_rRole = m_aoRoles[0];
};

}  // namespace xtest
