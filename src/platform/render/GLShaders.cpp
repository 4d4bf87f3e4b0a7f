/*
 * Holds the GLSL sources for the scene, shadow, sky and screen passes, plus the functions that
 * build a block of #define lines and splice it into a source to make a variant. Scene colours
 * travel in linear light: the vertex stage converts the vertex colour, the fragment stage converts
 * the texel, adds up the light and applies the display curve before fog is mixed in. The sky and
 * screen fragment shaders apply no curve and work directly on the values they are given.
 */
#include "platform/render/GLShaders.h"

#include <algorithm>

namespace engine::glsl {

// aModel is a mat4, so it takes attribute locations 4 to 7. A scale of (2, 1, 1) gives cof =
// diag(1, 2, 2), which is the inverse transpose diag(0.5, 1, 1) times the determinant 2. For a
// mirroring scale such as (-1, 1, 1) the determinant is negative, and sign(det) turns the normal
// back to the outer side. vNormal leaves here unnormalised and vLight undivided; the fragment
// stage does both per pixel.
const char* const kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
layout(location = 4) in mat4 aModel;   // per instance; a constant identity for streamed geometry

uniform mat4 uViewProjection;
uniform vec2 uTextureScale;
uniform mat4 uLightMatrix;

out vec3 vWorld;
out vec4 vLight;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;

void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // Cofactor matrix: the inverse transpose up to scale, so non-uniform scale keeps normals right.
    mat3 m = mat3(aModel);
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float det = dot(m[0], cof[0]);
    vNormal = cof * aNormal * sign(det);
    vWorld = world.xyz;
    vUv = aUv * uTextureScale;
    // Into linear light here rather than per pixel: the curve scales, so the texel can be multiplied after.
    vec3 c = max(aColour.rgb, vec3(0.0)), s = sqrt(c);
    vColour = vec4(c * c * (0.09097888 + 1.0240933 * sqrt(s) - 0.11520334 * s), aColour.a);  // c^2.2, as toLinear below
    vLight = uLightMatrix * world;
    gl_Position = uViewProjection * world;
}
)";

// The position must go through the same aModel and uLightMatrix product as vLight in kSceneVertex,
// because the scene pass compares vLight's depth with what this pass stored. Locations 0 and 4
// match too, so one vertex layout can feed both.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightMatrix;
void main() { gl_Position = uLightMatrix * (aModel * vec4(aPosition, 1.0)); }
)";

// Empty because only depth is wanted, and that is written without any output from the shader.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// Compiled in variants (see sceneVariantDefines): KIND 0 lit, 1 unlit, 2 emissive, 3 soft
// particle; TEXTURED only with a texture; ALPHA_TEST only where something can be see-through, so opaque surfaces keep the
// early depth test; LIGHTS the number of lamps that reach the draw; SHADOWS, SPECULAR and FOG as
// the quality level and the frame ask.
const char* const kSceneFragment = R"(#version 330 core
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
in vec4 vLight;

uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColour;         // rgb in linear light
uniform vec3 uEmission;
uniform float uWetness;
uniform float uDarkening;     // of the albedo when wet
uniform float uShininess;
uniform float uSpecularStrength;
uniform vec3 uEye;
uniform vec3 uToSun;
uniform vec3 uSunColour;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColour;
uniform vec2 uFogRange;       // start, 1 / (end - start)
uniform vec3 uLightPosition[8];
uniform vec3 uLightColour[8];
uniform float uLightInverseRange[8];

out vec4 fragColour;

// The display curve without pow, which a software rasterizer pays for with a log and an exp per
// channel: fits in powers of x^(1/4), two square roots, off by under a twentieth of a display
// level on 0..1 (fitted by the least largest error).
vec3 toLinear(vec3 c) {
    vec3 s = sqrt(c);
    return c * c * (0.09097888 + 1.0240933 * sqrt(s) - 0.11520334 * s);  // c^2.2
}
vec3 toDisplay(vec3 c) {
    vec3 q = sqrt(sqrt(c));
    return q * (0.02295696 + q * (1.3564578 + q * (-0.79182716 + q * (0.61394793 - 0.20172297 * q))));  // c^(1/2.2)
}

