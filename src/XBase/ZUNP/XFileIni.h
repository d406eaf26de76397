#pragma once
// The ini reader. The whole text sits in one owned buffer and is cut there in
// place: every section name, key and value points into it, nothing is copied,
// and all of them live as long as the reader's text. Read-only; a reader belongs
// to the thread that loaded it.
//
// Syntax: "[name]" starts a section, "key=value" adds a value to the current one,
// '#' and ';' start comments, tabs and spaces around names, keys and values are
// dropped, carriage returns are ignored. A key whose '=' ends its line takes the
// whole next line as its value.
#include <cstdio>

#include "XBase/XMemLog.h"
#include "XBase/XSinglyLink.h"
#include "XBase/ZUNP/XSimpleHash.h"

namespace ZUNP {

class XFileIni {
public:
    struct XIniSection {
        XSimpleHash<char*, false>* m_pValues;  // key -> value; NULL when it could not be made
        char* m_szName;
        XIniSection* next;  // the following section in file order

        // The value under key, NULL when absent.
        char* GetValue(const char* key) { return m_pValues ? m_pValues->GetValue(key) : nullptr; }
    };

    XFileIni() { XMemLog::m_dwNew += sizeof(*this); }
    ~XFileIni();
    XFileIni(const XFileIni&) = delete;
    XFileIni& operator=(const XFileIni&) = delete;

    // Both loads return 1 on success, 0 on failure (the reason is logged). A load
    // first frees everything an earlier load made, so one reader can be loaded
    // again; pointers taken from the earlier text are then dead.
    int LoadFile(const char* path);
    // Parses len bytes of src. The text is taken into m_pText, which must then
    // hold len + 2 bytes: either leave m_pText NULL (or as an earlier load left
    // it) and the buffer is allocated here, or store a buffer of your own that
    // was allocated with new char[len + 2]. Either way the reader owns it from
    // then on: never free it yourself.
    int LoadBuffer(const char* src, int len);
    // Parses m_pText and, when it parsed and holds sections, indexes them by name.
    int ReadIni();

    // The parse steps over the text at p (which lies in m_pText, before its last
    // terminating zero). Each returns 1 when the rest of the text parsed, 0 at
    // the first error. They run as one loop, so a text of any length is safe.
    int Parse(signed char* p);
    int NewSection(signed char* p);  // p at the '['
    int NewValue(signed char* p);    // p at a key's first byte
    // Cuts leading and trailing tabs and spaces; returns the trimmed start.
    static signed char* DelSpace(signed char* s);

    // Lookups through the index; NULL when there is no index (the load failed or
    // found no section) or no such section or key. The first of equal names wins.
    XIniSection* GetSection(const char* name);
    char* GetValue(const char* section, const char* key);

    char* m_pText = nullptr;                 // the text, ending in at least two zero bytes
    XSinglyLink<XIniSection> m_stSections;   // the sections in file order
    XSimpleHash<XIniSection*, false>* m_pIndex = nullptr;  // section name -> section

private:
    int ReadFile(FILE* file);
    // One parse step each: the byte where the walk goes on, or NULL after an error.
    signed char* CutSection(signed char* p);
    signed char* CutValue(signed char* p);
    // Frees the index, the sections and the text they were cut from.
    void ReleaseParsed();
    // Frees all, a text buffer not yet parsed too.
    void Clear();

    char* m_pParsed = nullptr;  // the text the sections point into
};

}  // namespace ZUNP
