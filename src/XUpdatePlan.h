#pragma once
// The downloaded version list read against the device: whether the list can
// be used, the application version it asks for, and the downloads that bring
// the resources up to its newest version, in file order. Nothing is fetched or
// written here: the update scene makes the downloads from the plan. The list
// is untrusted, so every name it gives is checked before it becomes a path.
#include <cstdint>
#include <string>
#include <vector>

#include "XBase/ZUNP/XFileIni.h"

class XUpdatePlan {
public:
    enum { PATH_SIZE = 360 };
    // No version: above every section name taken as one.
    static constexpr uint32_t NO_VERSION = 0xFFFFFFFF;
    // What a download entry is, kept apart from its tag so that no version
    // number is ever taken for a kind.
    enum : uint8_t { KIND_PATCH = 1, KIND_FILE_LIST, KIND_FULL_PACK, KIND_APP };

    struct XEntry {
        uint8_t m_byKind;
        int m_nTag;  // a patch's version; -1 the file list, -2 the full pack, -3 the application
        bool m_bResume;
        std::string m_szUrl;
        std::string m_szSavePath;
    };

    // The device the list is planned against; the names are those the pack
    // manager holds once it took the list's Config.
    struct XDevice {
        uint32_t m_dwAppVersion;
        uint32_t m_dwResVersion;
        bool m_bHasFullPack;
        bool m_bHasFileList;
        std::string m_szDataDir;
        std::string m_szBaseUrl;
        std::string m_szPatchPrefix;
        std::string m_szFullName;
    };

    XUpdatePlan();
    ~XUpdatePlan();
    XUpdatePlan(const XUpdatePlan&) = delete;
    XUpdatePlan& operator=(const XUpdatePlan&) = delete;

    // 1 when the list has a Config whose pack names are safe and fit a path
    // under szDataDir (logged when not), else 0. The list must live until
    // Plan has run.
    int Read(ZUNP::XFileIni& stList, const std::string& szDataDir);
    // The list's Config: the full pack's name, the patches' prefix, the base
    // location ("" when missing) and the application version it asks for
    // (appver, 0 when missing).
    const std::string& GetFullName() const { return m_szFullName; }
    const std::string& GetPatchPrefix() const { return m_szPatchPrefix; }
    const std::string& GetBaseUrl() const { return m_szBaseUrl; }
    unsigned long GetAppver() const { return m_dwAppver; }
    // Walks the version sections after Config (logged as today's update log).
    void Plan(const XDevice& stDevice);

    const std::vector<XEntry>& GetEntries() const { return m_aEntries; }
    // A newer application package's location, empty when none.
    const std::string& GetApkUrl() const { return m_szApkUrl; }
    // The newest version above the device's resources; NO_VERSION when none.
    uint32_t GetNewVersion() const { return m_dwNewVersion; }
    // The last version section's version; NO_VERSION when none.
    uint32_t GetLastVersion() const { return m_dwLastVersion; }

    // A value of a section, "" when missing.
    static const char* ValueOf(ZUNP::XFileIni::XIniSection* pSection, const char* szKey);
    // A file name from a list stays in the data directory: not empty, not
    // absolute, no "..", no '\' and no control bytes.
    static bool IsSafeName(const char* szName);
    // Whether a Config's "total" and "ver" are both safe names.
    static bool HasSafeNames(ZUNP::XFileIni::XIniSection* pConfig);
    // Whether a text is safe as a format for six int arguments.
    static bool IsVersionFormat(const char* szFormat);
    // A section name as a version: whole decimal digits only, below
    // NO_VERSION; anything else is false, with a log line.
    static bool SectionVersion(const ZUNP::XFileIni::XIniSection& stSection, uint32_t& dwVersion);
    // The version of the last version section after Config; dwNone when none.
    static uint32_t LastVersion(const ZUNP::XFileIni::XIniSection* pConfig, uint32_t dwNone);
    // szFormat printed with both versions as a.b.c each (six numbers) when it
    // is a version format, else szFormat as it is.
    static std::string VersionText(const char* szFormat, uint32_t dwFrom, uint32_t dwTo);

private:
    // Whether the full pack and the widest patch version's pack fit a path under szDataDir.
    bool NamesFit(const std::string& szDataDir) const;
    // Returns whether a patch was planned.
    bool PlanPatches(const XDevice& stDevice);
    void KeepApkUrl(uint32_t dwVersion, const char* szUrl);
    // The full pack and the file list, when missing or after a patch.
    void PlanMissing(const XDevice& stDevice, bool bPatched);
    // An entry saving szName into the data directory, from szUrl or (null)
    // the base location and szName.
    void Add(const XDevice& stDevice, uint8_t byKind, int nTag, const std::string& szName, const char* szUrl);

    ZUNP::XFileIni::XIniSection* m_pConfig = nullptr;
    std::string m_szFullName;
    std::string m_szPatchPrefix;
    std::string m_szBaseUrl;
    unsigned long m_dwAppver = 0;
    std::vector<XEntry> m_aEntries;
    std::string m_szApkUrl;
    uint32_t m_dwNewVersion = NO_VERSION;
    uint32_t m_dwLastVersion = NO_VERSION;
};
