/*
 * Plays particle effects in simulated time and checks when they emit, when they count as finished
 * and how their templates read colours. Tests build effects with a known duration and particle
 * lifetime, advance them with Run, and count calls of the stop callback, which marks the moment
 * the whole effect is over. The colour test goes through a scene template instead and also looks
 * at the log. Effects live in the global scene, which is cleared after each test.
 */
#include "engine/anim/particle_system.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/anim/anim_system.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_template.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;

struct ParticleTest : testing::Test {
    void TearDown() override { engine::Scene::Get().Clear(); }
    // The small margin absorbs rounding in t, so that whole multiples of step give exactly that
    // many updates.
    static void Run(float seconds, float step = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += step) engine::UpdateAnimation(step, step);
    }
    // Five particles burst out at time 0 and 20 a second follow. Equal minimum and maximum
    // lifetimes make the end predictable: the last particle is gone by duration + lifetime at the
    // latest.
    static ParticleSystem* Effect(GameObject* o, float duration, float lifetime) {
        auto* p = o->AddComponent<ParticleSystem>();
        p->settings.duration = duration;
        p->settings.lifetimeMin = p->settings.lifetimeMax = lifetime;
        p->settings.emissionRate = 20.f;
        p->settings.bursts = {{0.f, 5}};
        return p;
    }
};

// Emission ends at 0.5 s and the last particle dies by 0.9 s. At 0.55 s the effect is therefore no
// longer playing but still alive, and at 1.0 s it is over.
TEST_F(ParticleTest, PlayEmitsThenStopCallbackRunsOnceAllParticlesDied) {
    GameObject* glow = GameObject::Create("FX_Glow");
    ParticleSystem* p = Effect(glow, 0.5f, 0.4f);
    int stops = 0;
    p->SetStopCallback([&] { stops++; });
    p->Play();
    Run(0.05f);
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_GE(p->Particles().size(), 5u);  // the burst at the start
    Run(0.5f);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_TRUE(p->IsAlive());
    EXPECT_EQ(stops, 0);
    Run(0.45f);
    EXPECT_FALSE(p->IsAlive());
    EXPECT_EQ(stops, 1);
    // The extra second would reveal a callback that repeats on every update after the end.
    Run(1.f);
    EXPECT_EQ(stops, 1);
}

// Alone, the parent would be over by 0.3 s, but the child lasts up to 1.5 s. The callback must be
// missing at 1.0 s and have come by 1.6 s.
TEST_F(ParticleTest, ParentWaitsForChildEffectsAndHiddenEffectsStillReportTheirEnd) {
    GameObject* root = GameObject::Create("Boom");
    GameObject* smoke = GameObject::Create("Smoke", &root->transform());
    ParticleSystem* parent = Effect(root, 0.2f, 0.1f);
    ParticleSystem* child = Effect(smoke, 1.f, 0.5f);
    int stops = 0;
    parent->SetStopCallback([&] { stops++; });
    // Hidden before it plays and never shown again: effects keep advancing while inactive,
    // otherwise code waiting for the callback would wait forever.
    root->SetActive(false);
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    Run(1.f);
    EXPECT_EQ(stops, 0);  // the child still has particles
    Run(0.6f);
    EXPECT_EQ(stops, 1);
}

TEST_F(ParticleTest, StopWithClearEndsAtOnceAndParticlesFadeAndMove) {
    GameObject* o = GameObject::Create("Spark");
    ParticleSystem* p = Effect(o, 5.f, 1.f);
    // A looping effect does not end by itself, so the one callback counted below comes from Stop.
    p->settings.loop = true;
    p->settings.startColor = {1, 1, 1, 1};
    p->settings.endColor = {1, 1, 1, 0};
    int stops = 0;
    p->SetStopCallback([&] { stops++; });
    p->Play();
    Run(0.5f);
    ASSERT_FALSE(p->Particles().empty());
    // This reference points into the effect's particle list and must not be used after the Stop
    // below, which empties it.
    const engine::Particle& first = p->Particles().front();
    EXPECT_LT(first.color.a, 1.f);
    EXPECT_GT(glm::length(first.position), 0.f);
    p->Stop(true, true);
    Run(0.05f);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(p->Particles().empty());
}

// Effect templates give colours as hex texts or as numbers; any other form is logged with the
// template's name and the field, and the effect keeps its default colour.
TEST_F(ParticleTest, TemplateColoursReadHexTextsAndNumbersAndLogOtherForms) {
    engine::RegisterAnimComponents();
    const glm::vec4 fallback{1.f};  // the default start colour
    // color is raw JSON, which is why the texts carry their own quotes. In "#FFE2A8AA" the pairs
    // E2, A8 and AA are 226, 168 and 170 out of 255. The leading # may be left out, and a missing
    // alpha means 1. A null counts as not given, so it keeps the default without a log line, while
    // a wrong digit count, a wrong number of entries or a huge value is an error.
    struct Case {
        const char* color;
        glm::vec4 expected;
        const char* logged;  // nullptr: nothing logged
    } cases[] = {
        {R"("#FFE2A8AA")", {1.f, 226 / 255.f, 168 / 255.f, 170 / 255.f}, nullptr},
        {R"("ff0000")", {1.f, 0.f, 0.f, 1.f}, nullptr},
        {R"([0.5, 0.25, 0, 0.75])", {0.5f, 0.25f, 0.f, 0.75f}, nullptr},
        {R"([0.5, 0.25, 0])", {0.5f, 0.25f, 0.f, 1.f}, nullptr},
        {R"(null)", fallback, nullptr},
        {R"("#FFE2A")", fallback, "Prefab/Fx: field startColor should be"},
        {R"("#GGGGGG")", fallback, "Prefab/Fx: field startColor should be"},
        {R"([1, 2])", fallback, "Prefab/Fx: field startColor should be"},
        {R"([1, 1, 1e30, 1])", fallback, "Prefab/Fx: field startColor should be"},
        {R"(7)", fallback, "Prefab/Fx: field startColor should be"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the error counts apart.
        engine::LogCapture log;
        std::string text = std::string(R"({"name":"fx","components":[{"type":"ParticleSystem",)") +
                           R"("playOnAwake":false,"startColor":)" + c.color + "}]}";
        auto t = engine::SceneTemplate::Parse(text, "Prefab/Fx");
        ASSERT_TRUE(t) << c.color;
        auto* p = t->Instantiate(nullptr)->GetComponent<ParticleSystem>();
        ASSERT_TRUE(p) << c.color;
        EXPECT_TRUE(glm::all(glm::epsilonEqual(p->settings.startColor, c.expected, 1e-4f)))
            << c.color;
        if (c.logged) {
            EXPECT_TRUE(log.ContainsPart(c.logged)) << c.color;
        }
        // Exactly one error for a bad colour and none for a good one, so a repeated message fails
        // too.
        EXPECT_EQ(log.CountOf(engine::LogLevel::Error), c.logged ? 1 : 0) << c.color;
        engine::Scene::Get().Clear();
    }
}

}  // namespace