#ifdef SHADOWS
// 1 lit by the sun .. 0 in shadow. The map compares with linear filtering, so one lookup already
// blends the four nearest texels and softens the edge. Outside the map: lit.
float sunLight(float ndl) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = mix(0.0025, 0.0006, ndl);
    return texture(uShadowMap, vec3(p.xy, p.z - bias));
}
#endif

void main() {
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vUv);
    vec4 base = vec4(toLinear(texel.rgb), texel.a) * vColour * uColour;
#else
    vec4 base = vColour * uColour;  // the plain white texture
#endif
#if KIND == 3
    float r = length(vUv * 2.0 - 1.0);
    base.a *= smoothstep(1.0, 0.35, r);
#endif
#ifdef ALPHA_TEST
    if (base.a < 0.003) discard;
#endif
    vec3 albedo = base.rgb;
    vec3 colour;
#if KIND == 0
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    albedo *= uDarkening;  // soaked surfaces look darker
    float ndl = max(dot(n, uToSun), 0.0);
#ifdef SHADOWS
    float shade = ndl > 0.0 ? sunLight(ndl) : 1.0;
    ndl *= shade;
#endif
    vec3 hemi = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 diffuse = uSunColour * ndl + hemi;
#if LIGHTS > 0
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 d = uLightPosition[i] - vWorld;
        float d2 = dot(d, d);
        float inverse = inversesqrt(max(d2, 1e-8));
        float att = clamp(1.0 - d2 * inverse * uLightInverseRange[i], 0.0, 1.0);
        diffuse += uLightColour[i] * (att * att * max(dot(n, d) * inverse, 0.0));
    }
#endif
    colour = albedo * diffuse;
#ifdef SPECULAR
    vec3 v = normalize(uEye - vWorld);
    vec3 h = normalize(uToSun + v);
    colour += uSunColour * pow(max(dot(n, h), 0.0), uShininess) * uSpecularStrength * ndl;
    if (uWetness > 0.0) {
        float g = 1.0 - max(dot(n, v), 0.0);
        float g2 = g * g;
        colour += uAmbientSky * (g2 * g2 * g) * uWetness * 0.5;  // wet roads mirror the sky at grazing angles
    }
#endif
#elif KIND == 2
    colour = albedo * 0.2 + uEmission;
#else
    colour = albedo;
#endif
    vec3 display = toDisplay(max(colour, vec3(0.0)));
#ifdef FOG
    float f = clamp((length(uEye - vWorld) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    display = mix(display, uFogColour, f * (KIND == 2 ? 0.6 : 1.0));
#endif
    fragColour = vec4(display, base.a);
}
)";

// KIND and LIGHTS are written in every case because the shader tests their values with #if, where
// GLSL does not take an undefined name as 0. The other names are tested with #ifdef, so leaving
// the line out switches them off. Kind 0 with a texture, two lamps and fog gives KIND 0, LIGHTS 2,
// TEXTURED 1 and FOG 1.
std::string sceneVariantDefines(int kind, bool textured, bool alphaTest, int lights, bool shadows, bool specular, bool fog) {
    std::string d = "#define KIND " + std::to_string(kind) + "\n";
    // The shader's lamp arrays have a literal size of 8, so that number and kMaxLights have to
    // change together. The clamp keeps the loop inside them: 12 becomes 8, and -1 becomes 0, which
    // removes the loop.
    d += "#define LIGHTS " + std::to_string(std::clamp(lights, 0, kMaxLights)) + "\n";
    if (textured) d += "#define TEXTURED 1\n";
    if (alphaTest) d += "#define ALPHA_TEST 1\n";
    // uShadowMap is a sampler2DShadow, so its texture needs depth comparison switched on. Surfaces
    // turned away from the sun skip the lookup, having no sunlight to lose.
    if (shadows) d += "#define SHADOWS 1\n";
    if (specular) d += "#define SPECULAR 1\n";
    // Fog is mixed in after the display curve, so uFogColour is a display value, not a linear one.
    // With a start of 150 and an end of 900, a point 525 away gets f = 375 / 750 = 0.5, and an
    // emissive one 0.3.
    if (fog) d += "#define FOG 1\n";
    return d;
}

