// Window and prefab templates: any text as a scene-object template, built into live objects by
// the game's own component factories (a headless game is started once, so every factory of the
// game is registered as in play), then taken down again.
#include <cstdlib>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_template.h"
#include "fuzz/fuzz_input.h"
#include "game/flow/game_host.h"

namespace {
kerbside::GameHost* host = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kerbside::fuzz::QuietLog();
    kerbside::HostOptions options;
    options.fixedDt = 1.f / 60.f;
    options.inMemoryStore = true;
    options.resourceRoots = {KERBSIDE_BUILT_RESOURCES, KERBSIDE_SOURCE_RESOURCES};
    options.seed = 7;
    host = new kerbside::GameHost(std::move(options));  // lives as long as the fuzzer
    if (!host->Boot()) return 1;
    host->RunFrames(2);  // the managers start, the home screen opens
    // The game is taken down at exit before the statics it uses (the scene, the message
    // registry) are destroyed, in whatever order the C++ library destroys those.
    std::atexit([] {
        delete host;
        host = nullptr;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<engine::SceneTemplate> t =
        engine::SceneTemplate::Parse(kerbside::fuzz::AsText(data, size), "Prefab/Fuzz");
    if (!t) return 0;
    engine::GameObject* root = engine::GameObject::Create("FuzzRoot");
    t->Instantiate(&root->transform());
    engine::GameObject::Destroy(root);
    engine::Scene::Get().EndFrame();
    return 0;
}
