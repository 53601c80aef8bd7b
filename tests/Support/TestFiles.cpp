/*
 * Writes and reads whole files in binary mode, so no line ending is translated.
 */
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tw::test {

void writeTextFile(const std::filesystem::path& path, std::string_view text) {
    std::error_code error;
    // The error is not examined here: if the folder is missing, opening the file fails and the
    // check below reports it.
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) ADD_FAILURE() << "could not write " << path;
}

std::string readTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

} // namespace tw::test
