/*
 * Turns a window class name into the record that holds its Create function. The records sit in one
 * fixed array; InitAllType enters them by name in a hash, and Find and FindOr search that hash,
 * not the array. InitAllType therefore has to run before the first lookup, or names come back as
 * unknown. Exceptions are logged inside the methods, and a failed lookup ends in null.
 */
#include "XUI/XWindowType.h"

#include "XBase/XCallStamp.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XRender/XDirector.h"
#include "XUI/Control/XButton.h"
#include "XUI/Control/XButtonEx.h"
#include "XUI/Control/XComplexLabel.h"
#include "XUI/Control/XDataGrid.h"
#include "XUI/Control/XFuncPanel.h"
#include "XUI/Control/XHeadEffect.h"
#include "XUI/Control/XImageNum.h"
#include "XUI/Control/XInputText.h"
#include "XUI/Control/XItemWindow.h"
#include "XUI/Control/XLabel.h"
#include "XUI/Control/XLinker.h"
#include "XUI/Control/XList.h"
#include "XUI/Control/XMagicWindow.h"
#include "XUI/Control/XNoticeLabel.h"
#include "XUI/Control/XPanel.h"
#include "XUI/Control/XPoly.h"
#include "XUI/Control/XProssBar.h"
#include "XUI/Control/XRadioButton.h"
#include "XUI/Control/XRadioButtonGroup.h"
#include "XUI/Control/XScreen.h"
#include "XUI/Control/XScrollBar.h"
#include "XUI/Control/XSlider.h"
#include "XUI/Control/XTimerLabel.h"
#include "XUI/Control/XUIRole.h"
#include "XUI/Control/XWebView.h"
#include "XUI/Control/XWheelWindow.h"
#include "XUI/XBaseWindow.h"

// The rows must number TYPE_COUNT, now 27. One row too many does not compile; a count raised
// without a new row leaves a record with a null name and a null function, which InitAllType would
// still push.
XWindowD XWindowType::m_stWindwoData[TYPE_COUNT] = {
    {"XBaseWindow", &XBaseWindow::Create},
    {"XPanel", &XPanel::Create},
    {"XButton", &XButton::Create},
    {"XButtonEx", &XButtonEx::Create},
    {"XLabel", &XLabel::Create},
    {"XComplexLabel", &XComplexLabel::Create},
    {"XInputText", &XInputText::Create},
    {"XDataGrid", &XDataGrid::Create},
    {"XItemWindow", &XItemWindow::Create},
    {"XList", &XList::Create},
    {"XProssBar", &XProssBar::Create},
    {"XRadioButton", &XRadioButton::Create},
    {"XRadioButtonGroup", &XRadioButtonGroup::Create},
    {"XScrollBar", &XScrollBar::Create},
    {"XLinker", &XLinker::Create},
    {"XUIRole", &XUIRole::Create},
    {"XWheelWindow", &XWheelWindow::Create},
    {"XTimerLabel", &XTimerLabel::Create},
    {"XImageNum", &XImageNum::Create},
    {"XHeadEffect", &XHeadEffect::Create},
    {"XNoticeLabel", &XNoticeLabel::Create},
    {"XFuncPanel", &XFuncPanel::Create},
    {"XMagicWindow", &XMagicWindow::Create},
    {"XSlider", &XSlider::Create},
    {"XWebView", &XWebView::Create},
    {"XPoly", &XPoly::Create},
    {"XScreen", &XScreen::Create},
};
ZUNP::XStrHash<XWindowD, XWindowType::TYPE_COUNT, 44, 1024, true> XWindowType::m_stHashType;
uint32_t XWindowType::m_dwInitStamp = 0;

namespace {

// The records count in the UI's memory from start to exit.
struct XWindowDataCount {
    XWindowDataCount() { XMemLog::m_dwUI += sizeof(XWindowType::m_stWindwoData); }
    ~XWindowDataCount() { XMemLog::m_dwUI -= sizeof(XWindowType::m_stWindwoData); }
    // A copy would be subtracted on destruction without ever having been added.
    XWindowDataCount(const XWindowDataCount&) = delete;
    XWindowDataCount& operator=(const XWindowDataCount&) = delete;
} s_oWindowDataCount;

}  // namespace

int XWindowType::InitAllType() {
    try {
        for (XWindowD& record : m_stWindwoData) m_stHashType.Push(record.m_szType, &record);
    } catch (...) {
        X_LOG_CATCH();
    }
    return XCallStamp::Mark(m_dwInitStamp);
}

XWindowD* XWindowType::Find(const char* type) {
    try {
        // The null test comes first because type[0] reads through the pointer.
        if (!type || !type[0]) return nullptr;
        auto* node = m_stHashType.Find(type);
        return node ? node->m_pValue : nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

// The fallback gets one plain lookup, so an unknown fallback gives null and callers still need a
// check. With "XFoo" and "XPanel", the first lookup misses, the warning is logged and XPanel's
// record is returned.
XWindowD* XWindowType::FindOr(const char* type, const char* fallback) {
    try {
        if (XWindowD* record = Find(type)) return record;
        // A null type is printed as empty text because %s needs a string; fallback is passed on as
        // it is and must not be null.
        XDirector::DebugLog("[WARNING] [%s] is not exit covert to [%s]", type ? type : "", fallback);
        return Find(fallback);
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}
