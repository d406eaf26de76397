#include "XMap/XMap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <initializer_list>
#include <utility>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "Role/Animation/XDrawTex.h"
#include "Role/Animation/XTexRows.h"
#include "Role/XEffect.h"
#include "Role/XRole.h"
#include "XCamera/XCamera.h"
#include "XControl/XJoystick.h"
#include "XHelper/XPackFile.h"
#include "XHelper/XTable/XTableFile.h"
#include "XMap/XMapSprT.h"
#include "XMap/XMapT.h"
#include "XNumEffect/XComboEffect.h"
#include "XRender/XDirector.h"
#include "XRender/XLoader/XResLoader.h"
#include "platform/Random.h"

uint8_t XMap::m_byIZMapState = 0;
uint16_t XMap::m_wLogicID = 0;
uint8_t XMap::m_byLogicState = 0;

namespace {

constexpr uint16_t kMarkerEffect = 26050;  // the ground marker a tap leaves
constexpr uint8_t kLayerBits = 0x7F;       // bit 7 of a row's layer byte is not read
constexpr uint16_t kRowNone = 0xFFFF;

// Every map alive, for the links that must go when an object goes back to its pool.
std::vector<XMap*>& LiveMaps() {
    static std::vector<XMap*> s_apMaps;
    return s_apMaps;
}

// A row's file name, null for none.
const char* RowFile(uint32_t handle) {
    const char* name = XTableFile::stMap.GetStringByHandle(handle);
    return name && *name ? name : nullptr;
}

// What one decoration row did to the reading of its table.
enum class RowEnd { GoOn, Stop };

// A layer of the map's eight, or false after the log line.
bool LayerInRange(int layer) {
    if (layer < XMap::LAYERS) return true;
    XDirector::DebugLog("[XMap::InitByID] XMSLayerType[%d] over!", layer);
    return false;
}

bool LayerFull(const XMap& map, int layer) {
    if (map.m_anSpriteNum[layer] < XMap::LAYER_ENTRIES) return false;
    XDirector::DebugLog("[XMap::InitByID] m_anSpriteNum[%d] over!", layer);
    return true;
}

// The next free entry of the layer with the row's place and look.
XMapSpriteObj& TakeEntry(XMap& map, int layer, const XMapSprT& row, int64_t x, uint8_t kind) {
    XMapSpriteObj& entry = map.m_astSprObj[layer][map.m_anSpriteNum[layer]++];
    entry.m_nX = int32_t(x);
    entry.m_nY = row.m_sY;
    entry.m_nOffX = row.m_sOffX;
    entry.m_nOffY = row.m_sOffY;
    entry.m_nParallax = row.m_wParallax;
    entry.m_byKind = kind;
    return entry;
}

// How far the next copy of a texture `width` wide starts: far layers scroll
// slower, so their copies stand wider apart in the world.
int64_t CopyStep(uint16_t width, uint16_t parallax) {
    return parallax ? int64_t(width / (parallax * 0.001)) : int64_t(width);
}

RowEnd PlaceTexture(XMap& map, const XMapSprT& row) {
    const int layer = 2 * (row.m_byLayer & kLayerBits);
    if (!LayerInRange(layer)) return RowEnd::GoOn;
    if (LayerFull(map, layer)) return RowEnd::Stop;
    const void* data = XTableFile::stTblXSpr.GetRowData(row.m_wID, XTextureT::kSize);
    if (!data) {
        XDirector::DebugLog("[XMap::InitByID] XTextureT Faild!");
        return RowEnd::GoOn;
    }
    const XTextureT tex(data);
    int64_t offset = 0;
    for (uint8_t copy = 0; copy < row.m_byRepeat; ++copy, offset += CopyStep(tex.m_wWidth, row.m_wParallax)) {
        const int64_t x = row.m_sX + offset;
        if (x > INT32_MAX) {
            XDirector::DebugLog("[XMap::InitByID] copy %d of texture %d at x %lld is out of range!", int(copy),
                                int(row.m_wID), static_cast<long long>(x));
            return RowEnd::GoOn;  // the offset only grows: the later copies lie further still
        }
        XMapSpriteObj& entry = TakeEntry(map, layer, row, x, XMapSpriteObj::KIND_TEXTURE);
        entry.m_nW = tex.m_wWidth;
        entry.m_nH = tex.m_wHeight;
        entry.m_wTexID = row.m_wID;
        if (XDrawTex* object = XDrawTex::m_oapTex[row.m_wID]) object->AddRef();
        if (map.m_anSpriteNum[layer] >= XMap::LAYER_ENTRIES) return RowEnd::Stop;
    }
    return RowEnd::GoOn;
}

RowEnd PlaceEffect(XMap& map, const XMapSprT& row) {
    const int layer = 2 * (row.m_byLayer & kLayerBits) + 1;
    if (!LayerInRange(layer)) return RowEnd::GoOn;
    if (LayerFull(map, layer)) return RowEnd::Stop;
    XMapSpriteObj& entry = TakeEntry(map, layer, row, row.m_sX, XMapSpriteObj::KIND_EFFECT);
    entry.m_pEffect = XEffect::CreateGameEffect(0, 0, row.m_wID);
    return RowEnd::GoOn;
}

// Lays every row of the decoration table out on the layers.
void PlaceRows(XMap& map, const XTable& table) {
    // A table of other columns has no row to give: say so once, not per row.
    if (table.GetRowSize() != sizeof(XMapSprT)) {
        XDirector::DebugLog("[XMap::InitByID] table %s has %d-byte rows, not %d!", table.GetName(),
                            int(table.GetRowSize()), int(sizeof(XMapSprT)));
        return;
    }
    for (uint32_t id = 0; id < table.GetMaxRowID(); ++id) {
        const auto* row = static_cast<const XMapSprT*>(table.GetRowData(id, sizeof(XMapSprT)));
        if (!row) continue;
        RowEnd end = RowEnd::GoOn;
        if (row->m_byKind == XMapSpriteObj::KIND_TEXTURE) end = PlaceTexture(map, *row);
        if (row->m_byKind == XMapSpriteObj::KIND_EFFECT) end = PlaceEffect(map, *row);
        if (end == RowEnd::Stop) return;
    }
}

// The decoration table: false when it cannot be made, read or may not be read.
bool LoadDecorations(XMap& map, const char* file) {
    XTable* table = GetXTable();
    if (!table) {
        XDirector::DebugLog("[XMap::InitByID] New Table %s Failed!", file);
        return false;
    }
    // Downloaded rows name the file: it must stay inside the data's root.
    const bool inRoot = XPackFile::StaysInDataDir(file, std::strlen(file));
    if (!inRoot) XDirector::DebugLog("[XMap::InitByID] Table %s leaves the data directory!", file);
    if (!inRoot || !table->LoadTable(file, 0)) {
        XDirector::DebugLog("[XMap::InitByID] Load Table %s Failed!", file);
        DelXTable(table);
        return false;
    }
    PlaceRows(map, *table);
    DelXTable(table);
    return true;
}

// Every object of the list, for walks whose steps take others out of it.
std::vector<XMapObj*> Snapshot(XMapObj* head) {
    std::vector<XMapObj*> objs;
    for (XMapObj* obj = head; obj; obj = obj->m_pLinkNext) objs.push_back(obj);
    return objs;
}

// Players and pets belong to others: they leave the map but stay out of the pool.
bool IsPlayerOrPet(const XMapObj* obj) {
    return obj->m_byTypeA == 1 && obj->m_byTypeB >= 1 && obj->m_byTypeB <= 3;
}

}  // namespace

