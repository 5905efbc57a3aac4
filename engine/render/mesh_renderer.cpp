#include "engine/render/mesh_renderer.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_template.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// A named mesh, or how to build it when it is first asked for.
struct Entry {
    MeshPtr mesh;
    std::function<Mesh()> build;
};

std::map<std::string, Entry, std::less<>>& Registry() {
    static std::map<std::string, Entry, std::less<>> meshes;
    return meshes;
}

// A registered mesh carries its name and the box round it, at its own size.
MeshPtr Finished(const std::string& name, Mesh mesh) {
    mesh.name = name;
    mesh.RecalculateBounds();
    mesh.ShrinkToFit();
    return std::make_shared<const Mesh>(std::move(mesh));
}

}  // namespace

void Meshes::Register(const std::string& name, MeshPtr mesh) {
    Registry()[name] = Entry{std::move(mesh), nullptr};
}

void Meshes::Register(const std::string& name, Mesh mesh) {
    Register(name, Finished(name, std::move(mesh)));
}

void Meshes::Register(const std::string& name, std::function<Mesh()> build) {
    Registry()[name] = Entry{nullptr, std::move(build)};
}

MeshPtr Meshes::Get(std::string_view name) {
    auto it = Registry().find(name);
    if (it != Registry().end()) {
        Entry& entry = it->second;
        if (!entry.mesh && entry.build) {
            // Taken out first, so a builder that asks for its own name cannot loop (a map's
            // entries stay where they are while the builder registers others).
            std::function<Mesh()> build = std::exchange(entry.build, nullptr);
            entry.mesh = Finished(it->first, build());
        }
        return entry.mesh;
    }
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(name)).second) Log::ErrorF("Mesh not found: {}", name);
    return nullptr;
}

bool Meshes::Has(std::string_view name) {
    return Registry().find(name) != Registry().end();
}

void Meshes::Clear() {
    Registry().clear();
}

void SubmitScene(const Scene& scene, Renderer& renderer) {
    // Kept from frame to frame (one thread draws): a frame of steady play allocates nothing.
    static std::vector<MeshRenderer*> renderers;
    static std::vector<ParticleSystem*> effects;
    static std::vector<Billboard> billboards;
    const MaterialPtr fallback = Materials::Default();
    scene.FindComponents(renderers);
    for (MeshRenderer* r : renderers) {
        if (!r->mesh || !r->IsActiveAndEnabled()) continue;
        DrawItem item;
        item.mesh = r->mesh.get();
        item.material = r->material ? r->material.get() : fallback.get();
        item.model = r->transform().LocalToWorld();
        item.color = r->tint;
        item.castShadow = r->castShadow;
        renderer.Submit(item);
    }
    // Particle effects: live particles of every active effect, as camera-facing quads. A texture
    // that is not in the resources draws as the soft round dot.
    scene.FindComponents(effects);
    for (ParticleSystem* effect : effects) {
        if (!effect->IsActiveAndEnabled() || effect->Particles().empty()) continue;
        billboards.clear();
        for (const Particle& p : effect->Particles()) {
            Billboard b;
            b.position = p.position;
            b.size = p.size;
            b.color = p.color;
            billboards.push_back(b);
        }
        std::shared_ptr<const Image> texture;
        if (!effect->settings.texture.empty())
            texture = Resources::LoadImage(effect->settings.texture);
        renderer.SubmitBillboards(
            billboards.data(), billboards.size(), std::move(texture),
            effect->settings.additive ? BillboardBlend::Additive : BillboardBlend::Alpha);
    }
}

void RegisterRenderFactories() {
    ComponentFactories::Register(
        "MeshRenderer", [](GameObject& object, const nlohmann::json& block) {
            MeshRenderer& r = *object.AddComponent<MeshRenderer>();
            const std::string mesh = JsonString(block, "mesh", "");
            if (!mesh.empty()) r.mesh = Meshes::Get(mesh);
            const std::string material = JsonString(block, "material", "");
            if (!material.empty()) r.material = Materials::Load(material);
            if (block.contains("tint") && !ParseColor(block["tint"], r.tint))
                Log::ErrorF("MeshRenderer tint of {} is no colour", object.Name());
            r.castShadow = JsonBool(block, "shadow", false);
        });
}

}  // namespace engine
