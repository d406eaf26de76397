#pragma once
// Helpers of the table tests: table texts from lines, loads from exact-size heap
// copies (so that a read past the end shows under AddressSanitizer), and wide or
// scrambled tables made with the table writer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "XHelper/XTable/XTable.h"
#include "XTableWriter.h"

namespace xtest {

// Lines joined and each ended by CR LF.
inline std::string CrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Loads the bytes from a buffer of exactly their size (LoadTable would take
// a length of 0 for a path).
inline int LoadBytes(XTable& table, const std::string& bytes) {
    std::unique_ptr<char[]> copy(new char[bytes.size()]);
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    if (bytes.empty()) return table.LoadTableFromMemory(copy.get(), 0);
    return table.LoadTable(copy.get(), int(bytes.size()));
}

// A UTF-8 source with LF line ends written as a table.
inline std::string Written(const std::string& source, bool wide, bool scramble) {
    xtable::WriteOptions options;
    options.m_bWide = wide;
    options.m_bScramble = scramble;
    std::string table, error;
    EXPECT_TRUE(xtable::writeTable(source, options, table, error)) << error;
    return table;
}

}  // namespace xtest
