#pragma once
// The engine's file utility: every reader of the engine and the game asks it for
// file data. It asks the installed pack utility first, then reads "/..." paths
// from disk and every other path from the application package (the folder
// plat::packageRoot()).
//
// Derived utilities override single operations; the pack-aware utility of the
// game overrides the first four and answers from the resource packs only.
#include <atomic>
#include <string>

#include "engine/io/PackageArchive.h"

namespace eng {

class FileUtils {
public:
    // Worker threads read the application package through this many handles.
    static constexpr unsigned char kWorkerHandles = 3;

    FileUtils() = default;
    virtual ~FileUtils() = default;
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // The engine's own utility, made on first use and kept for the process.
    static FileUtils* getInstance();
    // The pack utility asked before disk and package; NULL uninstalls it. It is
    // installed once at start-up, before readers run.
    static void setXPFFileUtils(FileUtils* utils);
    static FileUtils* getXPFFileUtils();

    // Data of a file, array-allocated, *size bytes without terminator; NULL (and
    // a log line) when no source has it. NULL at once for a NULL size pointer or
    // a NULL or empty path. Released with delFileData.
    virtual unsigned char* getFileData(const char* path, const char* mode, unsigned long* size);
    // The same for a worker thread: package reads go through handle index % 3.
    virtual unsigned char* getFileDataThread(const char* path, const char* mode, unsigned long* size,
                                             unsigned char index);
    // Releases data of getFileData; the pointer is NULL afterwards.
    virtual void delFileData(unsigned char*& data);
    // Where a file lies inside a pack: pack path (into a 360-byte buffer), byte
    // offset and size; 1 when found, else 0.
    virtual int getFileInfoInXPF(const char* name, char* packPath, unsigned long& offset, unsigned long& size);

    // Requests to the Java side (platform/JavaSide.h).
    virtual void openAPK(const char* path);
    virtual void gotoUrl(const char* url);
    // External-storage path as the Java side reports it (ending in '/').
    virtual std::string getSdcardPath();
    // The device name as the Java side reports it; "Unknow" when there is none.
    virtual std::string getDevice();

    // "/..." as given; a relative name below the package root; "" for a name
    // that would leave the root.
    virtual std::string fullPathForFilename(const char* name);
    // The writable folder "<external-storage root>/xclient/" (with the slash),
    // made when missing, as the device's own files folder always exists.
    virtual std::string getWritablePath();
    // "/..." when it opens for reading; a relative name when the package holds it.
    virtual bool isFileExist(const char* path);

    const PackageArchive& mainArchive() const { return m_oMainArchive; }
    PackageArchive& workerArchive(unsigned char index) { return m_aWorkerArchive[index % kWorkerHandles]; }

private:
    unsigned char* readOwnSources(const char* path, const char* mode, unsigned long* size,
                                  PackageArchive& archive);

    static std::atomic<FileUtils*> s_pXPFFileUtils;

    PackageArchive m_oMainArchive;
    PackageArchive m_aWorkerArchive[kWorkerHandles];
};

}  // namespace eng
