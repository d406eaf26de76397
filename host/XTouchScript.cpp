/*
 * Reads a touch script into a list of steps and replays it frame by frame. Load parses the lines
 * and then sorts them by frame, and Play relies on that order to find a frame's steps by binary
 * search. Each step carries the entry function of its phase, so replaying needs no further lookup.
 */
#include "XTouchScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "XAppEntry.h"

namespace {

constexpr uint32_t kMaxFrame = 10000000;
constexpr float kMaxPixel = 65536.0f;

const char* const kPhaseNames[] = {"began", "moved", "ended", "cancelled"};
// Parallel to kPhaseNames: the index of a phase's name picks its entry function.
void (*const kPhaseEntries[])(int, float, float) = {XAppEntry::TouchBegan, XAppEntry::TouchMoved,
                                                     XAppEntry::TouchEnded, XAppEntry::TouchCancelled};

}  // namespace

bool XTouchScript::Load(const std::string& path, std::string* error) {
    std::ifstream file(path);
    if (!file) {
        *error = "cannot read the touch script " + path;
        return false;
    }
    m_aSteps.clear();
    std::string line;
    for (int nLine = 1; std::getline(file, line); ++nLine) {
        // Without a '#', find gives npos and substr keeps the whole line.
        if (!ParseLine(line.substr(0, line.find('#')), &m_aSteps)) {
            *error = path + ":" + std::to_string(nLine) + ": not FRAME began|moved|ended|cancelled ID X Y: " + line;
            return false;
        }
    }
    // Stable, so that steps of one frame keep the file's order, such as began before ended.
    std::stable_sort(m_aSteps.begin(), m_aSteps.end(),
                     [](const XStep& a, const XStep& b) { return a.m_dwFrame < b.m_dwFrame; });
    return true;
}

bool XTouchScript::ParseLine(const std::string& line, std::vector<XStep>* steps) {
    std::istringstream in(line);
    std::string frame, phase, rest;
    long long id = 0;
    float x = 0, y = 0;
    if (!(in >> frame)) return true;  // nothing but blanks
    if (!(in >> phase >> id >> x >> y) || (in >> rest)) return false;
    const auto name = std::find(std::begin(kPhaseNames), std::end(kPhaseNames), phase);
    // The digit and length checks come first, so stoul gets at most 8 digits and cannot throw;
    // "-1" fails on its sign and 10000001 on the limit.
    if (name == std::end(kPhaseNames) || frame.find_first_not_of("0123456789") != std::string::npos ||
        frame.size() > 8 || std::stoul(frame) > kMaxFrame)
        return false;
    if (id < 0 || id > 1000000 || !std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kMaxPixel ||
        std::fabs(y) > kMaxPixel)
        return false;
    steps->push_back({uint32_t(std::stoul(frame)), kPhaseEntries[name - std::begin(kPhaseNames)], int(id), x, y});
    return true;
}

void XTouchScript::Play(uint32_t dwFrame) const {
    // Finds the first step not before dwFrame; if it belongs to a later frame, the loop does
    // nothing.
    auto step = std::lower_bound(m_aSteps.begin(), m_aSteps.end(), dwFrame,
                                 [](const XStep& s, uint32_t dwAt) { return s.m_dwFrame < dwAt; });
    for (; step != m_aSteps.end() && step->m_dwFrame == dwFrame; ++step)
        step->m_pfnTouch(step->m_nId, step->m_fX, step->m_fY);
}
