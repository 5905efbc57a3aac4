/*
 * Tells a file that is absent or has zero bytes from one with content; an error while reading the
 * size gives false.
 */
#include "engine/store/new_file.h"

#include <filesystem>
#include <system_error>

namespace engine {

bool IsNewFile(const std::string& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return true;
    if (!std::filesystem::is_regular_file(status)) return false;
    return std::filesystem::file_size(path, ec) == 0 && !ec;
}

}  // namespace engine
