// Every resource the game names is shipped: the meshes and materials of every scene and window
// template (after the game has registered its own built content, the level's and the city's),
// the sprites the templates and the tables show, the templates the code takes from the object
// pool and the sounds the code plays. A missing one fails with its name and the place that names
// it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "game/base/local_asset_mgr.h"
#include "game/city/city_content.h"
#include "game/data/ref_data_mgr.h"
#include "game/data/ref_piggy_bank.h"
#include "game/data/ref_prop_use.h"
#include "game/level/scene/scene_content.h"

namespace kerbside {
namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;

const fs::path kResources = KERBSIDE_SOURCE_RESOURCES;
const fs::path kSource = fs::path(KERBSIDE_SOURCE_RESOURCES).parent_path();

// A named resource and every place that names it.
using Uses = std::map<std::string, std::set<std::string>>;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Relative(const fs::path& file, const fs::path& root) {
    return fs::relative(file, root).generic_string();
}

// The names a scene or window template asks for, by kind.
struct TemplateNames {
    Uses meshes, materials, sprites;
};

void WalkNode(const nlohmann::json& node, const std::string& where, TemplateNames& out) {
    const std::string path = where + "/" + node.value("name", std::string("?"));
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
        for (const nlohmann::json& c : *it) {
            if (!c.is_object()) continue;
            const std::string type = c.value("type", std::string());
            auto text = [&c](const char* key) {
                auto v = c.find(key);
                return v != c.end() && v->is_string() ? v->get<std::string>() : std::string();
            };
            if (type == "MeshRenderer") {
                if (std::string m = text("mesh"); !m.empty()) out.meshes[m].insert(path);
                if (std::string m = text("material"); !m.empty()) out.materials[m].insert(path);
            } else if (type == "Image") {
                std::string sprite = text("sprite");
                if (!sprite.empty())
                    out.sprites[sprite.find('/') == std::string::npos ? "UI/" + sprite : sprite]
                        .insert(path);
            }
        }
    }
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (const nlohmann::json& child : *it)
            if (child.is_object()) WalkNode(child, path, out);
}

// Every JSON template of the scene objects and the windows.
std::vector<fs::path> Templates() {
    std::vector<fs::path> files;
    for (const char* folder : {"Prefab", "ui"})
        for (const auto& e : fs::recursive_directory_iterator(kResources / folder))
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    return files;
}

// Source files of the game and its executable.
std::vector<fs::path> Sources() {
    std::vector<fs::path> files;
    for (const char* folder : {"game", "app"}) {
        if (!fs::exists(kSource / folder)) continue;
        for (const auto& e : fs::recursive_directory_iterator(kSource / folder))
            if (e.is_regular_file() &&
                (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
                files.push_back(e.path());
    }
    return files;
}

// Every match of `pattern` in the game's code: capture `group` → the files and lines naming it.
Uses ScanCode(const std::regex& pattern, int group) {
    Uses found;
    for (const fs::path& file : Sources()) {
        std::ifstream in(file);
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            ++n;
            for (std::sregex_iterator it(line.begin(), line.end(), pattern), end; it != end; ++it)
                found[(*it)[group].str()].insert(Relative(file, kSource) + ":" + std::to_string(n));
        }
    }
    return found;
}

std::string Places(const std::set<std::string>& where) {
    std::string text;
    for (const std::string& w : where) text += (text.empty() ? "" : ", ") + w;
    return text;
}

bool SpriteShips(const std::string& atlasAndName) {
    return !engine::Resources::Resolve("Atlas/" + atlasAndName, {".png"}).empty();
}

class ResourcesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const fs::path& file : Templates()) {
            auto json = nlohmann::json::parse(ReadFile(file), nullptr, false);
            if (json.is_discarded() || !json.is_object()) {
                unreadable.push_back(Relative(file, kResources));
                continue;
            }
            WalkNode(json, Relative(file, kResources), names);
        }
    }
    void SetUp() override { engine::Resources::SetRoots(engine::Resources::DefaultRoots()); }
    void TearDown() override { engine::Resources::SetRoots(engine::Resources::DefaultRoots()); }

    static inline TemplateNames names;
    static inline std::vector<std::string> unreadable;
};

TEST_F(ResourcesTest, TheWalkReadsEveryTemplateAndFindsWhatTheyName) {
    for (const std::string& file : unreadable) ADD_FAILURE() << file << " is not a JSON object";
    // The walk itself must see the bus body, the colour materials and the coin on the top bar.
    EXPECT_EQ(names.meshes.count("Bus1_4"), 1u);
    EXPECT_EQ(names.materials.count("Material/Bus+Man/00"), 1u);
    EXPECT_EQ(names.sprites.count("UI/coin"), 1u);
}

TEST_F(ResourcesTest, EveryMeshATemplateNamesIsRegistered) {
    RegisterSceneContent();
    RegisterAllCityContent();
    for (const auto& [mesh, where] : names.meshes)
        if (!engine::Meshes::Has(mesh))
            ADD_FAILURE() << "mesh " << mesh << " is not registered; named in " << Places(where);
}

