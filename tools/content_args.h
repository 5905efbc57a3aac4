#pragma once
// The command line the content generators share: `NAME [--resources DIR]`, the folder they write
// into (default: resources, the tree's own when run from its top).
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace kerbside::tools {

// The resource folder, or nothing (with the usage printed) for any other command line.
inline std::optional<std::filesystem::path> ResourcesFolder(int argc, char** argv,
                                                            const char* name) {
    std::filesystem::path resources = "resources";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--resources" && i + 1 < argc) {
            resources = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--resources DIR]\n", name);
            return std::nullopt;
        }
    }
    return resources;
}

}  // namespace kerbside::tools
