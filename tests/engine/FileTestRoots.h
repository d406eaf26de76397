#pragma once
// A fresh folder under the test temp dir with a "package" and an "sdcard"
// folder in it; the platform roots point at them while the object lives.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/Storage.h"

namespace xtest {

class FileTestRoots {
public:
    FileTestRoots()
        : m_previousPackage(plat::packageRoot()), m_previousSdcard(plat::externalStorageRoot()) {
        std::string pattern = testing::TempDir() + "xc_files_XXXXXX";
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp " << pattern;
        m_base = pattern;
        std::filesystem::create_directories(packageDir());
        std::filesystem::create_directories(sdcardDir());
        plat::setPackageRoot(packageDir());
        plat::setExternalStorageRoot(sdcardDir());
    }

    ~FileTestRoots() {
        plat::setPackageRoot(m_previousPackage);
        plat::setExternalStorageRoot(m_previousSdcard);
        std::error_code error;
        std::filesystem::remove_all(m_base, error);
    }

    FileTestRoots(const FileTestRoots&) = delete;
    FileTestRoots& operator=(const FileTestRoots&) = delete;

    std::string base() const { return m_base; }
    std::string packageDir() const { return m_base + "/package"; }
    std::string sdcardDir() const { return m_base + "/sdcard"; }

    // Writes bytes to an absolute path (folders made as needed) and returns it.
    static std::string write(const std::string& path, std::string_view bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return path;
    }
    // Writes a file of the application package; returns its full path.
    std::string writePackage(const std::string& name, std::string_view bytes) const {
        return write(packageDir() + "/" + name, bytes);
    }
    // Writes a file below the base folder (outside both roots); returns its path.
    std::string writeDisk(const std::string& name, std::string_view bytes) const {
        return write(m_base + "/" + name, bytes);
    }

private:
    std::string m_previousPackage;
    std::string m_previousSdcard;
    std::string m_base;
};

}  // namespace xtest
