#pragma once
// The four pieces of the content key, read once from the setting "config/content_key" (the same
// file the level designer encrypts with). Start-up hands them to PlayerMgr one manager at a time;
// joined in that order they are the Base64 text of the AES key of the encrypted level files.
#include <string>

namespace kerbside {

class ContentKey {
public:
    static constexpr int PIECE_COUNT = 4;
    // Piece 0 belongs to PlayerMgr, 1 to ObjectPool, 2 to BattleMgr, 3 to CurrencyMgr. A missing
    // or damaged setting is logged once and every piece is empty (nothing will decrypt).
    static const std::string& Piece(int index);
};

}  // namespace kerbside
