#include "Game/XLoginState.h"

int XLoginState::OnInit() { return 1; }
int XLoginState::OnFrame() { return 1; }
void XLoginState::OnDraw() {}
void XLoginState::OnRealse() {}
void XLoginState::OnReLoad() {}
bool XLoginState::ccTouchBegan(eng::Touch*, eng::Event*) { return false; }
void XLoginState::ccTouchMoved(eng::Touch*, eng::Event*) {}
void XLoginState::ccTouchEnded(eng::Touch*, eng::Event*) {}
