/*
 * Loads a map from its table row, runs it tick by tick and draws it. InitByID resets the map, sets
 * the walk band and fills the decoration layers and the NPC slots. OnFrame then gives each object
 * its turn, sorts the object list for drawing, moves the camera and resolves collisions, while
 * visit draws the layers with the objects between them. The list behind m_pHead links objects
 * without owning them, so an object must be unlinked before it is cleaned up, and ForgetObj clears
 * the pointers that live maps still hold to it. Touches set m_pTouchRole and m_byMoveState, which
 * RunArrival reads on later ticks.
 */
#include "XMap/XMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "Game/XGameStateManger.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XBase/XNumCast.h"
#include "XBase/XScreenGlobals.h"
#include "Role/Animation/XDrawTex.h"
#include "Role/Animation/XTexRows.h"
#include "Role/XEffect.h"
#include "Role/XRole.h"
#include "Role/XRoleT.h"
#include "XCamera/XCamera.h"
#include "XControl/XJoystick.h"
#include "XEvent/XEventID.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XPackFile.h"
#include "XHelper/XTable/XEdition.h"
#include "XHelper/XTable/XTable.h"
#include "XHelper/XTable/XTableFile.h"
#include "XMap/XMapInfoT.h"
#include "XMap/XMapSprT.h"
#include "XMap/XMapT.h"
#include "XMap/XWeather.h"
#include "XNumEffect/XComboEffect.h"
#include "XRender/XDirector.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XScrSprite.h"
#include "XUI/Control/XHeadEffect.h"
#include "XUI/XUIManger.h"
#include "engine/2d/DrawPrimitives.h"
#include "engine/base/Touch.h"
#include "platform/Random.h"

uint8_t XMap::m_byIZMapState = 0;
// Decides with m_byLogicState which town NPCs LoadTownNpcs shows: a row with a lower logic number
// is shown, and one with the same number only while m_byLogicState is not zero.
uint16_t XMap::m_wLogicID = 0;
uint8_t XMap::m_byLogicState = 0;

namespace {

constexpr uint16_t kMarkerEffect = 26050;  // the ground marker a tap leaves
constexpr uint8_t kLayerBits = 0x7F;       // bit 7 of a row's layer byte is not read
constexpr uint16_t kRowNone = 0xFFFF;
constexpr uint8_t kWrappedCopies = 3;      // copies of a texture in an endless view

// Every map alive, for the links that must go when an object goes back to its pool.
std::vector<XMap*>& LiveMaps() {
    static std::vector<XMap*> s_apMaps;
    return s_apMaps;
}

// A row's file name, null for none.
const char* RowFile(uint32_t handle) {
    const char* name = XTableFile::stMap.GetStringByHandle(handle);
    // An empty name counts as none, so callers need to test only the pointer.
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
    // The caller must have ruled out a full layer and an x outside 32 bits: the count goes up here
    // unchecked and x is narrowed on the next line.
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
    // Parallax is in thousandths of the scroll speed. A texture 512 wide at parallax 500 gives 512
    // / 0.5 = 1024. Zero would divide by zero, so it falls back to the plain width.
    return parallax ? int64_t(width / (parallax * 0.001)) : int64_t(width);
}

// Lays one texture row out as a run of copies, each taking its own entry in the layer.
RowEnd PlaceTexture(XMap& map, const XMapSprT& row) {
    // Textures take the even layers and effects the odd ones: row layer 2 becomes 4 here and 5 in
    // PlaceEffect. Row layers 0 to 3 therefore fit the eight layers, and an effect is drawn after
    // the textures of its row layer.
    const int layer = 2 * (row.m_byLayer & kLayerBits);
    if (!LayerInRange(layer)) return RowEnd::GoOn;
    if (LayerFull(map, layer)) return RowEnd::Stop;
    const void* data = XTableFile::stTblXSpr.GetRowData(row.m_wID, XTextureT::kSize);
    if (!data) {
        XDirector::DebugLog("[XMap::InitByID] XTextureT Faild!");
        return RowEnd::GoOn;
    }
    const XTextureT tex(data);
    const int64_t step = CopyStep(tex.m_wWidth, row.m_wParallax);
    // An endless view lays three copies whatever the row asks, each jumping
    // over the other two once it has left the view.
    const bool wraps = map.WrapsDecorations();
    // Outside an endless view a repeat of 0 places nothing at all.
    const uint8_t copies = wraps ? kWrappedCopies : row.m_byRepeat;
    int64_t offset = 0;
    for (uint8_t copy = 0; copy < copies; ++copy, offset += step) {
        // The sum needs 64 bits. A width of 65535 at parallax 1 steps about 65.5 million px, so
        // from x 0 the 34th copy would already pass INT32_MAX.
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
        // One jump spans the three copies. With a step of 1024 it is 3072, which puts the leftmost
        // copy one step behind the rightmost.
        if (wraps) entry.m_nWrapStep = int32_t(step * kWrappedCopies);
        // The slot for this texture may hold no object yet. Then no reference is taken and the
        // entry keeps just the ID.
        if (XDrawTex* object = XDrawTex::m_oapTex[row.m_wID]) object->AddRef();
        // LayerFull was asked only before the first copy, so the room has to be checked again
        // after each one.
        if (map.m_anSpriteNum[layer] >= XMap::LAYER_ENTRIES) return RowEnd::Stop;
    }
    return RowEnd::GoOn;
}

// Places one effect row. Unlike a texture it takes a single entry, and the repeat count is not
// used.
RowEnd PlaceEffect(XMap& map, const XMapSprT& row) {
    const int layer = 2 * (row.m_byLayer & kLayerBits) + 1;
    if (!LayerInRange(layer)) return RowEnd::GoOn;
    if (LayerFull(map, layer)) return RowEnd::Stop;
    XMapSpriteObj& entry = TakeEntry(map, layer, row, row.m_sX, XMapSpriteObj::KIND_EFFECT);
    // The effect is created at 0,0 because its place in the map is held by the entry, filled from
    // the row by TakeEntry.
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
        // Row IDs may have gaps, so a missing row is passed over without a log line.
        if (!row) continue;
        RowEnd end = RowEnd::GoOn;
        // A row of neither kind leaves end at GoOn and is skipped.
        if (row->m_byKind == XMapSpriteObj::KIND_TEXTURE) end = PlaceTexture(map, *row);
        if (row->m_byKind == XMapSpriteObj::KIND_EFFECT) end = PlaceEffect(map, *row);
        if (end == RowEnd::Stop) return;
    }
}

