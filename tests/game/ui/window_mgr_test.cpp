// The window system: windows made once from their templates, the open and close life cycle with
// its animations on real time, layers, exclusive groups, dimming masks and the tap-outside close.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text_renderer.h"
#include "game/base/game_state_mgr.h"
#include "game/services/language_mgr.h"
#include "game/services/sound_mgr.h"
#include "game/ui/kestro_graphic_raycaster.h"
#include "game/ui/mask_item_view.h"
#include "window_test_support.h"

namespace kerbside::testing {
namespace {

// The window classes are empty because RecordingWindow supplies the behaviour and counts life
// cycle calls in `calls`. The tests tell the windows apart by layer, animation, mask and group,
// none of which is set in these classes. A class name is also its lookup key:
// GetWindow("ProbeWindow") must return the ProbeWindow instance, whose object is called
// "Win_ProbeWindow", so renaming a class here breaks the lookups by name.
class ProbeWindow : public RecordingWindow<ProbeWindow> {};
class ScalePopupWindow : public RecordingWindow<ScalePopupWindow> {};
class SlideWindow : public RecordingWindow<SlideWindow> {};
class FadeWindow : public RecordingWindow<FadeWindow> {};
class MaskedAWindow : public RecordingWindow<MaskedAWindow> {};
class MaskedBWindow : public RecordingWindow<MaskedBWindow> {};
class GroupAWindow : public RecordingWindow<GroupAWindow> {};
class GroupBWindow : public RecordingWindow<GroupBWindow> {};
class TipWindow : public RecordingWindow<TipWindow> {};
class CoverWindow : public RecordingWindow<CoverWindow> {};

class WindowMgrTest : public WindowTest {
protected:
    // The base set-up runs first, then the window types are registered before a test calls
    // Instance() or OpenWindow(). A new window type used in these tests needs its own line here.
    void SetUp() override {
        WindowTest::SetUp();
        RegisterWindowComponent<ProbeWindow>();
        RegisterWindowComponent<ScalePopupWindow>();
        RegisterWindowComponent<SlideWindow>();
        RegisterWindowComponent<FadeWindow>();
        RegisterWindowComponent<MaskedAWindow>();
        RegisterWindowComponent<MaskedBWindow>();
        RegisterWindowComponent<GroupAWindow>();
        RegisterWindowComponent<GroupBWindow>();
        RegisterWindowComponent<TipWindow>();
        RegisterWindowComponent<CoverWindow>();
    }
    static WindowMgr& Mgr() { return WindowMgr::Instance(); }
};

// Instance() makes the window without opening it: the controls are already set up, but the object
// is inactive and hasOpen is false. The later open, close and open must reuse that object, so the
// pointer stays equal and initCtrl stays at 1.
TEST_F(WindowMgrTest, AWindowIsMadeOnceClosedAndKept) {
    ProbeWindow* w = ProbeWindow::Instance();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->gameObject().Name(), "Win_ProbeWindow");
    EXPECT_FALSE(w->gameObject().ActiveSelf());
    EXPECT_FALSE(w->hasOpen);
    EXPECT_EQ(w->calls.initCtrl, 1);
    EXPECT_NE(w->canvasGroup, nullptr);
    EXPECT_EQ(Mgr().GetWindow("ProbeWindow"), w);
    EXPECT_EQ(ProbeWindow::Instance(), w);
    Mgr().OpenWindow<ProbeWindow>();
    Mgr().CloseWindow<ProbeWindow>();
    Mgr().OpenWindow<ProbeWindow>();
    EXPECT_EQ(ProbeWindow::Instance(), w);
    EXPECT_EQ(w->calls.initCtrl, 1);
}

// ProbeWindow opens and closes without an animation, so the open and close counts are checked with
// no time passed in between. A second initMsg without its clearMsg would leave the window's
// messages registered twice, hence the exact counts.
TEST_F(WindowMgrTest, OpeningTwiceOpensOnceAndMessagesPairWithOpenAndClose) {
    ProbeWindow* w = ProbeWindow::Instance();
    Mgr().OpenWindow<ProbeWindow>();
    Mgr().OpenWindow<ProbeWindow>();
    EXPECT_EQ(w->calls.preOpen, 1);
    EXPECT_EQ(w->calls.open, 1);
    EXPECT_EQ(w->calls.initMsg, 1);
    EXPECT_TRUE(w->gameObject().ActiveSelf());
    EXPECT_EQ(Mgr().OpenList(), std::vector<std::string>{"ProbeWindow"});
    Mgr().CloseWindow<ProbeWindow>();
    Mgr().CloseWindow<ProbeWindow>();  // closing a closed window is a no-op
    EXPECT_EQ(w->calls.clearMsg, 1);
    EXPECT_EQ(w->calls.preClose, 1);
    EXPECT_EQ(w->calls.close, 1);
    EXPECT_FALSE(w->gameObject().ActiveSelf());
    EXPECT_TRUE(Mgr().OpenList().empty());
}

TEST_F(WindowMgrTest, WindowsSitUnderTheCanvasOfTheirLayer) {
    UIRootTwoD* root = UIRootTwoD::Instance();
    EXPECT_EQ(ProbeWindow::Instance()->transform().Parent(), &root->normalCanvas->transform());
    EXPECT_EQ(MaskedAWindow::Instance()->transform().Parent(), &root->modalCanvas->transform());
    EXPECT_EQ(TipWindow::Instance()->transform().Parent(), &root->tipCanvas->transform());
    // A tip opened first still draws over a normal window opened after it.
    Mgr().OpenWindow<TipWindow>();
    Mgr().OpenWindow<ProbeWindow>();
    engine::UiSystem::Get().ForceLayout();
    // The point is the centre of the 1080 x 1920 reference screen, where both windows have a
    // graphic, so the hit shows which layer is on top.
    engine::Graphic* top = engine::UiSystem::Get().Raycast({540.f, 960.f});
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->transform().IsChildOf(&TipWindow::Instance()->transform()));
    // Each layer's own hit test sees only its own windows.
    auto* normal = root->normalCanvas->gameObject().GetComponent<KestroGraphicRaycaster>();
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->canvas(), root->normalCanvas);
    engine::Graphic* below = normal->Raycast({540.f, 960.f});
    ASSERT_NE(below, nullptr);
    EXPECT_TRUE(below->transform().IsChildOf(&ProbeWindow::Instance()->transform()));
    // Near the corner the probe window has no graphic, so its layer lets the tap through.
    EXPECT_EQ(normal->Raycast({5.f, 5.f}), nullptr);
}

