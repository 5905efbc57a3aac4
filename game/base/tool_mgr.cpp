/*
 * Draws random numbers, formats times, samples curves, converts colours and angles, encrypts and
 * encodes content, and writes developer files. The random methods share two generators that are
 * seeded together but advance separately, so cosmetic draws leave the main sequence alone. Packing
 * runs encryption, joins the IV to the ciphertext and encodes the result; unpacking goes through
 * the same stages backwards and stops at the first that fails. The log writer uses the developer
 * folder, which has to be set before the first write if the temporary directory is not wanted.
 */
#include "game/base/tool_mgr.h"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "game/base/co_delegator.h"

namespace kerbside {
namespace {

// Empty until SetDeveloperDataFolder is called; WriteLog takes empty to mean the temporary
// directory.
std::string& DeveloperFolder() {
    static std::string folder;
    return folder;
}

// The key length alone picks the AES variant; null tells the caller that the key cannot be used.
const EVP_CIPHER* CipherForKey(size_t keySize) {
    switch (keySize) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        case 32:
            return EVP_aes_256_cbc();
        default:
            return nullptr;
    }
}

// Frees the context on every return path, including the early error returns of EncryptData and
// DecryptData.
struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

ToolMgr::ToolMgr() {
    // Clock values make the sequence differ from run to run; a repeatable run needs a call to Seed
    // before the first draw.
    Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
         static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

void ToolMgr::Seed(uint64_t value) {
    seed = value;
    rng.seed(value);
    // The XOR starts this generator from another state than rng, yet one seed value still
    // reproduces both sequences.
    cosmetic.seed(value ^ 0x5DEECE66Dull);
}

int ToolMgr::CosmeticRange(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(cosmetic);
}

int ToolMgr::CosmeticRangeWithMax(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max)(cosmetic);
}

int ToolMgr::Range(int min, int max) {
    // An empty range returns without a draw, so the generator does not advance.
    if (max <= min) return min;
    // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, max - 1)(rng);
}

int ToolMgr::RangeWithMax(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max)(rng);
}

float ToolMgr::RangeFloat(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(rng);
}

engine::RoutineHandle ToolMgr::DelayCallBack(std::function<void()> action, float seconds) {
    return CoDelegator::StartCoroutine(engine::DelayRoutine(seconds, std::move(action)),
                                       "DelayCallBack");
}

std::string ToolMgr::GetTimeDesc(float seconds, bool containZero) {
    // Only an exact zero shows dashes; 0.5 seconds is cut to 0 below and shows as "00:00".
    if (seconds == 0.f && !containZero) return "--:--";
    int t = static_cast<int>(seconds);  // toward zero
    // For 125.9 seconds t is 125, so m = 2 and s = 5, giving "02:05".
    int m = t / 60, s = t % 60;
    std::string minutes = (t < 600 ? "0" : "") + std::to_string(m);
    std::string secs = (s <= 9 ? "0" : "") + std::to_string(s);
    return minutes + ":" + secs;
}

std::vector<glm::vec3> ToolMgr::Bezier(const glm::vec3& start, const glm::vec3& mid,
                                       const glm::vec3& end, float vertexCount) {
    std::vector<glm::vec3> points;
    // Written as a negation so that NaN, which fails every comparison, is refused as well.
    if (!(vertexCount > 0.f)) {
        engine::Log::ErrorF("ToolMgr.Bezier: vertexCount must be above 0, got {}", vertexCount);
        return points;
    }
    float step = 1.f / vertexCount;
    for (int i = 0; static_cast<float>(i) < vertexCount; ++i)
        points.push_back(GetPoint(start, mid, end, i * step));
    // The loop stops short of t = 1: with vertexCount 4 it samples 0, 0.25, 0.5 and 0.75, and the
    // last sample is replaced here. The check above guarantees at least one point.
    points.back() = end;
    return points;
}

glm::vec3 ToolMgr::GetPoint(const glm::vec3& start, const glm::vec3& mid, const glm::vec3& end,
                            float t) {
    float u = 1.f - t;
    // The three weights add up to 1; at t = 0.5 they are 0.25, 0.5 and 0.25, so the curve bends
    // toward mid without generally reaching it.
    return u * u * start + 2.f * t * u * mid + t * t * end;
}

