/*
 * Turns submitted items, particle systems and interface quads into flat arrays, with batches that
 * are ranges into them. Build writes one shared instances array in the order solid, blob shadows,
 * transparent, billboards. Its first loop rewrites each drawable item's colour and material in
 * place, and the sorting, batching and shadow steps after it rely on that. Build consumes the
 * pending input, while its output stays until the next Build or Clear. BuildOverlay works apart
 * from it, on its own arrays.
 */
#include "engine/render/render_queue.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Compares squared column lengths and takes one root at the end. The largest axis scale keeps a
// bounding sphere big enough under uneven scaling: scales 1, 2 and 3 give 1, 4 and 9, so 3.
float MaxScale(const glm::mat4& m) {
    float sx = glm::dot(glm::vec3(m[0]), glm::vec3(m[0]));
    float sy = glm::dot(glm::vec3(m[1]), glm::vec3(m[1]));
    float sz = glm::dot(glm::vec3(m[2]), glm::vec3(m[2]));
    return std::sqrt(std::max({sx, sy, sz}));
}

bool SameBatch(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.material == b.material;
}

// Materials that differ only in colour draw alike: the colour rides in each instance.
bool SameShading(const Material& a, const Material& b) {
    // The cut height counts only when a cut is active, so two uncut materials with different
    // leftover heights still share a batch.
    return a.texture == b.texture && a.emission == b.emission && a.transparent == b.transparent &&
           a.doubleSided == b.doubleSided && a.lit == b.lit && a.specular == b.specular &&
           a.rim == b.rim && a.cut == b.cut &&
           (a.cut == CutMode::None || a.cutHeight == b.cutHeight);
}

bool SameClip(const ClipRect& a, const ClipRect& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

}  // namespace

// Billboard slots stay allocated for reuse, so their textures are reset by hand; otherwise an
// unused slot would keep a picture alive.
void RenderQueue::Clear() {
    items.clear();
    for (size_t i = 0; i < pendingCount; ++i) pendingBillboards[i].texture.reset();
    pendingCount = 0;
    instances.clear();
    opaque.clear();
    transparent.clear();
    billboardBatches.clear();
    overlay.clear();
    overlayQuads.clear();
    shadowFirst = shadowCount = 0;
}

// Copies the particles, so the caller's array may change after the call. A slot left from an
// earlier frame is reused, and a new one is added only when all are taken.
void RenderQueue::AddBillboards(const Billboard* first, size_t count,
                                std::shared_ptr<const Image> texture, BillboardBlend blend) {
    if (!first || count == 0) return;
    if (pendingCount == pendingBillboards.size()) pendingBillboards.emplace_back();
    PendingBillboards& pending = pendingBillboards[pendingCount++];
    pending.particles.assign(first, first + count);
    pending.texture = std::move(texture);
    pending.blend = blend;
}

