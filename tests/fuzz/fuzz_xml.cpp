// The XML loader's in-memory path: marker check, de-scrambling in place and the
// parse, on arbitrary file contents.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/io/XmlLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<unsigned char> file(data, data + size);
    tinyxml2::XMLDocument doc;
    if (eng::parseXmlData(doc, file.data(), file.size()) == tinyxml2::XML_SUCCESS) {
        tinyxml2::XMLPrinter printer;
        doc.Print(&printer);  // walk every node that was built
    }
    return 0;
}
