// The window-type table: 27 class names, each making a window of its own class
// from its own pool, found by the exact name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
#include "XUI/XWindowType.h"

namespace {

// One row of the expected table. The pool counts are held as functions and not as numbers, because
// they change with every window made or cleaned up and must be read at the moment of the check.
struct TypeCase {
    const char* type;
    const char* controlName;
    uint32_t block;
    uint32_t (*free)();      // objects free in the class's pool
    uint32_t (*capacity)();  // objects in all its blocks
};

// Each class has a pool of its own, so the template argument alone decides which pool is counted.
template <class T>
uint32_t Free() {
    return XMemPool<T>::GetMemPoolInst()->GetFreeCount();
}
template <class T>
uint32_t Capacity() {
    return XMemPool<T>::GetMemPoolInst()->GetCapacity();
}
// Ties a type name to the pool counters of class T. Without a control name the window is expected
// to report the type name itself.
template <class T>
TypeCase Type(const char* type, uint32_t block, const char* controlName = nullptr) {
    return {type, controlName ? controlName : type, block, &Free<T>, &Capacity<T>};
}

// The order matters: row i is compared with record i of the window-type table, and XBaseWindow
// must stay first because the test treats index 0 apart. A row too many does not compile; a row
// too few leaves an empty one with null pointers at the end.
const TypeCase kTypes[XWindowType::TYPE_COUNT] = {
    Type<XBaseWindow>("XBaseWindow", 64),
    Type<XPanel>("XPanel", 64),
    Type<XButton>("XButton", 64),
    Type<XButtonEx>("XButtonEx", 8),
    Type<XLabel>("XLabel", 128),
    Type<XComplexLabel>("XComplexLabel", 128),
    Type<XInputText>("XInputText", 4),
    Type<XDataGrid>("XDataGrid", 64),
    Type<XItemWindow>("XItemWindow", 16),
    Type<XList>("XList", 64),
    Type<XProssBar>("XProssBar", 8),
    Type<XRadioButton>("XRadioButton", 16),
    Type<XRadioButtonGroup>("XRadioButtonGroup", 4),
    Type<XScrollBar>("XScrollBar", 16),
    Type<XLinker>("XLinker", 64),
    Type<XUIRole>("XUIRole", 4),
    Type<XWheelWindow>("XWheelWindow", 2),
    Type<XTimerLabel>("XTimerLabel", 4),
    Type<XImageNum>("XImageNum", 16),
    Type<XHeadEffect>("XHeadEffect", 50),
    Type<XNoticeLabel>("XNoticeLabel", 2),
    Type<XFuncPanel>("XFuncPanel", 64),
    Type<XMagicWindow>("XMagicWindow", 16),
    Type<XSlider>("XSlider", 4),
    Type<XWebView>("XWebView", 2),
    Type<XPoly>("XPoly", 64),
    Type<XScreen>("XScreen", 64),
};

// The objects a new block of the type's pool brings.
uint32_t BlockSize(const XWindowD& record, const TypeCase& c) {
    // The pool is emptied first, so that the next window must bring a new block. For XWheelWindow,
    // a drained pool with a capacity of 2 would grow to 4, giving a block of 2.
    std::vector<XBaseWindow*> taken;
    while (c.free() > 0) taken.push_back(record.m_pfnCreate());
    // Read after the draining and before the extra window: the draining itself takes only free
    // objects and leaves the capacity alone.
    const uint32_t capacity = c.capacity();
    taken.push_back(record.m_pfnCreate());
    const uint32_t grown = c.capacity() - capacity;
    // Every window goes back, so the pool ends with all it had free before and the new block
    // besides.
    for (XBaseWindow* window : taken)
        if (window) window->Cleanup();
    return grown;
}

TEST(LayoutTypes, EveryTypeMakesItsClassFromItsOwnPool) {
    ASSERT_EQ(XWindowType::InitAllType(), 1);
    for (int i = 0; i < XWindowType::TYPE_COUNT; ++i) {
        const TypeCase& c = kTypes[i];
        XWindowD* record = XWindowType::Find(c.type);
        ASSERT_EQ(record, &XWindowType::m_stWindwoData[i]) << c.type << ": the records keep the table's order";
        EXPECT_STREQ(record->m_szType, c.type);
        // Both counts are taken just before the window is made, as earlier rows have changed the
        // pools. The pool needs a free object here: if it had to grow, the count would rise
        // instead of falling by one.
        const uint32_t free = c.free();
        const uint32_t plainFree = Free<XBaseWindow>();
        XBaseWindow* window = record->m_pfnCreate();
        ASSERT_NE(window, nullptr) << c.type;
        EXPECT_STREQ(window->GetControlName(), c.controlName);
        EXPECT_EQ(c.free() + 1, free) << c.type << " comes from its own pool";
        // Row 0 is the plain window itself, whose pool does lose an object, so this check would
        // fail for it.
        if (i != 0) {
            // The notice label's background is a plain window of its own.
            const uint32_t parts = std::string(c.type) == "XNoticeLabel" ? 1 : 0;
            EXPECT_EQ(Free<XBaseWindow>() + parts, plainFree) << c.type << " takes no other plain window";
        }
        EXPECT_FALSE(window->IsShown()) << c.type << " is handed out reset";
        window->Cleanup();
        EXPECT_EQ(c.free(), free) << c.type << " goes back to its own pool";
        // This comes last because it enlarges the pool, which would upset the comparison with the
        // free count taken above.
        EXPECT_EQ(BlockSize(*record, c), c.block) << c.type;
    }
}

TEST(LayoutTypes, NamesAreFoundExactly) {
    XWindowType::InitAllType();
    XWindowType::InitAllType();  // a second fill changes nothing
    EXPECT_NE(XWindowType::Find("XPanel"), nullptr);
    // Wrong case, a trailing space, a name cut short, an empty one and one far too long: neither a
    // prefix nor a near match may be found.
    const char* const unknown[] = {"xpanel", "XPANEL", "XPanel ", "XPane", "", "XPanelXPanelXPanelXPanelXPanelXPanelXPanelXPanel"};
    for (const char* type : unknown) EXPECT_EQ(XWindowType::Find(type), nullptr) << type;
    EXPECT_EQ(XWindowType::Find(nullptr), nullptr);
}

TEST(LayoutTypes, TheFillIsStampedForTheGameScenesOrder) {
    // Only a rise is checked, not its size, so the test also holds when earlier tests have already
    // filled the table.
    const uint32_t before = XWindowType::m_dwInitStamp;
    XWindowType::InitAllType();
    EXPECT_GT(XWindowType::m_dwInitStamp, before);
}

}  // namespace
