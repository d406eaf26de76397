#include "XMap/XMap.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "Game/XGameStateManger.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XBase/XScreenGlobals.h"
#include "Role/XEffect.h"
#include "Role/XRole.h"
#include "Role/XRoleT.h"
#include "XCamera/XCamera.h"
#include "XControl/XJoystick.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XTable/XEdition.h"
#include "XMap/XWeather.h"
#include "XNumEffect/XComboEffect.h"
#include "XRender/XDirector.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XScrSprite.h"
#include "engine/2d/DrawPrimitives.h"
#include "platform/Random.h"

uint8_t XMap::m_byIZMapState = 0;
uint16_t XMap::m_wLogicID = 0;
uint8_t XMap::m_byLogicState = 0;

XMap::XMap() { XMemLog::m_dwNew += uint32_t(sizeof(XMap)); }

XMap::~XMap() {
    try {
        // The objects stay where their owners keep them; only the links go.
        while (m_pHead) XLM_DelLinkItem(m_pHead);
    } catch (...) {
        X_LOG_CATCH();
    }
    XMemLog::m_dwNew -= uint32_t(sizeof(XMap));
}

XMap* XMap::CreateByID(unsigned short) { return nullptr; }

void XMap::ClearMapObj() {}

void XMap::GetIZInfo(unsigned char&, unsigned char&) {}

bool XMap::InitByID(unsigned short) { return false; }

void XMap::Reset() {}

bool XMap::LoadGuardMapInfo() { return false; }

void XMap::OnStageChange() {}

void XMap::ClearAllMapobj() {}

void XMap::SetControl(XRole* role) {
    m_pCtrlRole = role;
    XJoystick::m_opCtrlRole = role;
}

uint8_t XMap::GetWeatherID() { return 0; }

