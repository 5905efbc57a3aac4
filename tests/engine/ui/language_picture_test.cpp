// One picture with the sample line of every interface language, compared with the committed
// reference: a change in fonts, shaping or line breaking shows up here as a different picture.
// KERBSIDE_UPDATE_SCREENSHOTS=1 rewrites the reference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/ui/soft_compositor.h"
#include "engine/ui/text.h"
#include "engine/ui/text_renderer.h"
#include "engine/ui/ui_image.h"
#include "ui_test_support.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Draws one line of text per interface language over a plain background, composites the quads in
// software and compares the frame with a stored picture. The draw list is rebuilt after each line
// is added, under that line's language hint, and the wanted quads are gathered into one list for a
// single frame. A missing reference or too large a difference fails the test and leaves the new
// picture in a screenshots folder under the working directory.
struct Sample {
    const char* language;
    const char* text;
};

// The index of an entry sets its height in the picture, so inserting or reordering entries changes
// the reference. The 15 lines fill the canvas: the last is centred at y = 1850 - 14 * 122 = 142,
// and a sixteenth at 20 would run off the bottom.
const Sample SAMPLES[] = {
    {"en", "Level 12 complete! Tap a bus to park it."},
    {"zh-CN", "第12关完成！点击巴士把它停好。"},
    {"zh-TW", "第12關完成！點擊巴士把它停好。"},
    {"de", "Level 12 geschafft! Tippe auf einen Bus. Größe"},
    {"es", "¡Nivel 12 completado! Toca un autobús."},
    {"fr", "Niveau 12 terminé ! Touchez un bus. Œuvre « ça »"},
    {"id", "Level 12 selesai! Ketuk bus untuk memarkirnya."},
    {"it", "Livello 12 completato! Tocca un autobus. Perché"},
    {"ja", "レベル12クリア！バスをタップして駐車しよう。"},
    {"ko", "레벨 12 완료! 버스를 눌러 주차하세요."},
    {"pt", "Nível 12 concluído! Toque num ônibus."},
    {"ru", "Уровень 12 пройден! Нажмите на автобус. Ёж"},
    {"th", "ผ่านด่านที่ 12 แล้ว! แตะรถบัสเพื่อจอดรถ กี่ปี่"},
    {"tr", "Seviye 12 tamamlandı! Bir otobüse dokun. Işık ğüş İ"},
    {"vi", "Hoàn thành màn 12! Chạm vào xe buýt. Tiếng Việt ờ ữ ặ"},
};

class LanguagePictureTest : public UiTest {
protected:
    void TearDown() override {
        // The renderer is shared, so the last sample's hint would otherwise stay set for later
        // tests.
        TextRenderer::Get().SetLanguageHint("en");
        UiTest::TearDown();
    }
};

TEST_F(LanguagePictureTest, EveryLanguageDrawsLikeTheReference) {
    ASSERT_TRUE(TextRenderer::Get().Available());
    // Half the canvas size, so the positions below stay in 1080x1920 units while the frame comes
    // out at 540x960.
    UiSystem::Get().SetScreenSize(540, 960);
    GameObject* bg = Node("Bg", &root->transform(), {0.5f, 0.5f}, {1080, 1920});
    bg->AddComponent<UiImage>()->color = {0.93f, 0.95f, 0.98f, 1.f};
    DrawList all;
    // Each line takes its own language hint, as the interface does after a language change.
    for (size_t i = 0; i < std::size(SAMPLES); ++i) {
        // Measured upwards from the bottom-left anchor. Steps of 122 with a height of 110 leave 12
        // units between lines.
        float y = 1920.f - 70.f - float(i) * 122.f;
        GameObject* line = Node("Line", &root->transform(), {0.f, 0.f}, {1020, 110}, {540.f, y});
        Text* t = line->AddComponent<Text>();
        t->fontSize = 38.f;
        t->color = {0.18f, 0.23f, 0.32f, 1.f};
        t->alignment = TextAnchor::MiddleLeft;
        t->SetText(SAMPLES[i].text);
        TextRenderer::Get().SetLanguageHint(SAMPLES[i].language);
        DrawList list;
        UiSystem::Get().BuildDrawList(list);
        // Keep the background once and every line with the hint it was drawn under.
        if (i == 0) all.quads.push_back(list.quads.front());
        // The scene still holds the earlier lines, now rebuilt under the wrong hint. The new line
        // is the last sibling, so its quad is at the back; this relies on a text producing one
        // quad.
        all.quads.push_back(list.quads.back());
        all.screenWidth = list.screenWidth;
        all.screenHeight = list.screenHeight;
    }
    Image frame;
    CompositeDrawList(all, frame);

    // Taken from the source path, so an update writes next to this test and not into the build
    // folder.
    fs::path reference = fs::path(__FILE__).parent_path() / "reference" / "languages_540x960.png";
    const char* update = std::getenv("KERBSIDE_UPDATE_SCREENSHOTS");
    // An update does not return early: the comparison below then reads back the file just written.
    if (update && *update == '1') {
        fs::create_directories(reference.parent_path());
        ASSERT_TRUE(SavePng(frame, reference.string()));
    }
    fs::path out = fs::current_path() / "screenshots";
    fs::create_directories(out);
    Image expected;
    if (!LoadPng(reference.string(), expected)) {
        SavePng(frame, (out / "languages_540x960.png").string());
        FAIL() << "no reference picture at " << reference << "; the new one is in " << out;
    }
    Image diff;
    ImageDiff d = CompareImages(frame, expected, 24, &diff);
    // Half a percent of 540 * 960 = 518400 pixels allows 2592 to differ.
    if (!d.sameSize || d.differingShare > 0.005) {
        SavePng(frame, (out / "languages_540x960.png").string());
        SavePng(diff, (out / "languages_540x960_diff.png").string());
        ADD_FAILURE() << "the language lines differ from their reference in "
                      << d.differingShare * 100.0
                      << "% of the pixels; picture and differences are in " << out;
    }
}

}  // namespace
}  // namespace engine::testing