TEST_F(WindowMgrTest, ScaleAnimationPlaysOnRealTimeAndOnOpenComesAtItsEnd) {
    ScalePopupWindow* w = ScalePopupWindow::Instance();
    Mgr().OpenWindow<ScalePopupWindow>();
    EXPECT_FLOAT_EQ(w->transform().LocalScale().x, 0.f);
    PassRealTime(0.45f);
    EXPECT_EQ(w->calls.open, 0);
    EXPECT_GT(w->transform().LocalScale().x, 0.5f);
    PassRealTime(0.1f, 1);
    EXPECT_EQ(w->calls.open, 1);
    EXPECT_FLOAT_EQ(w->transform().LocalScale().x, 1.f);
    Mgr().CloseWindow<ScalePopupWindow>();
    // hasOpen drops as soon as the close is asked for, while the object stays active until the
    // shrinking ends. Code that needs to know whether the window is still visible can't rely on
    // hasOpen alone.
    EXPECT_FALSE(w->hasOpen);
    EXPECT_TRUE(w->gameObject().ActiveSelf()) << "still shrinking";
    engine::UiSystem::Get().ForceLayout();
    EXPECT_EQ(engine::UiSystem::Get().Raycast({540.f, 960.f}), nullptr)
        << "a closing window takes no taps";
    PassRealTime(0.45f);
    EXPECT_EQ(w->calls.close, 0);
    PassRealTime(0.1f, 1);
    EXPECT_EQ(w->calls.close, 1);
    EXPECT_FALSE(w->gameObject().ActiveSelf());
}

// The window starts 2000 units below its open place and returns there on closing. 0.6 s is enough
// for either move to finish.
TEST_F(WindowMgrTest, PositionAnimationSlidesFromTheDefaultToTheOpenPlace) {
    SlideWindow* w = SlideWindow::Instance();
    Mgr().OpenWindow<SlideWindow>();
    EXPECT_FLOAT_EQ(w->transform().LocalPosition().y, -2000.f);
    PassRealTime(0.6f);
    EXPECT_FLOAT_EQ(w->transform().LocalPosition().y, 0.f);
    Mgr().CloseWindow<SlideWindow>();
    PassRealTime(0.6f);
    EXPECT_FLOAT_EQ(w->transform().LocalPosition().y, -2000.f);
    EXPECT_EQ(w->calls.close, 1);
}

