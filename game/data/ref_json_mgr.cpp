/*
 * Supplies the text behind the typed loaders in the header and builds the names of the level
 * layout and colour files. A plain file goes from LoadText straight to Parse; an encrypted one
 * passes through Decrypt in between, with ContentKey supplying the key when the caller gives none.
 * Each step returns nothing on failure, and the loader stops at the first one that does.
 */
#include "game/data/ref_json_mgr.h"

#include <fmt/format.h>

#include "game/base/local_asset_mgr.h"
#include "game/base/player_mgr.h"
#include "game/base/tool_mgr.h"

namespace kerbside {

// The name is passed on bare; this class puts "refjson/" in front of it only in its log lines.
std::optional<std::string> RefJsonMgr::LoadText(std::string_view configName) {
    return LocalAssetMgr::Instance().Load_RefJson(configName);
}

std::optional<std::string> RefJsonMgr::Decrypt(std::string_view configName,
                                               std::string_view base64Text,
                                               const std::vector<uint8_t>& key) {
    std::optional<std::vector<uint8_t>> bytes = ToolMgr::FromBase64String(base64Text);
    if (!bytes) {
        engine::Log::ErrorF("RefJsonMgr: {}{} is not Base64", basic_refjson, configName);
        return std::nullopt;
    }
    constexpr size_t IV_SIZE = 16;
    // Must come before the split: with fewer than 16 bytes, begin() + IV_SIZE would run past the
    // end. Exactly 16 bytes pass and leave an empty cipher.
    if (bytes->size() < IV_SIZE) {
        engine::Log::ErrorF("RefJsonMgr: {}{} is too short to be encrypted ({} bytes)",
                            basic_refjson, configName, bytes->size());
        return std::nullopt;
    }
    // The IV sits in front of the ciphertext: 48 decoded bytes give 16 of IV and 32 of cipher.
    std::vector<uint8_t> iv(bytes->begin(), bytes->begin() + IV_SIZE);
    std::vector<uint8_t> cipher(bytes->begin() + IV_SIZE, bytes->end());
    std::optional<std::string> plain = ToolMgr::DecryptData(cipher, key, iv);
    if (!plain)
        engine::Log::ErrorF("RefJsonMgr: {}{} does not decrypt with the content key", basic_refjson,
                            configName);
    return plain;
}

std::optional<std::vector<uint8_t>> RefJsonMgr::ContentKey(std::string_view configName) {
    std::optional<std::vector<uint8_t>> key = PlayerMgr::Instance().GetContentKey();
    if (!key)
        engine::Log::ErrorF("RefJsonMgr: no content key to decrypt {}{}", basic_refjson,
                            configName);
    return key;
}

// Level 12 with sub-level 3 gives "LevelMap_12_3"; the numbers are not padded.
std::string RefLevelMap::FileName(int _level, int _subLv) {
    return fmt::format("LevelMap_{0}_{1}", _level, _subLv);
}

std::optional<LevelMap> RefLevelMap::LoaderLevel(int _level, int _subLv) {
    return RefJsonMgr::Loader<LevelMap>(FileName(_level, _subLv));
}

std::string RefLevelColor::FileName(int _level, int _subLv) {
    return fmt::format("LevelColor_{0}_{1}", _level, _subLv);
}

std::optional<LevelColor> RefLevelColor::LoaderLevel(int _level, int _subLv) {
    return RefJsonMgr::Loader<LevelColor>(FileName(_level, _subLv));
}

}  // namespace kerbside
