// Reads the six table files of a folder whole, byte for byte.
#include "table_files.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

TableTexts TableFiles::texts() const {
    TableTexts texts;
    for (std::size_t i = 0; i < kTableKinds.size(); ++i) {
        texts.*kTableKinds[i].text = contents[i];
    }
    return texts;
}

std::optional<TableFiles> read_table_files(const std::string& folder, std::string& error) {
    TableFiles files;
    for (std::size_t i = 0; i < kTableKinds.size(); ++i) {
        const std::string path = folder + "/" + std::string(kTableKinds[i].file_name);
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
