/*
 * Loads the content key's pieces from the settings resource, all or none, and serves them by index
 * from a table kept for the life of the process.
 */
#include "game/base/content_key.h"

#include <nlohmann/json.hpp>

#include <array>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace kerbside {
namespace {

std::array<std::string, ContentKey::PIECE_COUNT> LoadPieces() {
    std::array<std::string, ContentKey::PIECE_COUNT> pieces;
    std::optional<std::string> text = engine::Resources::LoadText("config/content_key");
    if (!text) {
        engine::Log::Error("ContentKey: the setting config/content_key is missing");
        return pieces;
    }
    // Exceptions are off, so malformed JSON yields a discarded value and ends in the same error
    // path as a wrong shape.
    auto json = nlohmann::json::parse(*text, nullptr, false);
    const nlohmann::json* list = nullptr;
    if (!json.is_discarded() && json.is_object() && json.contains("pieces")) list = &json["pieces"];
    bool ok = list && list->is_array() && list->size() == pieces.size();
    for (size_t i = 0; ok && i < pieces.size(); ++i) ok = (*list)[i].is_string();
    if (!ok) {
        engine::Log::Error("ContentKey: config/content_key must hold \"pieces\": four texts");
        return pieces;
    }
    // Copying waits until every entry has passed, so a failed check can't leave some pieces
    // filled.
    for (size_t i = 0; i < pieces.size(); ++i) pieces[i] = (*list)[i].get<std::string>();
    return pieces;
}

}  // namespace

const std::string& ContentKey::Piece(int index) {
    // Loaded on the first call; a failed load is kept too, so later calls do not retry.
    static const std::array<std::string, PIECE_COUNT> pieces = LoadPieces();
    static const std::string none;
    return index >= 0 && index < PIECE_COUNT ? pieces[static_cast<size_t>(index)] : none;
}

}  // namespace kerbside