TEST_F(WindowMgrTest, ScaleAndAlphaOpensBothAndAlphaCloseFadesTheGroup) {
    FadeWindow* w = FadeWindow::Instance();
    Mgr().OpenWindow<FadeWindow>();
    EXPECT_FLOAT_EQ(w->canvasGroup->alpha, 0.f);
    EXPECT_FLOAT_EQ(w->transform().LocalScale().x, 0.f);
    // Both values start from 0 and must reach 1 before the single OnOpen is expected.
    PassRealTime(0.6f);
    EXPECT_FLOAT_EQ(w->canvasGroup->alpha, 1.f);
    EXPECT_FLOAT_EQ(w->transform().LocalScale().x, 1.f);
    EXPECT_EQ(w->calls.open, 1);
    Mgr().CloseWindow<FadeWindow>();
    // 0.25 s falls inside the fade, so the opacity is strictly between 0 and 1; after 0.25 + 0.3 =
    // 0.55 s the close is complete.
    PassRealTime(0.25f);
    EXPECT_GT(w->canvasGroup->alpha, 0.f);
    EXPECT_LT(w->canvasGroup->alpha, 1.f);
    PassRealTime(0.3f);
    EXPECT_EQ(w->calls.close, 1);
    // Reopening puts the opacity back.
    Mgr().OpenWindow<FadeWindow>();
    PassRealTime(0.6f);
    EXPECT_FLOAT_EQ(w->canvasGroup->alpha, 1.f);
}

// The close is interrupted 0.2 s in, well before its end. The following 1 s would be long enough
// for that close to finish if it were still running, so a close count of 0 shows it was stopped.
// The open count is 2 because the reopening plays through to its own OnOpen.
TEST_F(WindowMgrTest, ReopeningWhileClosingStopsTheCloseBeforeOnClose) {
    ScalePopupWindow* w = ScalePopupWindow::Instance();
    Mgr().OpenWindow<ScalePopupWindow>();
    PassRealTime(0.6f);
    Mgr().CloseWindow<ScalePopupWindow>();
    PassRealTime(0.2f);
    Mgr().OpenWindow<ScalePopupWindow>();
    PassRealTime(1.f);
    EXPECT_EQ(w->calls.close, 0);
    EXPECT_EQ(w->calls.open, 2);
    EXPECT_TRUE(w->hasOpen);
    EXPECT_TRUE(w->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(w->transform().LocalScale().x, 1.f);
}

TEST_F(WindowMgrTest, MaskSitsDirectlyBehindItsWindowAndIsReused) {
    Mgr().OpenWindow<ProbeWindow>();  // another window on a different layer does not matter
    MaskedAWindow* a = MaskedAWindow::Instance();
    Mgr().OpenWindow<MaskedAWindow>();
    ASSERT_NE(a->mask, nullptr);
    // The mask object is kept in a local because closing the window sets a->mask to null, and the
    // object is still needed to check that it was hidden and reused.
    engine::GameObject* maskObject = a->mask->ItemGO;
    EXPECT_EQ(maskObject->Name(), "Mask");
    EXPECT_EQ(maskObject->transform().Parent(), a->transform().Parent());
    // Later siblings draw on top, so the mask must sit exactly one place before its window: lower,
    // it could fall behind other windows of the layer; higher, it would cover its own.
    EXPECT_EQ(maskObject->transform().SiblingIndex() + 1, a->transform().SiblingIndex());
    EXPECT_FLOAT_EQ(a->mask->imgMask->color.a, 0.6f);
    // The mask takes taps, so nothing behind a modal window can be tapped.
    engine::UiSystem::Get().ForceLayout();
    EXPECT_EQ(engine::UiSystem::Get().Raycast({20.f, 20.f}), a->mask->imgMask);

    Mgr().CloseWindow<MaskedAWindow>();
    EXPECT_EQ(a->mask, nullptr);
    EXPECT_FALSE(maskObject->ActiveSelf());
    MaskedBWindow* b = MaskedBWindow::Instance();
    Mgr().OpenWindow<MaskedBWindow>();
    ASSERT_NE(b->mask, nullptr);
    // B receives the very object A gave back, so the count stays at 1 instead of growing with each
    // masked window opened.
    EXPECT_EQ(b->mask->ItemGO, maskObject);
    EXPECT_EQ(Mgr().MaskCount(), 1u);
}

// Both windows are made before either mask, so plain creation order would put the two masks last.
// The expected order is A's mask, A, B's mask, B, which also makes B's mask dim A.
TEST_F(WindowMgrTest, TwoMaskedWindowsHoldTwoMasksEachBehindItsOwn) {
    MaskedAWindow* a = MaskedAWindow::Instance();
    MaskedBWindow* b = MaskedBWindow::Instance();
    Mgr().OpenWindow<MaskedAWindow>();
    Mgr().OpenWindow<MaskedBWindow>();
    ASSERT_TRUE(a->mask && b->mask);
    EXPECT_NE(a->mask, b->mask);
    EXPECT_EQ(Mgr().MaskCount(), 2u);
    std::vector<engine::Transform*> order = a->transform().Parent()->Children();
    // The size is asserted first because the checks below index four children.
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], &a->mask->ItemGO->transform());
    EXPECT_EQ(order[1], &a->transform());
    EXPECT_EQ(order[2], &b->mask->ItemGO->transform());
    EXPECT_EQ(order[3], &b->transform());
}

