#pragma once

namespace sw {

// The one set of values that every program drawing into the frame hands from its vertex to its
// fragment shader, all of which its fragment shader reads, whatever it needs. Mesa's software
// renderer generates a triangle set-up function with LLVM for each distinct set of fragment
// inputs at its first draw (2 to 4 ms each, kept in no cache), and the first picture waits for
// every one: one set makes it one function. A program fills what it does not need from its own
// attributes, each filler different from every other output, as the linker merges equal outputs
// and the set would differ again.
//   vColor      the colour
//   vSurface    quads: the uv in xy; meshes: the normal, and in w the track's stripe band
//   vToCamera   meshes: the way from the surface to the camera
//   vCell, vReach, vOutline   outlined glyphs: the glyph's atlas cell, the rim's width in atlas
//               uv and the rim's colour
inline constexpr const char* kFrameVertexOutputs = R"(
out vec4 vColor;
out vec4 vSurface;
out vec3 vToCamera;
flat out vec4 vCell;
flat out vec2 vReach;
flat out vec4 vOutline;
)";

inline constexpr const char* kFrameFragmentInputs = R"(
in vec4 vColor;
in vec4 vSurface;
in vec3 vToCamera;
flat in vec4 vCell;
flat in vec2 vReach;
flat in vec4 vOutline;
// Reads every input and returns 1, costing a pixel no more than a test: a uniform that is never
// set stays 0, which the compiler cannot know.
uniform float uNeverSet;
float ReadAllInputs() {
    if (uNeverSet != 0.0) {
        return dot(vSurface, vSurface) + dot(vToCamera, vToCamera) + dot(vCell, vOutline) +
               dot(vReach, vReach);
    }
    return 1.0;
}
)";

}  // namespace sw