// The decoration table: false when it cannot be made, read or may not be read.
bool LoadDecorations(XMap& map, const char* file) {
    // The table is borrowed for this load only. Each way out after a successful GetXTable must
    // hand it back through DelXTable, and the layers keep copies of the values, not pointers into
    // its rows.
    XTable* table = GetXTable();
    if (!table) {
        XDirector::DebugLog("[XMap::InitByID] New Table %s Failed!", file);
        return false;
    }
    // The name is checked before LoadTable sees it, so a path out of the data directory is refused
    // without being opened.
    if (!XMap::IsDataTable("XMap::InitByID", file) || !table->LoadTable(file, 0)) {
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
    // The pointers are collected before anything is unlinked, because unlinking changes
    // m_pLinkNext. An entry may have left the list by the time the caller reaches it, so callers
    // ask IsListed first.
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
        // The constructor registered this map, so the search finds it. From here on ForgetObj no
        // longer visits the map being destroyed.
        maps.erase(std::find(maps.begin(), maps.end(), this));
        Reset();
        // The marker is the map's own; the objects stay where their owners keep them.
        if (XEffect* marker = std::exchange(m_pMarkerEff, nullptr)) marker->DelGameEffect();
        while (m_pHead) XLM_DelLinkItem(m_pHead);
    } catch (...) {
        // An exception must not leave a destructor, as that would end the program, so it is logged
        // and dropped here.
        X_LOG_CATCH();
    }
    XMemLog::m_dwNew -= uint32_t(sizeof(XMap));
}

XMap* XMap::CreateByID(unsigned short mapId) { return CreateLoaded<XMap>(mapId); }

bool XMap::IsDataTable(const char* where, const char* file) {
    try {
        // The name must not be null, since strlen reads it. LoadDecorations passes on names from
        // RowFile, which has already sorted out null and empty ones.
        if (XPackFile::StaysInDataDir(file, std::strlen(file))) return true;
        XDirector::DebugLog("[%s] Table %s leaves the data directory!", where, file);
    } catch (...) {
        X_LOG_CATCH();
    }
    // An exception during the check counts as a refusal too.
    return false;
}

