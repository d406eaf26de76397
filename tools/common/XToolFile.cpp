#include "XToolFile.h"

#include <fstream>
#include <sstream>

namespace xtool {

bool readFile(const std::string& path, std::string& data, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream all;
    all << file.rdbuf();
    data = all.str();
    return true;
}

bool writeFile(const std::string& path, std::string_view data, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(data.data(), std::streamsize(data.size()));
    if (file) file.close();
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace xtool
