#pragma once
// The resource store: content looked up by a path without extension ("refdata/level",
// "Prefab/Bus/Bus_1_4", "Atlas/UI/lock", "Sound/BGM") in an ordered list of folders (the built
// resources first, then the source tree's). One loader per kind; each tries the kind's usual
// extensions. A missing resource gives an empty result and no log here: the game's loaders log
// with their own texts. Paths are relative: an absolute path or a ".." segment is refused with a
// logged error, so content can never read outside the resource folders.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/image.h"

namespace engine {

class SceneTemplate;

class Resources {
public:
    // Text resources (tables, level files, templates) larger than this are refused (logged).
    static constexpr uintmax_t MAX_TEXT_FILE_BYTES = 16u << 20;

    // Folders searched in order. Defaults: see DefaultRoots.
    static void SetRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& Roots();
    // An installed game: its own tree only (share/kerbside/resources beside bin/). Otherwise the
    // built resources beside the binary, then the source tree's resources folder.
    static std::vector<std::string> DefaultRoots();

    // The full file path for a resource path and one of the extensions; empty when absent.
    static std::string Resolve(std::string_view path, const std::vector<std::string>& extensions);

    // Text assets: .txt, .tsv, .json, .bytes or no extension.
    static std::optional<std::string> LoadText(std::string_view path);
    // Scene-object templates (.json), parsed once and cached.
    static std::shared_ptr<const SceneTemplate> LoadTemplate(std::string_view path);
    // Pictures (.png), cached, a missing one too (until ClearCache). The size is read from the
    // header at once; the pixels are decoded the first time Image::Pixels() is asked for them, so
    // pictures nobody draws cost no decoding.
    static std::shared_ptr<const Image> LoadImage(std::string_view path);
    // Audio files (.wav, .ogg): the file path, for the audio backend to decode.
    static std::string ResolveAudio(std::string_view path);
    // Any file by exact relative path (fonts and other binary content).
    static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view pathWithExtension);
    // Forget cached templates and images (tests).
    static void ClearCache();
};

}  // namespace engine