bool XMap::AddMapObj(XMapObj* obj) {
    try {
        if (!obj || obj->m_pLinkOwner || !XLM_AddLinkItem(obj)) return false;
        obj->OnEnterMap(this);
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

namespace {

constexpr uint8_t kTypeRole = 1;
constexpr uint8_t kTypeEffect = 2;
constexpr uint32_t kPickAmong = 4;          // the search without reference picks among the first four
constexpr float kFarthest = 1000000000.0f;  // the nearest search's starting distance
constexpr uint16_t kAllKindsMap = 501;      // the map whose traps, pick-ups and guards are targets
constexpr uint8_t kLifeDead = 6;            // life states from here on are dead or removable

float Centre(XCollisionArea const& area) { return area.m_fX1 + (area.m_fX2 - area.m_fX1) * 0.5f; }

// The owners of an overlap by their kind; the body's owner wins a tie.
void TakeOwner(XCollisionArea const& area, XRole*& role, XEffect*& effect) {
    if (!area.m_pOwner) return;
    if (area.m_wOwnerType == kTypeRole) role = dynamic_cast<XRole*>(area.m_pOwner);
    if (area.m_wOwnerType == kTypeEffect) effect = dynamic_cast<XEffect*>(area.m_pOwner);
}

bool IsKindOf(uint8_t kind, std::initializer_list<uint8_t> kinds) {
    for (uint8_t k : kinds)
        if (k == kind) return true;
    return false;
}

}  // namespace

int XMap::GetType() { return TYPE_TOWN; }

int XMap::GetIZType() { return -1; }

bool XMap::DelMapObj(XMapObj* obj) {
    try {
        if (!IsListed(obj)) return false;
        obj->OnLeaveMap(this);
        return XLM_DelLinkItem(obj);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XMap::AddRole(XRole* role) {
    try {
        return role && AddMapObj(role);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XMap::DelRole(XRole* role) {
    try {
        return role && DelMapObj(role);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XMap::OnRoleDead(XRole*) {}

namespace {

constexpr uint8_t kRoleTypePlayer = 1;
constexpr uint8_t kRoleTypeKeptLeft = 13;  // pushed along by the dungeon: only the right edge holds it
constexpr uint8_t kRoleTypeHiddenNpc = 4;  // stays as the scripts left it in a town
constexpr uint8_t kActRun = 2;
constexpr uint8_t kRunDir = 9;             // no stick direction: no action event
constexpr uint8_t kMoveToNpc = 3;
constexpr uint8_t kEndlessZone = 11;
constexpr uint8_t kLoadDone = 255;
constexpr uint8_t kIZStarting = 254;
constexpr uint8_t kIZRunning = 255;
constexpr uint8_t kMapHidden = 238;
constexpr uint16_t kHeldInBand = 0xFFFF;
constexpr uint16_t kScrollStep = 7;        // px a tick of the edition-100 scroll
constexpr uint32_t kEdgeMargin = 50;       // walk band margin at both edges
constexpr uint32_t kCampMargin = 10;       // extra margin of camp 1
constexpr uint32_t kEdgeGrowth = 8;        // px a drawn frame the right edge grows
constexpr float kArrivalReach = 50.0f;
constexpr float kTickStep = 0.03f;
constexpr float kSlowStep = 0.005f;
constexpr int kEventCityTouchNpc = 10;
constexpr int kEventGoGoGo = 29;
constexpr uint8_t kLayerWithObjects = 5;

bool IsIdleAct(uint8_t act) { return act == 0 || act == 20 || act == 27; }

// Stage monsters of a dungeon that wait for their stage are left alone.
bool WaitsForStage(const XMapObj* obj) { return obj->m_byTypeB >= 9 && obj->m_byTypeB <= 16 && obj->m_byTypeC == 2; }

// The screen-copy sprite of the effect pass: made on the first frame that
// captures, and kept until exit.
XScrSprite& ScreenCopy() {
    static XScrSprite* const s_pScreen = new XScrSprite;
    return *s_pScreen;
}

}  // namespace

int XMap::OnFrame() {
    try {
        if (m_dwLoadTotal == 0) m_dwLoadTotal = XResLoader::_dwTotal;
        if (XMapObj::m_bySlow) --XMapObj::m_bySlow;
        CollideClean();
        m_byPlayerCount = 0;
        ScrollLeftEdge();
        XMapObj* kept = nullptr;
        XMapObj* obj = m_pHead;
        while (obj) {
            XMapObj* next = obj->m_pLinkNext;
            RunObj(obj);
            if (IsListed(obj)) kept = obj;
            // An object's turn may take others out of the list (a role's
            // clean-up takes its effects): go on from what is still listed.
            obj = !next || IsListed(next) ? next : ResumeAfter(kept);
        }
        SortMapObj();
        FollowCtrlRole();
        RunDecorations();
        CollideRun();
        XSingleton<XComboEffect>::InstancePtr()->OnFrame();
        RunWeather();
        RunArrival();
        return 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

void XMap::RunObj(XMapObj* obj) {
    XRole* role = obj->m_byTypeA == kTypeRole ? dynamic_cast<XRole*>(obj) : nullptr;
    if (role && role->m_byTypeB == kRoleTypePlayer && role != m_pCtrlRole) ++m_byPlayerCount;
    if (role && WaitsForStage(role)) return;
    obj->OnFrame();
    if (!IsListed(obj)) return;
    if (role) ClampToBand(role);
    if (!obj->NeedRemove() || MustStay(obj)) return;
    DelMapObj(obj);
    obj->Cleanup();
}

bool XMap::MustStay(XMapObj* obj) {
    if (!m_byZoneSwitch2) return obj == m_pCtrlRole;
    return obj->m_byTypeA == kTypeRole && IsKindOf(obj->m_byTypeB, {1, 2, 3});
}

XMapObj* XMap::ResumeAfter(XMapObj* kept) const {
    if (!kept) return m_pHead;
    return IsListed(kept) ? kept->m_pLinkNext : nullptr;
}

void XMap::ScrollLeftEdge() {
    if (!XEditionIs100() || !m_wScrollToX || m_wLeftX >= m_wScrollToX) return;
    const uint16_t step = std::min<uint16_t>(uint16_t(m_wScrollToX - m_wLeftX), kScrollStep);
    m_wLeftX = uint16_t(m_wLeftX + step);
    XCamera& camera = *XCamera::Instance();
    camera.m_fX += float(step);
    camera.SetScenePos(camera.m_nSceneX0 + step, camera.m_nSceneY0);
    if (m_wLeftX < m_wScrollToX) return;
    if (m_pCtrlRole && m_pCtrlRole->m_byAct == kActRun && m_pCtrlRole->m_fX < float(m_wLeftX + 5)) m_pCtrlRole->Wait(true);
    m_wScrollToX = 0;
}

void XMap::ClampToBand(XRole* role) {
    if (role->m_pRoleT && role->m_pRoleT->m_wWalkBand != kHeldInBand) return;
    const uint32_t margin = role->m_byCamp ? kCampMargin : 0;
    float x = role->m_fX;
    float y = role->m_fY;
    const float h = role->m_fH;
    if (HeldAtRightEdge(role)) {
        // Unsigned, as the band's width: a band narrower than the margins holds nobody.
        const uint32_t limit = m_dwRightX - kEdgeMargin - margin;
        if (x > float(limit)) {
            x = float(limit);
            if (!m_wScrollToX) role->m_fVX = 0;
        }
    }
    if (m_wLeftX < kEdgeMargin) m_wLeftX = uint16_t(kEdgeMargin);
    if (role->m_byTypeB != kRoleTypeKeptLeft) {
        ClampLeft(role, x, float(m_wLeftX + margin));
        if (y > float(m_wTopY)) {
            y = float(m_wTopY);
            role->m_fVY = 0;
        }
        if (y < float(m_wBottomY)) {
            y = float(m_wBottomY);
            role->m_fVY = 0;
        }
    }
    role->m_fX = x;
    role->m_fY = y;
    role->m_fH = h;
}

bool XMap::HeldAtRightEdge(const XRole* role) const {
    if (!role->m_byStageMark || role->m_byTypeB == kRoleTypeKeptLeft) return false;
    return IsKindOf(role->m_byTypeB, {1, 2, 3}) || (m_dwRightX == m_dwRightXTarget && role->m_byTypeC == 1);
}

void XMap::ClampLeft(XRole* role, float& x, float low) {
    if (x >= low) return;
    role->m_fVX = 0;
    if (role->m_dwHP && role->m_byStageMark == 1) x = low;
    if (!m_wScrollToX || role != m_pCtrlRole || !IsIdleAct(role->m_byAct)) return;
    // Left behind by the edition-100 scroll: the player runs after it.
    role->m_byFlip = 0;
    role->ChangeAct(kActRun, false, kRunDir);
}

void XMap::FollowCtrlRole() {
    XRole* role = m_pCtrlRole;
    if (!role) return;
    const bool scrolls = GetIZType() == kEndlessZone && g_byLoadPerc == kLoadDone;
    XCamera::Instance()->UpdatePosition(scrolls ? float(m_nScrollX) : role->m_fX, role->m_fY, role->m_fH, false);
    if (m_wStageTriggerX && float(m_wStageTriggerX) <= role->m_fX) {
        XEventManger::ExecuteEvent(kEventGoGoGo, 0, "", 0);
        OnStageChange();
        m_wStageTriggerX = 0;
    }
    if (!m_wStageTriggerX && XRole::m_obyIZStart == kIZStarting) XRole::m_obyIZStart = kIZRunning;
}

uint16_t XMap::LayerCount(uint8_t layer, const char* where) {
    if (m_anSpriteNum[layer] > LAYER_ENTRIES) {
        XDirector::DebugLog("[%s] m_anSpriteNum[%d] MapSprObj [%d] over [%d]!", where, int(layer),
                            int(m_anSpriteNum[layer]), int(LAYER_ENTRIES));
        m_anSpriteNum[layer] = LAYER_ENTRIES;
    }
    return m_anSpriteNum[layer];
}

void XMap::RunDecorations() {
    for (uint8_t layer = 0; layer < LAYERS; ++layer) {
        const uint16_t count = LayerCount(layer, "XMap::OnFrame");
        for (uint16_t i = 0; i < count; ++i) m_astSprObj[layer][i].OnFrame();
    }
}

void XMap::RunWeather() {
    const float step = XMapObj::m_bySlow ? XMapObj::m_fSlowVal * kSlowStep : kTickStep;
    XSingleton<XWeather>::InstancePtr()->Run(XCamera::_shWeatherX, step);
}

void XMap::RunArrival() {
    XRole* role = m_pCtrlRole;
    if (!role || !IsIdleAct(role->m_byAct)) {
        if (m_byShowMarker && m_pMarkerEff) m_pMarkerEff->m_stAni.OnFrame();
        return;
    }
    XRole* npc = m_pTouchRole;
    if (npc && m_byMoveState == kMoveToNpc && std::fabs(role->m_fX - npc->m_fX) < kArrivalReach &&
        std::fabs(role->m_fY - npc->m_fY) < kArrivalReach)
        XEventManger::ExecuteEvent(kEventCityTouchNpc, uintptr_t(npc), "XRole", 0);
    m_byMoveState = 0;
    m_pTouchRole = nullptr;
    m_byShowMarker = 0;
}

struct XMap::XSortBins {
    enum : uint8_t { DEPTH, FIRST, LAST, CLASSES };
    XMapObj** m_appObj[CLASSES];
    uint32_t m_adwNum[CLASSES];
};

void XMap::SortMapObj() {
    try {
        if (m_dwCount < 2) return;
        // Fixed and shared by every map: a tick allocates nothing.
        static XMapObj* s_apDepth[SORT_SLOTS];
        static XMapObj* s_apFirst[SORT_SLOTS];
        static XMapObj* s_apLast[SORT_SLOTS];
        XSortBins bins{{s_apDepth, s_apFirst, s_apLast}, {0, 0, 0}};
        if (!CollectSortBins(bins)) return;
        // Stable insertion: larger y first, equal y in list order; the list
        // stays nearly sorted from tick to tick.
        XMapObj** depth = bins.m_appObj[XSortBins::DEPTH];
        for (uint32_t i = 1; i < bins.m_adwNum[XSortBins::DEPTH]; ++i) {
            XMapObj* obj = depth[i];
            uint32_t j = i;
            for (; j > 0 && depth[j - 1]->m_fY < obj->m_fY; --j) depth[j] = depth[j - 1];
            depth[j] = obj;
        }
        Relink(bins);
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XMap::CollectSortBins(XSortBins& bins) const {
    XMapObj* obj = m_pHead;
    for (uint32_t i = 0; i < m_dwCount; ++i, obj = obj->m_pLinkNext) {
        if (!obj) return false;
        const uint8_t bin = obj->m_byDrawClass == 1 ? XSortBins::FIRST
                            : obj->m_byDrawClass == 2 ? XSortBins::LAST
                                                      : XSortBins::DEPTH;
        uint32_t& num = bins.m_adwNum[bin];
        if (num == SORT_SLOTS) {
            // Left in the order of the last tick rather than cut short.
            XDirector::DebugLog("[XMap::SortMapObj] draw class [%d] over [%d] objects, not sorted!",
                                int(obj->m_byDrawClass), int(SORT_SLOTS));
            return false;
        }
        bins.m_appObj[bin][num++] = obj;
    }
    return true;
}

void XMap::Relink(const XSortBins& bins) {
    while (m_pHead) XLM_DelLinkItem(m_pHead);
    for (uint32_t i = 0; i < bins.m_adwNum[XSortBins::DEPTH]; ++i) XLM_AddLinkItem(bins.m_appObj[XSortBins::DEPTH][i]);
    // Each first object goes to the head in turn, so they end up reversed.
    for (uint32_t i = 0; i < bins.m_adwNum[XSortBins::FIRST]; ++i) XLM_AddHeadItem(bins.m_appObj[XSortBins::FIRST][i]);
    for (uint32_t i = 0; i < bins.m_adwNum[XSortBins::LAST]; ++i) XLM_AddLinkItem(bins.m_appObj[XSortBins::LAST][i]);
}

void XMap::visit() {
    try {
        if (m_byIZMapState == kMapHidden) return;
        GrowRightEdge();
        const bool effectOn = XScrSprite::m_byShaderType && XScrSprite::m_bySimpleMode;
        // An effect chosen before the simple mode is known: only the counter shows.
        if (effectOn || !XScrSprite::m_byShaderType) DrawMap(effectOn && !XMapObj::m_bySlow && !g_byMI);
        if (!XMapObj::m_bySlow) XSingleton<XComboEffect>::InstancePtr()->OnDraw();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMap::GrowRightEdge() {
    if (m_dwRightX >= m_dwRightXTarget) return;
    m_dwRightX = std::min(m_dwRightX + kEdgeGrowth, m_dwRightXTarget);
    XCamera::Instance()->SetSceneWH(int(m_dwRightX), int(uint16_t(m_wTopY - m_wBottomY)));
}

void XMap::DrawMap(bool capture) {
    XScrSprite* screen = capture ? &ScreenCopy() : nullptr;
    if (screen) screen->BeginRTT();
    XLayer::visit();
    for (uint8_t layer = 0; layer < LAYERS; ++layer) {
        DrawLayer(layer);
        if (layer == kLayerWithObjects) DrawOverLayer5();
    }
    XSingleton<XWeather>::InstancePtr()->DrawFront();
    if (screen) {
        screen->GetScreen();
        screen->OnDraw();
    }
    if (XMapObj::m_byLight) --XMapObj::m_byLight;
}

void XMap::DrawLayer(uint8_t layer) {
    const uint16_t count = LayerCount(layer, "XMap::visit");
    for (uint16_t i = 0; i < count; ++i) m_astSprObj[layer][i].Draw();
}

void XMap::DrawOverLayer5() {
    DrawLightFlash();
    XWeather& weather = *XSingleton<XWeather>::InstancePtr();
    if (weather.IsRaining()) weather.DrawSplashes();
    DrawShadows();
    if (m_byShowMarker && m_pMarkerEff) m_pMarkerEff->OnGameEffectDraw(1.0f, 255);
    DrawObjects();
}

void XMap::DrawLightFlash() {
    if (!XMapObj::m_byLight) return;
    const eng::Color4B& colour = XMapObj::m_stLhtClr;
    const eng::Color4F fill(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
    eng::DrawPrimitives::drawSolidRect(eng::Vec2(0, 0), eng::Vec2(float(SCR_W), float(SCR_H)), fill);
}

void XMap::DrawShadows() {
    const bool town = GetType() == TYPE_TOWN;
    uint32_t players = 0;
    XMapObj* obj = m_pHead;
    for (uint32_t i = 0; i < m_dwCount && obj; ++i, obj = obj->m_pLinkNext) {
        if (town) ShowInTown(obj, players);
        obj->OnDrawShadow();
    }
}

void XMap::ShowInTown(XMapObj* obj, uint32_t& players) {
    // Every NPC the scripts hid shows again, hidden extra NPCs too; only
    // TypeB 4 keeps its state.
    if (obj->m_byTypeB != kRoleTypeHiddenNpc) obj->SetEnableSee(255);
    if (obj->m_byTypeA != kTypeRole || obj->m_byTypeB != kRoleTypePlayer || obj == m_pCtrlRole) return;
    if (++players > m_byDrawPlayerNum) obj->SetEnableSee(0);
}

void XMap::DrawObjects() {
    XMapObj* obj = m_pHead;
    for (uint32_t i = 0; i < m_dwCount && obj; ++i, obj = obj->m_pLinkNext) obj->OnDraw();
}

uint8_t XMap::GetLoadPerc() {
    try {
        if (!m_dwLoadTotal) return 0;
        float perc = 100.0f;
        if (m_dwLoadTotal != m_dwLoadBase) {
            const uint32_t loaded = XResLoader::_dwLoaded;
            if (loaded < m_dwLoadBase) {
                m_dwLoadBase = loaded;
                perc = 0;
            } else {
                // Loads asked for after the goal was taken may overshoot it.
                perc = std::min(100.0f, float(loaded - m_dwLoadBase) / float(m_dwLoadTotal - m_dwLoadBase) * 100.0f);
            }
        }
        m_fLoadPerc = (perc + m_fLoadPerc) * 0.5f;
        return uint8_t(m_fLoadPerc);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void XMap::OnCollide(XCollisionArea const& attack, XCollisionArea const& body) {
    try {
        XRole* role = nullptr;
        XEffect* effect = nullptr;
        TakeOwner(attack, role, effect);
        TakeOwner(body, role, effect);
        if (!role || !effect) return;
        const float attackCentre = Centre(attack);
        const float bodyCentre = Centre(body);
        const bool side = attackCentre == bodyCentre ? (plat::nextRandom() & 1) != 0 : attackCentre > bodyCentre;
        const bool hit = role->OnHurt(effect, side);
        // The hit may have sent either back to its pool (a pick-up taken).
        if (!attack.m_pOwner || !body.m_pOwner) return;
        if (effect->m_pOwner && effect->m_pOwner == XJoystick::m_opCtrlRole) XSingleton<XComboEffect>::InstancePtr()->CalLJNum();
        if (hit) effect->OnHit(role);
    } catch (...) {
        X_LOG_CATCH();
    }
}

XRole* XMap::FindCampObj(unsigned char camp, XRole* ref) {
    try {
        if (camp >= CAMPS) return nullptr;
        return ref ? PickNearest(camp, ref) : PickAmongFirst(camp);
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

bool XMap::WouldHurtObj(XRole*) { return false; }

XRole* XMap::CampCandidate(XMapObj* obj, unsigned char camp) {
    if (obj->m_byTypeA != kTypeRole || obj->m_byTypeB == 2 || obj->m_byCamp != camp) return nullptr;
    XRole* role = dynamic_cast<XRole*>(obj);
    if (!role || role->m_bySkipSearch || (role->m_dwHP == 0 && role->m_dwMaxHP != 0)) return nullptr;
    return role;
}

bool XMap::IsNearCandidate(XRole* role) const {
    if (role->m_byLifeState >= kLifeDead || IsKindOf(role->m_byTypeC, {2, 3, 4})) return false;
    if (m_wMapID != kAllKindsMap && IsKindOf(role->m_byTypeB, {6, 7, 8, 12})) return false;
    return role->m_fX >= float(m_wLeftX) && role->m_fX <= float(m_dwRightX);
}

XRole* XMap::PickAmongFirst(unsigned char camp) {
    XRole* found[kPickAmong] = {};
    uint32_t count = 0;
    for (XMapObj* obj = m_pHead; obj && count < kPickAmong; obj = obj->m_pLinkNext) {
        if (XRole* role = CampCandidate(obj, camp)) found[count++] = role;
    }
    if (count < 2) return found[0];
    return found[uint32_t(plat::nextRandom()) % count];
}

XRole* XMap::PickNearest(unsigned char camp, XRole* ref) {
    XRole* best = nullptr;
    float bestDistance = kFarthest;
    for (XMapObj* obj = m_pHead; obj; obj = obj->m_pLinkNext) {
        XRole* role = CampCandidate(obj, camp);
        if (!role || !IsNearCandidate(role)) continue;
        const float dx = role->m_fX - ref->m_fX;
        const float dy = role->m_fY - ref->m_fY;
        const float distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            best = role;
            bestDistance = distance;
        }
    }
    return best;
}

bool XMap::IsListed(const XMapObj* obj) const { return obj && obj->m_pLinkOwner == static_cast<const XLinkManager<XMapObj>*>(this); }

bool XMap::ccTouchBegan(eng::Touch*, eng::Event*) { return false; }

void XMap::ccTouchMoved(eng::Touch*, eng::Event*) {}

void XMap::ccTouchEnded(eng::Touch*, eng::Event*) {}

bool XMap::LoadMapInfo(const char*) { return false; }

bool XMap::LoadAddMapInfo(const char*, unsigned char) { return false; }

void XMap::ReleaseAddMapInfo() {}

void XMap::RemoveAddNPCByIndex(unsigned char) {}

void XMap::EnableSeeAddNpc(unsigned char) {}

uint8_t XMap::GetAddIndexByRole(XRole*) { return 0xFF; }

XRole* XMap::GetNpc(unsigned char) { return nullptr; }

uint16_t XMap::GetNpcID(unsigned char) { return 0xFFFF; }

void XMap::MoveToNpc(XRole*) {}

void XMap::MoveToNpcId(unsigned short) {}

XRole* XMap::GetRoleByTypeB(unsigned char) { return nullptr; }

int XMap::GetRoleNumByTypeB(unsigned char) { return 0; }
