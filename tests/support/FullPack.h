#pragma once
// A full resource pack of the given files in a data folder, with its list, and
// the packs started on it: the set-up many stages share.
#include <cstdint>
#include <string>
#include <vector>

#include "XHelper/XPackage.h"
#include "engine/FileTestRoots.h"
#include "xpack/XPackWriter.h"

namespace xtest {

// 1 when the packs started.
inline int StartFullPack(const std::string& dir, const std::vector<xpack::PackEntry>& entries) {
    const uint32_t version = xpack::PackVersion(1, 0, 0);
    xpack::ListRecord record{version, {}};
    for (const xpack::PackEntry& entry : entries) record.names.push_back(entry.name);
    FileTestRoots::write(dir + "/full.xpf", xpack::BuildPack(version, entries).bytes);
    FileTestRoots::write(dir + "/XPF.lst", xpack::BuildList({record}));
    XPackage* package = XSingleton<XPackage>::InstancePtr();
    package->SetInfo(dir.c_str(), "full", "patch", "");
    return package->Start();
}

}  // namespace xtest