// Opening B closes A by way of A's own CloseWindow, counted in closeWindow, whereas `close` counts
// OnClose, which comes when the fade ends. A therefore leaves the open list at once, but its close
// count reaches 1 only after the 0.6 s wait.
TEST_F(WindowMgrTest, OpeningAWindowOfAGroupClosesTheOtherOfThatGroup) {
    GroupAWindow* a = GroupAWindow::Instance();
    GroupBWindow* b = GroupBWindow::Instance();
    Mgr().OpenWindow<ProbeWindow>();
    Mgr().OpenWindow<GroupAWindow>();
    Mgr().OpenWindow<GroupBWindow>();
    EXPECT_EQ(a->calls.closeWindow, 1);
    EXPECT_FALSE(a->hasOpen);
    EXPECT_TRUE(b->hasOpen);
    EXPECT_TRUE(ProbeWindow::Instance()->hasOpen) << "group 0 is not exclusive";
    EXPECT_EQ(Mgr().OpenList(), (std::vector<std::string>{"ProbeWindow", "GroupBWindow"}));
    // A is fading out; reopening B (already open) touches nothing.
    Mgr().OpenWindow<GroupBWindow>();
    PassRealTime(0.6f);
    EXPECT_EQ(a->calls.close, 1);
    // Still 1: opening B again did not ask the fading A to close a second time.
    EXPECT_EQ(a->calls.closeWindow, 1);
}

// Here GroupBWindow is in group 2 and ProbeWindow in group 0. Closing group 2 leaves the probe and
// the tip open, and closing group 0 then leaves the tip. Group 0 windows may be open together, yet
// they can still be closed as a group.
TEST_F(WindowMgrTest, ClosingAGroupClosesOnlyThatGroupThroughEachWindowsOwnClose) {
    Mgr().OpenWindow<ProbeWindow>();
    Mgr().OpenWindow<GroupBWindow>();
    Mgr().OpenWindow<TipWindow>();
    Mgr().CloseGroupWindow(2);
    EXPECT_EQ(GroupBWindow::Instance()->calls.closeWindow, 1);
    EXPECT_EQ(Mgr().OpenList(), (std::vector<std::string>{"ProbeWindow", "TipWindow"}));
    Mgr().CloseGroupWindow(0);
    EXPECT_EQ(Mgr().OpenList(), (std::vector<std::string>{"TipWindow"}));
}

