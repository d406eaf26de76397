#pragma once
// The two storage roots of the device, as settings of the stand-in platform:
// the external-storage root (downloads, the data directory, the debug log) and
// the application package's asset root (a plain folder here, in place of the
// package's archive). Tests point both at temporary folders.
//
// Each root is read from its environment variable on first use (XC_SDCARD,
// XC_PACKAGE_ROOT) unless a setter ran before; the defaults are "/mnt/sdcard"
// and "assets". A root is kept as an absolute, normalised path without a
// trailing slash, so that full paths built from it read back as disk paths.
// Callable from any thread.
#include <string>
#include <string_view>

namespace plat {

std::string externalStorageRoot();
void setExternalStorageRoot(std::string_view root);

std::string packageRoot();
void setPackageRoot(std::string_view root);

}  // namespace plat
