#pragma once
// Folder making for save paths.

class XFileAPIC {
public:
    enum { PATH_SIZE = 360 };

    // Creates every missing folder of path ('\' taken as '/'); unless isFile,
    // the last component too. 1 when all exist, 0 when one cannot be made or
    // the path is longer than 359 bytes (refused, logged).
    static int MakeDirAll(const char* path, bool isFile);

private:
    // One folder, made unless it exists: 1 when it is there.
    static int MakeOne(const char* szDir);
};