TEST_F(WindowMgrTest, TapOutsideTheContentClosesThroughTheWindowsOwnClose) {
    ScalePopupWindow* w = ScalePopupWindow::Instance();
    ASSERT_NE(w->emptyClose, nullptr);
    EXPECT_EQ(w->emptyClose->Name(), "EmptyClose");
    // As the first child, the close area lies behind the content, so it gets only the taps that
    // the content doesn't take.
    EXPECT_EQ(w->emptyClose->transform().SiblingIndex(), 0);
    Mgr().OpenWindow<ScalePopupWindow>();
    // The opening has to finish first: while the window is still scaling up, its content is not
    // yet at the places tapped below.
    PassRealTime(0.6f);
    Tap({540.f, 960.f});  // the content's button
    EXPECT_TRUE(w->hasOpen);
    Tap({540.f, 1100.f});  // the content panel below the button
    EXPECT_TRUE(w->hasOpen);
    Tap({60.f, 100.f});  // empty screen
    EXPECT_EQ(w->calls.closeWindow, 1);
    EXPECT_FALSE(w->hasOpen);
    // Windows without closeOnEmpty get no close button.
    EXPECT_EQ(ProbeWindow::Instance()->emptyClose, nullptr);
}

// Two failures are told apart: a name with no template logs the missing resource and then the
// failed open, while a template without its script logs that instead. Both return null and leave
// nothing in the open list, and closing an unknown name changes nothing.
TEST_F(WindowMgrTest, MissingTemplateOrScriptIsLoggedAndDropped) {
    engine::LogCapture log;
    EXPECT_EQ(Mgr().OpenWindow("NoSuchWindow"), nullptr);
    EXPECT_TRUE(log.Contains("无法获得窗口NoSuchWindow资源！"));
    EXPECT_TRUE(log.Contains("open window fail window is null NoSuchWindow"));
    EXPECT_EQ(Mgr().OpenWindow("NoScriptWindow"), nullptr);
    EXPECT_TRUE(log.Contains("预制上没有挂对应的脚本:NoScriptWindow"));
    Mgr().CloseWindow("NoSuchWindow");
    EXPECT_TRUE(Mgr().OpenList().empty());
}

TEST_F(WindowMgrTest, GameStatesOpenAndCloseWindowsThroughTheWindowMgr) {
    RegisterWindowComponent<ProbeWindow>();
    // From here Windows(), the service the game states call, leads to the WindowMgr, so the calls
    // below must affect the same windows that were opened directly.
    UIRootTwoD::UseWindowMgrForGameStates();
    Mgr().OpenWindow<ProbeWindow>();
    Mgr().OpenWindow<TipWindow>();
    Windows().CloseGroupWindow(3);
    EXPECT_FALSE(TipWindow::Instance()->hasOpen);
    EXPECT_TRUE(ProbeWindow::Instance()->hasOpen);
    Windows().OpenWindow("GroupAWindow");
    EXPECT_TRUE(GroupAWindow::Instance()->hasOpen);
    // The service is shared beyond this test, so it is unhooked before the next one runs.
    SetWindowService(nullptr);
}

TEST_F(WindowMgrTest, AWindowHidingTheScreenLeavesWhatIsBeneathItUndrawn) {
    Mgr().OpenWindow<ProbeWindow>();
    engine::DrawList everything, frame;
    UIRootTwoD::BuildFrame(frame);
    // With only the probe open, this is the number of quads it adds, used below as the offset of
    // the cover's quads in the full list.
    const size_t probeQuads = frame.quads.size();
    ASSERT_GT(probeQuads, 0u);
    Mgr().OpenWindow<CoverWindow>();
    ASSERT_TRUE(Mgr().ScreenCovered());
    engine::UiSystem::Get().BuildDrawList(everything);
    UIRootTwoD::BuildFrame(frame);
    // The frame is the cover's own quads: the tail of everything, without the probe's.
    ASSERT_EQ(frame.quads.size() + probeQuads, everything.quads.size());
    // If the probe had 3 quads and the cover 2, the full list would hold 5 and the frame 2, and
    // frame quad 0 would be compared with full quad 3. The size check above keeps the index in
    // range.
    for (size_t i = 0; i < frame.quads.size(); ++i)
        EXPECT_EQ(frame.quads[i].texture, everything.quads[probeQuads + i].texture) << i;
    // Once it closes the window beneath shows again.
    Mgr().CloseWindow<CoverWindow>();
    EXPECT_FALSE(Mgr().ScreenCovered());
    UIRootTwoD::BuildFrame(frame);
    // The same list is filled again, so BuildFrame has to start it afresh and not append to the
    // cover's quads.
    EXPECT_EQ(frame.quads.size(), probeQuads);
}