glm::vec4 ToolMgr::HexToColor(std::string_view text) {
    bool ok = !text.empty() && text.front() == '#' && (text.size() == 7 || text.size() == 9);
    // Alpha starts at 1, so the six-digit form comes out opaque.
    glm::vec4 c(0.f, 0.f, 0.f, 1.f);
    // The accepted lengths leave whole pairs after the '#', so i + 1 stays in range. Positions 1,
    // 3, 5 and 7 map to channels 0 to 3; "80" gives 128 / 255, about 0.502.
    for (size_t i = 1; ok && i < text.size(); i += 2) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) {
            ok = false;
            break;
        }
        c[static_cast<int>((i - 1) / 2)] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    if (!ok) {
        engine::Log::Error("Hex " + std::string(text) + " To Color Failed!");
        return glm::vec4(0.f);
    }
    return c;
}

float ToolMgr::NormalizeAngle180(float degrees) {
    float a = std::fmod(degrees, 360.f);
    if (a < 0.f) a += 360.f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which this brings back to
    // 0.
    if (a >= 360.f) a -= 360.f;
    // 190 becomes -170, while 180 stays as it is.
    if (a > 180.f) a -= 360.f;
    return a;
}

glm::vec3 ToolMgr::GetRotPos(const glm::vec3& p, const glm::vec3& c, float angle, bool yAxis) {
    // Degrees to radians. A point one unit along x from c, turned by 90, ends one unit along z
    // with yAxis and one unit along y without it.
    float a = angle * 0.017453292f;
    float cs = std::cos(a), sn = std::sin(a);
    float dx = p.x - c.x;
    if (yAxis) {
        float dz = p.z - c.z;
        return {c.x + dx * cs - dz * sn, c.y, c.z + dz * cs + dx * sn};
    }
    float dy = p.y - c.y;
    return {c.x + dx * cs - dy * sn, c.y + dy * cs + dx * sn, c.z};
}

std::vector<uint8_t> ToolMgr::EncryptData(std::string_view data, const std::vector<uint8_t>& key,
                                          std::vector<uint8_t>& iv) {
    // Cleared first and filled only after success, so an empty iv tells the caller that encryption
    // failed. EncryptPacked relies on this.
    iv.clear();
    const EVP_CIPHER* cipher = CipherForKey(key.size());
    if (!cipher) {
        engine::Log::ErrorF("ToolMgr.EncryptData: a key of {} bytes is no AES key", key.size());
        return {};
    }
    std::vector<uint8_t> freshIv = GenerateRandomIV(16);
    if (freshIv.size() != 16) return {};
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    // Padding adds 1 to 16 bytes, so 16 more is enough: 5 bytes encrypt to 16, and 16 bytes to 32.
    std::vector<uint8_t> out(data.size() + 16);
    int len = 0, total = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, key.data(), freshIv.data()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out.data(), &len,
                          reinterpret_cast<const unsigned char*>(data.data()),
                          static_cast<int>(data.size())) != 1) {
        engine::Log::Error("ToolMgr.EncryptData: encryption failed");
        return {};
    }
    total = len;
    // Writes the padded last block behind what the update call produced; len now counts only these
    // bytes.
    if (EVP_EncryptFinal_ex(ctx.get(), out.data() + total, &len) != 1) {
        engine::Log::Error("ToolMgr.EncryptData: encryption failed");
        return {};
    }
    out.resize(static_cast<size_t>(total + len));
    iv = std::move(freshIv);
    return out;
}

std::optional<std::string> ToolMgr::DecryptData(const std::vector<uint8_t>& cipherText,
                                                const std::vector<uint8_t>& key,
                                                const std::vector<uint8_t>& iv) {
    const EVP_CIPHER* cipher = CipherForKey(key.size());
    if (!cipher) {
        engine::Log::ErrorF("ToolMgr.DecryptData: a key of {} bytes is no AES key", key.size());
        return std::nullopt;
    }
    // Padded CBC output is at least one block and a whole number of 16-byte blocks, so other sizes
    // are refused before decryption starts.
    if (iv.size() != 16 || cipherText.empty() || cipherText.size() % 16 != 0) {
        engine::Log::ErrorF(
            "ToolMgr.DecryptData: {} bytes with an IV of {} bytes cannot be decrypted",
            cipherText.size(), iv.size());
        return std::nullopt;
    }
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    std::string out(cipherText.size() + 16, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    int len = 0, total = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data()) != 1 ||
        EVP_DecryptUpdate(ctx.get(), dst, &len, cipherText.data(),
                          static_cast<int>(cipherText.size())) != 1) {
        engine::Log::Error("ToolMgr.DecryptData: decryption failed");
        return std::nullopt;
    }
    total = len;
    // The padding is checked only in this last step, so no text is handed out before it passes.
    if (EVP_DecryptFinal_ex(ctx.get(), dst + total, &len) != 1) {
        engine::Log::Error("ToolMgr.DecryptData: wrong key or damaged data (padding)");
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(total + len));
    return out;
}

