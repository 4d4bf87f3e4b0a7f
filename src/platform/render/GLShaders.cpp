#include "platform/render/GLShaders.h"

namespace engine::glsl {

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
    vColour = aColour;
    vLight = uLightMatrix * world;
    gl_Position = uViewProjection * world;
}
)";

const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightMatrix;
void main() { gl_Position = uLightMatrix * (aModel * vec4(aPosition, 1.0)); }
)";

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

const char* const kSceneFragment = R"(#version 330 core
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
in vec4 vLight;

uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform bool uShadowOn;
uniform int uKind;          // 0 lit, 1 unlit, 2 emissive, 3 soft particle
uniform vec4 uColour;
uniform vec3 uEmission;
uniform float uWetness;
uniform float uGloss;
uniform bool uSpecular;
uniform vec3 uEye;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform bool uFogOn;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
uniform int uLightCount;
uniform vec3 uLightPosition[8];
uniform vec3 uLightColour[8];
uniform float uLightRange[8];

out vec4 fragColour;

vec3 toLinear(vec3 c) { return pow(c, vec3(2.2)); }
vec3 toDisplay(vec3 c) { return pow(c, vec3(1.0 / 2.2)); }

// 1 lit by the sun .. 0 in shadow; four taps soften the edge. Outside the map: lit.
float sunLight(float ndl) {
    if (!uShadowOn) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = mix(0.0025, 0.0006, ndl);
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float lit = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 o = (vec2(i & 1, i >> 1) - 0.5) * texel * 1.5;
        lit += texture(uShadowMap, vec3(p.xy + o, p.z - bias));
    }
    return lit * 0.25;
}

void main() {
    vec4 tex = texture(uTexture, vUv);
    vec4 base = tex * vColour * uColour;
    if (uKind == 3) {
        float r = length(vUv * 2.0 - 1.0);
        base.a *= smoothstep(1.0, 0.35, r);
    }
    if (base.a < 0.003) discard;
    vec3 albedo = toLinear(base.rgb);
    vec3 colour;
    if (uKind == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 l = -normalize(uSunDirection);
        vec3 v = normalize(uEye - vWorld);
        float wet = clamp(uWetness, 0.0, 1.0);
        albedo *= mix(1.0, 0.45, wet);  // soaked surfaces look darker
        float ndl = max(dot(n, l), 0.0);
        float shade = ndl > 0.0 ? sunLight(ndl) : 1.0;
        ndl *= shade;
        vec3 hemi = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 diffuse = uSunColour * ndl + hemi;
        for (int i = 0; i < uLightCount; ++i) {
            vec3 d = uLightPosition[i] - vWorld;
            float dist = length(d);
            float att = clamp(1.0 - dist / uLightRange[i], 0.0, 1.0);
            diffuse += uLightColour[i] * att * att * max(dot(n, d / max(dist, 1e-4)), 0.0);
        }
        colour = albedo * diffuse;
        if (uSpecular) {
            float gloss = mix(uGloss, 0.95, wet);
            float shininess = exp2(gloss * 10.0 + 1.0);
            vec3 h = normalize(l + v);
            float strength = (0.04 + 0.9 * wet) * (shininess + 8.0) / 25.0;
            colour += uSunColour * pow(max(dot(n, h), 0.0), shininess) * strength * ndl;
            float fresnel = pow(1.0 - max(dot(n, v), 0.0), 5.0);
            colour += uAmbientSky * fresnel * wet * 0.5;  // wet roads mirror the sky at grazing angles
        }
    } else if (uKind == 2) {
        colour = albedo * 0.2 + uEmission;
    } else {
        colour = albedo;
    }
    vec3 display = toDisplay(max(colour, vec3(0.0)));
    if (uFogOn) {
        float f = clamp((length(uEye - vWorld) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
        display = mix(display, uFogColour, f * (uKind == 2 ? 0.6 : 1.0));
    }
    fragColour = vec4(display, base.a);
}
)";

const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    // One triangle covering the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;  // rotation-only view, so the camera's position does not matter
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uSharpness;
uniform vec3 uSunDirection;
uniform vec3 uSunDisc;
uniform float uSunSize;
uniform bool uGradient;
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
    vec4 p = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w);
    float t = dir.y;
    vec3 colour;
    if (!uGradient) colour = uHorizon;
    else if (t >= 0.0) colour = mix(uHorizon, uZenith, 1.0 - pow(1.0 - t, uSharpness));
    else colour = mix(uHorizon, uGround, 1.0 - pow(1.0 + t, 8.0));
    float s = dot(dir, -normalize(uSunDirection));
    if (uSunSize < 1.0) {
        colour += uSunDisc * (0.25 * pow(max(s, 0.0), 64.0) + 0.12 * pow(max(s, 0.0), 6.0));
        colour = mix(colour, uSunDisc, smoothstep(uSunSize - 0.0004, uSunSize, s));
    }
    if (uStars > 0.0 && t > 0.0) {
        // One star at most per cell of a fine grid on the sphere; brightness varies by cell.
        vec3 cell = floor(dir * 260.0);
        float h = hash(cell);
        vec3 centre = (cell + 0.5) / 260.0;
        float d = length(dir - normalize(centre)) * 260.0;
        float star = step(0.985, h) * smoothstep(0.9, 0.1, d) * (0.5 + 0.5 * fract(h * 91.7));
        colour += vec3(star * uStars * smoothstep(0.0, 0.15, t));
    }
    if (uMoon > 0.0) {
        float m = dot(dir, normalize(uToMoon));
        colour += vec3(0.6, 0.7, 0.9) * uMoon * 0.12 * pow(max(m, 0.0), 24.0);
        colour = mix(colour, vec3(0.92, 0.93, 0.88), uMoon * smoothstep(0.99955, 0.99965, m));
    }
    fragColour = vec4(colour, 1.0);
}
)";

const char* const kScreenVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aClip;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
out vec4 vClip;
void main() {
    vUv = aUv;
    vColour = aColour;
    vClip = aClip;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kScreenFragment = R"(#version 330 core
precision highp float;
in vec2 vUv;
in vec4 vColour;
in vec4 vClip;
uniform sampler2D uTexture;
uniform vec2 uScreen;
out vec4 fragColour;
void main() {
    vec2 p = vec2(gl_FragCoord.x, uScreen.y - gl_FragCoord.y);
    if (p.x < vClip.x || p.y < vClip.y || p.x >= vClip.z || p.y >= vClip.w) discard;
    fragColour = texture(uTexture, vUv) * vColour;
}
)";

}  // namespace engine::glsl
