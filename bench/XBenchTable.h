#pragma once
// A data table of one row for the benchmarks: the row's bytes as BYTE columns,
// written by the table writer and loaded into `table`.
#include <array>
#include <string>

#include "XHelper/XTable/XTable.h"
#include "xtable/XTableWriter.h"

namespace xbench {

template <size_t N>
void LoadByteRow(XTable& table, uint16_t id, const std::array<long, N>& row) {
    std::string text = "DTD", names = "NAM", ranges = "RAN", cells = std::to_string(id);
    for (size_t i = 0; i < N; ++i) {
        text += "\tBYTE";
        names += "\tc" + std::to_string(i);
        ranges += "\t[0,255]";
        cells += "\t" + std::to_string(row[i]);
    }
    text += "\n" + names + "\n" + ranges + "\n" + cells + "\n";
    std::string bytes, error;
    if (xtable::writeTable(text, {}, bytes, error)) table.LoadTableFromMemory(&bytes[0], bytes.size());
}

}  // namespace xbench
