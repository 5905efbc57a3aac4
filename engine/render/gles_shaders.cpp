/*
 * Holds the GLSL ES source text that the GLES backend builds its programs from, as vertex and
 * fragment pairs. The halves of a pair are joined by their in and out names, so a rename in one
 * must be made in the other. Lit, shadow and billboard vertices combine a shared shape with
 * per-instance values from slot 4 up, while the present and resolve pairs derive their corners
 * from gl_VertexID and read no attributes. Each string opens directly with #version, because GLSL
 * ES 3 accepts nothing before that line.
 */
#include "engine/render/gles_shaders.h"

namespace engine::gles {

// Attribute slots shared by every 3D program: 0 position, 1 normal, 2 uv, 3 colour,
// 4-7 the instance's model matrix columns, 8 the instance colour.

const char* const LIT_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // For rotation times scale, M * (n / s^2) points along the inverse transpose's result.
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(s2, vec3(1e-8)));
    vWorld = world.xyz;
    vUv = aUv;
    vColor = aColor * iColor;
    gl_Position = uViewProjection * world;
}
)";

// The cut works on a signed height: with uCut = (1, 5), a fragment at y = 6 has past = 1 and is
// discarded, while y = 4.9 has past = -0.1 and gets about a third of the seam glow. With x = 0,
// past is 0 and the seam factor vanishes. uToLight must have unit length, as it goes into the dot
// products unnormalised. The wrapped diffuse reaches zero at nl = -0.3, and step() keeps the
// highlight off surfaces turned from the light. Flipping n on back faces lets both sides of a
// double-sided surface shade properly.
const char* const LIT_FRAGMENT = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCamera;
uniform float uSpecular;
uniform float uShininess;
uniform float uRim;
uniform float uLit;
uniform vec2 uCut;  // x: 1 keeps what lies below height y, -1 what lies above, 0 no cut
out vec4 fragColor;
// Textures are stored premultiplied; back to straight colour after filtering.
vec4 Straight(vec4 t) { return t.a > 0.0 ? vec4(t.rgb / t.a, t.a) : vec4(0.0); }
void main() {
    // A cut drops the far side of its height and lights a seam along it.
    float past = (vWorld.y - uCut.y) * uCut.x;
    if (past > 0.0) discard;
    float seam = abs(uCut.x) * (1.0 - smoothstep(0.0, 0.16, -past));
    vec4 base = vColor * Straight(texture(uTexture, vUv));  // vertex colour times instance colour
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCamera - vWorld);
    float nl = dot(n, uToLight);
    float diffuse = clamp((nl + 0.3) / 1.3, 0.0, 1.0);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 h = normalize(uToLight + v);
    float highlight = pow(max(dot(n, h), 0.0), uShininess) * uSpecular * step(0.0, nl);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * uRim;
    vec3 lit = base.rgb * (ambient + uLightColor * diffuse) + uLightColor * highlight +
               rim * mix(ambient, vec3(1.0), 0.5) * 0.6;
    vec3 color = mix(base.rgb, lit, uLit) + uEmission + seam * vec3(1.0, 0.86, 0.45);
    fragColor = vec4(color, base.a);
}
)";

// vDisc is taken before the model matrix is applied, so the falloff stretches with the instance's
// scale.
const char* const SHADOW_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProjection;
out vec2 vDisc;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vDisc = aPosition.xz;
    vColor = iColor;
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// The cubed distance gives rounder squares than a circle would: (0.5, 0.5) has d = 0.63, against
// 0.71 for plain length. Strength is full up to d = 0.45 and about 0.75 at that point.
const char* const SHADOW_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec2 vDisc;
in vec4 vColor;
out vec4 fragColor;
void main() {
    // A rounded-square falloff: round under balls, long and soft under buses.
    vec2 q = abs(vDisc);
    float d = pow(pow(q.x, 3.0) + pow(q.y, 3.0), 1.0 / 3.0);
    // Nearly full strength where the footprint ends (d ~ 0.63 at the default spread), none at
    // the rim, so a bus resting on the ground sits in a soft dark pool.
    float a = 1.0 - smoothstep(0.45, 1.0, d);
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Here slots 4 and 5 carry centre with size and a rotation in radians, not matrix columns. The uv
// comes from the unturned corner, so the picture turns with the quad. It expects corners at plus
// and minus 0.5: (-0.5, 0.5) gives uv (0, 0).
const char* const BILLBOARD_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iCenterSize;
layout(location = 5) in vec4 iRotation;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    float c = cos(iRotation.x), s = sin(iRotation.x);
    vec2 corner = vec2(c * aPosition.x - s * aPosition.y, s * aPosition.x + c * aPosition.y);
    vec3 world = iCenterSize.xyz + (uRight * corner.x + uUp * corner.y) * iCenterSize.w;
    vUv = vec2(aPosition.x + 0.5, 0.5 - aPosition.y);
    vColor = iColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// uSoftDot = 1 multiplies in a round alpha that is full within 0.2 of the centre, half at 0.35 and
// zero from 0.5, so the quad's corners vanish; 0 leaves the picture's own alpha.
const char* const BILLBOARD_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uSoftDot;
out vec4 fragColor;
// Textures are stored premultiplied; back to straight colour after filtering.
vec4 Straight(vec4 t) { return t.a > 0.0 ? vec4(t.rgb / t.a, t.a) : vec4(0.0); }
void main() {
    vec4 t = Straight(texture(uTexture, vUv));
    float disc = 1.0 - smoothstep(0.2, 0.5, length(vUv - vec2(0.5)));
    t.a *= mix(1.0, disc, uSoftDot);
    fragColor = t * vColor;
}
)";

// Maps pixels with y pointing down to clip space with y pointing up. On an 800 x 600 screen, (0,
// 0) becomes (-1, 1) and (400, 150) becomes (0, 0.5). uScreen must not be zero in either part.
const char* const OVERLAY_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The output has straight alpha, which suits a blend that multiplies by source alpha.
const char* const OVERLAY_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
// Textures are stored premultiplied; back to straight colour after filtering.
vec4 Straight(vec4 t) { return t.a > 0.0 ? vec4(t.rgb / t.a, t.a) : vec4(0.0); }
void main() {
    fragColor = Straight(texture(uTexture, vUv)) * vColor;
}
)";

// Needs a draw of three vertices: ids 0, 1 and 2 give (0, 0), (2, 0) and (0, 2), thus clip
// positions (-1, -1), (3, -1) and (-1, 3). The part on screen sees uv from 0 to 1.
const char* const PRESENT_VERTEX = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Copies the texel as stored, without the division by alpha that the drawing shaders do.
const char* const PRESENT_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv);
}
)";

// Repeats the present triangle because a 3.1 fragment shader cannot be linked with a 3.0 vertex
// shader. No uv is passed on, as the fragment side works from gl_FragCoord.
const char* const RESOLVE_VERTEX = R"(#version 310 es
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Texels are fetched by window position, so target and source must line up pixel for pixel.
// uSamples must be at least 1 and match the texture's sample count.
const char* const RESOLVE_FRAGMENT = R"(#version 310 es
precision highp float;
uniform highp sampler2DMS uFrame;
uniform int uSamples;
out vec4 fragColor;
void main() {
    ivec2 texel = ivec2(gl_FragCoord.xy);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < uSamples; ++i) sum += texelFetch(uFrame, texel, i);
    fragColor = sum * (1.0 / float(uSamples));
}
)";

}  // namespace engine::gles
