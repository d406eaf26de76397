#pragma once
// Folder making for save paths.

class XFileAPIC {
public:
    // Creates every missing folder of path ('\' taken as '/'); unless isFile,
    // the last component too. 1 when all exist, 0 when one cannot be made.
    static int MakeDirAll(const char* path, bool isFile);
};
