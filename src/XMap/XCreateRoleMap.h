#pragma once
// The backdrop of the role-selection screen: not read from Map.xls, it holds
// up to four display roles (outside the object list; the screen shows them
// itself) and ticks and draws only what is added to its object list.
#include <cstdint>

#include "XMap/XMap.h"

class XCreateRoleMap : public XMap {
public:
    static constexpr uint8_t SHOW_ROLES = 4;

    // A new map, reset, with touches on; no map row is read.
    static XCreateRoleMap* CreateByID();

    int GetType() override;
    // Cleans up the display roles and every listed object.
    void ClearMapObj() override;
    // Takes the role into the next free display slot, where it enters the
    // map; a fifth is not taken. Always false: the role is in no list.
    bool AddRole(XRole* role) override;
    // Cleans up the last display role added, then lets `role` leave; false.
    bool DelRole(XRole* role) override;
    void Reset() override;
    // A display role going back to its pool leaves its slot empty.
    void ForgetLinksTo(const XMapObj* obj) override;

    // Ticks the listed objects and takes out the finished ones that are no
    // players or pets; no sort, collision, camera or weather here.
    int OnFrame() override;
    // Each listed object draws itself, nothing else.
    void visit() override;
    // Takes every touch start and does nothing with it.
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;

    XRole* m_apShowRole[SHOW_ROLES] = {};  // in the order added
    uint8_t m_byShowRoleNum = 0;

private:
    // One object's turn of the tick; whether it is still listed afterwards.
    bool RunObj(XMapObj* obj);
    bool Holds(const XMapObj* obj) const;
};
