#pragma once
// The player manager only carries the content key text: its constructor sets the first piece and
// ObjectPool, BattleMgr and CurrencyMgr append theirs during start-up, in that order. The key is
// whole only after CurrencyMgr.Init; asking for it earlier is a start-up order bug.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/base/singleton.h"

namespace kerbside {

class PlayerMgr : public Singleton<PlayerMgr> {
public:
    PlayerMgr();

    const std::string& PartFull() const { return partFull; }
    // Appends a piece (it never replaces what is there).
    void SetPartFull(std::string_view piece);
    int PieceCount() const { return pieceCount; }
    bool IsKeyComplete() const;
    // The AES key: the joined text read as Base64. Nothing (and a logged error) before every
    // piece has been handed over, or when the text is no key.
    std::optional<std::vector<uint8_t>> GetContentKey() const;

    void Init() {}
    void Clear() {}
    void InitMsg() {}
    void ClearMsg() {}
    void StartBattle() {}
    void OnUpdate() {}

private:
    std::string partFull;
    int pieceCount = 1;
};

}  // namespace kerbside
