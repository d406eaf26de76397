#pragma once
// A pack utility serving files from memory, installed into the engine's slot
// while it lives: stands in for the resource packs in the engine's own tests.
#include <atomic>
#include <cstring>
#include <map>
#include <string>

#include "engine/io/FileUtils.h"

namespace xtest {

class FakePacks final : public eng::FileUtils {
public:
    FakePacks() { eng::FileUtils::setXPFFileUtils(this); }
    ~FakePacks() override { eng::FileUtils::setXPFFileUtils(nullptr); }

    void add(const std::string& name, const std::string& bytes) { m_files[name] = bytes; }

    unsigned char* getFileData(const char* path, const char*, unsigned long* size) override {
        auto found = m_files.find(path);
        if (found == m_files.end()) return nullptr;
        auto* data = new unsigned char[found->second.size()];
        std::memcpy(data, found->second.data(), found->second.size());
        *size = found->second.size();
        return data;
    }
    unsigned char* getFileDataThread(const char* path, const char* mode, unsigned long* size,
                                     unsigned char) override {
        return getFileData(path, mode, size);
    }
    void delFileData(unsigned char*& data) override {
        ++m_nReleases;
        delete[] data;
        data = nullptr;
    }
    int getFileInfoInXPF(const char* name, char* packPath, unsigned long& offset, unsigned long& size) override {
        auto found = m_files.find(name);
        if (found == m_files.end()) return 0;
        std::strcpy(packPath, "fake.xpf");
        offset = 18;
        size = found->second.size();
        return 1;
    }

    int releases() const { return m_nReleases; }

private:
    std::map<std::string, std::string> m_files;
    std::atomic<int> m_nReleases{0};  // readers on several threads give back their data
};

}  // namespace xtest
