/*
 * Joins the content key's text from pieces and decodes it on request. Order matters: the pieces
 * form one Base64 text, so a swap changes the key.
 */
#include "game/base/player_mgr.h"

#include "engine/core/log.h"
#include "game/base/content_key.h"
#include "game/base/tool_mgr.h"

namespace kerbside {

PlayerMgr::PlayerMgr() : partFull(ContentKey::Piece(0)) {}

void PlayerMgr::SetPartFull(std::string_view piece) {
    partFull += piece;
    pieceCount++;
}

bool PlayerMgr::IsKeyComplete() const {
    // Counts calls, not contents; the constructor's piece is the initial 1.
    return pieceCount >= ContentKey::PIECE_COUNT;
}

std::optional<std::vector<uint8_t>> PlayerMgr::GetContentKey() const {
    if (!IsKeyComplete()) {
        engine::Log::ErrorF(
            "PlayerMgr: the content key was asked for with {} of {} pieces; nothing can be "
            "decrypted before "
            "CurrencyMgr.Init has run",
            pieceCount, ContentKey::PIECE_COUNT);
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> key = ToolMgr::FromBase64String(partFull);
    // AES keys are 16, 24 or 32 bytes long; any other decoded length is refused.
    if (!key || (key->size() != 16 && key->size() != 24 && key->size() != 32)) {
        engine::Log::Error("PlayerMgr: the content key text is no AES key");
        return std::nullopt;
    }
    return key;
}

}  // namespace kerbside
