/*
 * Reads a play script into a list of steps and carries out the input ones. Load cuts the comment
 * off each line and passes the rest to ParseLine, which picks a parser by the first word; one bad
 * line fails the whole load. Perform sends touches, the device keys, pause and resume to XAppEntry
 * and typed input to plat::TypedInput. Waits do nothing there: whoever walks the steps has to hold
 * them back.
 */
#include "XPlayScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "XAppEntry.h"
#include "XRunState.h"
#include "platform/TypedInput.h"

namespace {

constexpr uint64_t kMaxFrames = 10000000;
constexpr float kMaxPixel = 65536.0f;
constexpr long long kMaxId = 1000000;

// A phase's position here picks its function in kPhaseEntries, so both tables must keep the same
// order.
const char* const kPhaseNames[] = {"began", "moved", "ended", "cancelled"};
void (*const kPhaseEntries[])(int, float, float) = {XAppEntry::TouchBegan, XAppEntry::TouchMoved,
                                                     XAppEntry::TouchEnded, XAppEntry::TouchCancelled};
// In the order of XKey, because ParseKey casts the position to that enum.
const char* const kKeyNames[] = {"back", "menu", "delete", "enter"};

// A whole decimal number in 1..kMaxFrames.
bool ReadFrames(const std::string& text, uint32_t* frames) {
    // The limit of 8 characters, the length of 10000000, keeps stoul from throwing on a number too
    // large for it. Leading zeros count towards it.
    if (text.empty() || text.size() > 8 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long value = std::stoul(text);
    if (value < 1 || value > kMaxFrames) return false;
    *frames = uint32_t(value);
    return true;
}

// Nothing follows on the line.
bool AtEnd(std::istringstream& in) {
    std::string rest;
    // Reading a word skips white space, so trailing blanks or the '\r' of a Windows line end do
    // not count as more text.
    return !(in >> rest);
}

}  // namespace

bool XPlayScript::Load(const std::string& path, std::string* error) {
    std::ifstream file(path);
    if (!file) {
        *error = "cannot read the play script " + path;
        return false;
    }
    m_szPath = path;
    // A second Load replaces the steps of the first. After a failure the list holds the steps
    // before the bad line.
    m_aSteps.clear();
    std::string line;
    for (int nLine = 1; std::getline(file, line); ++nLine) {
        XStep stStep;
        stStep.m_nLine = nLine;
        // Without a '#', find gives npos and substr takes the whole line. The cut comes before the
        // step is known, so typed text cannot contain '#' either.
        stStep.m_szSource = line.substr(0, line.find('#'));
        std::string why;
        if (!ParseLine(stStep.m_szSource, &stStep, &why)) {
            *error = path + ":" + std::to_string(nLine) + ": " + why + ": " + line;
            return false;
        }
        // A blank line leaves the step as WaitFrames with 0 frames, while a written wait has at
        // least 1, so this drops blank lines alone.
        if (stStep.m_eKind != XKind::WaitFrames || stStep.m_dwFrames) m_aSteps.push_back(stStep);
    }
    return true;
}

bool XPlayScript::ParseLine(const std::string& line, XStep* step, std::string* why) {
    std::istringstream in(line);
    std::string word;
    if (!(in >> word)) return true;  // nothing but blanks
    if (word == "wait") return ParseWait(in, step, why);
    if (word == "touch") return ParseTouch(in, step, why);
    if (word == "key") return ParseKey(in, step, why);
    if (word == "text") {
        step->m_eKind = XKind::Text;
        // Only blanks can stand before the first word, so find hits the step's own name and + 4
        // passes it. "text  a  b " types "a  b": blanks inside the text stay, those around it go.
        const size_t start = line.find_first_not_of(" \t", line.find("text") + 4);
        const size_t end = line.find_last_not_of(" \t\r");
        if (start == std::string::npos) {
            *why = "no text to type";
            return false;
        }
        step->m_szText = line.substr(start, end + 1 - start);
        return true;
    }
    if (word == "pause" || word == "resume") {
        step->m_eKind = word == "pause" ? XKind::Pause : XKind::Resume;
        if (AtEnd(in)) return true;
        *why = "nothing may follow " + word;
        return false;
    }
    *why = "unknown step " + word;
    return false;
}

bool XPlayScript::ParseWait(std::istringstream& in, XStep* step, std::string* why) {
    std::string what, count;
    in >> what;
    if (what == "frames") {
        // The kind is not set here because WaitFrames is a new step's default.
        if (!(in >> count) || !ReadFrames(count, &step->m_dwFrames) || !AtEnd(in)) {
            *why = "not wait frames N (N from 1 to 10000000)";
            return false;
        }
        return true;
    }
    if (what != "state") {
        *why = "not wait frames N or wait state NAME [N]";
        return false;
    }
    step->m_eKind = XKind::WaitState;
    // Checking the name at load time stops a misspelt state from using up its whole wait during
    // the run.
    if (!(in >> step->m_szText) || !XRunState::IsName(step->m_szText)) {
        *why = "not a state name (" + XRunState::NameList() + ")";
        return false;
    }
    // Without a count the first read fails, the condition is false and m_dwFrames stays 0, which
    // stands for the run's own limit.
    if (in >> count && (!ReadFrames(count, &step->m_dwFrames) || !AtEnd(in))) {
        *why = "not wait state NAME [N] (N from 1 to 10000000)";
        return false;
    }
    return true;
}

bool XPlayScript::ParseTouch(std::istringstream& in, XStep* step, std::string* why) {
    step->m_eKind = XKind::Touch;
    std::string phase;
    long long id = 0;
    float x = 0, y = 0;
    // The && binds last: AtEnd is asked only once all four values have been read.
    const bool bRead = in >> phase >> id >> x >> y && AtEnd(in);
    const auto name = std::find(std::begin(kPhaseNames), std::end(kPhaseNames), phase);
    if (!bRead || name == std::end(kPhaseNames)) {
        *why = "not touch began|moved|ended|cancelled ID X Y";
        return false;
    }
    // Checked before id is narrowed to int. isfinite is needed since comparisons with NaN are
    // false and would let it pass the range test. Negative coordinates down to -kMaxPixel are
    // allowed.
    if (id < 0 || id > kMaxId || !std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kMaxPixel ||
        std::fabs(y) > kMaxPixel) {
        *why = "finger id or point out of range";
        return false;
    }
    step->m_pfnTouch = kPhaseEntries[name - std::begin(kPhaseNames)];
    step->m_nId = int(id);
    step->m_fX = x;
    step->m_fY = y;
    return true;
}

bool XPlayScript::ParseKey(std::istringstream& in, XStep* step, std::string* why) {
    step->m_eKind = XKind::Key;
    std::string key;
    in >> key;
    const auto name = std::find(std::begin(kKeyNames), std::end(kKeyNames), key);
    // A missing key leaves the word empty, which matches no name and gives the same message.
    if (name == std::end(kKeyNames) || !AtEnd(in)) {
        *why = "not key back|menu|delete|enter";
        return false;
    }
    step->m_eKey = XKey(name - std::begin(kKeyNames));
    return true;
}

std::string XPlayScript::Where(size_t nIndex) const {
    // An index past the last step is allowed and means that the play has run through.
    if (nIndex >= m_aSteps.size()) return m_szPath + ": the end";
    const XStep& stStep = m_aSteps[nIndex];
    // Stored steps hold at least one word, so both searches find a character. The '\r' is trimmed
    // to keep it out of the message.
    const size_t end = stStep.m_szSource.find_last_not_of(" \t\r");
    const size_t start = stStep.m_szSource.find_first_not_of(" \t");
    return m_szPath + ":" + std::to_string(stStep.m_nLine) + " (" +
           stStep.m_szSource.substr(start, end + 1 - start) + ")";
}

void XPlayScript::Perform(const XStep& stStep) {
    switch (stStep.m_eKind) {
        // ParseTouch sets the pointer before it accepts a line, so a loaded touch step has one.
        case XKind::Touch: stStep.m_pfnTouch(stStep.m_nId, stStep.m_fX, stStep.m_fY); break;
        case XKind::Key:
            if (stStep.m_eKey == XKey::Back) XAppEntry::KeyBack();
            if (stStep.m_eKey == XKey::Menu) XAppEntry::KeyMenu();
            // The soft keyboard's keys go the way of typed text: Delete takes back, and Enter is a
            // newline of length 1.
            if (stStep.m_eKey == XKey::Delete) plat::TypedInput::instance().pushBack();
            if (stStep.m_eKey == XKey::Enter) plat::TypedInput::instance().pushText("\n", 1);
            break;
        case XKind::Text:
            plat::TypedInput::instance().pushText(stStep.m_szText.data(), stStep.m_szText.size());
            break;
        case XKind::Pause: XAppEntry::OnPause(); break;
        case XKind::Resume: XAppEntry::OnResume(); break;
        case XKind::WaitFrames:
        case XKind::WaitState: break;
    }
}
