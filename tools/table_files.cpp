// Reads the six table files of a folder whole, byte for byte.
#include "table_files.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

TableTexts TableFiles::texts() const {
    return TableTexts{contents[0], contents[1], contents[2], contents[3], contents[4], contents[5]};
}

std::optional<TableFiles> read_table_files(const std::string& folder, std::string& error) {
    TableFiles files;
    for (std::size_t i = 0; i < kTableFileNames.size(); ++i) {
        const std::string path = folder + "/" + kTableFileNames[i];
        std::ifstream stream(path, std::ios::binary);
        std::ostringstream buffer;
        if (stream) {
            buffer << stream.rdbuf();
        }
        if (!stream || stream.bad()) {
            error = "cannot read table file " + path + ": " + std::strerror(errno);
            return std::nullopt;
        }
        files.contents[i] = buffer.str();
    }
    return files;
}
