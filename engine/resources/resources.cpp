#include "engine/resources/resources.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/log.h"
#include "engine/core/png_file.h"
#include "engine/scene/scene_template.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct ResourceState {
    bool rootsSet = false;
    std::vector<std::string> roots;
    std::map<std::string, std::shared_ptr<const SceneTemplate>, std::less<>> templates;
    std::map<std::string, std::shared_ptr<const Image>, std::less<>> images;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

// Content names a resource by a relative path inside the resource folders. Anything that could
// reach outside them (an absolute path, a ".." segment) is refused.
bool IsSafePath(std::string_view path) {
    if (path.empty()) return false;
    if (path.find('\0') != std::string_view::npos) return false;
    if (path.front() == '/' || path.front() == '\\') return false;
    if (path.size() >= 2 && path[1] == ':') return false;  // a drive letter
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

bool CheckPath(std::string_view path) {
    if (IsSafePath(path)) return true;
    Log::ErrorF(
        "Resources: refused the path \"{}\": resource paths are relative and stay inside "
        "the resource folders",
        path);
    return false;
}

std::string ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path().string();
}

// The file's bytes; nothing for a file that cannot be read or is larger than maxBytes (logged).
std::optional<std::string> ReadWholeFile(const std::string& file,
                                         uintmax_t maxBytes = UINTMAX_MAX) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    if (!ec && size > maxBytes) {
        Log::ErrorF("Resources: {} holds {} bytes, more than the {} a text resource may have", file,
                    size, maxBytes);
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// The size a PNG file declares in its header (the IHDR chunk that must come first), without
// decoding it. False when the file does not start as a PNG.
bool ReadPngSize(const std::string& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[26] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(h, kSignature, 8) != 0) return false;
    auto be32 = [&](int at) {
        return (uint32_t(h[at]) << 24) | (uint32_t(h[at + 1]) << 16) | (uint32_t(h[at + 2]) << 8) |
               h[at + 3];
    };
    if (be32(8) != 13 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
    const uint32_t w = be32(16), hgt = be32(20);
    const unsigned depth = h[24], colour = h[25];
    // Far beyond any sprite of ours; a bigger claim is a broken file, not a picture to allocate.
    constexpr uint32_t kMaxSide = 16384;
    if (w == 0 || hgt == 0 || w > kMaxSide || hgt > kMaxSide) return false;
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return false;
    if (colour != 0 && colour != 2 && colour != 3 && colour != 4 && colour != 6) return false;
    width = int(w);
    height = int(hgt);
    return true;
}

// Decodes the file into the image, whose size came from the header. A body that does not decode
// (or disagrees with its header) leaves the pixels empty.
void DecodeInto(Image& image, const std::string& file) {
    Image decoded;
    std::string error;
    if (!ReadPngFile(file, decoded, &error)) {
        Log::ErrorF("Resources: could not decode the picture {}: {}", file, error);
        return;
    }
    if (decoded.width != image.width || decoded.height != image.height) {
        Log::ErrorF("Resources: the picture {} is {}x{}, its header says {}x{}", file,
                    decoded.width, decoded.height, image.width, image.height);
        return;
    }
    image.pixels = std::move(decoded.pixels);
}

// A picture whose size is known now and whose pixels are decoded on first need.
std::shared_ptr<const Image> OpenImage(const std::string& file) {
    auto image = std::make_shared<Image>();
    if (!ReadPngSize(file, image->width, image->height)) {
        Log::ErrorF("Resources: could not decode the picture {}: not a PNG file", file);
        return nullptr;
    }
    image->id = Image::NextId();
    image->makePixels = [file](Image& self) { DecodeInto(self, file); };
    return image;
}

}  // namespace

void Resources::SetRoots(std::vector<std::string> roots) {
    ResourceState& s = State();
    s.roots = std::move(roots);
    s.rootsSet = true;
    // Cached content came from the old folders.
    ClearCache();
}

const std::vector<std::string>& Resources::Roots() {
    ResourceState& s = State();
    if (!s.rootsSet) {
        s.roots = DefaultRoots();
        s.rootsSet = true;
    }
    return s.roots;
}

