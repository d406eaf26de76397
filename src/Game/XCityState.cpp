#include "Game/XCityState.h"

int XCityState::OnInit() { return 1; }
int XCityState::OnFrame() { return 1; }
void XCityState::OnDraw() {}
void XCityState::OnRealse() {}
void XCityState::OnReLoad() {}
bool XCityState::ccTouchBegan(eng::Touch*, eng::Event*) { return false; }
void XCityState::ccTouchMoved(eng::Touch*, eng::Event*) {}
void XCityState::ccTouchEnded(eng::Touch*, eng::Event*) {}
