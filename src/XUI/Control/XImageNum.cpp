/*
 * Turns a number into a row of shared digit sprites and rolls the shown value toward its target.
 * InitImage fills a digit set first; SetNum or SetStr then picks sprites from it into m_apDigit,
 * which borrows them and owns none. A rolling SetNum only stores the target: OnDraw notices that
 * m_nNum and m_nCurNum differ, has Roll take one step per drawn frame, raises the event on arrival
 * and draws the digits. A hidden number therefore doesn't roll.
 */
#include "XUI/Control/XImageNum.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "XBase/XCatch.h"
#include "XBase/XDebugLog.h"
#include "XEvent/XEventID.h"
#include "XRender/XSprite.h"
#include "XUI/Control/XControlPicture.h"

// The sets are empty until InitImage fills them; SetStrChange stops at a digit whose sprite is
// still null.
XSprite* XImageNum::m_apNumSprite[kDigits] = {};
XSprite* XImageNum::m_apFightNumSprite[kDigits] = {};
XSprite* XImageNum::m_apFightAddNumSprite[kDigits] = {};
XSprite* XImageNum::m_apFightReduceNumSprite[kDigits] = {};

namespace {

constexpr const char* kInitImage = "static bool XImageNum::InitImage(char const*, unsigned char)";
// Room for any 32-bit value in decimal with its sign and terminator.
constexpr size_t kNumText = 12;

// |n|, the one value without a positive twin taken as the largest.
int32_t Magnitude(int32_t n) { return n == INT_MIN ? INT_MAX : (n < 0 ? -n : n); }

// The leading integer of `text`, held to 32 bits.
int32_t LeadingInt(const char* text) {
    // strtoll gives 0 for text without a leading number and stops at the first other character, so
    // "12a" is 12.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int32_t>(value);
}

// The roll's step: the share of the gap, at least 1 either way, truncated
// toward zero. A script's share may make it vast or not a number: it is held
// to the span of 32-bit values (the shown value is held to them anyway), and
// NaN moves nothing.
long long RollStep(long long gap, float share) {
    constexpr float kSpan = 4294967296.0f;
    const float fStep = static_cast<float>(gap) * share;
    if (std::isnan(fStep)) return 0;
    // Without these two cases a small gap would truncate to 0 and the roll would never arrive: a
    // gap of 2 at share 0.4 is 0.8, taken as 1.
    if (fStep > 0.0f && fStep < 1.0f) return 1;
    if (fStep < 0.0f && fStep > -1.0f) return -1;
    return static_cast<long long>(std::clamp(fStep, -kSpan, kSpan));
}

}  // namespace

XSprite** XImageNum::SetOf(uint8_t set) {
    try {
        switch (set) {
            case 1: return m_apFightNumSprite;
            case 2: return m_apFightAddNumSprite;
            case 3: return m_apFightReduceNumSprite;
            default: break;
        }
    } catch (...) {
        X_LOG_CATCH_IN(kSourceFile);
    }
    return m_apNumSprite;
}

bool XImageNum::InitImage(const char* name, unsigned char set) {
    try {
        if (!name || !*name) return false;
        XSprite** apSet = SetOf(set);
        for (int digit = 0; digit < kDigits; ++digit) {
            char szFrame[kNameSize];
            // The digit, ".png" and the terminator take 6 of the 31 bytes, so `name` may have up
            // to 25 characters.
            const int nLen = std::snprintf(szFrame, sizeof(szFrame), "%s%d.png", name, digit);
            if (nLen < 0 || nLen >= int(sizeof(szFrame))) {
                XDebugLog::Log("[%s][%d]frame name too long!", kInitImage, digit);
                return false;
            }
            XSprite* pDigit = XControlPicture::Make(&XControlPicture::OfFrame, szFrame, "[%s][%d]create faild!",
                                                    kInitImage, digit);
            if (!pDigit) return false;
            // The old sprite is dropped only once the new one exists, so a failed load leaves this
            // digit as it was.
            XControlPicture::Drop(apSet[digit]);
            apSet[digit] = pDigit;
        }
        return true;
    } catch (...) {
        X_LOG_CATCH_IN(kSourceFile);
    }
    return false;
}

bool XImageNum::OnCreate() {
    try {
        if (!XPooledWindow::OnCreate()) return false;
        ReSetNum();
        return true;
    } catch (...) {
        X_LOG_CATCH_IN(kSourceFile);
    }
    return false;
}

// Also run by OnCreate, so a window taken from the pool starts without the last user's digits,
// speed or target.
void XImageNum::ReSetNum() {
    try {
        m_nCurNum = 0;
        m_nNum = 0;
        m_byRolling = 0;
        m_fOffSetX = 0.0f;
        m_fChangeSpeed = DEFAULT_CHANGE_SPEED;
        std::memset(m_apDigit, 0, sizeof(m_apDigit));
        m_bySet = 0;
    } catch (...) {
        X_LOG_CATCH_IN(kSourceFile);
    }
}

int XImageNum::GetNum() const {
    try {
        return m_nNum;
    } catch (...) {
        X_LOG_CATCH_IN(kSourceFile);
    }
    return 0;
}

void XImageNum::SetOffSetX(float pixels) {
    try {
        m_fOffSetX = pixels;
    } catch (...) {
        X_LOG_CATCH_IN(kSourceFile);
    }
}

void XImageNum::SetChangeSpeed(float share) {
    try {
        m_fChangeSpeed = share;
    } catch (...) {
        X_LOG_CATCH_IN(kSourceFile);
    }
}

