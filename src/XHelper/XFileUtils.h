#pragma once
// The pack-aware file utility: installed into the engine as its pack utility
// (eng::FileUtils::setXPFFileUtils), it answers reads, releases and lookups from
// the resource packs once XPackage has started, and nothing before, so that
// every read falls through to disk and application package until then.
#include <string>

#include "XBase/XSingleton.h"
#include "engine/io/FileUtils.h"

class XFileUtils : public eng::FileUtils, public XSingleton<XFileUtils> {
public:
    XFileUtils();
    ~XFileUtils() override;

    // The pack's copy of `path` (mode ignored); NULL when the packs have not
    // started (size left alone) or do not hold it (size 0).
    unsigned char* getFileData(const char* path, const char* mode, unsigned long* size) override;
    // The same: pack reads are serialised per pack, the index is not needed.
    unsigned char* getFileDataThread(const char* path, const char* mode, unsigned long* size,
                                     unsigned char index) override;
    // Frees and clears `data` once the packs have started; nothing before.
    void delFileData(unsigned char*& data) override;
    // Pack path (360-byte buffer), offset and size of a packed file; 1 or 0.
    int getFileInfoInXPF(const char* name, char* packPath, unsigned long& offset, unsigned long& size) override;

    // The engine's own utility answers these.
    std::string getWritablePath() override;
    bool isFileExist(const char* path) override;
};
