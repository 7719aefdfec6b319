/*
 * Gathers coloured quads as triangles in a CPU-side list and draws them all with one program and
 * one draw call. Init has to succeed with a GL context current before Draw is of use. Add and
 * AddRect only append floats to the shared list; Draw uploads it, draws it and empties it for the
 * next round. A style number in each vertex picks the shape in the fragment shader, so boxes,
 * glyphs and glows can share a batch and are drawn in the order they were added.
 */
#include "backend/desktop/quad_batch.hpp"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "backend/desktop/gl_program.hpp"

namespace sw {
namespace {

// The style arrives as a float like the rest of the vertex. Adding 0.5 before the cast rounds it,
// so 2.9999 still becomes 3, and flat keeps it from being interpolated.
const char* const kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aStyle;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
flat out int vStyle;
void main() {
    vUv = aUv;
    vColor = aColor;
    vStyle = int(aStyle + 0.5);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Styles: 0 solid, 1 glyph from the font atlas, 2 soft glow, 3 disc, 4 cross, 5 vignette.
const char* const kFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
flat in int vStyle;
uniform sampler2D uFont;
out vec4 outColor;
void main() {
    vec2 p = vUv * 2.0 - 1.0;
    float r = length(p);
    float alpha = 1.0;
    if (vStyle == 1) {
        alpha = texture(uFont, vUv).r;
    } else if (vStyle == 2) {
        alpha = pow(max(1.0 - r, 0.0), 2.0);
    } else if (vStyle == 3) {
        alpha = 1.0 - smoothstep(0.8, 1.0, r);
    } else if (vStyle == 4) {
        float bar = min(abs(p.x - p.y), abs(p.x + p.y));
        alpha = (1.0 - smoothstep(0.25, 0.35, bar)) * step(max(abs(p.x), abs(p.y)), 0.9);
    } else if (vStyle == 5) {
        alpha = smoothstep(0.55, 1.35, length(p * vec2(1.0, 0.8)));
    }
    if (alpha * vColor.a < 0.004) {
        discard;
    }
    outColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

}  // namespace

// A program of 0 means Init never got as far as making the buffers, so no GL call is made.
// Otherwise the context must still be current here.
QuadBatch::~QuadBatch() {
    if (program == 0) {
        return;
    }
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
}

bool QuadBatch::Init(std::string& error) {
    program = BuildProgram(kVertexShader, kFragmentShader, error);
    if (program == 0) {
        return false;
    }
    viewProjectionLocation = glGetUniformLocation(program, "uViewProjection");
    fontLocation = glGetUniformLocation(program, "uFont");
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    // Floats per attribute, in the order of the shader's locations and of the values Add writes.
    // They start at floats 0, 3, 5 and 9 and sum to 10, which kFloatsPerVertex has to match.
    const int sizes[] = {3, 2, 4, 1};
    int offset = 0;
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += sizes[i];
    }
    glBindVertexArray(0);
    return true;
}

void QuadBatch::Add(const std::array<glm::vec3, 4>& corners, glm::vec2 uvMin, glm::vec2 uvMax,
                    const glm::vec4& color, QuadStyle style) {
    const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    const float styleValue = static_cast<float>(style);
    // Two triangles sharing the diagonal from corner 0 to corner 2, so the corners must be given
    // in order around the quad.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        const glm::vec3& p = corners[i];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, uvs[i].x, uvs[i].y, color.x, color.y,
                                         color.z, color.w, styleValue});
    }
}

void QuadBatch::AddRect(glm::vec2 min, glm::vec2 max, const glm::vec4& color, QuadStyle style,
                        glm::vec2 uvMin, glm::vec2 uvMax) {
    Add({glm::vec3(min, 0.f), {max.x, min.y, 0.f}, glm::vec3(max, 0.f), {min.x, max.y, 0.f}},
        uvMin, uvMax, color, style);
}

void QuadBatch::Draw(const glm::mat4& viewProjection, GLuint fontTexture) {
    if (vertices.empty()) {
        return;
    }
    glUseProgram(program);
    glUniformMatrix4fv(viewProjectionLocation, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glUniform1i(fontLocation, 0);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const size_t bytes = vertices.size() * sizeof(float);
    // Grown in doublings and refilled in place, so a steady frame reallocates nothing.
    if (bytes > bufferBytes) {
        // One quad takes 6 × 10 floats, 240 bytes. If the buffer holds 480 bytes and three quads
        // need 720, it grows to 960.
        bufferBytes = std::max(bytes, bufferBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferBytes), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / kFloatsPerVertex));
    glBindVertexArray(0);
    // Clearing keeps the vector's capacity, so the next batch can fill it without allocating.
    vertices.clear();
}

}  // namespace sw