TEST_F(ResourcesTest, EveryMaterialATemplateOrTheCodeNamesIsBuiltOrShipped) {
    Uses materials = names.materials;
    for (const auto& [m, where] : ScanCode(std::regex(R"x("(Material/[^"]+[^/"])")x"), 1))
        materials[m].insert(where.begin(), where.end());
    // A folder the code builds names in ("Material/Bus+Man" + "/00") is not a material itself.
    for (auto it = materials.begin(); it != materials.end();) {
        auto next = materials.lower_bound(it->first + "/");
        const bool folder = next != materials.end() && next->first.rfind(it->first + "/", 0) == 0;
        it = folder ? materials.erase(it) : std::next(it);
    }
    // Start from the game's own registration alone, so nothing another test loaded hides a gap.
    engine::Materials::ClearCache();
    RegisterSceneContent();
    RegisterCityContent();
    for (const auto& [material, where] : materials) {
        LogCapture log;
        engine::Materials::Load(material);
        for (const auto& line : log.Lines())
            if (line.level == LogLevel::Error)
                ADD_FAILURE() << "material " << material << " is missing (" << line.text
                              << "); named in " << Places(where);
    }
}

TEST_F(ResourcesTest, EverySpriteATemplateOrATableShowsIsInItsAtlas) {
    Uses sprites = names.sprites;
    engine::Resources::SetRoots({KERBSIDE_SOURCE_RESOURCES});
    RefDataMgr::ClearAllForTests();
    {
        LogCapture quiet;
        RefDataMgr::Instance().InitBasic();
    }
    for (const auto& [type, row] : RefPropUse::cacheMap)
        sprites["UI/" + row.icon].insert("refdata/propuse.tsv " + row.name);
    for (const auto& [id, row] : RefPiggyBank::cacheMap)
        sprites["UI/" + row.iconImg].insert("refdata/piggybank.tsv step " + std::to_string(id));
    ASSERT_FALSE(RefPropUse::cacheMap.Empty());
    // Sprites the code names: icon constants, and the literals a sprite variable is set from.
    for (const char* pattern :
         {R"x(\bICON_[A-Z_]+\s*=\s*"([^"]+)")x", R"x(SetSprite\("UI",\s*"([^"]+)")x",
          R"x(\bsprite\s*=[^;]*?"([a-z0-9_]+)")x", R"x(\bsprite\s*=[^;]*:\s*"([a-z0-9_]+)")x"})
        for (const auto& [name, where] : ScanCode(std::regex(pattern), 1))
            sprites["UI/" + name].insert(where.begin(), where.end());
    ASSERT_EQ(sprites.count("UI/lock"), 1u) << "the scan finds the locked prop's icon";
    engine::Resources::SetRoots(engine::Resources::DefaultRoots());
    for (const auto& [sprite, where] : sprites)
        if (!SpriteShips(sprite))
            ADD_FAILURE() << "sprite " << sprite << " is not in the built atlas; named in "
                          << Places(where);
}

TEST_F(ResourcesTest, EveryTemplateTheCodeTakesFromThePoolShips) {
    const Uses pooled =
        ScanCode(std::regex(R"x(\b(?:Get|GetGO)\("([A-Za-z]+)",\s*"([A-Za-z0-9_]+)")x"), 0);
    ASSERT_FALSE(pooled.empty());
    const std::regex parts(R"x("([A-Za-z]+)",\s*"([A-Za-z0-9_]+)")x");
    for (const auto& [call, where] : pooled) {
        std::smatch m;
        if (!std::regex_search(call, m, parts)) continue;
        const fs::path file = kResources / "Prefab" / m[1].str() / (m[2].str() + ".json");
        if (!fs::exists(file))
            ADD_FAILURE() << "template Prefab/" << m[1] << "/" << m[2] << " is missing; taken in "
                          << Places(where);
    }
}

TEST_F(ResourcesTest, EverySoundTheCodePlaysShipsInTheSoundFolder) {
    // The first text argument of a play call (a node may come first for sounds tied to an object).
    const Uses sounds = ScanCode(
        std::regex(
            R"x(\b(?:PlaySound|PlaySingleSound|PlayMusic|Load_Music)\s*\((?:[^"();]*,\s*)?"([^"]+)")x"),
        1);
    ASSERT_GE(sounds.size(), 10u) << "the scan finds the game's play calls";
    ASSERT_EQ(sounds.count("LnterfaceClick"), 1u);
    for (const auto& [sound, where] : sounds) {
        LogCapture log;
        if (LocalAssetMgr::Instance().Load_Music(sound).empty())
            ADD_FAILURE() << "sound " << sound << " is not in resources/Sound; played at "
                          << Places(where);
    }
}

}  // namespace
}  // namespace kerbside
