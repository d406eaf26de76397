#include "Game/XSelRoleState.h"

int XSelRoleState::OnInit() { return 1; }
int XSelRoleState::OnFrame() { return 1; }
void XSelRoleState::OnDraw() {}
void XSelRoleState::OnRealse() {}
void XSelRoleState::OnReLoad() {}
bool XSelRoleState::ccTouchBegan(eng::Touch*, eng::Event*) { return false; }
void XSelRoleState::ccTouchMoved(eng::Touch*, eng::Event*) {}
void XSelRoleState::ccTouchEnded(eng::Touch*, eng::Event*) {}
