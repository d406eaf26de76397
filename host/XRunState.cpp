/*
 * Names the state a run is in and decides whether a wanted state has been passed. Current looks at
 * the game layer first, then at the update scene, and falls back to the start. HasReached compares
 * names by the ranks that RankOf gives them, so the name table and the rank table must stay in
 * step. It reads live objects of the library without holding on to them.
 */
#include "XRunState.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "Game/XGameStateManger.h"
#include "UpdateScene.h"
#include "XRender/XDirector.h"
#include "engine/2d/Scene.h"

namespace {

// By the update scene's step number; the last one, done, is step 255.
const char* const kUpdateNames[] = {"UPDATE_SETUP",      "UPDATE_EXTRACT",    "UPDATE_VERSIONS",
                                    "UPDATE_DOWNLOADS",  "UPDATE_APP_DIALOG", "UPDATE_APP",
                                    "UPDATE_SERVERS",    "UPDATE_HANDOVER",   "UPDATE_DONE"};
constexpr uint8_t kUpdateDone = 255;
// By the manager's state number.
const char* const kGameNames[] = {"GS_LOGIN", "GS_SELECTROLE", "GS_CITY", "GS_INSTZONE", "GS_EVENTSIZ"};
const char* const kStart = "START";
constexpr uint8_t kUpdateDialog = 4;
// The start's and the update steps' order (the dialog branches off after the
// version list), and the game states' place after them.
constexpr int kStartRank = 0, kGameRank = 1000;
// Parallel to kUpdateNames: a step added to one needs its entry at the same index in the other,
// with a rank below kGameRank.
const int kUpdateRanks[] = {10, 20, 30, 35, 40, 50, 60, 70, 80};

// Looks only at the direct children of the running scene; null when there is no director, no scene
// or no such child.
const UpdateScene* RunningUpdate() {
    XDirector* pDirector = XDirector::sharedDirector();
    eng::Scene* pScene = pDirector ? pDirector->getRunningScene() : nullptr;
    if (!pScene) return nullptr;
    for (eng::Node* pChild : pScene->getChildren())
        if (const auto* pUpdate = dynamic_cast<const UpdateScene*>(pChild)) return pUpdate;
    return nullptr;
}

std::string UpdateName(uint8_t byStep) {
    // Step 255 takes the last name, which lies outside the direct indexing: step 7 is
    // UPDATE_HANDOVER, while step 8 has no name and becomes UPDATE_8.
    if (byStep == kUpdateDone) return kUpdateNames[std::size(kUpdateNames) - 1];
    if (byStep < std::size(kUpdateNames) - 1) return kUpdateNames[byStep];
    return "UPDATE_" + std::to_string(byStep);
}

// -1 for a name that is no state.
int RankOf(const std::string& szName) {
    if (szName == kStart) return kStartRank;
    for (size_t i = 0; i < std::size(kUpdateNames); ++i)
        if (szName == kUpdateNames[i]) return kUpdateRanks[i];
    // The prefix test also ranks numbered states such as GS_7, which have no entry in kGameNames.
    return szName.rfind("GS_", 0) == 0 ? kGameRank : -1;
}

}  // namespace

std::string XRunState::Current() {
    if (XGameStateManger::m_pHelloWorld) {
        const uint8_t byState = XGameStateManger::m_byState;
        return byState < std::size(kGameNames) ? kGameNames[byState] : "GS_" + std::to_string(byState);
    }
    const UpdateScene* pUpdate = RunningUpdate();
    return pUpdate ? UpdateName(pUpdate->GetState()) : kStart;
}

bool XRunState::HasReached(const std::string& szWanted, const std::string& szCurrent) {
    if (szWanted == szCurrent) return true;
    // UPDATE_EXTRACT (20) counts as reached in UPDATE_SERVERS (60). GS_CITY is not reached in
    // GS_EVENTSIZ, as a wanted game state needs the exact name, and an unknown name (-1) matches
    // only itself.
    const int nWanted = RankOf(szWanted);
    return nWanted >= 0 && nWanted < kGameRank && szWanted != kUpdateNames[kUpdateDialog] &&
           RankOf(szCurrent) > nWanted;
}

bool XRunState::IsName(const std::string& szName) {
    auto same = [&szName](const char* szKnown) { return szName == szKnown; };
    return szName == kStart || std::any_of(std::begin(kUpdateNames), std::end(kUpdateNames), same) ||
           std::any_of(std::begin(kGameNames), std::end(kGameNames), same);
}

std::string XRunState::NameList() {
    std::string szList = kStart;
    for (const char* szName : kUpdateNames) szList += std::string(", ") + szName;
    for (const char* szName : kGameNames) szList += std::string(", ") + szName;
    return szList;
}
