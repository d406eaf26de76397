#include "Game/XEventsIZState.h"

int XEventsIZState::OnInit() { return 1; }
int XEventsIZState::OnFrame() { return 1; }
void XEventsIZState::OnDraw() {}
void XEventsIZState::OnRealse() {}
void XEventsIZState::OnReLoad() {}
bool XEventsIZState::ccTouchBegan(eng::Touch*, eng::Event*) { return false; }
void XEventsIZState::ccTouchMoved(eng::Touch*, eng::Event*) {}
void XEventsIZState::ccTouchEnded(eng::Touch*, eng::Event*) {}
