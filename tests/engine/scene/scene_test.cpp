/*
 * Checks the scene's object tree and the templates that build it from JSON. Objects are created
 * straight into the one global scene, found again by path or by component type, moved between
 * parents and destroyed at the end of a frame. The template tests parse a text once and
 * instantiate it, then read the resulting tree together with the log, since bad fields and
 * overlarge trees are reported there while the rest is still built. Every test leaves an empty
 * scene behind through the fixture's TearDown.
 */
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/log.h"
#include "engine/scene/scene_template.h"

namespace {

using engine::GameObject;
using engine::Scene;

struct SceneTest : testing::Test {
    void TearDown() override { Scene::Get().Clear(); }
};

bool Near(glm::vec3 a, glm::vec3 b) {
    // Compares each axis by itself, so rotations that leave tiny remainders in the floats still
    // match.
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

// Counts its own destruction through a pointer it does not own; the counter has to live until the
// component is gone.
struct Probe : engine::Component {
    int* destroyed;
    explicit Probe(int* d) : destroyed(d) {}
    void OnDestroy() override { (*destroyed)++; }
};

TEST_F(SceneTest, ChildLookUpBySlashPathAndActiveFlags) {
    GameObject* root = GameObject::Create("Room");
    GameObject* road = GameObject::Create("Road", &root->transform());
    GameObject* left = GameObject::Create("Left", &road->transform());
    // A transform searches below itself, so its own name is left out; the scene's search starts
    // with the name of a root object.
    EXPECT_EQ(root->transform().Find("Road/Left"), &left->transform());
    EXPECT_EQ(root->transform().Find("Road/Right"), nullptr);
    EXPECT_EQ(Scene::Get().Find("Room/Road/Left"), left);
    root->SetActive(false);
    // Switching off the parent leaves the child's own flag alone and only changes the answer for
    // the whole chain.
    EXPECT_TRUE(left->ActiveSelf());
    EXPECT_FALSE(left->ActiveInHierarchy());
}

TEST_F(SceneTest, WorldPlacementFollowsParentAndSurvivesReparenting) {
    GameObject* a = GameObject::Create("A");
    a->transform().SetLocalPosition({10, 0, 0});
    a->transform().SetLocalEulerAngles({0, 90, 0});
    GameObject* b = GameObject::Create("B", &a->transform());
    b->transform().SetLocalPosition({0, 0, 1});
    // +z of A is world +x after a quarter turn about y.
    EXPECT_TRUE(Near(b->transform().Position(), {11, 0, 0}));
    // With true the world placement is kept and the local one recomputed: b stays at (11, 0, 0),
    // where its local (0, 0, 1) would otherwise put it at the new root. It also becomes a root
    // object, so the scene finds it by its bare name.
    b->transform().SetParent(nullptr, true);
    EXPECT_TRUE(Near(b->transform().Position(), {11, 0, 0}));
    EXPECT_EQ(a->transform().ChildCount(), 0);
    EXPECT_EQ(Scene::Get().Find("B"), b);
}

TEST_F(SceneTest, DestroyIsDeferredAndRefsTurnNull) {
    int destroyed = 0;
    GameObject* a = GameObject::Create("A");
    GameObject* child = GameObject::Create("Child", &a->transform());
    child->AddComponent<Probe>(&destroyed);
    engine::ObjectRef ref(child);
    GameObject::Destroy(a);
    // Between Destroy and EndFrame the object is still there and references hold, but it already
    // counts as inactive, children included.
    EXPECT_TRUE(ref);
    EXPECT_FALSE(child->ActiveInHierarchy());
    Scene::Get().EndFrame();
    EXPECT_FALSE(ref);
    // The child goes with its parent, and its OnDestroy runs exactly once.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Scene::Get().FindComponent<Probe>(), nullptr);
}

TEST_F(SceneTest, RegistryFindsLiveComponentByType) {
    // The counter outlives the scene's teardown after the test.
    static int d = 0;
    EXPECT_EQ(Scene::Get().FindComponent<Probe>(), nullptr);
    GameObject* a = GameObject::Create("A");
    Probe* p = a->AddComponent<Probe>(&d);
    EXPECT_EQ(Scene::Get().FindComponent<Probe>(), p);
}

TEST_F(SceneTest, TemplateBuildsTreeAndSkipsUnknownComponents) {
    engine::LogCapture log;
    auto t = engine::SceneTemplate::Parse(R"({"name":"Bus","layer":8,"position":[1,2,3],
        "components":[{"type":"NoSuchThing"}],
        "children":[{"name":"Arrow","active":false,"rotation":[0,180,0]}]})",
                                          "Prefab/Bus/Bus");
    ASSERT_TRUE(t);
    GameObject* a = t->Instantiate(nullptr);
    GameObject* b = t->Instantiate(nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Name(), "Bus");
    EXPECT_EQ(a->Layer(), 8);
    EXPECT_TRUE(Near(a->transform().Position(), {1, 2, 3}));
    engine::Transform* arrow = a->transform().Find("Arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->gameObject().ActiveSelf());
    // The child names no layer of its own and takes the 8 from its parent.
    EXPECT_EQ(arrow->gameObject().Layer(), 8);
    EXPECT_TRUE(log.ContainsPart("unknown component type \"NoSuchThing\""));
    EXPECT_EQ(engine::SceneTemplate::Parse("{not json", "x"), nullptr);
}

}  // namespace

