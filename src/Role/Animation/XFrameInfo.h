#pragma once
// One frame of an animation: the texture it shows with its offset, the hit box,
// and the effects, camera effect and sound the frame triggers. Only stored
// here; roles and effects give the fields their meaning.
#include <cstdint>

class XFrameInfo {
public:
    static constexpr uint16_t kNone = 0xFFFF;
    static constexpr uint8_t kEffects = 5;

    XFrameInfo();
    virtual ~XFrameInfo();
    XFrameInfo(const XFrameInfo&) = delete;
    XFrameInfo& operator=(const XFrameInfo&) = delete;

    uint16_t m_wTexID = kNone;  // "id": row of the texture table; none: no picture
    int16_t m_sMovX = 0;        // "movX"
    int16_t m_sSpdH = 0;        // "spdH"
    int16_t m_sOffX = 0;        // "osX"
    int16_t m_sOffH = 0;        // "osH"
    int16_t m_sRcX = 0;         // "rcX": hit box
    int16_t m_sRcY = 0;         // "rcY"
    int16_t m_sRcW = 0;         // "rcW"
    int16_t m_sRcH = 0;         // "rcH"
    uint8_t m_byRcTh = 0;       // "rcTh": box thickness
    uint8_t m_byRcTp = 255;     // "rcTp": box type
    uint16_t m_awEffID[kEffects] = {kNone, kNone, kNone, kNone, kNone};  // "effId", "effId_1".."effId_4"
    uint16_t m_wCameraID = kNone;  // "cameraID"
    uint16_t m_wSoundID = kNone;   // "soundID"
    uint8_t m_byStay = 0;          // "stay"
    uint8_t m_byBreak = 0;         // "break"
    uint8_t m_byHurtBreak = 0;     // "hurtbreak"
    uint8_t m_byFlipX = 0;         // "FlipX": 1 when above 0
    uint8_t m_byCutIn = 0;         // "CutIn"
};