// The scale is the smaller of width / 1080 and height / 1920. For 1170 x 2532 these are about
// 1.083 and 1.319, so the width decides; for 1536 x 2048 they are about 1.422 and 1.067, so the
// height does.
TEST_F(WindowMgrTest, TheInterfaceRootIsOneAndFitsTheReferenceOnEveryScreen) {
    UIRootTwoD* root = UIRootTwoD::Instance();
    engine::Canvas* canvas = root->gameObject().GetComponent<engine::Canvas>();
    struct Case {
        int w, h;
        float scale;
    } cases[] = {{1080, 1920, 1.f},
                 {540, 960, 0.5f},
                 {1170, 2532, 1170.f / 1080.f},
                 {1536, 2048, 2048.f / 1920.f}};
    for (const Case& c : cases) {
        UIRootTwoD::Resize(c.w, c.h);
        engine::UiSystem::Get().ForceLayout();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
        // The whole reference area is on screen.
        EXPECT_LE(1080.f * canvas->ScaleFactor(), float(c.w) + 0.01f);
        EXPECT_LE(1920.f * canvas->ScaleFactor(), float(c.h) + 0.01f);
    }
    engine::LogCapture log;
    engine::GameObject* second = engine::GameObject::Create("Another");
    // A second root logs the message, marks its own object for destruction and leaves Instance()
    // pointing at the first.
    second->AddComponent<UIRootTwoD>();
    EXPECT_TRUE(log.Contains(" UIRoot2D Already Awaked !!! "));
    EXPECT_TRUE(second->PendingDestroy());
    EXPECT_EQ(UIRootTwoD::Instance(), root);
}

TEST_F(WindowMgrTest, TheInterfaceLanguagePicksTheFaceOfHanCharacters) {
    // Preferences in memory keep the language changes made here out of a store on disk.
    engine::SetPrefs(engine::PrefStore::OpenInMemory());
    LanguageMgr::ResetInstanceForTests();
    // These characters share their code points across Chinese, Japanese and Korean, so the text
    // alone can't tell which regional face to use; the interface language has to. English, which
    // has no Han face of its own, gets the Simplified Chinese one.
    std::u32string han = U"完成";
    struct Case {
        SystemLanguage language;
        engine::FontFace face;
    } cases[] = {{SystemLanguage::Japanese, engine::FontFace::CjkJP},
                 {SystemLanguage::ChineseTraditional, engine::FontFace::CjkTC},
                 {SystemLanguage::Korean, engine::FontFace::CjkKR},
                 {SystemLanguage::ChineseSimplified, engine::FontFace::CjkSC},
                 {SystemLanguage::English, engine::FontFace::CjkSC}};
    for (const Case& c : cases) {
        LanguageMgr::Instance().SetCurLang(c.language);  // announces LangChange
        EXPECT_EQ(engine::TextRenderer::Get().AssignFaces(han)[0], c.face) << EnumName(c.language);
    }
    // The language manager and the text renderer outlive this test, so both are put back;
    // otherwise the last language set would carry over into later tests.
    LanguageMgr::ResetInstanceForTests();
    engine::TextRenderer::Get().SetLanguageHint("en");
}

TEST_F(WindowMgrTest, EveryButtonClicksWithTheInterfaceSound) {
    // The null device is set before the manager is first asked for here; the test reads the number
    // of sounds played, not their output.
    SoundMgr::SetDevice(engine::AudioDevice::CreateNull());
    SoundMgr* sound = SoundMgr::Instance();
    ProbeWindow* w = ProbeWindow::Instance();
    int clicks = 0;
    w->transform()
        .Find("Content/Ok")
        ->gameObject()
        .GetComponent<engine::Button>()
        ->AddListener([&] { clicks++; });
    Mgr().OpenWindow<ProbeWindow>();
    // Counted after the window has opened, so a sound from the opening itself can't be taken for
    // the click.
    int before = sound->PlayedCount();
    engine::Clock().Advance(0.1f);  // past the repeat guard of the sound
    // The tap lands on the Ok button in the middle of the screen. The listener above only counts
    // clicks, so the one extra sound comes from the button itself, without the window asking for
    // it.
    Tap({540.f, 960.f});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sound->PlayedCount(), before + 1);
}

}  // namespace
}  // namespace kerbside::testing
