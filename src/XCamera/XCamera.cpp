/*
 * Scene bounds and view size are stored first, then one UpdatePosition per tick moves the camera,
 * clamps it to the scene, records the scroll and, unless it snapped, steps the running effects.
 * Effect copies a table row into a slot; the row stays as the reference while the copy's fields
 * count down. The zoom and shake steps leave their results in m_fZoom, m_fShakeX and m_fShakeY,
 * and GetRenderPos adds the shake to the points it converts. The table rows must stay in memory
 * while a slot points at them.
 */
#include "XCamera/XCamera.h"

#include <algorithm>

#include "XBase/XLittleEndian.h"
#include "XBase/XCallStamp.h"
#include "XBase/XCatch.h"
#include "XBase/XNumCast.h"
#include "XHelper/XTable/XTableFile.h"
#include "XRender/XDirector.h"
#include "XRender/XScrSprite.h"

int16_t XCamera::_shWeatherX = 0;

namespace {

constexpr float kDeadZone = 30.0f;  // pixels either side of the centre line
constexpr uint8_t kZoom = 0;
constexpr uint8_t kShake = 1;

// The fields of a "Camera" row or its working copy, little-endian.
enum Field { kA = 1, kB = 3, kC = 5, kD = 7 };

// Byte 0 of a row is the effect type, so the 16-bit fields start at odd offsets and fill bytes 1
// to 8.
int16_t Signed(const uint8_t* row, Field f) { return XLittleEndian::Short(row, f); }
uint16_t Unsigned(const uint8_t* row, Field f) { return XLittleEndian::Word(row, f); }
// Keeps the low 16 bits, low byte first: -8 is stored as F8 FF and read back as -8 by Signed, but
// as 65528 by Unsigned.
void Store(uint8_t* row, Field f, int value) {
    row[f] = uint8_t(value & 0xFF);
    row[f + 1] = uint8_t((value >> 8) & 0xFF);
}

// A quarter of the way from x to target, in the order the camera always took.
float QuarterStep(float x, float target) { return (x + (x + target) / 2.0f) / 2.0f; }

}  // namespace