void RenderQueue::Build(const FrameSettings& settings, const RenderOptions& options,
                        FrameStats& stats) {
    instances.clear();
    opaque.clear();
    transparent.clear();
    billboardBatches.clear();
    solid.clear();
    seeThrough.clear();

    const glm::mat4 cameraToWorld = glm::inverse(settings.view);
    cameraPosition = glm::vec3(cameraToWorld[3]);
    cameraRight = glm::normalize(glm::vec3(cameraToWorld[0]));
    cameraUp = glm::normalize(glm::vec3(cameraToWorld[1]));
    const glm::vec3 forward = glm::normalize(glm::vec3(cameraToWorld[2]));  // +z looks ahead
    const Frustum frustum(settings.projection * settings.view);
    const Material* fallback = Materials::Default().get();
    shadingOf.clear();
    shadings.clear();
    // A frame has a few dozen materials: a list searched from the last hit beats a map.
    auto shading = [&](const Material* m) {
        for (const auto& [material, shared] : shadingOf)
            if (material == m) return shared;
        const Material* shared = m;
        // A red and a blue material alike in everything else both map to whichever came first; the
        // difference survives in the item colour.
        for (const Material* known : shadings)
            if (SameShading(*known, *m)) {
                shared = known;
                break;
            }
        if (shared == m) shadings.push_back(m);
        shadingOf.emplace_back(m, shared);
        return shared;
    };

    stats.items += int(items.size());
    for (uint32_t i = 0; i < items.size(); ++i) {
        DrawItem& item = items[i];
        if (!item.mesh || item.mesh->IndexCount() < 3) continue;
        if (!item.material) item.material = fallback;
        // From here on the item's colour is the material's times its tint, and its material the
        // first one seen that shades the same way.
        item.color *= item.material->color;
        item.material = shading(item.material);
        const Bounds& b = item.mesh->GetBounds();
        const glm::vec3 center = glm::vec3(item.model * glm::vec4(b.Center(), 1.f));
        // The half-diagonal of the local box, scaled by the largest axis, encloses the box at any
        // rotation: extents (1, 2, 2) at scale 2 give radius 6.
        const float radius = glm::length(b.Extents()) * MaxScale(item.model);
        if (options.culling && !frustum.IntersectsSphere(center, radius)) {
            stats.culled++;
            continue;
        }
        const float depth = glm::dot(center - cameraPosition, forward);
        // Alpha here is already material times tint, so an opaque material with a tint alpha of
        // 0.5 goes to the see-through list. The 0.999 limit leaves room for rounding just under 1.
        if (item.material->transparent || item.color.a < 0.999f)
            seeThrough.push_back({i, depth});
        else
            solid.push_back({i, depth});
    }

    // Solid objects: sort so equal (material, mesh) sit together, then one batch per run.
    std::sort(solid.begin(), solid.end(), [&](const Visible& a, const Visible& b) {
        const DrawItem &x = items[a.item], &y = items[b.item];
        if (x.material != y.material) return x.material->id < y.material->id;
        if (x.mesh != y.mesh) return x.mesh->id < y.mesh->id;
        return a.depth < b.depth;  // near first inside a batch: less overdraw
    });
    auto emit = [&](std::vector<Batch>& out, const std::vector<Visible>& list) {
        for (size_t k = 0; k < list.size(); ++k) {
            const DrawItem& item = items[list[k].item];
            // The new instance must directly follow the last batch's range: with first 4 and count
            // 2, the array size must be 6. With instancing off, each item gets its own batch of
            // one.
            const bool join = options.instancing && !out.empty() && k > 0 &&
                              SameBatch(items[list[k - 1].item], item) &&
                              out.back().first + out.back().count == instances.size();
            if (!join) out.push_back({item.mesh, item.material, uint32_t(instances.size()), 0});
            out.back().count++;
            instances.push_back({item.model, item.color});
            stats.triangles += int64_t(item.mesh->TriangleCount());
            stats.instances++;
        }
    };
    emit(opaque, solid);

    // Blob shadows, from every caster, whether or not the caster itself is in view.
    shadowFirst = uint32_t(instances.size());
    if (settings.shadows.enabled) {
        const ShadowSettings& sh = settings.shadows;
        glm::vec3 light = glm::normalize(settings.light.direction);
        // Keeps the light pointing clearly downwards; a level or upward sun would otherwise divide
        // by almost zero or throw the shadow to the wrong side.
        if (light.y > -0.2f) light.y = -0.2f;
        // Ground shift per unit of height. The default direction (0.3, -1, 0.55) with lean 0.3
        // gives (0.09, 0.165), so a centre 2 above the ground moves its disc by (0.18, 0.33).
        const glm::vec2 leanPerHeight = -glm::vec2(light.x, light.z) / light.y * sh.lean;
        for (const DrawItem& item : items) {
            if (!item.castShadow || !item.mesh || item.mesh->IndexCount() < 3) continue;
            const Bounds& b = item.mesh->GetBounds();
            const glm::vec3 e = b.Extents();
            const glm::vec3 center = glm::vec3(item.model * glm::vec4(b.Center(), 1.f));
            glm::vec3 axis[3] = {glm::vec3(item.model[0]) * e.x, glm::vec3(item.model[1]) * e.y,
                                 glm::vec3(item.model[2]) * e.z};
            const float halfHeight =
                std::abs(axis[0].y) + std::abs(axis[1].y) + std::abs(axis[2].y);
            const float above = center.y - halfHeight - sh.groundY;
            // Objects wholly under the plane or floating too high cast nothing. One sunk partly
            // into the ground has a negative gap, which the max below treats as zero, so its
            // shadow is not faded by height.
            if (center.y + halfHeight < sh.groundY || above > sh.maxHeight) continue;
            // With opacity 0.5 and maxHeight 6, a gap of 3 gives 0.25 before the object's own
            // alpha, so faded objects cast fainter shadows.
            const float alpha =
                sh.opacity * (1.f - std::max(above, 0.f) / sh.maxHeight) * item.color.a;
            if (alpha <= 0.004f) continue;
            // The footprint: the two object axes that lie flattest on the ground.
            glm::vec2 flat[3];
            for (int k = 0; k < 3; ++k) flat[k] = glm::vec2(axis[k].x, axis[k].z);
            int order[3] = {0, 1, 2};
            // Longest ground projection first: lengths 1, 0 and 2 give the order 2, 0, 1, and the
            // upright axis drops out.
            std::sort(order, order + 3,
                      [&](int a, int c) { return glm::length(flat[a]) > glm::length(flat[c]); });
            const glm::vec2 ax = flat[order[0]] * sh.spread, az = flat[order[1]] * sh.spread;
            const float reach = std::max(glm::length(ax), glm::length(az));
            if (reach < 1e-5f) continue;
            const glm::vec2 c = glm::vec2(center.x, center.z) +
                                leanPerHeight * std::max(center.y - sh.groundY, 0.f);
            const glm::vec3 disc(c.x, sh.groundY, c.y);
            if (options.culling && !frustum.IntersectsSphere(disc, reach)) continue;
            InstanceData d;
            d.model = glm::mat4(glm::vec4(ax.x, 0.f, ax.y, 0.f), glm::vec4(0.f, 1.f, 0.f, 0.f),
                                glm::vec4(az.x, 0.f, az.y, 0.f), glm::vec4(disc, 1.f));
            d.color = glm::vec4(sh.color, alpha);
            instances.push_back(d);
        }
    }
    shadowCount = uint32_t(instances.size()) - shadowFirst;
    stats.shadows += int(shadowCount);

    // Transparent objects after the shadows, far to near, equal depths in the order they came
    // (a sort by both allocates nothing, unlike a stable sort); neighbours that match share a
    // draw.
    std::sort(seeThrough.begin(), seeThrough.end(), [](const Visible& a, const Visible& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.item < b.item;
    });
    emit(transparent, seeThrough);

    for (size_t k = 0; k < pendingCount; ++k) {
        PendingBillboards& pending = pendingBillboards[k];
        order.clear();
        for (const Billboard& p : pending.particles) {
            if (p.size <= 0.f || p.color.a <= 0.f) continue;
            // A square's corner lies about 0.71 sizes from its centre, so 0.75 covers the particle
            // at any rotation.
            if (options.culling && !frustum.IntersectsSphere(p.position, p.size * 0.75f)) continue;
            order.push_back({glm::dot(p.position - cameraPosition, forward), &p});
        }
        if (order.empty()) continue;
        // Far first; equal depths keep their order (the particles lie in order in memory).
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        // Systems drawn alike one after the other share a draw: within one draw the particles
        // still blend in the order they would have in two (a smoke puff per bus is one draw).
        const bool join =
            options.instancing && !billboardBatches.empty() &&
            billboardBatches.back().texture == pending.texture &&
            billboardBatches.back().blend == pending.blend &&
            billboardBatches.back().first + billboardBatches.back().count == instances.size();
        BillboardBatch batch{pending.texture, pending.blend, uint32_t(instances.size()),
                             uint32_t(order.size())};
        for (const auto& [depth, p] : order) {
            InstanceData d;
            d.model =
                glm::mat4(glm::vec4(p->position, p->size), glm::vec4(p->rotation, 0.f, 0.f, 0.f),
                          glm::vec4(0.f), glm::vec4(0.f));
            d.color = p->color;
            instances.push_back(d);
        }
        stats.billboards += int(batch.count);
        // A batch holds its own reference to the texture, so resetting the pending slots below
        // does not release a picture that is still to be drawn.
        if (join)
            billboardBatches.back().count += batch.count;
        else
            billboardBatches.push_back(std::move(batch));
    }

    stats.drawCalls += int(opaque.size() + transparent.size() + billboardBatches.size()) +
                       (shadowCount > 0 ? 1 : 0);
    items.clear();
    for (size_t k = 0; k < pendingCount; ++k) pendingBillboards[k].texture.reset();
    pendingCount = 0;
}

// Keeps pointers into the list's quads, so the list must stay alive and unchanged until the
// batches are drawn. Quads are never reordered, as later ones cover earlier ones: textures A, B, A
// make three batches.
void RenderQueue::BuildOverlay(const DrawList& list, FrameStats& stats) {
    overlay.clear();
    overlayQuads.clear();
    overlayScreen = glm::vec2(float(list.screenWidth), float(list.screenHeight));
    for (const DrawQuad& q : list.quads) {
        // Invisible quads are dropped before the comparison, so one lying between two matching
        // quads does not split their batch.
        if (q.color.a <= 0.001f || q.clip.Empty()) continue;
        const bool join = !overlay.empty() && overlay.back().texturedBy->texture == q.texture &&
                          SameClip(overlay.back().clip, q.clip);
        if (!join) overlay.push_back({&q, q.clip, uint32_t(overlayQuads.size()), 0});
        overlay.back().count++;
        overlayQuads.push_back(&q);
    }
    stats.overlayQuads += int(overlayQuads.size());
    stats.overlayDrawCalls += int(overlay.size());
}

}  // namespace engine
