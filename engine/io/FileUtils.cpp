/*
 * Finds the source of a file and returns its bytes. Both reads ask the installed pack utility
 * first and turn to readOwnSources when it has nothing, which takes absolute paths from disk and
 * the rest from the archive handle it is given. The two reads differ in that handle: the main one,
 * or the one picked by the worker's index. Whatever the source, the data goes back through
 * delFileData. Other methods build paths or pass requests on to the Java side.
 */
#include "engine/io/FileUtils.h"

#include <filesystem>
#include <system_error>

#include "engine/io/FileRead.h"
#include "engine/base/Log.h"
#include "engine/io/PathCheck.h"
#include "platform/JavaSide.h"
#include "platform/Storage.h"

namespace eng {

std::atomic<FileUtils*> FileUtils::s_pXPFFileUtils{nullptr};

FileUtils* FileUtils::getInstance() {
    static FileUtils s_oInstance;
    return &s_oInstance;
}

// The release store pairs with the acquire load below, so a thread that sees the pointer also sees
// the utility as it was set up before.
void FileUtils::setXPFFileUtils(FileUtils* utils) { s_pXPFFileUtils.store(utils, std::memory_order_release); }

FileUtils* FileUtils::getXPFFileUtils() { return s_pXPFFileUtils.load(std::memory_order_acquire); }

unsigned char* FileUtils::getFileData(const char* path, const char* mode, unsigned long* size) {
    if (!size || !path || !*path) return nullptr;
    *size = 0;
    FileUtils* packs = getXPFFileUtils();
    // A pack utility must override this method: the base version run on the installed object would
    // find itself here and call itself without end.
    unsigned char* data = packs ? packs->getFileData(path, mode, size) : nullptr;
    return data ? data : readOwnSources(path, mode, size, m_oMainArchive);
}

unsigned char* FileUtils::getFileDataThread(const char* path, const char* mode, unsigned long* size,
                                            unsigned char index) {
    if (!size || !path || !*path) return nullptr;
    *size = 0;
    FileUtils* packs = getXPFFileUtils();
    unsigned char* data = packs ? packs->getFileDataThread(path, mode, size, index) : nullptr;
    return data ? data : readOwnSources(path, mode, size, workerArchive(index));
}

unsigned char* FileUtils::readOwnSources(const char* path, const char* mode, unsigned long* size,
                                         PackageArchive& archive) {
    unsigned char* data = nullptr;
    if (path[0] == '/') {
        data = readWholeFile(path, mode, size);
    } else {
        std::string full = fullPathForFilename(path);
        if (!full.empty()) data = archive.read(full, size);
    }
    if (!data) {
        *size = 0;
        log("Get data from file(%s) failed!", path);
    }
    return data;
}

void FileUtils::delFileData(unsigned char*& data) {
    // The pointer goes by reference: when the pack utility frees the data and sets it to NULL, the
    // delete[] below does nothing; data it leaves alone is freed here.
    if (FileUtils* packs = getXPFFileUtils()) packs->delFileData(data);
    delete[] data;
    data = nullptr;
}

int FileUtils::getFileInfoInXPF(const char* name, char* packPath, unsigned long& offset, unsigned long& size) {
    FileUtils* packs = getXPFFileUtils();
    return packs ? packs->getFileInfoInXPF(name, packPath, offset, size) : 0;
}

void FileUtils::openAPK(const char* path) { plat::javaSide().installPackage(path); }

void FileUtils::gotoUrl(const char* url) { plat::javaSide().openUrl(url); }

std::string FileUtils::getSdcardPath() { return plat::javaSide().externalStoragePath(); }

std::string FileUtils::getDevice() {
    std::string device = plat::javaSide().deviceName();
    return device.empty() ? "Unknow" : device;
}

std::string FileUtils::fullPathForFilename(const char* name) {
    if (!name || !*name) return std::string();
    if (name[0] == '/') return name;
    if (!staysInRoot(name)) return std::string();
    return plat::packageRoot() + "/" + name;
}

std::string FileUtils::getWritablePath() {
    std::string path = plat::externalStorageRoot() + "/xclient/";
    std::error_code error;
    // The error_code form reports a failure without throwing, and the path is returned even when
    // the folder cannot be made.
    std::filesystem::create_directories(path, error);
    if (error) log("Writable path(%s) cannot be made: %s", path.c_str(), error.message().c_str());
    return path;
}

bool FileUtils::isFileExist(const char* path) {
    if (!path || !*path) return false;
    if (path[0] == '/') return isReadableFile(path);
    std::string full = fullPathForFilename(path);
    return !full.empty() && isReadableFile(full.c_str());
}

}  // namespace eng