void XCamera::SetViewSize(int width, int height) {
    try {
        m_nViewW = width;
        m_nViewH = height;
        m_nHalfW = width / 2;
        m_nHalfH = height / 2;
        m_dwViewStamp = XCallStamp::Next();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XCamera::SetSceneWidth(int x0, int y0, int width, int height) {
    try {
        SetScenePos(x0, y0);
        SetSceneWH(width, height);
        // The bounds must be stored before this call, because the clamp reads them. With x0 = 0, a
        // scene 2000 wide and a view 800 wide, role x 0 gives -400, which the clamp raises to 0.
        UpdatePosition(0, 0, 0, true);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XCamera::SetSceneWH(int width, int height) {
    try {
        m_nSceneW = width;
        m_nSceneH = height;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XCamera::SetScenePos(int x0, int y0) {
    try {
        m_nSceneX0 = x0;
        m_nSceneY0 = y0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XCamera::GetSceneWH(float& width, float& height) const {
    try {
        width = float(m_nSceneW);
        height = float(m_nSceneH);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XCamera::UpdatePosition(float x, float /*y*/, float h, bool snap) {
    try {
        const float before = m_fX;
        if (snap) {
            m_fX = x - float(m_nHalfW);
            m_fY = h - float(m_nHalfH);
        } else {
            FollowRole(x);
        }
        ClampToScene();
        // The camera scrolls only sideways: m_fY is 0 after either branch.
        m_fY = 0;
        // Measured after the clamp, so a camera held at a scene edge reports no scroll. The sign
        // is opposite to the camera's movement: going from 500 to 517.5 gives -17.5 before the
        // conversion.
        _shWeatherX = XNumCast<int16_t, int32_t>(double(before - m_fX));
        if (!snap) EffectRun();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Eases towards the near edge of the dead zone, not towards the role itself. With a half width of
// 400 and the role at 1000, target is 600; a camera at 500 aims for 570 and moves a quarter of the
// 70, to 517.5. Between 570 and 630 it stays put.
void XCamera::FollowRole(float x) {
    try {
        const float target = x - float(m_nHalfW);
        if (m_fX < target - kDeadZone) m_fX = QuarterStep(m_fX, target - kDeadZone);
        if (target + kDeadZone < m_fX) m_fX = QuarterStep(m_fX, target + kDeadZone);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XCamera::ClampToScene() {
    try {
        const float right = float(m_nSceneW - m_nViewW);
        if (m_fX > right) m_fX = right;
        // The left bound is tested last so that it wins when the scene is narrower than the view:
        // a scene of 600 in a view of 800 gives right = -200, and the camera still ends at
        // m_nSceneX0.
        if (m_fX < float(m_nSceneX0)) m_fX = float(m_nSceneX0);
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XCamera::GetRenderPos(float& x, float& y, int w, int h, int parallax) {
    try {
        // Screen-fixed points take the shake once, ignore the camera position and always count as
        // seen.
        if (parallax == 0) {
            x += m_fShakeX;
            y += m_fShakeY;
            return true;
        }
        // A size of 0 stands for half the view, which gives callers without a known size a
        // generous box.
        const float boxW = float(w == 0 ? m_nHalfW : w);
        const float boxH = float(h == 0 ? m_nHalfH : h);
        // In double, so that a parallax of 1000 keeps the point exactly.
        x = float(double(x - m_fX) * parallax * 0.001) + m_fShakeX;
        // Parallax scales only x. With the camera at 200 and no shake, a point at x = 600 lands at
        // 400 for a parallax of 1000 and at 200 for 500.
        y = (y - m_fY) + m_fShakeY;
        const bool seen =
            x + boxW >= 0 && x <= float(m_nViewW) + m_fX && y + boxH >= 0 && y <= float(m_nViewH) + m_fY;
        // World objects move twice the shake offset.
        x += m_fShakeX;
        y += m_fShakeY;
        return seen;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// Undoes GetRenderPos only for a parallax of 1000 with no shake running, since neither is taken
// into account here.
void XCamera::PosRenderToScenen(float& x, float& y) {
    try {
        x += m_fX;
        y += m_fY;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XCamera::Effect(unsigned short id) {
    try {
        m_wEffectID = id;
        // Counts requests, not started effects: an unknown id or a refused one is counted too.
        ++m_dwEffectCount;
        const auto* row = static_cast<const uint8_t*>(XTableFile::stTblCamera.GetRowData(id, kEffectRowSize));
        if (!row) {
            XDirector::DebugLog("XCamera effect %d is not exist", int(id));
            return;
        }
        const int slot = FreeSlotFor(row[0]);
        if (slot == -2) XDirector::DebugLog("Xcamera effect %d is not add, array is full.", int(id));
        // A result of -1 is dropped without a log line; only a full array is reported.
        if (slot < 0) return;
        m_apEffect[slot] = row;
        std::copy(row, row + kEffectRowSize, m_aabyEffect[slot]);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The scan ends at the first free slot or the first running effect of this type, whichever comes
// first.
int XCamera::FreeSlotFor(uint8_t type) const {
    try {
        for (int slot = 0; slot < kEffectSlots; ++slot) {
            if (!m_apEffect[slot]) return slot;
            if (m_apEffect[slot][0] == type) return -1;
        }
        return -2;
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

void XCamera::EffectRun() {
    try {
        for (int slot = 0; slot < kEffectSlots; ++slot) {
            if (!m_apEffect[slot]) continue;
            if (m_apEffect[slot][0] == kZoom) {
                RunZoom(slot);
            } else if (m_aabyEffect[slot][0] == kShake) {
                RunShake(slot);
            } else {
                XDirector::DebugLog("XCamera effect type %d is not defined!", int(m_aabyEffect[slot][0]));
                // Freeing the slot keeps an unknown type from being logged again on each tick.
                FreeSlot(slot);
            }
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Runs three phases in turn: kB steps of ramping up, kC steps of holding, kD steps of ramping
// down. With kA = 20 and 4 steps each, the zoom goes 1.05, 1.10, 1.15, 1.20, holds 1.20, then
// falls 1.15, 1.10, 1.05, 1.00. Each counter drops before it is used, so a ramp ends exactly on
// its final value.
void XCamera::RunZoom(int slot) {
    try {
        const uint8_t* row = m_apEffect[slot];
        uint8_t* work = m_aabyEffect[slot];
        // The ramp has not begun while both kB values are equal. For a nonzero kB the decrement
        // below ends that, so a negative kA is turned positive just once.
        if (Signed(work, kB) == Signed(row, kB) && Signed(row, kA) < 0) Store(work, kA, -Signed(work, kA));
        const float amount = float(Signed(work, kA)) * 0.01f;
        float zoom = 1.0f;
        if (Signed(work, kB) != 0) {
            Store(work, kB, Signed(work, kB) - 1);
            zoom = (1.0f - float(Signed(work, kB)) / float(Signed(row, kB))) * amount + 1.0f;
        } else if (Unsigned(work, kC) != 0) {
            Store(work, kC, Unsigned(work, kC) - 1);
            zoom = amount + 1.0f;
        } else if (Unsigned(work, kD) != 0) {
            Store(work, kD, Unsigned(work, kD) - 1);
            zoom = float(Unsigned(work, kD)) / float(Unsigned(row, kD)) * amount + 1.0f;
        } else {
            // The step after the last phase frees the slot and writes a zoom of 1.0.
            FreeSlot(slot);
        }
        m_fZoom = zoom;
        XScrSprite::m_fScrScale = zoom;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XCamera::RunShake(int slot) {
    try {
        uint8_t* work = m_aabyEffect[slot];
        // kC alone ends the shake, whatever the amplitude has reached. The offsets must be cleared
        // here, or GetRenderPos would go on adding the last one.
        if (Unsigned(work, kC) == 0) {
            FreeSlot(slot);
            m_fShakeX = m_fShakeY = 0;
            return;
        }
        Store(work, kC, Unsigned(work, kC) - 1);
        const int16_t amplitude = Signed(work, kB);
        // kA picks the axis. On the vertical one positive amplitudes count as 0, so only every
        // other swing of the decaying shake shows.
        if (Signed(m_apEffect[slot], kA) != 0)
            m_fShakeX = float(amplitude) * m_fZoom;
        else
            m_fShakeY = float(std::min<int16_t>(amplitude, 0)) * m_fZoom;
        const int decay = Unsigned(work, kD);
        // Flips the sign and shrinks the size by the decay: from 10 with a decay of 2 the steps
        // are 10, -8, 6, -4, 2, 0.
        Store(work, kB, amplitude > 0 ? decay - amplitude : -(amplitude + decay));
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XCamera::FreeSlot(int slot) {
    try {
        // The null row pointer alone marks a slot as free; the working copy keeps its old bytes
        // until Effect overwrites them.
        m_apEffect[slot] = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}