namespace {

// Wraps an innermost empty object in depth named ones, n0 outermost. Nested(2) gives n0 holding n1
// holding {}, so the deepest object lies depth steps below the root.
std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += R"({"name":"n)" + std::to_string(i) + R"(","children":[)";
    text += "{}";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

int DepthOf(const engine::Transform& t) {
    // A leaf counts 0 and each parent one more than its deepest child, so the result is the number
    // of steps below t.
    int deepest = 0;
    for (engine::Transform* child : t.Children()) deepest = std::max(deepest, DepthOf(*child) + 1);
    return deepest;
}

TEST_F(SceneTest, TemplatesAreBuiltWithinTheirDepthAndSize) {
    engine::LogCapture log;
    // Deeper than the builder goes: the levels below its limit are left out, logged.
    auto deep = engine::SceneTemplate::Parse(Nested(40), "Prefab/Deep");
    // Forty levels make 81 nested brackets, arrays included, so the text stays under the parser's
    // limit of 128 and it is the builder's own limit that is met.
    ASSERT_TRUE(deep);
    GameObject* root = deep->Instantiate(nullptr);
    EXPECT_EQ(DepthOf(root->transform()), engine::SceneTemplate::MAX_DEPTH);
    EXPECT_TRUE(log.ContainsPart("Template: Prefab/Deep: n32 lies 32 levels deep"));
    // Deeper than the text may nest: refused whole, the stack never sees it.
    EXPECT_EQ(engine::SceneTemplate::Parse(Nested(100000), "Prefab/Abyss"), nullptr);
    EXPECT_TRUE(log.ContainsPart("Template: Prefab/Abyss is nested deeper than 128 levels"));
    // More objects than one copy may have.
    std::string wide = R"({"children":[)";
    for (int i = 0; i < 25000; ++i) wide += i ? ",{}" : "{}";
    wide += "]}";
    auto many = engine::SceneTemplate::Parse(wide, "Prefab/Wide");
    ASSERT_TRUE(many);
    // The root takes one place of the allowed number, which leaves one fewer for its children.
    EXPECT_EQ(many->Instantiate(nullptr)->transform().ChildCount(),
              engine::SceneTemplate::MAX_NODES - 1);
    EXPECT_TRUE(log.ContainsPart("Template: Prefab/Wide has more than 20000 objects"));
}

// Numbers a template cannot hold are logged with the template's name and read as the default.
TEST_F(SceneTest, TemplateNumbersThatDoNotFitAreLoggedAndDefaulted) {
    // Each case spoils one field. 1e30 is a whole number but too large for an int, and \"8\" is
    // not converted from text. As a position 1e30 would fit in a float and is refused all the
    // same.
    struct Case {
        const char* json;
        const char* logged;
    } cases[] = {
        {R"({"layer":1e30})", "Prefab/T: field layer should be a whole number, not 1e+30"},
        {R"({"layer":2.5})", "Prefab/T: field layer should be a whole number, not 2.5"},
        {R"({"layer":"8"})", "Prefab/T: field layer should be a whole number, not \"8\""},
        {R"({"position":[1e30,0,0]})", "Prefab/T: field position should be three numbers"},
        {R"({"name":7})", "Prefab/T: field name should be a text, not 7"},
        {R"({"active":1})", "Prefab/T: field active should be true or false, not 1"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        auto t = engine::SceneTemplate::Parse(c.json, "Prefab/T");
        ASSERT_TRUE(t) << c.json;
        GameObject* go = t->Instantiate(nullptr);
        // All the fields are checked in every case: the bad one falls back to its default, and the
        // others, which the text leaves out, have to be at theirs.
        EXPECT_EQ(go->Layer(), 0) << c.json;
        EXPECT_TRUE(Near(go->transform().Position(), {0, 0, 0})) << c.json;
        EXPECT_TRUE(go->ActiveSelf()) << c.json;
        EXPECT_TRUE(log.ContainsPart(c.logged)) << c.json;
    }
}

}  // namespace
