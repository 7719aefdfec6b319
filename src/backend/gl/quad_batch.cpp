/*
 * Gathers quads on the CPU and, at Draw, sorts them into runs of one style that go to the driver
 * with one draw call a run. Outlined glyphs have longer vertices, so they live in a second stream
 * beside the plain one, and a list of quads records each one's style and where its floats start.
 * Draw turns that list into screen boxes, lets the runs object group them, copies the vertices
 * into run order, uploads them to the next buffers of a ring and empties the batch. Init has to
 * succeed first, with a current GL context for it, for Draw and for destruction after it.
 */
#include "backend/gl/quad_batch.hpp"

#include <algorithm>
#include <limits>
#include <span>

#include <glm/gtc/type_ptr.hpp>

#include "backend/gl/gl_program.hpp"

namespace sw {
namespace {

// The last three attributes exist for style 8 alone, which is why the plain stream can leave them
// out. Their locations follow the order of kSizes in MakeBuffers, where entry i feeds location i,
// so the two lists have to change together.
const char* const kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
// An outlined glyph's cell, reach and rim colour. The other styles pass stand-ins made of their
// own inputs, which they read to no effect (see ReadOutlineInputs).
flat out vec4 vCell;
flat out vec2 vReach;
flat out vec4 vOutline;
#if STYLE == 8
layout(location = 3) in vec4 aCell;
layout(location = 4) in vec2 aReach;
layout(location = 5) in vec4 aOutline;
#endif
void main() {
    vUv = aUv;
    vColor = aColor;
#if STYLE == 8
    vCell = aCell;
    vReach = aReach;
    vOutline = aOutline;
#else
    // Each unlike every other output, which the linker would merge.
    vCell = aColor * 0.5;
    vReach = aUv * 0.5;
    vOutline = aColor * 0.25;
#endif
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// One program per style, chosen by STYLE: 0 solid, 1 glyph from the font atlas, 2 soft glow,
// 3 disc, 4 cross, 5 vignette, 6 symbol, 7 sky, 8 outlined glyph. Separate programs keep a plain
// panel from paying for texture reads and the shapes' arithmetic, which the software renderer would
// do for every pixel.
const char* const kFragmentShader = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uFont;
out vec4 outColor;
flat in vec4 vCell;
flat in vec2 vReach;
flat in vec4 vOutline;
#if STYLE == 8
// The glyph's coverage at uv; nothing outside its own cell, so that its neighbours in the
// atlas never show through the grown quad.
float Tap(vec2 uv) {
    vec2 inside = step(vCell.xy, uv) * step(uv, vCell.zw);
    return texture(uFont, uv).r * inside.x * inside.y;
}
#endif
// 1 for any uv. Styles that need less than all of vUv and vColor still read all of them: the
// software driver generates a triangle set-up function for each set of inputs that programs
// read, at the first draw of each, and the first picture waits for every one.
float ReadAllOfUv() {
    return min(1.0, 1.0 + abs(vUv.x) + abs(vUv.y));
}
// 1, having read the outlined glyph's inputs, for the same reason; a uniform that is never set
// stays 0, which the compiler cannot know, and spares the pixels the reading.
uniform float uNeverSet;
float ReadOutlineInputs() {
    if (uNeverSet != 0.0) {
        return dot(vCell, vOutline) + dot(vReach, vReach);
    }
    return 1.0;
}
void main() {
    vec2 p = vUv * 2.0 - 1.0;
    float alpha = 1.0;
#if STYLE == 0
    alpha = ReadAllOfUv();
#elif STYLE == 1
    alpha = texture(uFont, vUv).r;
#elif STYLE == 2
    alpha = pow(max(1.0 - length(p), 0.0), 2.0);
#elif STYLE == 3
    alpha = 1.0 - smoothstep(0.8, 1.0, length(p));
#elif STYLE == 4
    float bar = min(abs(p.x - p.y), abs(p.x + p.y));
    alpha = (1.0 - smoothstep(0.25, 0.35, bar)) * step(max(abs(p.x), abs(p.y)), 0.9);
#elif STYLE == 5
    alpha = smoothstep(0.55, 1.35, length(p * vec2(1.0, 0.8)));
#elif STYLE == 6
    // Each shape as a signed distance (negative inside), smoothed over one pixel.
    float shape = floor(vUv.x * 0.5);
    p = vec2(vUv.x - 2.0 * shape, vUv.y) * 2.0 - 1.0;
    float d;
    if (shape < 0.5) {  // circle
        d = length(p) - 0.72;
    } else if (shape < 1.5) {  // triangle, point up
        vec2 q = vec2(abs(p.x), p.y + 0.2);
        d = max(q.x * 0.866 + q.y * 0.5, -q.y) - 0.5;
    } else if (shape < 2.5) {  // square
        d = max(abs(p.x), abs(p.y)) - 0.62;
    } else if (shape < 3.5) {  // diamond
        d = (abs(p.x) + abs(p.y)) * 0.7071 - 0.6;
    } else if (shape < 4.5) {  // skull over crossed bones
        vec2 a = abs(p);
        float bones = abs(a.x - a.y) * 0.7071 - 0.09;
        bones = max(bones, max(a.x, a.y) - 0.86);
        float ends = length(vec2(a.x, a.y) - vec2(0.84, 0.84)) - 0.14;
        float head = length(p - vec2(0.0, 0.14)) - 0.56;
        float jaw = max(abs(p.x) - 0.3, abs(p.y + 0.42) - 0.2);
        float skull = min(head, jaw);
        // A clear gap keeps the skull apart from the bones behind it.
        bones = max(min(bones, ends), 0.08 - skull);
        float eyes = length(vec2(abs(p.x) - 0.22, p.y - 0.12)) - 0.15;
        float nose = max(abs(p.x) - 0.06, abs(p.y + 0.14) - 0.08);
        float teeth = max(abs(fract(p.x * 5.0 + 0.5) - 0.5) - 0.12, abs(p.y + 0.52) - 0.1);
        skull = max(skull, -min(eyes, min(nose, max(teeth, abs(p.x) - 0.26))));
        d = min(skull, bones);
    } else if (shape < 5.5) {  // gear
        float angle = atan(p.y, p.x);
        float teeth = smoothstep(-0.3, 0.3, cos(angle * 8.0));
        d = max(length(p) - (0.62 + 0.24 * teeth), 0.26 - length(p));
    } else if (shape < 6.5) {  // tick
        vec2 a = p - vec2(-0.55, 0.05), b = vec2(-0.2, -0.35) - vec2(-0.55, 0.05);
        float s1 = length(a - b * clamp(dot(a, b) / dot(b, b), 0.0, 1.0));
        vec2 c = p - vec2(-0.2, -0.35), e = vec2(0.6, 0.5) - vec2(-0.2, -0.35);
        float s2 = length(c - e * clamp(dot(c, e) / dot(e, e), 0.0, 1.0));
        d = min(s1, s2) - 0.16;
    } else {  // cross
        vec2 a = abs(p);
        d = max(abs(a.x - a.y) * 0.7071 - 0.16, max(a.x, a.y) - 0.7);
    }
    float w = max(fwidth(d), 1e-4);
    alpha = 1.0 - smoothstep(-w, w, d);
#elif STYLE == 7
    vec3 zenith = vec3(0.23, 0.52, 0.92);
    // The sky is given opaque.
    outColor = vec4(mix(vColor.rgb, zenith, pow(clamp(vUv.y, 0.0, 1.0), 0.8)),
                    vColor.a * ReadAllOfUv() * ReadOutlineInputs());
    return;
#elif STYLE == 8
    // The rim is the glyph seen from eight points around, blended over each other as copies
    // would be, and the glyph over its rim: one colour and alpha for the lot.
    const vec2 kAround[8] = vec2[8](vec2(1.0, 0.0), vec2(0.7071, 0.7071), vec2(0.0, 1.0),
                                    vec2(-0.7071, 0.7071), vec2(-1.0, 0.0),
                                    vec2(-0.7071, -0.7071), vec2(0.0, -1.0),
                                    vec2(0.7071, -0.7071));
    float bare = 1.0;
    for (int i = 0; i < 8; ++i) {
        bare *= 1.0 - vOutline.a * Tap(vUv + kAround[i] * vReach);
    }
    float fill = vColor.a * Tap(vUv);
    float rim = (1.0 - bare) * (1.0 - fill);
    alpha = fill + rim;
    if (alpha < 0.004) {
        discard;
    }
    outColor = vec4((vColor.rgb * fill + vOutline.rgb * rim) / alpha, alpha);
    return;
#endif
    alpha *= ReadOutlineInputs();
#if STYLE != 0
    if (alpha * vColor.a < 0.004) {
        discard;
    }
#endif
    outColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

}  // namespace

// GL never hands out zero as a vertex array name, so a zero here means MakeBuffers has not run,
// and the destructor then makes no GL call.
QuadBatch::~QuadBatch() {
    if (ring[0].plain.vao == 0) {
        return;
    }
    for (const Buffer& buffer : ring) {
        // The braces copy the two streams, which does no harm: a stream's vao and vbo are plain GL
        // names, and deleting through a copy frees the same objects.
        for (const Stream& stream : {buffer.plain, buffer.outlined}) {
            glDeleteBuffers(1, &stream.vbo);
            glDeleteVertexArrays(1, &stream.vao);
        }
    }
    glDeleteBuffers(1, &indexBuffer);
    // Borrowed programs belong to another batch, which deletes them itself. That batch has to
    // outlive this one, since the pointer leads into its array.
    if (programs != &ownPrograms) {
        return;
    }
    for (const Program& program : ownPrograms) {
        glDeleteProgram(program.id);
    }
}

// With programsOf set, nothing is compiled and the call cannot fail. It copies that batch's
// pointer rather than the address of its array, so borrowing from a borrower still leads to the
// batch that built the programs. A failed build returns before any buffer is made.
bool QuadBatch::Init(std::string& error, QuadBatch* programsOf, ProgramCache* programCache) {
    if (programsOf != nullptr) {
        programs = programsOf->programs;
    } else if (!BuildPrograms(error, programCache)) {
        return false;
    }
    MakeBuffers();
    return true;
}

// The loop index is at once the STYLE value and the place in the array, and Draw picks a program
// by the quad style's number. The QuadStyle values, the STYLE branches in the shader and the
// array's size therefore have to agree.
bool QuadBatch::BuildPrograms(std::string& error, ProgramCache* cache) {
    for (size_t style = 0; style < ownPrograms.size(); ++style) {
        // GLSL wants #version ahead of everything else, so the header goes in front. It has no
        // line break at its end: the one that opens each shader string ends the #define line.
        const std::string header = "#version 300 es\n#define STYLE " + std::to_string(style);
        const std::string vertex = header + kVertexShader;
        const std::string fragment = header + kFragmentShader;
        Program& program = ownPrograms[style];
        program.id = BuildProgram(vertex.c_str(), fragment.c_str(), error, cache);
        if (program.id == 0) {
            return false;
        }
        program.viewProjection = glGetUniformLocation(program.id, "uViewProjection");
        // The font is always on the first texture unit: told once, not at every draw, and
        // after the build, since a program loaded from a binary has its uniforms reset.
        glUseProgram(program.id);
        // glUniform1i acts on the program in use, hence the glUseProgram before it. In a style
        // that never samples the font the location may be -1, which GL silently ignores.
        glUniform1i(glGetUniformLocation(program.id, "uFont"), 0);
    }
    glUseProgram(0);
    return true;
}

// Sets up layouts but no vertex storage, which Upload allocates when there is data.
void QuadBatch::MakeBuffers() {
    // Interleaves the attributes: the plain sizes 3, 2, 4 start at floats 0, 3 and 5, bytes 0, 12
    // and 20, of a 9-float vertex. The vbo has to be bound before glVertexAttribPointer, which
    // records the buffer bound at that moment. The vertex array is left bound on return for the
    // caller.
    const auto make = [](Stream& stream, std::span<const int> sizes, int floatsPerVertex) {
        glGenVertexArrays(1, &stream.vao);
        glGenBuffers(1, &stream.vbo);
        glBindVertexArray(stream.vao);
        glBindBuffer(GL_ARRAY_BUFFER, stream.vbo);
        const GLsizei stride = floatsPerVertex * static_cast<GLsizei>(sizeof(float));
        int offset = 0;
        for (GLuint i = 0; i < sizes.size(); ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            offset += sizes[i];
        }
    };
    // Position, uv, colour; then an outlined glyph's cell, reach and outline colour.
    constexpr int kSizes[] = {3, 2, 4, 4, 2, 4};
    glGenBuffers(1, &indexBuffer);
    for (Buffer& buffer : ring) {
        make(buffer.plain, std::span(kSizes, 3), kFloatsPerVertex);
        // The element buffer binding is part of the vertex array's state, so it is made once for
        // each array while that array is still bound from make.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        make(buffer.outlined, kSizes, kFloatsPerOutlinedVertex);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    }
    glBindVertexArray(0);
}

// Has to run before the quad's floats are added, because the stream's present size becomes the
// quad's start. The offset counts floats within the style's own stream: after one plain quad of 36
// floats, the next plain quad starts at 36, while a first outlined glyph starts at 0. Offsets stay
// good when the vector reallocates.
void QuadBatch::Append(QuadStyle style) {
    const std::vector<float>& stream =
        style == QuadStyle::OutlinedText ? outlinedVertices : vertices;
    quads.push_back({style, static_cast<int>(stream.size())});
}

// Corners go around the quad, starting at uvMin, with uvMax opposite; the shared indices cut it
// along that diagonal. The floats go to the plain stream whatever the style, so OutlinedText must
// come through AddOutlinedGlyph instead, or its offset would point into the wrong stream.
void QuadBatch::Add(const std::array<glm::vec3, 4>& corners, glm::vec2 uvMin, glm::vec2 uvMax,
                    const glm::vec4& color, QuadStyle style) {
    Append(style);
    const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3& p = corners[i];
        vertices.insert(vertices.end(),
                        {p.x, p.y, p.z, uvs[i].x, uvs[i].y, color.x, color.y, color.z, color.w});
    }
}

// The uv range covers the whole quad, grown to make room for the rim, while the cell bounds what
// the shader may sample. Reach is the rim's distance in uv units. Cell, reach and outline are
// repeated at all four corners because the shader takes them flat, from a single vertex.
void QuadBatch::AddOutlinedGlyph(const std::array<glm::vec3, 4>& corners, glm::vec2 uvMin,
                                 glm::vec2 uvMax, glm::vec2 cellMin, glm::vec2 cellMax,
                                 glm::vec2 reach, const glm::vec4& color,
                                 const glm::vec4& outline) {
    Append(QuadStyle::OutlinedText);
    const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3& p = corners[i];
        outlinedVertices.insert(outlinedVertices.end(),
                                {p.x, p.y, p.z, uvs[i].x, uvs[i].y, color.x, color.y, color.z,
                                 color.w, cellMin.x, cellMin.y, cellMax.x, cellMax.y, reach.x,
                                 reach.y, outline.x, outline.y, outline.z, outline.w});
    }
}

void QuadBatch::AddRect(glm::vec2 min, glm::vec2 max, const glm::vec4& color, QuadStyle style,
                        glm::vec2 uvMin, glm::vec2 uvMax) {
    Add({glm::vec3(min, 0.f), {max.x, min.y, 0.f}, glm::vec3(max, 0.f), {min.x, max.y, 0.f}}, uvMin,
        uvMax, color, style);
}

void QuadBatch::Upload(Stream& stream, const std::vector<float>& data) {
    if (data.empty()) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, stream.vbo);
    const size_t bytes = data.size() * sizeof(float);
    // Grown in doublings and refilled in place, so a steady frame reallocates nothing.
    if (bytes > stream.bytes) {
        // Here stream.bytes is the capacity, not the amount in use. With room for ten plain quads,
        // 1440 bytes, an eleventh needs 1584 and the buffer grows to 2880. Data beyond twice the
        // old capacity gets exactly its own size.
        stream.bytes = std::max(bytes, stream.bytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream.bytes), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

// The box is in normalised device coordinates, the same units as margin. It starts inside out, so
// the first corner sets both ends.
ScreenBox QuadBatch::BoxOf(const Quad& quad, const glm::mat4& viewProjection,
                           glm::vec2 margin) const {
    const bool outlined = quad.style == QuadStyle::OutlinedText;
    const float* first = (outlined ? outlinedVertices : vertices).data() + quad.at;
    const int stride = outlined ? kFloatsPerOutlinedVertex : kFloatsPerVertex;
    ScreenBox box{glm::vec2(std::numeric_limits<float>::max()),
                  glm::vec2(std::numeric_limits<float>::lowest())};
    for (int vertex = 0; vertex < 4; ++vertex) {
        const float* p = first + vertex * stride;
        const glm::vec4 clip = viewProjection * glm::vec4(p[0], p[1], p[2], 1.f);
        // A corner at or behind the eye has no meaningful place on the screen after the division.
        // Written as a negation, the test also catches a NaN, which compares false with
        // everything.
        if (!(clip.w > 1e-6f)) {
            return ScreenBox::Everything();
        }
        const glm::vec2 at = glm::vec2(clip) / clip.w;
        box.min = glm::min(box.min, at - margin);
        box.max = glm::max(box.max, at + margin);
    }
    return box;
}

void QuadBatch::Order() {
    orderedVertices.clear();
    orderedOutlinedVertices.clear();
    runStarts.clear();
    for (const QuadRuns::Run& run : runs.runs()) {
        const bool outlined = static_cast<QuadStyle>(run.style) == QuadStyle::OutlinedText;
        const std::vector<float>& from = outlined ? outlinedVertices : vertices;
        std::vector<float>& to = outlined ? orderedOutlinedVertices : orderedVertices;
        const int floats = 4 * (outlined ? kFloatsPerOutlinedVertex : kFloatsPerVertex);
        // Kept in step with runs.runs(), and counted in vertices of the run's own stream. It has
        // to be taken before the copy: with three plain quads already there, 4 * 108 / 36 gives
        // vertex 12.
        runStarts.push_back(4 * static_cast<GLint>(to.size()) / floats);
        for (int quad = run.first; quad >= 0; quad = runs.next(quad)) {
            const auto start = from.begin() + quads[static_cast<size_t>(quad)].at;
            to.insert(to.end(), start, start + floats);
        }
    }
}

// The index pattern depends on a quad's number alone, so both streams and all the ring's buffers
// can share it, and it is rebuilt just when it must grow. Quad 2 gets 8, 9, 10, 8, 10, 11.
void QuadBatch::ShareIndices(size_t quadCount) {
    if (quadCount <= indexedQuads) {
        return;
    }
    // Grown in doublings, so a steady frame reallocates nothing.
    indexedQuads = std::max(quadCount, 2 * indexedQuads);
    indices.clear();
    for (size_t quad = 0; quad < indexedQuads; ++quad) {
        const GLuint first = static_cast<GLuint>(4 * quad);
        for (GLuint corner : {0u, 1u, 2u, 0u, 2u, 3u}) {
            indices.push_back(first + corner);
        }
    }
    // Bound to every stream's vertex array, so the name is bound here through one of them.
    glBindVertexArray(ring[0].plain.vao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
}

// Sets no blend or depth state, so the caller's applies. An empty batch returns without touching
// GL or moving the ring on.
void QuadBatch::Draw(const glm::mat4& viewProjection, GLuint fontTexture) {
    if (quads.empty()) {
        return;
    }
    // Two pixels, so that quads sharing an edge pixel keep their order.
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Device coordinates span 2 across the viewport, so two pixels are 4 / width: 0.005 at 800
    // wide. The lower bound of 1 avoids a division by zero.
    const glm::vec2 margin = 4.f / glm::max(glm::vec2(viewport[2], viewport[3]), glm::vec2(1.f));
    runs.Clear();
    for (const Quad& quad : quads) {
        // Quads go in one by one in list order, because Order takes the numbers that come back
        // from runs as indices into quads.
        runs.Add(static_cast<int>(quad.style), BoxOf(quad, viewProjection, margin));
    }
    Order();
    // The count of all quads is enough for either stream, since the two split them between them.
    ShareIndices(quads.size());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    // Moving to other buffers at each draw keeps the upload from writing over vertices the GPU may
    // still be reading for the draw before.
    Buffer& buffer = ring[next];
    next = (next + 1) % kRing;
    Upload(buffer.plain, orderedVertices);
    Upload(buffer.outlined, orderedOutlinedVertices);
    for (size_t i = 0; i < runs.runs().size(); ++i) {
        const QuadRuns::Run& run = runs.runs()[i];
        const QuadStyle style = static_cast<QuadStyle>(run.style);
        Program& program = (*programs)[static_cast<size_t>(run.style)];
        glBindVertexArray(style == QuadStyle::OutlinedText ? buffer.outlined.vao
                                                           : buffer.plain.vao);
        glUseProgram(program.id);
        // A program keeps its uniforms between passes: the driver would take a value given
        // again as new, and upload the program's constants once more.
        if (!program.given || program.viewProjectionGiven != viewProjection) {
            glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            // The record sits with the program, not the batch, so batches that share programs see
            // each other's changes and do not skip an upload they need.
            program.viewProjectionGiven = viewProjection;
            program.given = true;
        }
        // Each quad's two triangles share its corners through the shared indices.
        const GLuint first = static_cast<GLuint>(runStarts[i]);
        // The last vertex is inclusive. A run of three quads from vertex 12 covers 12 to 23 and
        // reads 18 indices from index 18, which is byte 72.
        const GLuint last = first + static_cast<GLuint>(4 * run.count) - 1;
        glDrawRangeElements(GL_TRIANGLES, first, last, 6 * run.count, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>((first / 4) * 6 * sizeof(GLuint)));
    }
    glBindVertexArray(0);
    // The offsets in quads point into these two vectors, so all three are emptied together.
    // Clearing keeps their capacity for the next frame.
    vertices.clear();
    outlinedVertices.clear();
    quads.clear();
}

}  // namespace sw
