/*
 * Plays and stops sounds by table row. SoundRow turns an id into a name and a kind; PlaySoundByID
 * then looks the name up in the packs and goes on to PlayInPack or PlayLoose. Both note music in
 * m_wBackgroundSndID and pass effects through ListEffect before the engine plays them.
 * StopAllSound and PauseAllSound work from these notes, so an effect has to be listed before it is
 * played or they would not reach it.
 */
#include "XSound/XSoundManager.h"

#include <cstring>

#include "XBase/XCatch.h"
#include "XHelper/XTable/XTableFile.h"
#include "XRender/XDirector.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"

uint16_t XSoundManager::m_wBackgroundSndID = XSoundManager::kNoSound;
uint16_t XSoundManager::m_ostSoundID[XSoundManager::kMaxEffects] = {};
uint8_t XSoundManager::m_bySoundNum = 0;

namespace {

constexpr uint8_t kMusic = 0;
constexpr uint8_t kEffect = 1;
// A row: the name's 4-byte string handle, then the kind.
constexpr int kRowSize = 5;
constexpr size_t kPackPathSize = 360;

// Asked for on every call, so no pointer to the engine is kept across ReleaseSound, which ends it.
eng::AudioEngine& Audio() { return *eng::AudioEngine::getInstance(); }

}  // namespace

bool XSoundManager::SoundRow(unsigned short id, const char*& name, uint8_t& kind) {
    try {
        const XTable& table = XTableFile::stSound;
        // A table of another layout is no sound table: silently nothing.
        if (!table.IsRowValid(id) || table.GetRowSize() != kRowSize) return false;
        const auto* row = static_cast<const unsigned char*>(table.GetRowData(id, kRowSize));
        if (!row) return false;
        uint32_t handle = 0;
        // Copied as bytes, since with five-byte rows the handle need not lie on a four-byte
        // boundary.
        std::memcpy(&handle, row, sizeof handle);
        name = table.GetStringByHandle(handle);
        kind = row[4];
        return name && *name;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XSoundManager::PlaySoundByID(unsigned short id) {
    try {
        const char* name = nullptr;
        uint8_t kind = 0;
        // A kind other than 0 or 1 plays nothing, even when the row has a name.
        if (!SoundRow(id, name, kind) || (kind != kMusic && kind != kEffect)) return;
        char pack[kPackPathSize] = {};
        unsigned long offset = 0;
        unsigned long length = 0;
        if (eng::FileUtils::getInstance()->getFileInfoInXPF(name, pack, offset, length))
            PlayInPack(id, name, kind, pack, uint32_t(offset), uint32_t(length));
        else
            PlayLoose(id, name, kind);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSoundManager::PlayInPack(unsigned short id, const char* name, uint8_t kind, const char* pack,
                               uint32_t offset, uint32_t length) {
    try {
        if (kind == kMusic) {
            m_wBackgroundSndID = id;
            Audio().playBackgroundMusicInPack(name, true, pack, offset, length);
        } else if (ListEffect(id) != 0) {
            Audio().playEffectInPack(name, false, pack, offset, length);
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSoundManager::PlayLoose(unsigned short id, const char* name, uint8_t kind) {
    try {
        if (!LooseFileReady(name)) return;
        if (kind == kMusic) {
            m_wBackgroundSndID = id;
            Audio().preloadBackgroundMusic(name);
            Audio().playBackgroundMusic(name, true);
            return;
        }
        // The result decides both steps: 0 drops the play, 1 preloads the effect and plays it, 2
        // plays it without another preload.
        const int listed = ListEffect(id);
        if (listed == 0) return;
        if (listed == 1) Audio().preloadEffect(name);
        Audio().playEffect(name, false);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Reads the whole file and frees it at once, so each loose play pays for a full read, even of an
// effect already listed.
bool XSoundManager::LooseFileReady(const char* name) {
    try {
        eng::FileUtils* utils = eng::FileUtils::getInstance();
        unsigned long size = 0;
        unsigned char* data = utils->getFileData(name, "rb", &size);
        if (!data) {
            XDirector::DebugLog("【警告】打开文件“%s”失败！", name);
            return false;
        }
        utils->delFileData(data);
        if (size == 0) {
            XDirector::DebugLog("【警告】获取文件“%s”大小失败", name);
            return false;
        }
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// Hands on the result of SetPlayedSoundID unchanged: PlayInPack only asks whether it is 0, while
// PlayLoose also tells 1 from 2.
int XSoundManager::ListEffect(unsigned short id) {
    try {
        const int listed = SetPlayedSoundID(id);
        if (listed == 0) XDirector::DebugLog("[Error]:to many effect in one map!!!");
        return listed;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// The search comes before the check for room, so a full list still lets its own effects play. With
// 64 ids listed, a new id gets 0 and is not played, while a listed one gets 2 and is.
int XSoundManager::SetPlayedSoundID(unsigned short id) {
    try {
        for (uint8_t i = 0; i < m_bySoundNum; ++i)
            if (m_ostSoundID[i] == id) return 2;
        if (m_bySoundNum >= kMaxEffects) return 0;
        m_ostSoundID[m_bySoundNum++] = id;
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// Changes neither the list nor m_wBackgroundSndID: StopListedEffects is walking the list while it
// calls this, and StopAllSound resets the music id itself.
void XSoundManager::StopSoundByID(unsigned short id) {
    try {
        const char* name = nullptr;
        uint8_t kind = 0;
        if (!SoundRow(id, name, kind)) return;
        if (kind == kMusic)
            Audio().stopBackgroundMusic(true);
        else if (kind == kEffect)
            Audio().unloadEffect(name);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSoundManager::StopListedEffects() {
    try {
        for (uint8_t i = 0; i < m_bySoundNum; ++i) StopSoundByID(m_ostSoundID[i]);
        // Emptied only after the walk, which needs the count; the old ids stay in the array beyond
        // the count, where nothing reads them.
        m_bySoundNum = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSoundManager::StopAllSound() {
    try {
        if (m_bySoundNum == 0) return;
        if (m_wBackgroundSndID != kNoSound) {
            StopSoundByID(m_wBackgroundSndID);
            m_wBackgroundSndID = kNoSound;
        }
        StopListedEffects();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSoundManager::PauseAllSound() {
    try {
        Audio().pauseBackgroundMusic();
        StopListedEffects();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSoundManager::ResumeAllSound() {
    try {
        Audio().resumeBackgroundMusic();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSoundManager::ReleaseSound() {
    try {
        Audio().end();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Not a number fails both comparisons and so becomes 1, as do -0.2 and 1.5; 0 and 1 themselves
// pass unchanged.
float XSoundManager::SaneVolume(float volume) { return (volume >= 0.0f && volume <= 1.0f) ? volume : 1.0f; }

void XSoundManager::SetBackgroundMusicVolume(float volume) {
    try {
        Audio().setBackgroundMusicVolume(SaneVolume(volume));
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSoundManager::SetEffectsVolume(float volume) {
    try {
        Audio().setEffectsVolume(SaneVolume(volume));
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Gives 0 when the engine throws, which a caller cannot tell from a volume set to 0.
float XSoundManager::GetBackgroundMusicVolume() {
    try {
        return Audio().getBackgroundMusicVolume();
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0.0f;
}

float XSoundManager::GetEffectsVolume() {
    try {
        return Audio().getEffectsVolume();
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0.0f;
}