std::vector<uint8_t> ToolMgr::GenerateRandomIV(int size) {
    if (size <= 0) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (RAND_bytes(bytes.data(), size) != 1) {
        engine::Log::Error("ToolMgr.GenerateRandomIV: the random source failed");
        return {};
    }
    return bytes;
}

std::string ToolMgr::ToBase64String(const std::vector<uint8_t>& bytes) {
    // Four characters for each started group of three bytes, plus one for the terminating zero
    // that EVP_EncodeBlock writes but does not count in n.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::vector<uint8_t>> ToolMgr::FromBase64String(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') clean += c;
    auto valid = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/';
    };
    // Counts at most two closing '=' signs; the loop below rejects one found anywhere else.
    size_t pad = 0;
    while (pad < clean.size() && pad < 2 && clean[clean.size() - 1 - pad] == '=') pad++;
    bool ok = clean.size() % 4 == 0;
    for (size_t i = 0; ok && i < clean.size() - pad; ++i) ok = valid(clean[i]);
    if (!ok) {
        engine::Log::Error("ToolMgr.FromBase64String: the text is not Base64");
        return std::nullopt;
    }
    // Empty text is a valid encoding of no bytes, distinct from the nullopt given for bad text.
    if (clean.empty()) return std::vector<uint8_t>{};
    std::vector<uint8_t> out(clean.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                            static_cast<int>(clean.size()));
    if (n < 0) {
        engine::Log::Error("ToolMgr.FromBase64String: the text is not Base64");
        return std::nullopt;
    }
    // EVP_DecodeBlock counts padding as zero bytes: "TQ==" yields 3, and taking off pad = 2 leaves
    // the single real byte.
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

std::string ToolMgr::EncryptPacked(std::string_view data, const std::vector<uint8_t>& key) {
    std::vector<uint8_t> iv;
    std::vector<uint8_t> cipherText = EncryptData(data, key, iv);
    if (iv.empty()) return {};
    // The buffer now holds the IV and then the ciphertext, the order DecryptPacked expects. Five
    // bytes of data make 16 + 16 = 32 bytes, or 44 Base64 characters.
    iv.insert(iv.end(), cipherText.begin(), cipherText.end());
    return ToBase64String(iv);
}

std::optional<std::string> ToolMgr::DecryptPacked(std::string_view base64,
                                                  const std::vector<uint8_t>& key) {
    std::optional<std::vector<uint8_t>> bytes = FromBase64String(base64);
    if (!bytes) return std::nullopt;
    // Exactly 16 bytes pass this check but leave an empty ciphertext, which DecryptData refuses.
    if (bytes->size() < 16) {
        engine::Log::ErrorF("ToolMgr.DecryptPacked: {} bytes hold no IV", bytes->size());
        return std::nullopt;
    }
    std::vector<uint8_t> iv(bytes->begin(), bytes->begin() + 16);
    std::vector<uint8_t> cipherText(bytes->begin() + 16, bytes->end());
    return DecryptData(cipherText, key, iv);
}

void ToolMgr::SetDeveloperDataFolder(std::string folder) {
    DeveloperFolder() = std::move(folder);
}

void ToolMgr::WriteJson(const nlohmann::json& value, std::string_view fileName) {
    std::filesystem::path dir = std::filesystem::path(KERBSIDE_SOURCE_RESOURCES) / "refjson";
    // The error code keeps create_directories from throwing; if the folder is missing, opening the
    // file fails and is logged.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::filesystem::path path = dir / (std::string(fileName) + ".json");
    // Opening without append replaces an earlier file of the same name, whereas WriteLog adds to
    // it.
    std::ofstream out(path);
    if (!out) {
        engine::Log::Error("ToolMgr.WriteJson: cannot write " + path.string());
        return;
    }
    out << value.dump(4) << '\n';
    engine::Log::Info("Player data saved to: " + path.string());
}

void ToolMgr::WriteLog(std::string_view fileName, std::string_view content) {
    std::filesystem::path base = DeveloperFolder().empty()
                                     ? std::filesystem::temp_directory_path()
                                     : std::filesystem::path(DeveloperFolder());
    std::filesystem::path dir = base / "Logs";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::filesystem::path path = dir / std::string(fileName);
    std::ofstream out(path, std::ios::app);
    if (!out) {
        engine::Log::Error("ToolMgr.WriteLog: cannot write " + path.string());
        return;
    }
    out << content << '\n';
    engine::Log::Info("ToolMgr.WriteLog: " + path.string());
}

}  // namespace kerbside
