#pragma once
// Internal to the GLES backend: the shader sources of its programs.
namespace engine::gles {

// Lit meshes: sun (wrapped lambert), sky/ground ambient, a little highlight and rim light.
extern const char* const LIT_VERTEX;
extern const char* const LIT_FRAGMENT;
// Blob shadows: a unit disc on the ground, dark in the middle and fading to the edge.
extern const char* const SHADOW_VERTEX;
extern const char* const SHADOW_FRAGMENT;
// Particles: quads that face the camera.
extern const char* const BILLBOARD_VERTEX;
extern const char* const BILLBOARD_FRAGMENT;
// Interface quads in screen pixels.
extern const char* const OVERLAY_VERTEX;
extern const char* const OVERLAY_FRAGMENT;
// The resolved frame copied to the window: one triangle that covers the screen.
extern const char* const PRESENT_VERTEX;
extern const char* const PRESENT_FRAGMENT;
// GLES 3.1: the samples of the multisampled frame averaged into the resolved one, as
// glBlitFramebuffer's resolve does (the sum in sample order, times 1 / samples).
extern const char* const RESOLVE_VERTEX;
extern const char* const RESOLVE_FRAGMENT;

}  // namespace engine::gles