std::string withDefines(const char* source, const std::string& defines) {
    const std::string s(source);
    const std::size_t eol = s.find('\n');
    // A source without a line break comes back unchanged, and the defines are dropped.
    if (eol == std::string::npos) return s;
    // GLSL allows only comments and white space before #version, so the defines cannot go at the
    // very front. `defines` must end in a line break, or its last line would run into the source's
    // next one.
    return s.substr(0, eol + 1) + defines + s.substr(eol + 1);
}

// Needs no vertex attributes: ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), a triangle that
// contains the whole -1..1 square. z equals w, so depth is 1 under the default range, and a
// GL_LESS test against a buffer cleared to 1 would reject the sky.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;  // rotation-only view, so the camera's position does not matter
out vec3 vRay;
void main() {
    // One triangle covering the screen, on the far plane. The far plane's w is the same at every
    // pixel, so the view ray interpolates linearly and only needs normalising per pixel.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vRay = far.xyz / far.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Variants: GRADIENT, SUN, STARS and MOON each only when it shows.
const char* const kSkyFragment = R"(#version 330 core
precision highp float;
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uSharpness;
uniform vec3 uSunDirection;  // unit vectors, normalised once on the CPU
uniform vec3 uSunDisc;
uniform float uSunSize;
uniform vec3 uToMoon;
uniform float uMoon;
uniform float uStars;
out vec4 fragColour;
float hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
void main() {
    vec3 dir = normalize(vRay);
    float t = dir.y;
    vec3 colour = uHorizon;
#ifdef GRADIENT
    if (t >= 0.0) {
        colour = mix(uHorizon, uZenith, 1.0 - pow(1.0 - t, uSharpness));
    } else {
        float g = 1.0 + t, g2 = g * g, g4 = g2 * g2;
        colour = mix(uHorizon, uGround, 1.0 - g4 * g4);
    }
#endif
#ifdef SUN
    float sCos = -dot(dir, uSunDirection);
    float s = max(sCos, 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;
    colour += uSunDisc * (0.25 * (s32 * s32) + 0.12 * (s4 * s2));
    colour = mix(colour, uSunDisc, smoothstep(uSunSize - 0.0004, uSunSize, sCos));
#endif
#ifdef STARS
    if (t > 0.0) {
        // One star at most per cell of a fine grid on the sphere; brightness varies by cell.
        vec3 cell = floor(dir * 260.0);
        float h = hash(cell);
        vec3 centre = (cell + 0.5) / 260.0;
        float d = length(dir - normalize(centre)) * 260.0;
        float star = step(0.985, h) * smoothstep(0.9, 0.1, d) * (0.5 + 0.5 * fract(h * 91.7));
        colour += vec3(star * uStars * smoothstep(0.0, 0.15, t));
    }
#endif
#ifdef MOON
    float m = max(dot(dir, uToMoon), 0.0);
    float m2 = m * m, m4 = m2 * m2, m8 = m4 * m4;
    colour += vec3(0.6, 0.7, 0.9) * uMoon * 0.12 * (m8 * m8 * m8);
    colour = mix(colour, vec3(0.92, 0.93, 0.88), uMoon * smoothstep(0.99955, 0.99965, m));
#endif
    fragColour = vec4(colour, 1.0);
}
)";

// Maps pixels, with the origin at the top left and y down, to clip space, where y points up. With
// uScreen at 800 x 600, (0, 0) becomes (-1, 1) and (800, 600) becomes (1, -1). Neither side of
// uScreen may be zero, as both are divided by.
const char* const kScreenVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Quads arrive cut to their clip rectangles, so nothing here drops pixels.
const char* const kScreenFragment = R"(#version 330 core
precision highp float;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
#ifdef TEXTURED
    fragColour = texture(uTexture, vUv) * vColour;
#else
    fragColour = vColour;  // the plain white texture
#endif
}
)";

}  // namespace engine::glsl
