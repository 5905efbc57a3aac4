/*
 * Turns JSON into Material values and shares them by path. Load first looks in one process-wide
 * map, then takes the file's text through Parse to FromJson, which starts from a default Material
 * and overwrites the fields that read well. Failures are logged and still yield a usable material,
 * so callers of Load need no error path. Register puts code-built materials into the same map, and
 * ClearCache empties it.
 */
#include "engine/render/material.h"

#include <atomic>
#include <cctype>
#include <optional>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/json_fields.h"

namespace engine {
namespace {

// Built on first use, so it is ready even for calls made during static initialisation. The map has
// no lock, so calls that reach it must not overlap across threads.
std::unordered_map<std::string, MaterialPtr>& Cache() {
    static std::unordered_map<std::string, MaterialPtr> cache;
    return cache;
}

// Gives -1 for a character that is not a hex digit. The cast matters because tolower is undefined
// for negative char values.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Returns true only when `out` was written. A missing key is silent; a number such as 1 is logged
// and refused.
bool ReadBool(const nlohmann::json& block, const char* key, bool& out, const std::string& source) {
    auto it = block.find(key);
    if (it == block.end()) return false;
    if (!it->is_boolean()) {
        Log::ErrorF("Render: material {}: \"{}\" should be true or false", source, key);
        return false;
    }
    out = it->get<bool>();
    return true;
}

// Leaves `out` alone when the key is missing or not a number, and otherwise clamps: a specular of
// 9 becomes 4.
void ReadFloat(const nlohmann::json& block, const char* key, float& out, float lo, float hi,
               const std::string& source) {
    auto it = block.find(key);
    if (it == block.end()) return;
    float v = 0.f;
    if (!JsonToFloat(*it, v)) {
        Log::ErrorF("Render: material {}: \"{}\" should be a number", source, key);
        return;
    }
    out = v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace

// Ids start at 1. A copied or moved Material carries its source's id along, since the number is
// drawn only by the default initialiser.
uint64_t Material::NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// Writes `out` only on success, so a half-read colour cannot leak out. Array values are not
// clamped here.
bool ParseColor(const nlohmann::json& value, glm::vec4& out) {
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float c[4] = {1.f, 1.f, 1.f, 1.f};
        // "#FF8000" reads pairs at 1, 3 and 5, giving 1, 0.502 and 0 with alpha left at 1. The
        // length check above guarantees that s[i + 1] exists.
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return false;
            c[k] = float(hi * 16 + lo) / 255.f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        float c[4] = {1.f, 1.f, 1.f, 1.f};
        for (size_t i = 0; i < value.size(); ++i)
            if (!JsonToFloat(value[i], c[i])) return false;
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}

Material Materials::FromJson(const nlohmann::json& block, const std::string& source) {
    Material m;
    m.name = source;
    if (!block.is_object()) {
        Log::ErrorF("Render: material {} is not a JSON object; using the default", source);
        return m;
    }
    if (auto it = block.find("color"); it != block.end() && !ParseColor(*it, m.color)) {
        Log::ErrorF("Render: material {}: bad \"color\"", source);
        m.color = glm::vec4(1.f);
    }
    if (auto it = block.find("emission"); it != block.end()) {
        glm::vec4 e(0.f);
        if (ParseColor(*it, e))
            m.emission = glm::vec3(e);
        else
            Log::ErrorF("Render: material {}: bad \"emission\"", source);
    }
    // texturePath keeps the requested path even when the image is missing; an empty path means no
    // texture and logs nothing.
    if (auto it = block.find("texture"); it != block.end()) {
        if (it->is_string()) {
            m.texturePath = it->get<std::string>();
            if (!m.texturePath.empty()) {
                m.texture = Resources::LoadImage(m.texturePath);
                if (!m.texture || m.texture->Empty()) {
                    Log::WarningF("Render: material {}: texture \"{}\" not found", source,
                                  m.texturePath);
                    m.texture = nullptr;
                }
            }
        } else {
            Log::ErrorF("Render: material {}: \"texture\" should be a resource path", source);
        }
    }
    ReadBool(block, "transparent", m.transparent, source);
    ReadBool(block, "doubleSided", m.doubleSided, source);
    ReadBool(block, "lit", m.lit, source);
    ReadFloat(block, "specular", m.specular, 0.f, 4.f, source);
    ReadFloat(block, "rim", m.rim, 0.f, 4.f, source);
    // Colour arrays may hold numbers outside 0..1, so the ranges are enforced here. Emission may
    // reach 4, brighter than white.
    m.color = glm::clamp(m.color, glm::vec4(0.f), glm::vec4(1.f));
    m.emission = glm::clamp(m.emission, glm::vec3(0.f), glm::vec3(4.f));
    return m;
}

Material Materials::Parse(std::string_view text, const std::string& source) {
    std::string why;
    nlohmann::json j = ParseJsonBounded(text, &why);
    if (j.is_discarded()) {
        Log::ErrorF("Render: material {} is {}; using the default", source, why);
        Material m;
        m.name = source;
        return m;
    }
    return FromJson(j, source);
}

// A missing file is cached too, so its error is logged once and a file added later goes unnoticed
// until ClearCache.
MaterialPtr Materials::Load(std::string_view path) {
    std::string key(path);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    MaterialPtr result;
    std::optional<std::string> text = Resources::LoadText(key);
    if (!text) {
        Log::ErrorF("Render: material {} not found; using the default", key);
        auto m = std::make_shared<Material>();
        m->name = key;
        result = m;
    } else {
        result = std::make_shared<Material>(Parse(*text, key));
    }
    cache[key] = result;
    return result;
}

// Replaces an earlier entry for the path, but holders of the old pointer keep the old material.
void Materials::Register(const std::string& path, MaterialPtr material) {
    if (!material) return;
    Cache()[path] = std::move(material);
}

// Lives outside the cache, so ClearCache does not touch it.
MaterialPtr Materials::Default() {
    static MaterialPtr def = [] {
        auto m = std::make_shared<Material>();
        m->name = "default";
        return m;
    }();
    return def;
}

// Materials already handed out stay alive through their shared pointers. Registered ones are
// dropped as well and must be registered again.
void Materials::ClearCache() {
    Cache().clear();
}

}  // namespace engine