std::vector<std::string> Resources::DefaultRoots() {
    std::vector<std::string> candidates;
    std::string exeDir = ExecutableDir();
#ifdef KERBSIDE_INSTALLED_RESOURCES
    // An installed game reads its own tree only, never a development tree left on the machine.
    if (!exeDir.empty()) {
        std::error_code ec;
        const fs::path installed = fs::path(exeDir) / KERBSIDE_INSTALLED_RESOURCES;
        if (fs::is_directory(installed, ec)) return {fs::weakly_canonical(installed, ec).string()};
    }
#endif
    if (!exeDir.empty()) {
        candidates.push_back(exeDir + "/resources");
        candidates.push_back(exeDir + "/../resources");
    }
#ifdef KERBSIDE_BUILT_RESOURCES
    candidates.push_back(KERBSIDE_BUILT_RESOURCES);
#endif
#ifdef KERBSIDE_SOURCE_RESOURCES
    candidates.push_back(KERBSIDE_SOURCE_RESOURCES);
#endif
    std::vector<std::string> roots;
    std::vector<fs::path> seen;
    for (const std::string& c : candidates) {
        std::error_code ec;
        if (!fs::is_directory(c, ec)) continue;
        fs::path canonical = fs::weakly_canonical(c, ec);
        if (ec) canonical = c;
        bool duplicate = false;
        for (const fs::path& p : seen) duplicate = duplicate || p == canonical;
        if (duplicate) continue;
        seen.push_back(canonical);
        roots.push_back(canonical.string());
    }
    return roots;
}

std::string Resources::Resolve(std::string_view path, const std::vector<std::string>& extensions) {
    if (!CheckPath(path)) return {};
    for (const std::string& root : Roots()) {
        for (const std::string& ext : extensions) {
            std::string candidate = root;
            candidate += '/';
            candidate += path;
            candidate += ext;
            std::error_code ec;
            if (fs::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return {};
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    static const std::vector<std::string> kExtensions = {".txt", ".tsv", ".json", ".bytes", ""};
    std::string file = Resolve(path, kExtensions);
    if (file.empty()) return std::nullopt;
    std::optional<std::string> text = ReadWholeFile(file, MAX_TEXT_FILE_BYTES);
    if (!text) {
        Log::ErrorF("Resources: could not read {}", file);
        return std::nullopt;
    }
    // Editors like to start files with a byte-order mark; the text itself never does.
    if (text->rfind("\xEF\xBB\xBF", 0) == 0) text->erase(0, 3);
    return text;
}

std::shared_ptr<const SceneTemplate> Resources::LoadTemplate(std::string_view path) {
    ResourceState& s = State();
    if (auto it = s.templates.find(path); it != s.templates.end()) return it->second;
    std::string file = Resolve(path, {".json"});
    if (file.empty()) return nullptr;
    std::optional<std::string> text = ReadWholeFile(file, MAX_TEXT_FILE_BYTES);
    if (!text) {
        Log::ErrorF("Resources: could not read {}", file);
        return nullptr;
    }
    std::shared_ptr<const SceneTemplate> parsed = SceneTemplate::Parse(*text, std::string(path));
    if (!parsed) return nullptr;  // Parse has logged what is wrong
    s.templates.emplace(std::string(path), parsed);
    return parsed;
}

std::shared_ptr<const Image> Resources::LoadImage(std::string_view path) {
    ResourceState& s = State();
    // A picture that is not there is remembered too: a particle effect asks every frame.
    if (auto it = s.images.find(path); it != s.images.end()) return it->second;
    std::string file = Resolve(path, {".png"});
    std::shared_ptr<const Image> image = file.empty() ? nullptr : OpenImage(file);
    s.images.emplace(std::string(path), image);
    return image;
}

std::string Resources::ResolveAudio(std::string_view path) {
    return Resolve(path, {".wav", ".ogg"});
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view pathWithExtension) {
    std::string file = Resolve(pathWithExtension, {""});
    if (file.empty()) return std::nullopt;
    std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) {
        Log::ErrorF("Resources: could not read {}", file);
        return std::nullopt;
    }
    return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

void Resources::ClearCache() {
    State().templates.clear();
    State().images.clear();
}

}  // namespace engine
