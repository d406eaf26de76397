#pragma once
// The window-type table: the class name of each window type and the Create
// function that hands out one of its windows, looked up by name
// (case-sensitive) when a layout names a class.
#include <cstdint>

#include "XBase/ZUNP/XStrHash.h"

class XBaseWindow;

struct XWindowD {
    const char* m_szType;
    XBaseWindow* (*m_pfnCreate)();
};

class XWindowType {
public:
    XWindowType() = delete;

    static constexpr int TYPE_COUNT = 27;

    // Fills both tables, in the order of the records; 1.
    static int InitAllType();
    // The record of a type name, or null.
    static XWindowD* Find(const char* type);
    // The record of a type name; an unknown, empty or missing name is warned
    // about and replaced by `fallback`.
    static XWindowD* FindOr(const char* type, const char* fallback);

    static XWindowD m_stWindwoData[TYPE_COUNT];
    static ZUNP::XStrHash<XWindowD, TYPE_COUNT, 44, 1024, true> m_stHashType;
    static uint32_t m_dwInitStamp;  // XCallStamp of the last InitAllType
};
