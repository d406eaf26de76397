#include "engine/io/XmlLoader.h"

#include <memory>

#include "engine/io/FileRead.h"
#include "engine/io/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/io/XencScramble.h"

namespace eng {
namespace {

// tinyxml2 keeps its error setter to itself, and the empty path is the one name
// that never opens: loading it sets the file-not-found error. The log names the
// file that had no data.
tinyxml2::XMLError reportNotFound(tinyxml2::XMLDocument& doc, const char* path) {
    log("Load xml file(%s) failed: no data", path ? path : "(null)");
    return doc.LoadFile("");
}

unsigned char* readThroughUtility(FileUtils& utils, const char* path, unsigned char threadMode,
                                  unsigned long* size) {
    if (threadMode == kXmlGLThread) return utils.getFileData(path, "rb", size);
    return utils.getFileDataThread(path, "rb", size, threadMode);
}

}  // namespace

tinyxml2::XMLError parseXmlData(tinyxml2::XMLDocument& doc, unsigned char* data, size_t size) {
    xencUnwrap(data, size);
    return doc.Parse(reinterpret_cast<const char*>(data), size);
}

tinyxml2::XMLError loadXmlFile(tinyxml2::XMLDocument& doc, const char* path, unsigned char threadMode) {
    doc.Clear();
    if (!path || !*path) return reportNotFound(doc, path);
    unsigned long size = 0;
    if (path[0] == '/') {
        std::unique_ptr<unsigned char[]> disk(readWholeFile(path, "rb", &size));
        if (disk) return parseXmlData(doc, disk.get(), size);
    }
    FileUtils& utils = *FileUtils::getInstance();
    unsigned char* data = readThroughUtility(utils, path, threadMode, &size);
    tinyxml2::XMLError result = data && size ? parseXmlData(doc, data, size)
                                             : reportNotFound(doc, path);
    utils.delFileData(data);
    return result;
}

}  // namespace eng
