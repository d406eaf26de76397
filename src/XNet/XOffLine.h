#pragma once
// The connection state the scripts and the UI read: 0 online, 254 reconnecting,
// 238 closing on request, 255 offline.
#include <cstdint>

extern uint8_t g_byOffLine;