XMap::XMap() {
    XMemLog::m_dwNew += uint32_t(sizeof(XMap));
    LiveMaps().push_back(this);
}

XMap::~XMap() {
    try {
        std::vector<XMap*>& maps = LiveMaps();
        maps.erase(std::find(maps.begin(), maps.end(), this));
        Reset();
        // The marker is the map's own; the objects stay where their owners keep them.
        if (XEffect* marker = std::exchange(m_pMarkerEff, nullptr)) marker->DelGameEffect();
        while (m_pHead) XLM_DelLinkItem(m_pHead);
    } catch (...) {
        X_LOG_CATCH();
    }
    XMemLog::m_dwNew -= uint32_t(sizeof(XMap));
}

XMap* XMap::CreateByID(unsigned short mapId) { return CreateLoaded<XMap>(mapId); }

void XMap::ClearMapObj() {
    try {
        CollideClean();
        XRole* ctrl = m_pCtrlRole;
        if (!ctrl) return;
        for (XMapObj* obj : Snapshot(m_pHead)) {
            // A clean-up before may have taken this one out already (a role's effects).
            if (!IsListed(obj) || obj == ctrl || obj == ctrl->m_apElf[0] || obj == ctrl->m_apElf[1]) continue;
            DelMapObj(obj);
            obj->Release();
            if (!IsPlayerOrPet(obj)) obj->Cleanup();
        }
        XCamera::Instance()->UpdatePosition(ctrl->m_fX, ctrl->m_fY, ctrl->m_fH, false);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMap::GetIZInfo(unsigned char&, unsigned char&) {}

bool XMap::InitByID(unsigned short mapId) {
    try {
        Reset();
        const auto* row = static_cast<const XMapT*>(XTableFile::stMap.GetRowData(mapId, sizeof(XMapT)));
        if (!row) {
            XDirector::DebugLog("[XMap::InitByID] GetRowData[%d] Failed!", int(mapId));
            return false;
        }
        m_byZoneSwitch1 = m_byZoneSwitch2 = m_byZoneSwitch3 = 0;
        m_wLeftX = row->m_wX0;
        m_dwRightX = m_dwRightXTarget = uint32_t(row->m_wX0) + row->m_wWidth;
        m_wTopY = row->m_wY0;
        m_wBottomY = uint16_t(row->m_wY0 - row->m_wHeight);
        m_wMusicID = row->m_wMusicID;
        if (GetType() != TYPE_SIMPLE) XCamera::Instance()->SetSceneWidth(0, 0, row->m_wWidth, row->m_wHeight);
        if (const char* file = RowFile(row->m_dwSprFile); file && !LoadDecorations(*this, file)) return false;
        if (m_byGuardNum) {
            LoadGuardMapInfo();
        } else if (const char* file = RowFile(row->m_dwInfoFile)) {
            LoadMapInfo(file);
        }
        m_wMapID = mapId;
        m_pMapT = row;
        XMapObj::m_bySlow = 0;
        if (!m_pMarkerEff) m_pMarkerEff = XEffect::CreateGameEffect(0, 0, kMarkerEffect);
        m_byShowMarker = 0;
        return XLayer::init();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XMap::Reset() {
    try {
        m_wMusicID = kRowNone;
        m_wStageTriggerX = m_wScrollToX = m_wLeftX = m_wTopY = m_wBottomY = 0;
        m_dwRightX = 0;
        m_pTouchRole = nullptr;
        m_byMoveState = m_byTouchAll = m_byNpcNum = m_byAddNpcNum = 0;
        std::fill(std::begin(m_apNpc), std::end(m_apNpc), nullptr);
        m_byPlayerCount = 0;
        for (uint8_t layer = 0; layer < LAYERS; ++layer) {
            const uint16_t count = std::min(m_anSpriteNum[layer], LAYER_ENTRIES);
            for (uint16_t i = 0; i < count; ++i) m_astSprObj[layer][i].Reset();
            m_anSpriteNum[layer] = 0;
        }
        m_wMapID = kRowNone;
        m_pMapT = nullptr;
        m_fLoadPerc = 0;
        m_dwAttackSum = 0;
        m_dwLoadBase = XResLoader::_dwTotal;
        m_byTouchTaken = 0;
        m_byTouchEnable = 255;
        m_nScrollX = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XMap::LoadGuardMapInfo() { return false; }

void XMap::OnStageChange() {}

void XMap::ClearAllMapobj() {
    try {
        CollideClean();
        if (!m_pCtrlRole || !m_pHead) return;
        for (XMapObj* obj : Snapshot(m_pHead)) {
            if (!IsListed(obj)) continue;
            DelMapObj(obj);
            obj->Cleanup();
        }
        m_pCtrlRole = m_pTouchRole = nullptr;
        XJoystick::m_opCtrlRole = nullptr;
        std::fill(std::begin(m_apNpc), std::end(m_apNpc), nullptr);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMap::SetControl(XRole* role) {
    try {
        m_pCtrlRole = role;
        XJoystick::m_opCtrlRole = role;
    } catch (...) {
        X_LOG_CATCH();
    }
}

uint8_t XMap::GetWeatherID() {
    try {
        if (!m_pMapT) return 0;
        const XMapT& row = *m_pMapT;
        const uint8_t sum = uint8_t(row.m_byChance1 + row.m_byChance2 + row.m_byChance3);
        if (sum != 100) {
            XDirector::DebugLog("three map weather random value not equal 100");
            return 0;
        }
        const long r = plat::nextRandom() % 100;
        if (r <= row.m_byChance1) return row.m_byWeather1;
        if (r <= row.m_byChance1 + row.m_byChance2) return row.m_byWeather2;
        if (r <= sum) return row.m_byWeather3;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void XMap::ForgetObj(const XMapObj* obj) {
    try {
        if (!obj) return;
        for (XMap* map : LiveMaps()) {
            if (map->m_pCtrlRole == obj) map->m_pCtrlRole = nullptr;
            if (map->m_pTouchRole == obj) map->m_pTouchRole = nullptr;
            for (XRole*& npc : map->m_apNpc)
                if (npc == obj) npc = nullptr;
            if (map->m_pMarkerEff == obj) {
                map->m_pMarkerEff = nullptr;
                map->m_byShowMarker = 0;
            }
            map->ForgetLinksTo(obj);
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMap::ForgetLinksTo(const XMapObj*) {}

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

int XMap::OnFrame() {
    try {
        if (XMapObj::m_bySlow) --XMapObj::m_bySlow;
        CollideClean();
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
        CollideRun();
        return 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

void XMap::RunObj(XMapObj* obj) {
    obj->OnFrame();
    if (!IsListed(obj) || !obj->NeedRemove() || MustStay(obj)) return;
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

void XMap::DrawMapObj() {
    try {
        for (XMapObj* obj = m_pHead; obj; obj = obj->m_pLinkNext) obj->OnDrawShadow();
        for (XMapObj* obj = m_pHead; obj; obj = obj->m_pLinkNext) obj->OnDraw();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMap::SortMapObj() {
    try {
        if (m_dwCount < 2) return;
        m_apFirst.clear();
        m_apLast.clear();
        m_apDepth.clear();
        for (XMapObj* obj = m_pHead; obj; obj = obj->m_pLinkNext) {
            if (obj->m_byDrawClass == 1)
                m_apFirst.push_back(obj);
            else if (obj->m_byDrawClass == 2)
                m_apLast.push_back(obj);
            else
                m_apDepth.push_back(obj);
        }
        // Stable insertion: larger y first, equal y in list order; the list
        // stays nearly sorted from frame to frame.
        for (size_t i = 1; i < m_apDepth.size(); ++i) {
            XMapObj* obj = m_apDepth[i];
            size_t j = i;
            for (; j > 0 && m_apDepth[j - 1]->m_fY < obj->m_fY; --j) m_apDepth[j] = m_apDepth[j - 1];
            m_apDepth[j] = obj;
        }
        Relink();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMap::visit() { DrawMapObj(); }

uint8_t XMap::GetLoadPerc() { return 0; }

void XMap::Relink() {
    while (m_pHead) XLM_DelLinkItem(m_pHead);
    for (XMapObj* obj : m_apDepth) XLM_AddLinkItem(obj);
    // Each first object goes to the head in turn, so they end up reversed.
    for (XMapObj* obj : m_apFirst) XLM_AddHeadItem(obj);
    for (XMapObj* obj : m_apLast) XLM_AddLinkItem(obj);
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