// Completes a newly made map. If InitByID refuses, the map is released here, so the caller gets
// null and must not use its own pointer any more.
XMap* XMap::FinishLoad(XMap* map, unsigned short mapId) {
    try {
        if (!map->InitByID(mapId)) {
            map->release();
            return nullptr;
        }
        // Touches are switched on only after the load has succeeded, so none can reach a map
        // without its band and NPCs.
        map->setTouchEnabled(true);
        return map;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

// Empties the map around the controlled role, which stays together with its two m_apElf
// companions. Without a controlled role only the collision areas are cleared.
void XMap::ClearMapObj() {
    try {
        // Collision areas carry pointers to their owners, so they go before the owners do.
        CollideClean();
        XRole* ctrl = m_pCtrlRole;
        if (!ctrl) return;
        for (XMapObj* obj : Snapshot(m_pHead)) {
            // A clean-up before may have taken this one out already (a role's effects).
            if (!IsListed(obj) || obj == ctrl || obj == ctrl->m_apElf[0] || obj == ctrl->m_apElf[1]) continue;
            // Unlinking comes first: OnLeaveMap then sees the object before Release and Cleanup
            // have changed it.
            DelMapObj(obj);
            obj->Release();
            if (!IsPlayerOrPet(obj)) obj->Cleanup();
        }
        XCamera::Instance()->UpdatePosition(ctrl->m_fX, ctrl->m_fY, ctrl->m_fH, false);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The arguments are left as the caller set them, so they need values before the call.
void XMap::GetIZInfo(unsigned char&, unsigned char&) {}

// Loads the map in a fixed order: Reset, band, decorations, NPCs, and last the map's own ID and
// row. A missing row, a refused band or an unreadable decoration table makes it fail.
bool XMap::InitByID(unsigned short mapId) {
    try {
        Reset();
        const auto* row = static_cast<const XMapT*>(XTableFile::stMap.GetRowData(mapId, sizeof(XMapT)));
        if (!row) {
            XDirector::DebugLog("[XMap::InitByID] GetRowData[%d] Failed!", int(mapId));
            return false;
        }
        if (!PlaceBand(*row)) return false;
        m_wMusicID = row->m_wMusicID;
        if (const char* file = RowFile(row->m_dwSprFile); file && !LoadDecorations(*this, file)) return false;
        // A guard map takes its roles from LoadGuardMapInfo instead of the row's info file. The
        // result of either load is not looked at, so a bad NPC table leaves a map without NPCs
        // rather than no map.
        if (m_byGuardNum) {
            LoadGuardMapInfo();
        } else if (const char* file = RowFile(row->m_dwInfoFile)) {
            LoadMapInfo(file);
        }
        // Set only once the tables are through. After a failure before this point the ID stays
        // 0xFFFF and m_pMapT null, as Reset left them, and GetWeatherID relies on that null.
        m_wMapID = mapId;
        m_pMapT = row;
        XMapObj::m_bySlow = 0;
        // Reset leaves the marker alone, so a second InitByID on the same map reuses it. It is
        // created again only after ForgetObj has cleared the pointer.
        if (!m_pMarkerEff) m_pMarkerEff = XEffect::CreateGameEffect(0, 0, kMarkerEffect);
        m_byShowMarker = 0;
        return XLayer::init();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// Turns the row's corner and size into the walk band. Y grows upwards: a row with m_wY0 400 and
// height 250 gives a top of 400 and a bottom of 150.
bool XMap::PlaceBand(const XMapT& row) {
    m_byZoneSwitch1 = m_byZoneSwitch2 = m_byZoneSwitch3 = 0;
    m_wLeftX = row.m_wX0;
    // The sum is taken in 32 bits because it may pass 65535. Edge and target start out equal, so
    // GrowRightEdge has nothing to do until the target is raised.
    m_dwRightX = m_dwRightXTarget = uint32_t(row.m_wX0) + row.m_wWidth;
    m_wTopY = row.m_wY0;
    m_wBottomY = uint16_t(row.m_wY0 - row.m_wHeight);
    if (GetType() != TYPE_SIMPLE) XCamera::Instance()->SetSceneWidth(0, 0, row.m_wWidth, row.m_wHeight);
    return true;
}

bool XMap::WrapsDecorations() const { return false; }

// Brings the map's own values back to the state before a load. The object list, m_pCtrlRole and
// the marker are not touched; they have their own ways out through ClearMapObj, ClearAllMapobj and
// ForgetObj.
void XMap::Reset() {
    try {
        m_wMusicID = kRowNone;
        m_wStageTriggerX = m_wScrollToX = m_wLeftX = m_wTopY = m_wBottomY = 0;
        m_dwRightX = 0;
        m_pTouchRole = nullptr;
        m_byMoveState = m_byTouchAll = m_byNpcNum = m_byAddNpcNum = 0;
        // Only the slots are emptied. The roles themselves stay linked in the object list until
        // they are taken out there.
        std::fill(std::begin(m_apNpc), std::end(m_apNpc), nullptr);
        m_byPlayerCount = 0;
        for (uint8_t layer = 0; layer < LAYERS; ++layer) {
            // The count is capped so that a wrong one cannot lead past the end of the array.
            const uint16_t count = std::min(m_anSpriteNum[layer], LAYER_ENTRIES);
            for (uint16_t i = 0; i < count; ++i) m_astSprObj[layer][i].Reset();
            m_anSpriteNum[layer] = 0;
        }
        m_wMapID = kRowNone;
        m_pMapT = nullptr;
        m_fLoadPerc = 0;
        m_dwAttackSum = 0;
        // Load progress is measured from here: what the loader was asked for earlier does not
        // count towards this map in GetLoadPerc.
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

// Goes further than ClearMapObj: players, pets and the controlled role are unlinked and cleaned up
// as well. It still needs a controlled role and a non-empty list, otherwise only the collision
// areas are cleared.
void XMap::ClearAllMapobj() {
    try {
        CollideClean();
        if (!m_pCtrlRole || !m_pHead) return;
        for (XMapObj* obj : Snapshot(m_pHead)) {
            if (!IsListed(obj)) continue;
            DelMapObj(obj);
            obj->Cleanup();
        }
        // The objects behind these pointers have just been cleaned up, so the map, the joystick
        // and the NPC slots must let go of them together.
        m_pCtrlRole = m_pTouchRole = nullptr;
        XJoystick::m_opCtrlRole = nullptr;
        std::fill(std::begin(m_apNpc), std::end(m_apNpc), nullptr);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Map and joystick must name the same role: OnCollide compares an effect's owner with the
// joystick's pointer, while the rest of this class uses m_pCtrlRole. Null takes control away from
// both.
void XMap::SetControl(XRole* role) {
    try {
        m_pCtrlRole = role;
        XJoystick::m_opCtrlRole = role;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Draws one of the row's three weathers by chance. Zero comes back when no map is loaded or the
// chances do not add up to 100.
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
        // The chances are laid end to end. With 50, 30 and 20, a draw of 65 is above 50 but not
        // above 80, so it picks m_byWeather2.
        if (r <= row.m_byChance1) return row.m_byWeather1;
        if (r <= row.m_byChance1 + row.m_byChance2) return row.m_byWeather2;
        if (r <= sum) return row.m_byWeather3;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// Must be called for an object that goes back to its pool, since the pool may hand the same
// address out again as something else. Every live map is visited, as several may hold the pointer.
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
                // Hidden along with the pointer, so the flag does not promise a marker that is
                // gone.
                map->m_byShowMarker = 0;
            }
            map->ForgetLinksTo(obj);
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMap::ForgetLinksTo(const XMapObj*) {}

// An object can be in one list at a time: one with a link owner is refused, even if that owner is
// this map. OnEnterMap runs after linking, so the object is already listed when it is told.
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
constexpr float kThreatDepth = 50.0f;       // how near in y an attack must be to be a danger

// The midpoint in x: edges at 100 and 140 give 120.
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

// Matches no zone kind, so the tests for kEndlessZone fail on a map that keeps this answer.
int XMap::GetIZType() { return -1; }

// Takes an object out of this map's list and refuses one that is in no list or another map's. It
// does not clean the object up: that is left to the caller, who may want to keep it.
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
constexpr uint8_t kMoveToNpc = 3;           // m_byMoveState: running to m_pTouchRole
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

// The acts that count as standing still. RunArrival takes them as the end of a run, and ClampLeft
// only turns a role in one of them into a runner.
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

// One tick. The order matters: objects move and are clamped first, then the list is sorted by
// their new places, the camera follows the final position, and collisions are resolved last.
// Returns 0, or -1 after an exception.
int XMap::OnFrame() {
    try {
        // Taken on the first tick after a load, when the NPCs' resources have been asked for.
        // LoadTownNpcs sets it to zero to have it taken again.
        if (m_dwLoadTotal == 0) m_dwLoadTotal = XResLoader::_dwTotal;
        if (XMapObj::m_bySlow) --XMapObj::m_bySlow;
        // Drops the areas of the last tick before the objects take their turns. Until then they
        // remain in place, and RoleAtPoint uses them to judge touches between ticks.
        CollideClean();
        m_byPlayerCount = 0;
        ScrollLeftEdge();
        XMapObj* kept = nullptr;
        XMapObj* obj = m_pHead;
        while (obj) {
            // Read before the turn, because RunObj may unlink obj. In a list A, B, C, D where B's
            // turn removes C, next is no longer listed and the walk goes on after B, with D.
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
    // Counts the other players only. It stands before the stage check and the turn, so a player
    // that leaves during its turn is still counted for this tick.
    if (role && role->m_byTypeB == kRoleTypePlayer && role != m_pCtrlRole) ++m_byPlayerCount;
    if (role && WaitsForStage(role)) return;
    obj->OnFrame();
    // The object may have left the map during its own turn. It is then no longer this map's to
    // clamp or clean up.
    if (!IsListed(obj)) return;
    if (role) ClampToBand(role);
    if (!obj->NeedRemove() || MustStay(obj)) return;
    DelMapObj(obj);
    obj->Cleanup();
}

// Says who is kept although it asks to be removed. Normally that is the controlled role alone;
// with m_byZoneSwitch2 set it is the roles of TypeB 1 to 3.
bool XMap::MustStay(XMapObj* obj) {
    if (!m_byZoneSwitch2) return obj == m_pCtrlRole;
    return obj->m_byTypeA == kTypeRole && IsKindOf(obj->m_byTypeB, {1, 2, 3});
}

// Restarts the walk when the saved next object is gone. With nothing kept so far it begins at the
// head. If the kept object has gone too, null ends the walk and the rest wait for the next tick.
XMapObj* XMap::ResumeAfter(XMapObj* kept) const {
    if (!kept) return m_pHead;
    return IsListed(kept) ? kept->m_pLinkNext : nullptr;
}

// Moves the left edge towards m_wScrollToX by at most 7 px a tick. From 100 to 110 it goes to 107
// and then 110, since the last step is cut to what remains.
void XMap::ScrollLeftEdge() {
    if (!XEditionIs100() || !m_wScrollToX || m_wLeftX >= m_wScrollToX) return;
    const uint16_t step = std::min<uint16_t>(uint16_t(m_wScrollToX - m_wLeftX), kScrollStep);
    m_wLeftX = uint16_t(m_wLeftX + step);
    XCamera& camera = *XCamera::Instance();
    // Camera and scene move by the same step as the edge, so the view does not slip against it.
    camera.m_fX += float(step);
    camera.SetScenePos(camera.m_nSceneX0 + step, camera.m_nSceneY0);
    if (m_wLeftX < m_wScrollToX) return;
    if (m_pCtrlRole && m_pCtrlRole->m_byAct == kActRun && m_pCtrlRole->m_fX < float(m_wLeftX + 5))
        m_pCtrlRole->Wait(true);
    // Zero means no scroll is under way. ClampToBand and ClampLeft test it to decide whether the
    // edge is still moving.
    m_wScrollToX = 0;
}

// Keeps a role inside the walk band. A role whose row holds another band value than 0xFFFF is
// exempt, while a role without a row is held.
void XMap::ClampToBand(XRole* role) {
    if (role->m_pRoleT && role->m_pRoleT->m_wWalkBand != kHeldInBand) return;
    // The extra margin goes to each camp other than 0, not to camp 1 alone.
    const uint32_t margin = role->m_byCamp ? kCampMargin : 0;
    float x = role->m_fX;
    float y = role->m_fY;
    const float h = role->m_fH;
    if (HeldAtRightEdge(role)) {
        // Unsigned, as the band's width: a band narrower than the margins holds nobody.
        const uint32_t limit = m_dwRightX - kEdgeMargin - margin;
        // With the right edge at 2000 the limit is 1950 for camp 0 and 1940 for the others.
        if (x > float(limit)) {
            x = float(limit);
            // During a scroll the speed is kept, so the role can go on as the edges move.
            if (!m_wScrollToX) role->m_fVX = 0;
        }
    }
    // This changes the map's own edge, not just the limit for this role, so InWalkBand and the
    // target search see the raised value as well.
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
    // TypeB 1 to 3 are held at once. Roles of TypeC 1 are held only when the edge has finished
    // growing, since until then they may stand beyond it.
    return IsKindOf(role->m_byTypeB, {1, 2, 3}) || (m_dwRightX == m_dwRightXTarget && role->m_byTypeC == 1);
}

// Stops a role at the left limit. Its speed always goes to zero, but it is moved back only if it
// has HP left and its stage mark is exactly 1.
void XMap::ClampLeft(XRole* role, float& x, float low) {
    if (x >= low) return;
    role->m_fVX = 0;
    if (role->m_dwHP && role->m_byStageMark == 1) x = low;
    if (!m_wScrollToX || role != m_pCtrlRole || !IsIdleAct(role->m_byAct)) return;
    // Left behind by the edition-100 scroll: the player runs after it.
    role->m_byFlip = 0;
    // Run direction 9 stands for no stick direction, so the run starts without an action event.
    role->ChangeAct(kActRun, false, kRunDir);
}

void XMap::FollowCtrlRole() {
    XRole* role = m_pCtrlRole;
    if (!role) return;
    const bool scrolls = GetIZType() == kEndlessZone && g_byLoadPerc == kLoadDone;
    // In an endless zone the camera follows the scroll position instead of the role, but only
    // after loading has finished. Before that it stays on the role.
    XCamera::Instance()->UpdatePosition(scrolls ? float(m_nScrollX) : role->m_fX, role->m_fY, role->m_fH, false);
    if (m_wStageTriggerX && float(m_wStageTriggerX) <= role->m_fX) {
        XEventManger::ExecuteEvent(kEventGoGoGo, 0, "", 0);
        OnStageChange();
        // Cleared so the trigger fires once. This comes after OnStageChange, so a new trigger set
        // in there would not last.
        m_wStageTriggerX = 0;
    }
    // The start state moves from 254 to 255 only while no stage trigger is waiting.
    if (!m_wStageTriggerX && XRole::m_obyIZStart == kIZStarting) XRole::m_obyIZStart = kIZRunning;
}

// Gives the number of entries a loop may walk. A count beyond the array is logged and corrected in
// place, so the message does not return on each frame.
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
    // In slow motion the step comes from m_fSlowVal: a value of 2 gives 0.01 against the normal
    // 0.03, and 6 would equal it.
    const float step = XMapObj::m_bySlow ? XMapObj::m_fSlowVal * kSlowStep : kTickStep;
    XSingleton<XWeather>::InstancePtr()->Run(XCamera::_shWeatherX, step);
}

// Ends a run. While the controlled role is still moving, or there is none, only the marker's
// animation advances. Once the role stands still, the touched NPC is reported if it is near and
// the move state is cleared.
void XMap::RunArrival() {
    XRole* role = m_pCtrlRole;
    if (!role || !IsIdleAct(role->m_byAct)) {
        if (m_byShowMarker && m_pMarkerEff) m_pMarkerEff->m_stAni.OnFrame();
        return;
    }
    XRole* npc = m_pTouchRole;
    // The reach is tested on each axis separately and exactly 50 px is already too far. The event
    // must go out before the lines below forget the NPC.
    if (npc && m_byMoveState == kMoveToNpc && std::fabs(role->m_fX - npc->m_fX) < kArrivalReach &&
        std::fabs(role->m_fY - npc->m_fY) < kArrivalReach)
        XEventManger::ExecuteEvent(kEventCityTouchNpc, uintptr_t(npc), "XRole", 0);
    // A finger still down owns the touched NPC and the ground touch: its tap
    // is judged when it lifts, frames later.
    if (!m_byTouchTaken) {
        m_byMoveState = 0;
        m_pTouchRole = nullptr;
    }
    m_byShowMarker = 0;
}

// Holds the three draw classes apart during a sort: one array and one fill count per class. The
// arrays belong to SortMapObj.
struct XMap::XSortBins {
    enum : uint8_t { DEPTH, FIRST, LAST, CLASSES };
    XMapObj** m_appObj[CLASSES];
    uint32_t m_adwNum[CLASSES];
};

// Puts the list into drawing order, back to front. The buffers are shared, so a sort must not
// start inside another one.
void XMap::SortMapObj() {
    try {
        if (m_dwCount < 2) return;
        // Fixed and shared by every map: a tick allocates nothing.
        static XMapObj* s_apDepth[SORT_SLOTS];
        static XMapObj* s_apFirst[SORT_SLOTS];
        static XMapObj* s_apLast[SORT_SLOTS];
        XSortBins bins{{s_apDepth, s_apFirst, s_apLast}, {0, 0, 0}};
        // Nothing has been relinked yet, so giving up here leaves the list as it was.
        if (!CollectSortBins(bins)) return;
        // Stable insertion: larger y first, equal y in list order; the list
        // stays nearly sorted from tick to tick.
        XMapObj** depth = bins.m_appObj[XSortBins::DEPTH];
        // Heights 300, 100, 200 become 300, 200, 100. The comparison is strict, so objects of
        // equal y do not swap places from tick to tick and flicker.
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

// Fills the bins without changing the list. It must take every object or return false, because
// Relink rebuilds the list from the bins alone and an object missing there would drop out of the
// map.
bool XMap::CollectSortBins(XSortBins& bins) const {
    XMapObj* obj = m_pHead;
    for (uint32_t i = 0; i < m_dwCount; ++i, obj = obj->m_pLinkNext) {
        // Guards against a list that is shorter than m_dwCount.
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

// Rebuilds the list from the bins: depth objects in order, the first class in front of them, the
// last class behind. It uses the bare link calls, not DelMapObj and AddMapObj, so no object is
// told that it left or entered the map.
void XMap::Relink(const XSortBins& bins) {
    while (m_pHead) XLM_DelLinkItem(m_pHead);
    for (uint32_t i = 0; i < bins.m_adwNum[XSortBins::DEPTH]; ++i) XLM_AddLinkItem(bins.m_appObj[XSortBins::DEPTH][i]);
    // Each first object goes to the head in turn, so they end up reversed.
    for (uint32_t i = 0; i < bins.m_adwNum[XSortBins::FIRST]; ++i) XLM_AddHeadItem(bins.m_appObj[XSortBins::FIRST][i]);
    for (uint32_t i = 0; i < bins.m_adwNum[XSortBins::LAST]; ++i) XLM_AddLinkItem(bins.m_appObj[XSortBins::LAST][i]);
}

void XMap::visit() {
    try {
        // The function is passed rather than the sprite, so the sprite is not created until a
        // frame really captures.
        VisitWith(ScreenCopy, "XMap::visit");
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Draws one frame unless the map is hidden, in which case the right edge does not grow either.
void XMap::VisitWith(XScrSprite& (*screenCopy)(), const char* where) {
    if (m_byIZMapState == kMapHidden) return;
    GrowRightEdge();
    // Three cases follow. Without a shader type the map is drawn directly. With both values set it
    // is drawn through the screen copy, except in slow motion or while g_byMI is set, when it is
    // drawn directly. With a shader type alone the map is left out.
    const bool effectOn = XScrSprite::m_byShaderType && XScrSprite::m_bySimpleMode;
    // An effect chosen before the simple mode is known: only the counter shows.
    if (effectOn || !XScrSprite::m_byShaderType)
        DrawMap(effectOn && !XMapObj::m_bySlow && !g_byMI ? &screenCopy() : nullptr, where);
    if (!XMapObj::m_bySlow) XSingleton<XComboEffect>::InstancePtr()->OnDraw();
}

void XMap::GrowRightEdge() {
    if (m_dwRightX >= m_dwRightXTarget) return;
    // An edge at 1000 with a target of 1020 goes to 1008, 1016 and 1020. This runs per drawn
    // frame, not per tick.
    m_dwRightX = std::min(m_dwRightX + kEdgeGrowth, m_dwRightXTarget);
    XCamera::Instance()->SetSceneWH(int(m_dwRightX), int(uint16_t(m_wTopY - m_wBottomY)));
}

// A null screen draws straight to the display. Otherwise the frame is captured from BeginRTT to
// GetScreen and then drawn by OnDraw, so whatever the effect should cover must be drawn in
// between.
void XMap::DrawMap(XScrSprite* screen, const char* where) {
    if (screen) screen->BeginRTT();
    XLayer::visit();
    for (uint8_t layer = 0; layer < LAYERS; ++layer) {
        DrawLayer(layer, where);
        // The objects go in here, so layers 0 to 5 lie behind them and layers 6 and 7 in front.
        if (layer == kLayerWithObjects) DrawOverLayer5();
    }
    XSingleton<XWeather>::InstancePtr()->DrawFront();
    if (screen) {
        screen->GetScreen();
        screen->OnDraw();
    }
    // Counts drawn frames, so a flash set to 5 is seen for five of them.
    if (XMapObj::m_byLight) --XMapObj::m_byLight;
}

void XMap::DrawLayer(uint8_t layer, const char* where) {
    const uint16_t count = LayerCount(layer, where);
    for (uint16_t i = 0; i < count; ++i) m_astSprObj[layer][i].Draw();
}

// Drawn from the ground up. Shadows and the marker come before the objects, so neither covers a
// role standing on it.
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
    // The drawing call wants parts of one: 255 becomes 1.0 and 51 becomes 0.2.
    const eng::Color4F fill(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
    eng::DrawPrimitives::drawSolidRect(eng::Vec2(0, 0), eng::Vec2(float(SCR_W), float(SCR_H)), fill);
}

// Also settles who is visible this frame, so it has to run before DrawObjects. The player count
// starts again at zero each time.
void XMap::DrawShadows() {
    uint32_t players = 0;
    XMapObj* obj = m_pHead;
    for (uint32_t i = 0; i < m_dwCount && obj; ++i, obj = obj->m_pLinkNext) {
        ShowBeforeDraw(obj, players);
        obj->OnDrawShadow();
    }
}

void XMap::ShowBeforeDraw(XMapObj* obj, uint32_t& players) {
    if (GetType() != TYPE_TOWN) return;
    // Every NPC the scripts hid shows again, hidden extra NPCs too; only
    // TypeB 4 keeps its state.
    if (obj->m_byTypeB != kRoleTypeHiddenNpc) obj->SetEnableSee(255);
    if (obj->m_byTypeA != kTypeRole || obj->m_byTypeB != kRoleTypePlayer || obj == m_pCtrlRole) return;
    // Players beyond the limit are hidden in list order: with a limit of 10, the eleventh other
    // player is not seen. The controlled role has left above and takes no place in the count.
    if (++players > m_byDrawPlayerNum) obj->SetEnableSee(0);
}

void XMap::DrawObjects() {
    XMapObj* obj = m_pHead;
    for (uint32_t i = 0; i < m_dwCount && obj; ++i, obj = obj->m_pLinkNext) obj->OnDraw();
}

// Reports load progress, smoothed so the bar does not jump. It is 0 until OnFrame has taken the
// goal.
uint8_t XMap::GetLoadPerc() {
    try {
        if (!m_dwLoadTotal) return 0;
        float perc = 100.0f;
        // With goal and base equal there was nothing to load, which counts as 100. It also keeps
        // the division below from having a zero divisor.
        if (m_dwLoadTotal != m_dwLoadBase) {
            const uint32_t loaded = XResLoader::_dwLoaded;
            if (loaded < m_dwLoadBase) {
                // The loader's count has fallen below the base, so measuring starts again from the
                // present count.
                m_dwLoadBase = loaded;
                perc = 0;
            } else {
                // Loads asked for after the goal was taken may overshoot it.
                perc = std::min(100.0f, float(loaded - m_dwLoadBase) / float(m_dwLoadTotal - m_dwLoadBase) * 100.0f);
            }
        }
        // Each call goes half the way to the real value: with loading done at once, successive
        // calls give 50, 75 and 87. The result therefore depends on how often this is called.
        m_fLoadPerc = (perc + m_fLoadPerc) * 0.5f;
        return uint8_t(m_fLoadPerc);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// Settles an overlap between a role and an effect, whichever of them is the attack. Two roles, two
// effects or an area without an owner lead to nothing.
void XMap::OnCollide(XCollisionArea const& attack, XCollisionArea const& body) {
    try {
        XRole* role = nullptr;
        XEffect* effect = nullptr;
        TakeOwner(attack, role, effect);
        TakeOwner(body, role, effect);
        if (!role || !effect) return;
        const float attackCentre = Centre(attack);
        const float bodyCentre = Centre(body);
        // True when the attack lies to the right of the body. Equal centres would always favour
        // one side, so a random bit decides there.
        const bool side = attackCentre == bodyCentre ? (plat::nextRandom() & 1) != 0 : attackCentre > bodyCentre;
        const bool hit = role->OnHurt(effect, side);
        // The hit may have sent either back to its pool (a pick-up taken).
        if (!attack.m_pOwner || !body.m_pOwner) return;
        // Counted for effects of the controlled role whether or not OnHurt reported a hit.
        if (effect->m_pOwner && effect->m_pOwner == XJoystick::m_opCtrlRole)
            XSingleton<XComboEffect>::InstancePtr()->CalLJNum();
        if (hit) effect->OnHit(role);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Searches a camp in one of two ways. With a reference it returns the nearest role that also
// passes IsNearCandidate; without one it picks at random among the first four, with fewer tests.
// Null means nobody was found.
XRole* XMap::FindCampObj(unsigned char camp, XRole* ref) {
    try {
        if (camp >= CAMPS) return nullptr;
        return ref ? PickNearest(camp, ref) : PickAmongFirst(camp);
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

// Tells whether something of another camp is attacking towards this role now. It looks at side and
// depth only: the distance in x is not limited.
bool XMap::WouldHurtObj(XRole* role) {
    try {
        if (!role) return false;
        XMapObj* obj = m_pHead;
        for (uint32_t n = 0; obj && n < m_dwCount; ++n, obj = obj->m_pLinkNext)
            if (obj->m_byCamp != role->m_byCamp && IsThreat(obj) && Faces(*obj, *role)) return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XMap::IsThreat(XMapObj* obj) {
    // An effect is a threat as long as it exists, while a role is one only during a skill act.
    if (obj->m_byTypeA == kTypeEffect) return dynamic_cast<XEffect*>(obj) != nullptr;
    if (obj->m_byTypeA != kTypeRole) return false;
    XRole* role = dynamic_cast<XRole*>(obj);
    return role && role->SkillAct();
}

bool XMap::Faces(XMapObj const& obj, XRole const& role) {
    if (std::fabs(obj.m_fY - role.m_fY) >= kThreatDepth) return false;
    // A flipped object looks towards smaller x. A role at exactly the same x is not faced from
    // either side.
    return obj.m_byFlip ? role.m_fX < obj.m_fX : role.m_fX > obj.m_fX;
}

XRole* XMap::CampCandidate(XMapObj* obj, unsigned char camp) {
    if (obj->m_byTypeA != kTypeRole || obj->m_byTypeB == 2 || obj->m_byCamp != camp) return nullptr;
    XRole* role = dynamic_cast<XRole*>(obj);
    // No HP left means dead only if the role has a maximum; a role whose maximum is 0 stays a
    // candidate.
    if (!role || role->m_bySkipSearch || (role->m_dwHP == 0 && role->m_dwMaxHP != 0)) return nullptr;
    return role;
}

bool XMap::IsNearCandidate(XRole* role) const {
    if (role->m_byLifeState >= kLifeDead || IsKindOf(role->m_byTypeC, {2, 3, 4})) return false;
    // On map 501 these kinds may be chosen as well.
    if (m_wMapID != kAllKindsMap && IsKindOf(role->m_byTypeB, {6, 7, 8, 12})) return false;
    return role->m_fX >= float(m_wLeftX) && role->m_fX <= float(m_dwRightX);
}

XRole* XMap::PickAmongFirst(unsigned char camp) {
    XRole* found[kPickAmong] = {};
    uint32_t count = 0;
    for (XMapObj* obj = m_pHead; obj && count < kPickAmong; obj = obj->m_pLinkNext) {
        if (XRole* role = CampCandidate(obj, camp)) found[count++] = role;
    }
    // With nobody found the first slot is still null, and a single find needs no random draw.
    if (count < 2) return found[0];
    return found[uint32_t(plat::nextRandom()) % count];
}

// Walks the whole list for the smallest distance; on a tie the earlier object stays. The reference
// is not left out, so a reference that belongs to the searched camp and passes the tests is found
// at distance 0.
XRole* XMap::PickNearest(unsigned char camp, XRole* ref) {
    XRole* best = nullptr;
    float bestDistance = kFarthest;
    for (XMapObj* obj = m_pHead; obj; obj = obj->m_pLinkNext) {
        XRole* role = CampCandidate(obj, camp);
        if (!role || !IsNearCandidate(role)) continue;
        const float dx = role->m_fX - ref->m_fX;
        const float dy = role->m_fY - ref->m_fY;
        // Squares are compared, which orders the same without a root. The starting value is thus a
        // square too and reaches about 31,600 px.
        const float distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            best = role;
            bestDistance = distance;
        }
    }
    return best;
}

bool XMap::IsListed(const XMapObj* obj) const {
    // The owner pointer is compared as the list base, the type it is stored as. The object itself
    // is read, so the pointer must still lead to an object, if only a pooled one.
    return obj && obj->m_pLinkOwner == static_cast<const XLinkManager<XMapObj>*>(this);
}

namespace {

// The same number as kRoleTypeHiddenNpc: these NPCs keep the visibility given at load when
// ShowBeforeDraw shows the others again.
constexpr uint8_t kTownNpc = 4;    // TypeB of the NPCs of the map's own table
constexpr uint8_t kAddNpc = 5;     // TypeB of the extra NPCs the scripts add
// Value of m_byMoveState for a finger that went down on free ground and has not lifted yet.
constexpr uint8_t kGroundTouch = 4;
constexpr uint16_t kTitledRole = 355;
constexpr const char* kLoadMapInfo = "virtual bool XMap::LoadMapInfo(char const*)";
constexpr const char* kLoadAddMapInfo = "bool XMap::LoadAddMapInfo(char const*, unsigned char)";

bool IsNpcKind(uint8_t typeB) { return typeB == kTownNpc || typeB == kAddNpc; }

// Table names come with the downloaded map data: they stay below the roots.
bool IsLocalName(const char* file) { return file && *file && XPackFile::StaysInDataDir(file, std::strlen(file)); }


// Row 0 is the highest bit: rows 0 and 2 together make the mask 0xA0. Rows from 8 on have no bit
// and are never selected.
uint8_t MaskBit(uint32_t row) { return row < 8 ? uint8_t(0x80u >> row) : 0; }

void StopTouchEvent() { XEventManger::ExecuteEvent(CITY_TOUCH_STOP, 0, "", 0); }

}  // namespace

// Takes a touch in a town if it meets an NPC or the walk band, NPCs first. True claims the touch,
// and m_byTouchTaken notes the same for ccTouchEnded and RunArrival.
bool XMap::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    try {
        if (XUIManger::m_byWaiting || XUIManger::m_pGuildWnd || XUIManger::m_byTouchBegin) return false;
        if (!m_byTouchEnable || GetType() != TYPE_TOWN || !m_pCtrlRole || !touch) return false;
        // The target of an earlier run is dropped here, even if this touch then turns out to hit
        // nothing.
        m_byMoveState = 0;
        m_pTouchRole = nullptr;
        float x = 0, y = 0;
        TouchToWorld(touch, x, y);
        if (XRole* npc = RoleAtPoint(x, y, nullptr, m_byTouchAll != 0)) {
            m_pTouchRole = npc;
        } else if (InWalkBand(x, y)) {
            m_byMoveState = kGroundTouch;
        } else {
            return false;
        }
        m_byTouchTaken = 255;
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XMap::ccTouchMoved(eng::Touch*, eng::Event*) {}

void XMap::ccTouchEnded(eng::Touch* touch, eng::Event*) {
    try {
        if (GetType() != TYPE_TOWN || !m_byTouchTaken) return;
        // Cleared before the other tests, so each way out leaves the map ready for the next touch.
        m_byTouchTaken = 0;
        if (!m_pCtrlRole || !touch) return;
        float x = 0, y = 0;
        TouchToWorld(touch, x, y);
        // An NPC is chosen only if the finger lifts on the one it went down on. If it slid off,
        // the move state is still 0 and the touch has no effect.
        if (m_pTouchRole && RoleAtPoint(x, y, m_pTouchRole, false)) {
            RunToNpc(m_pTouchRole);
            m_byMoveState = kMoveToNpc;
            m_byShowMarker = 0;
            StopTouchEvent();
            return;
        }
        if (m_byMoveState != kGroundTouch) return;
        m_byMoveState = 0;
        // The place where the finger lifts is the goal, so it needs its own test; the band was
        // checked only for where it went down.
        if (!InWalkBand(x, y)) return;
        m_pCtrlRole->MoveTo(XNumCast<uint16_t>(x), XNumCast<uint16_t>(y), true);
        if (m_pMarkerEff) {
            m_pMarkerEff->m_fX = x;
            m_pMarkerEff->m_fY = y;
        }
        m_byShowMarker = 255;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMap::TouchToWorld(eng::Touch* touch, float& x, float& y) {
    const eng::Vec2 point = touch->getLocation();
    x = point.x;
    y = point.y;
    XCamera::Instance()->PosRenderToScenen(x, y);
}

// Returns the first touched role by camp and area order, not the nearest. With wanted set, only
// that role can match; with anyRole set, roles other than NPCs match too. Hidden roles are passed
// over.
XRole* XMap::RoleAtPoint(float x, float y, XRole const* wanted, bool anyRole) const {
    const eng::Vec2 point(x, y);
    for (unsigned char camp = 0; camp < CAMPS; ++camp) {
        const XCollisionArea* areas = GetAreas(COLLIDE_BODY, camp);
        for (uint16_t i = 0; i < GetAreaCount(COLLIDE_BODY, camp); ++i) {
            XCollisionArea const& area = areas[i];
            if (!area.m_pOwner || area.m_wOwnerType != kTypeRole || !TouchCollide(point, area)) continue;
            XRole* role = dynamic_cast<XRole*>(area.m_pOwner);
            if (!role || !role->GetEnableSee() || (wanted && role != wanted)) continue;
            if (IsNpcKind(role->m_byTypeB) || anyRole) return role;
        }
    }
    return nullptr;
}

bool XMap::InWalkBand(float x, float y) const {
    return float(m_wLeftX) <= x && x <= float(m_dwRightX) && float(m_wBottomY) <= y && y <= float(m_wTopY);
}

// Needs a controlled role. Both callers have checked that before they come here.
void XMap::RunToNpc(XRole const* npc) {
    m_pCtrlRole->MoveTo(XNumCast<uint16_t>(npc->m_fX), XNumCast<uint16_t>(npc->m_fY), true);
}

bool XMap::LoadMapInfo(const char* file) {
    try {
        if (LoadTownNpcs(file)) return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    XDirector::DebugLog("[%s] load[%s] faild!", kLoadMapInfo, file ? file : "");
    return false;
}

// Loads the table and gives its row count, refusing more than `most` rows. On false, rows may
// still be 0 or hold the count that was too high.
bool XMap::OpenNpcTable(XTable& table, const char* file, uint32_t most, uint32_t& rows) {
    if (!IsLocalName(file) || !table.LoadTable(file, 0)) return false;
    // Counted whole: a table of 260 rows is too long, not one of 4.
    rows = table.GetMaxRowID();
    if (rows <= most) return true;
    XDirector::DebugLog("NPC Num is over!");
    return false;
}

bool XMap::LoadTownNpcs(const char* file) {
    if (!file || !*file) return false;
    m_wStageTriggerX = 0;
    XTable table;
    uint32_t rows = 0;
    if (!OpenNpcTable(table, file, NPC_SLOTS, rows)) return false;
    // Fits in a byte because OpenNpcTable refused more than NPC_SLOTS rows.
    m_byNpcNum = uint8_t(rows);
    for (uint32_t i = 0; i < rows; ++i) {
        XRole* role = LoadNpcRow(table, file, i, uint8_t(i), kTownNpc, true);
        // A row that gives no role leaves its slot empty, so slot numbers go on matching row
        // numbers.
        if (!role) continue;
        const XMapInfoT& row = *static_cast<const XMapInfoT*>(table.GetRowData(i, sizeof(XMapInfoT)));
        ShowTownNpcLooks(role, row);
        const uint16_t logic = row.m_wDropOrLogic;
        // Logic 0 is shown at any time. With m_wLogicID at 40, logic 39 is shown, 40 only if
        // m_byLogicState is set, and 41 is hidden.
        const bool shown = logic == 0 || logic < m_wLogicID || (logic == m_wLogicID && m_byLogicState != 0);
        role->SetEnableSee(shown ? 255 : 0);
    }
    XRole::m_obyIZStart = 255;
    // Makes the next OnFrame take the load total afresh, now that the NPCs have asked for their
    // resources.
    m_dwLoadTotal = 0;
    return true;
}

// Builds one NPC from a row. It ends up both in its m_apNpc slot, where scripts and touches look
// it up, and in the object list, which gives it its turns. Null means a missing row or an empty
// pool.
XRole* XMap::LoadNpcRow(XTable const& table, const char* file, uint32_t row, uint8_t entry, uint8_t typeB,
                        bool loadAI) {
    const auto* info = static_cast<const XMapInfoT*>(table.GetRowData(row, sizeof(XMapInfoT)));
    if (!info) {
        XDirector::DebugLog("table [%s] ID[%d] is not exit!", file, int(row));
        return nullptr;
    }
    XRole* role = XRole::TakeFromPool();
    if (!role) return nullptr;
    role->SetRoleID(info->m_wRoleID);
    m_apNpc[entry] = role;
    role->m_fX = float(info->m_wX);
    role->m_fY = float(info->m_wY);
    role->m_fH = 0;
    role->m_byCamp = 0;
    role->SetTypeB(typeB);
    role->SetTypeC(1);
    role->Wait(true);
    AddMapObj(role);
    role->LoadAction(1);
    role->SetAI(info->m_wAIID, loadAI);
    role->m_byLevel = info->m_byLevel;
    return role;
}

void XMap::ShowTownNpcLooks(XRole* role, XMapInfoT const& row) {
    // The row's name replaces the role's own only if the language table has it; otherwise the name
    // stays and the gap is logged.
    if (role->m_pRoleT) {
        const uint16_t name = role->m_pRoleT->m_wNameID;
        if (XTableFile::stSvrLang.IsRowValid(name))
            role->SetRoleNameByUnicode(XTableFile::stSvrLang.GetString(name, 0));
        else
            XDirector::DebugLog("XIZMap::InitNpcAttr XSvrLangT [%d] is not exit!", int(name));
    }
    if (XEditionIs100() || row.m_wRoleID != kTitledRole || !role->m_pHeadEffect) return;
    role->m_pHeadEffect->setTitle(g_wChannelNum == EDITION_KO ? "Image_ko/Title/douzun_3.png"
                                                              : "Image/Title/douzun_3.png");
}

// Adds NPCs behind the town's own. Each mask bit, highest first, admits one table row.
bool XMap::LoadAddMapInfo(const char* file, unsigned char mask) {
    try {
        if (LoadAddNpcs(file, mask)) return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    XDirector::DebugLog("[%s] load[%s] faild!", kLoadAddMapInfo, file ? file : "");
    return false;
}

bool XMap::LoadAddNpcs(const char* file, unsigned char mask) {
    XTable table;
    uint32_t rows = 0;
    if (!OpenNpcTable(table, file, ADD_NPC_ROWS, rows)) return false;
    // Rows past the last entry are refused; the town's own NPCs come first.
    const uint32_t fit = std::min<uint32_t>(rows, uint32_t(NPC_SLOTS - std::min(m_byNpcNum, NPC_SLOTS)));
    // With three slots free and five rows, rows 3 and 4 are reported here and left out.
    for (uint32_t i = fit; i < rows; ++i) XDirector::DebugLog("table [%s] ID[%d] has no NPC entry left!", file, int(i));
    for (uint32_t i = 0; i < fit; ++i) {
        const uint8_t entry = uint8_t(m_byNpcNum + i);
        // Counted for rows the mask leaves out as well. Their slots stay empty, so the index among
        // the extra NPCs remains the table row, as RemoveAddNPCByIndex and GetAddIndexByRole
        // expect.
        ++m_byAddNpcNum;
        if (!(mask & MaskBit(i))) {
            m_apNpc[entry] = nullptr;
            continue;
        }
        if (XRole* role = LoadNpcRow(table, file, i, entry, kAddNpc, false))
            role->m_byFlip = GetIZType() == kEndlessZone ? 0 : 1;
    }
    // Raised only after the loop, since each slot number above is worked out from the old count.
    m_byNpcNum = uint8_t(m_byNpcNum + fit);
    return true;
}

void XMap::ReleaseAddMapInfo() {
    try {
        if (!m_byAddNpcNum) return;
        // Taken before the counts change below, as it marks where the extra NPCs begin.
        const uint8_t first = FirstAddNpc();
        // The last entry leaves first.
        for (uint8_t entry = m_byNpcNum; entry-- > first;) {
            if (m_apNpc[entry]) m_apNpc[entry]->Disappear();
            m_apNpc[entry] = nullptr;
        }
        m_byNpcNum = first;
        m_byAddNpcNum = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The mask names the ones that stay: with three extra NPCs, 0xC0 keeps rows 0 and 1 and removes
// row 2. Slots are emptied but the counts are not lowered, so the remaining indexes stay valid.
void XMap::RemoveAddNPCByIndex(unsigned char mask) {
    try {
        const uint8_t first = FirstAddNpc();
        for (uint8_t i = 0; i < m_byAddNpcNum; ++i) {
            XRole*& npc = m_apNpc[first + i];
            if ((mask & MaskBit(i)) || !npc) continue;
            npc->Disappear();
            npc = nullptr;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMap::EnableSeeAddNpc(unsigned char see) {
    try {
        for (uint8_t entry = FirstAddNpc(); entry < m_byNpcNum; ++entry)
            if (m_apNpc[entry]) m_apNpc[entry]->SetEnableSee(see);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The index counts from the first extra NPC, not from slot 0. 0xFF means the role is not among
// them.
uint8_t XMap::GetAddIndexByRole(XRole* role) {
    try {
        if (!role) return 0xFF;
        const uint8_t first = FirstAddNpc();
        for (uint8_t i = 0; i < m_byAddNpcNum; ++i)
            if (m_apNpc[first + i] == role) return i;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0xFF;
}

// May be null for a valid index too, since slots stay empty for missing, masked or removed NPCs.
XRole* XMap::GetNpc(unsigned char index) { return index < NPC_SLOTS ? m_apNpc[index] : nullptr; }

uint16_t XMap::GetNpcID(unsigned char index) {
    XRole* npc = GetNpc(index);
    return npc ? npc->m_wRoleID : 0xFFFF;
}

// Sends the controlled role to an NPC as a tap would. RunArrival raises the touch event when it
// gets there.
void XMap::MoveToNpc(XRole* npc) {
    try {
        if (!npc || !m_pCtrlRole) return;
        // A run to an NPC already under way is ended with its stop event before the target
        // changes.
        if (m_byMoveState == kMoveToNpc) StopTouchEvent();
        m_pTouchRole = npc;
        RunToNpc(npc);
        m_byMoveState = kMoveToNpc;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XMap::MoveToNpcId(unsigned short roleId) {
    try {
        if (roleId == 0xFFFF || !m_pCtrlRole) return;
        // The first matching NPC in slot order is taken, even if another with the same ID is
        // nearer. The second bound protects the array from a wrong count.
        for (uint8_t i = 0; i < m_byNpcNum && i < NPC_SLOTS; ++i) {
            XRole* npc = m_apNpc[i];
            if (!npc || npc->m_wRoleID != roleId || !IsNpcKind(npc->m_byTypeB)) continue;
            MoveToNpc(npc);
            return;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Gives the first such role in list order. That order changes with each sort, so with several of a
// kind the answer may differ from tick to tick.
XRole* XMap::GetRoleByTypeB(unsigned char typeB) {
    try {
        for (XMapObj* obj = m_pHead; obj; obj = obj->m_pLinkNext)
            if (obj->m_byTypeA == kTypeRole && obj->m_byTypeB == typeB)
                if (XRole* role = dynamic_cast<XRole*>(obj)) return role;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

int XMap::GetRoleNumByTypeB(unsigned char typeB) {
    try {
        int count = 0;
        for (XMapObj* obj = m_pHead; obj; obj = obj->m_pLinkNext)
            if (obj->m_byTypeA == kTypeRole && obj->m_byTypeB == typeB && dynamic_cast<XRole*>(obj)) ++count;
        return count;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}
