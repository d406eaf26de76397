// The update's file writer: stdio by default, and the full-disk stand-in the
// update tests install.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/FileTestRoots.h"
#include "platform/FileWriter.h"
#include "support/FullDiskWriter.h"

namespace {

// Reads in binary so that the bytes compare exactly. A file that cannot be opened gives an empty
// string.
std::string ReadAll(const std::string& path) {
    std::ostringstream out;
    out << std::ifstream(path, std::ios::binary).rdbuf();
    return out.str();
}

TEST(FileWriter, StdioWritesSyncsAndClosesAndAFullDiskStopsAtItsRoom) {
    xtest::FileTestRoots roots;
    const std::string path = roots.sdcardDir() + "/f.bin";
    plat::FileWriter& stdio = plat::fileWriter();
    FILE* file = stdio.open(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(stdio.write(file, "abcdef", 6), 6u);
    EXPECT_TRUE(stdio.sync(file));
    EXPECT_TRUE(stdio.close(file));
    EXPECT_EQ(ReadAll(path), "abcdef");
    // A missing parent directory makes open fail; it is not created.
    EXPECT_EQ(stdio.open((roots.sdcardDir() + "/no/such/dir/f").c_str(), "wb"), nullptr);

    {
        // The object installs itself as the writer in use while it lives; the last check of the
        // test sees stdio back.
        xtest::FullDiskWriter full(4);
        EXPECT_NE(&plat::fileWriter(), &stdio);
        file = plat::fileWriter().open(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(plat::fileWriter().write(file, "xyz", 3), 3u);
        // Cleared first, so that ENOSPC can only come from the write below. Three of the four
        // bytes are used, so one of "123" still fits.
        errno = 0;
        EXPECT_EQ(plat::fileWriter().write(file, "123", 3), 1u);
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_EQ(plat::fileWriter().write(file, "4", 1), 0u);
        EXPECT_TRUE(plat::fileWriter().close(file));
    }
    // Opening with "wb" emptied the file, so nothing of "abcdef" is left behind the four bytes.
    EXPECT_EQ(ReadAll(path), "xyz1");
    EXPECT_EQ(&plat::fileWriter(), &stdio);
}

}  // namespace
