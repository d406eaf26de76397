#pragma once
// File access with plain (unmangled) names for C callers such as the Lua module
// searcher: the same order of sources as the engine's file utility (packs
// first, then disk or application package).
#include <cstdint>

extern "C" {

// A file's data as OpenXPFFile hands it out: an owned copy with one zero byte
// appended (NULL when the file is missing or empty) and its size without it.
struct XPFFileData {
    unsigned char* data;
    uint32_t size;
};

// 2 when the packs hold the name (a leading run of '.', '/' and '\\' skipped
// when the name starts with '.'), else 1 when the file-exists test accepts the
// name or its full path, else 0.
int IsFileExist(const char* name);

// The file's data read with mode "rb" (the same leading run skipped), copied
// with a zero byte appended; {NULL, 0} when it is missing or empty.
XPFFileData OpenXPFFile(const char* name);

// Frees the data of OpenXPFFile.
void CloseXPFFile(void* data);

// The full path of `name` in a 360-byte buffer of the calling thread, which the
// thread's next call overwrites; "" when the path is refused or does not fit.
char* GetRealPath(const char* name);

}  // extern "C"
