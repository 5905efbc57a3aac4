#pragma once
// Shared helpers: random choices from the game's one random generator, delayed calls, the
// "mm:ss" time label, curve sampling, colours from hex text, angles, and the AES / Base64 tools
// of the encrypted content. Every failure is logged and answered with an empty result.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "game/base/singleton.h"

namespace kerbside {

class ToolMgr : public Singleton<ToolMgr> {
public:
    ToolMgr();

    // The generator every random choice of the game draws from. `--seed` fixes it.
    void Seed(uint64_t seed);
    uint64_t SeedValue() const { return seed; }
    std::mt19937_64& Generator() { return rng; }

    // Removes and returns a uniformly chosen element; an empty list is logged and gives T{}.
    template <typename T>
    T RandomAndRemove(std::vector<T>& list) {
        if (list.empty()) {
            engine::Log::Info("getrandom list is null");
            return T{};
        }
        size_t i = static_cast<size_t>(Range(0, static_cast<int>(list.size())));
        T value = std::move(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return value;
    }

    // An element drawn with the given weights (a weight of 0 is never drawn). An empty list is
    // logged and gives T{}; weights of another length are logged and give the first element.
    template <typename T>
    T RandomWithWeight(const std::vector<T>& list, const std::vector<int>& weights) {
        if (list.empty()) {
            engine::Log::Info("getrandom list is null");
            return T{};
        }
        if (list.size() == 1) return list.front();
        if (weights.size() != list.size()) {
            engine::Log::Error("list and weight count is unique");
            return list.front();
        }
        int64_t sum = 0;
        for (int w : weights) sum += w;
        int64_t r = sum > 0 ? std::uniform_int_distribution<int64_t>(0, sum - 1)(rng) : 0;
        int64_t running = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            running += weights[i];
            if (running > r) return list[i];
        }
        return T{};
    }

    // Uniform in [min, max); min when max <= min.
    int Range(int min, int max);
    // Uniform in [min, max].
    int RangeWithMax(int min, int max);
    // Uniform in [min, max] for real numbers.
    float RangeFloat(float min, float max);
    // For looks only (an emoji over the queue, the flicker of colours while a prop works): a
    // generator of its own, seeded with the game's, so how long an animation or a window lasts
    // never moves the draws that decide play (the queue, the shuffle, the bombs).
    int CosmeticRange(int min, int max);
    int CosmeticRangeWithMax(int min, int max);

    // Calls `action` after `seconds` of game time, on a later frame; the handle cancels it through
    // CoDelegator. A null action only waits.
    engine::RoutineHandle DelayCallBack(std::function<void()> action, float seconds);

    // "mm:ss" (minutes not wrapped at an hour: 75 minutes show as 75); "--:--" for exactly 0
    // unless containZero.
    static std::string GetTimeDesc(float seconds, bool containZero);
    // vertexCount points of the quadratic curve for t = 0, 1/n, ...; the last one is `end` exactly.
    static std::vector<glm::vec3> Bezier(const glm::vec3& start, const glm::vec3& mid,
                                         const glm::vec3& end, float vertexCount);
    static glm::vec3 GetPoint(const glm::vec3& start, const glm::vec3& mid, const glm::vec3& end,
                              float t);
    // "#RRGGBB" or "#RRGGBBAA" as a colour with 0..1 channels; anything else is logged and gives
    // transparent black.
    static glm::vec4 HexToColor(std::string_view text);
    // Into (-180, 180].
    static float NormalizeAngle180(float degrees);
    // p turned by `angle` degrees about c: in the ground plane (yAxis) or the x-y plane. The
    // coordinate off the plane is taken from c.
    static glm::vec3 GetRotPos(const glm::vec3& p, const glm::vec3& c, float angle, bool yAxis);

    // AES-CBC with PKCS#7 padding; the key is 16, 24 or 32 bytes. EncryptData makes a fresh
    // random 16-byte IV and returns it through `iv`.
    static std::vector<uint8_t> EncryptData(std::string_view data, const std::vector<uint8_t>& key,
                                            std::vector<uint8_t>& iv);
    static std::optional<std::string> DecryptData(const std::vector<uint8_t>& cipherText,
                                                  const std::vector<uint8_t>& key,
                                                  const std::vector<uint8_t>& iv);
    // Bytes from the cryptographic random source; empty (logged) when it fails.
    static std::vector<uint8_t> GenerateRandomIV(int size);
    static std::string ToBase64String(const std::vector<uint8_t>& bytes);
    // Standard alphabet with padding; white space is ignored. Nothing (logged) for other text.
    static std::optional<std::vector<uint8_t>> FromBase64String(std::string_view text);
    // The encrypted content form: Base64 of the IV followed by the ciphertext.
    static std::string EncryptPacked(std::string_view data, const std::vector<uint8_t>& key);
    static std::optional<std::string> DecryptPacked(std::string_view base64,
                                                    const std::vector<uint8_t>& key);

    // Developer tools of the authoring tree: a JSON file into resources/refjson, a line appended
    // to <data folder>/Logs/<file>.
    static void SetDeveloperDataFolder(std::string folder);
    static void WriteJson(const nlohmann::json& value, std::string_view fileName);
    static void WriteLog(std::string_view fileName, std::string_view content);

private:
    std::mt19937_64 rng;
    std::mt19937_64 cosmetic;
    uint64_t seed = 0;
};

}  // namespace kerbside
