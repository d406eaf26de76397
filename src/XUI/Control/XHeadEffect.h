#pragma once
// The role name plate, in its least form: a pooled window that keeps the
// name it was given (UTF-16 or UTF-8) and its colour. The controls' own issue
// lays the name out and draws it.
#include <cstdint>

#include "XUI/Control/XPooledWindow.h"
#include "engine/base/Types.h"

class XHeadEffect;

template <>
struct XMemPoolBlock<XHeadEffect> {
    static constexpr uint16_t value = 50;
};

class XHeadEffect : public XPooledWindow<XHeadEffect> {
public:
    static constexpr const char* kControlName = "XHeadEffect";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToLabel";
    static constexpr uint8_t kUnits = 32;       // UTF-16 units kept, the terminator included
    static constexpr uint8_t kFontSize = 20;

    bool OnCreate() override;
    void setNameColor(unsigned char r, unsigned char g, unsigned char b);
    // A NUL-terminated UTF-16 name; longer ones are cut at kUnits - 1 units.
    void SetRoleNameByUnicode(const char* utf16);
    // A UTF-8 name, cut at a character boundary when too long.
    void setRoleName(const char* utf8);
    // The title image over the name; nothing for an empty or null path, and a
    // path too long to keep is refused with a log line.
    void setTitle(const char* path);

    eng::Color3B m_stNameColor{255, 255, 255};
    uint16_t m_awName[kUnits] = {};
    char m_szUtf8[kUnits * 3] = {};
    uint8_t m_byFontSize = kFontSize;
    uint8_t m_byCentred = 1;
    char m_szTitle[128] = {};  // the title image's path, "" none
};
