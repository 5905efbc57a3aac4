#pragma once
// A picture of the interface alone (no 3D), drawn by the soft compositor, kept as a PNG in
// screenshots/ of the test's folder for a look; and every label of a window checked for fit and
// glyphs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/image.h"
#include "engine/render/draw_list.h"
#include "engine/ui/soft_compositor.h"
#include "game/ui/base_window.h"
#include "game/ui/ui_root_two_d.h"
#include "tests/support/text_fit.h"

namespace kerbside::test {

inline engine::Image ShootInterface(const std::string& file) {
    engine::DrawList list;
    UIRootTwoD::BuildFrame(list);
    engine::Image frame;
    engine::CompositeDrawList(list, frame);
    const std::filesystem::path out = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(engine::SavePng(frame, (out / file).string())) << file;
    return frame;
}

// Adds a failure for every label of `window` that overflows its box or lacks a glyph.
inline void ExpectTextsFit(BaseWindow& window, const std::string& what) {
    for (const TextProblem& p : CheckTexts(window.gameObject()))
        ADD_FAILURE() << what << ": " << p.path << " \"" << p.text << "\" " << p.what;
}

}  // namespace kerbside::test
