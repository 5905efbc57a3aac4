#pragma once
// Loading of the JSON content files under "refjson/" (the level layout and colour files).
//
// Nothing is cached: every call reads and parses the file again and hands back a new record the
// caller owns (the queue generator changes the colour record it gets).
//
// Content is outside input. A missing file logs "Failed Load_RefJson from refjson/<name>"; a file
// that is not valid JSON, holds a value of the wrong kind, or (encrypted files) does not decrypt,
// logs an error naming the file. In every such case the caller gets nothing, exactly as for a
// missing file, so bad content never stops the game.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/json_fields.h"
#include "game/base/singleton.h"
#include "game/data/level_color.h"
#include "game/data/level_map.h"

namespace kerbside {

class RefJsonMgr : public Singleton<RefJsonMgr> {
public:
    static constexpr const char* basic_refjson = "refjson/";

    // "refjson/" + configName parsed into a T (T needs a ReadJson(json, T&, error) overload).
    template <typename T>
    static std::optional<T> Loader(std::string_view configName) {
        std::optional<std::string> text = LoadText(configName);
        if (!text) return std::nullopt;
        return Parse<T>(configName, *text);
    }

    // The same for a file stored as Base64(16-byte IV + AES-CBC ciphertext) under the content key
    // that start-up assembles (PlayerMgr), or under `key` when one is given.
    template <typename T>
    static std::optional<T> LoaderDecrypt(std::string_view configName) {
        std::optional<std::vector<uint8_t>> key = ContentKey(configName);
        if (!key) return std::nullopt;
        return LoaderDecrypt<T>(configName, *key);
    }
    template <typename T>
    static std::optional<T> LoaderDecrypt(std::string_view configName,
                                          const std::vector<uint8_t>& key) {
        std::optional<std::string> text = LoadText(configName);
        if (!text) return std::nullopt;
        std::optional<std::string> plain = Decrypt(configName, *text, key);
        if (!plain) return std::nullopt;
        return Parse<T>(configName, *plain);
    }

    // The text of "refjson/" + name, or nothing (and the load error) when it does not exist.
    static std::optional<std::string> LoadText(std::string_view configName);
    // Base64 text → IV + ciphertext → plaintext; nothing (and a logged error naming the file) for
    // bad Base64, fewer than 16 bytes, a wrong key or bad padding.
    static std::optional<std::string> Decrypt(std::string_view configName,
                                              std::string_view base64Text,
                                              const std::vector<uint8_t>& key);
    // The content key of start-up; nothing (logged, naming the file) while it is incomplete.
    static std::optional<std::vector<uint8_t>> ContentKey(std::string_view configName);

    template <typename T>
    static std::optional<T> Parse(std::string_view configName, std::string_view text) {
        std::string why;
        nlohmann::json json = engine::ParseJsonBounded(text, &why);
        if (json.is_discarded()) {
            engine::Log::ErrorF("RefJsonMgr: {}{} is {}", basic_refjson, configName, why);
            return std::nullopt;
        }
        T record{};
        std::string error;
        if (!ReadJson(json, record, error)) {
            engine::Log::ErrorF("RefJsonMgr: {}{} is malformed: {}", basic_refjson, configName,
                                error);
            return std::nullopt;
        }
        return record;
    }
};

// The layout file "LevelMap_{level}_{sub}".
class RefLevelMap : public Singleton<RefLevelMap> {
public:
    static std::string FileName(int _level, int _subLv);
    static std::optional<LevelMap> LoaderLevel(int _level, int _subLv);
};

// The colour file "LevelColor_{level}_{sub}".
class RefLevelColor : public Singleton<RefLevelColor> {
public:
    static std::string FileName(int _level, int _subLv);
    static std::optional<LevelColor> LoaderLevel(int _level, int _subLv);
};

}  // namespace kerbside
