#pragma once
// XML documents from files of the packs, the disk or the application package,
// de-scrambling marked files (see XencScramble.h) wherever they come from.
#include <cstddef>

#include <tinyxml2.h>

namespace eng {

// Thread mode of the GL thread; any other value is a worker's thread index.
inline constexpr unsigned char kXmlGLThread = 0xFF;

// Clears `doc` and loads `path` into it. A "/..." path is read from disk first;
// otherwise, or when that fails, the file utility reads it (the plain read on
// the GL thread, the worker read with the mode as thread index). No data, or
// zero bytes: the document's file-not-found error, with the path in the engine
// log. Returns the document's error code.
tinyxml2::XMLError loadXmlFile(tinyxml2::XMLDocument& doc, const char* path,
                               unsigned char threadMode = kXmlGLThread);

// Parses `size` bytes of file data into `doc`, de-scrambling marked data in
// place first.
tinyxml2::XMLError parseXmlData(tinyxml2::XMLDocument& doc, unsigned char* data, size_t size);

}  // namespace eng