// With roll, the pictures aren't touched here; the first Roll replaces them. Without it, SetStr
// sets the shown value and the target alike, so no roll starts.
bool XImageNum::SetNum(int n, bool roll, unsigned char set) {
    try {
        const int32_t nValue = Magnitude(n);
        if (roll) {
            m_bySet = set;
            m_nNum = nValue;
            m_nCurNum = 0;
            return true;
        }
        // Compares n itself, not its magnitude, so a negative n is always laid out again. Zero is
        // too: after ReSetNum the shown value is already 0 but no picture stands for it yet.
        if (n == m_nCurNum && n > 0 && set == m_bySet) return false;
        m_bySet = set;
        m_nCurNum = nValue;
        char szText[kNumText];
        std::snprintf(szText, sizeof(szText), "%d", nValue);
        SetStr(szText, false);
        return true;
    } catch (...) {
        X_LOG_CATCH_IN(kSourceFile);
    }
    return false;
}

bool XImageNum::SetStr(const char* text, bool toTarget) {
    try {
        SetStrChange(text, toTarget, false);
    } catch (...) {
        X_LOG_CATCH_IN(kSourceFile);
    }
    return false;
}

// Lays out the pictures first and stores the value last, so a missing sprite returns false with
// the digits before it in place and both values unchanged. For "-12" the pictures read 912, while
// the stored value is -12.
bool XImageNum::SetStrChange(const char* text, bool toTarget, bool keepTarget) {
    try {
        if (!text || !*text) return false;
        std::memset(m_apDigit, 0, sizeof(m_apDigit));
        SetSize(0.0f, 0.0f);
        // Longer texts are cut: there are no more slots.
        char szShown[kDigits + 1] = {};
        // strncpy adds no terminator to a text of kDigits or more characters; the zeroed extra
        // byte supplies it.
        std::strncpy(szShown, text, kDigits);
        XSprite** apSet = SetOf(m_bySet);
        for (int i = 0; szShown[i]; ++i) {
            const char c = szShown[i];
            XSprite* pDigit = apSet[c >= '0' && c <= '9' ? c - '0' : 9];
            if (!pDigit) return false;
            m_apDigit[i] = pDigit;
            const eng::Size& size = pDigit->getContentSize();
            // The window grows by each picture's width and to the tallest height; m_fOffSetX isn't
            // counted, though DrawDigits adds it between digits.
            SetSize(m_fW + size.width, m_fH > size.height ? m_fH : size.height);
        }
        // Read from the cut text, so the value matches the pictures: "12345678901" gives
        // 1234567890.
        const int32_t nValue = LeadingInt(szShown);
        if (toTarget) {
            m_nNum = nValue;
        } else {
            m_nCurNum = nValue;
            if (!keepTarget) m_nNum = nValue;
        }
        return true;
    } catch (...) {
        X_LOG_CATCH_IN(kSourceFile);
    }
    return false;
}

// Example: from 0 to 10 at share 0.4 the shown value goes 4, 6, 7, 8, 9, 10, large steps first and
// then single ones. A share above 1 overshoots the target, and the next gap has the opposite sign.
void XImageNum::Roll() {
    try {
        m_byRolling = ROLLING;
        // Wide arithmetic: the gap between two 32-bit values need not fit in one.
        const long long nGap = static_cast<long long>(m_nNum) - m_nCurNum;
        long long nNext = m_nCurNum + RollStep(nGap, m_fChangeSpeed);
        if (nNext > INT_MAX) nNext = INT_MAX;
        if (nNext < INT_MIN) nNext = INT_MIN;
        // Stored before the pictures are made, so the value moves on even if SetStrChange stops at
        // a missing sprite.
        m_nCurNum = static_cast<int32_t>(nNext);
        char szText[kNumText];
        std::snprintf(szText, sizeof(szText), "%d", m_nCurNum);
        // keepTarget is true here; otherwise the target would become the shown value and the roll
        // would end after one step.
        SetStrChange(szText, false, true);
    } catch (...) {
        X_LOG_CATCH_IN(kSourceFile);
    }
}

void XImageNum::OnDraw(float x, float y, float scale, uint8_t alpha) {
    try {
        if (!IsShown()) return;
        XBaseWindow::OnDraw(x, y, scale, alpha);
        GetWEAlpha(alpha);
        GetWEScale(scale);
        // Rolling before the arrival check lets the last step, its event and its digits fall in
        // the same frame.
        if (m_nNum != m_nCurNum) Roll();
        // A roll to 0 is never announced and stays flagged, as the scripts know it.
        if (m_byRolling && m_nNum == m_nCurNum && m_nNum != 0) {
            RaiseEvent(IMAGENUM_OVER);
            // A later target still gets its event, because Roll sets the flag again on its first
            // step.
            m_byRolling = 0;
        }
        DrawDigits(x, y, scale, alpha);
    } catch (...) {
        X_LOG_CATCH_IN(kSourceFile);
    }
}

// One sprite can stand in several slots, as in "11", and in several numbers, so place, scale and
// opacity are set anew right before each visit.
void XImageNum::DrawDigits(float x, float y, float scale, uint8_t alpha) {
    try {
        float fOffset = 0.0f;
        for (XSprite* pDigit : m_apDigit) {
            // Slots are filled from the left without gaps, so the first empty one ends the number.
            if (!pDigit) break;
            // The offset is kept unscaled and scaled here together with m_fX. Example: x 100, m_fX
            // 10, scale 2, a first digit 16 wide and m_fOffSetX -2 put the second digit at 100 +
            // (10 + 14) * 2 = 148.
            pDigit->setPosition(eng::Vec2(x + (m_fX + fOffset) * scale, y + m_fY * scale));
            pDigit->setScale(scale);
            pDigit->setOpacity(alpha);
            pDigit->visit();
            fOffset += pDigit->getContentSize().width + m_fOffSetX;
        }
    } catch (...) {
        X_LOG_CATCH_IN(kSourceFile);
    }
}
