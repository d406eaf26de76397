#include "Game/XInstZoneState.h"

int XInstZoneState::OnInit() { return 1; }
int XInstZoneState::OnFrame() { return 1; }
void XInstZoneState::OnDraw() {}
void XInstZoneState::OnRealse() {}
void XInstZoneState::OnReLoad() {}
bool XInstZoneState::ccTouchBegan(eng::Touch*, eng::Event*) { return false; }
void XInstZoneState::ccTouchMoved(eng::Touch*, eng::Event*) {}
void XInstZoneState::ccTouchEnded(eng::Touch*, eng::Event*) {}
