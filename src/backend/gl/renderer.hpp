#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "backend/gl/character_pose.hpp"
#include "backend/gl/font_atlas.hpp"
#include "backend/gl/mesh_batch.hpp"
#include "backend/gl/mesh_library.hpp"
#include "backend/gl/particle_sim.hpp"
#include "backend/gl/quad_batch.hpp"
#include "backend/gl/ui_pass.hpp"
#include "platform/game_object.hpp"
#include "platform/mesh_renderer.hpp"
#include "platform/text_mesh.hpp"

namespace sw {

class Engine;

class Animator;
class Bomb;
class Gate;
class SkinnedMeshRenderer;
class Wire;

// What the scene data leaves to the renderer: the sky, the track drawn along the collider of
// the object tagged "Track", the ground beside it and the runner's body.
constexpr glm::vec3 kSkyColor{0.62f, 0.80f, 0.96f};
constexpr glm::vec3 kTrackColor{0.95f, 0.90f, 0.82f};
constexpr glm::vec3 kTrackEdgeColor{0.98f, 0.98f, 0.98f};
constexpr glm::vec3 kGroundColor{0.46f, 0.80f, 0.48f};
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Draws a frame of the running scene with OpenGL ES 3 from the engine's render-side state,
// without changing any of it: the main camera (with its shake), mesh renderers, the track, the
// runner's body posed from its animator, then blended sprites, light glows, particles and 3D
// text, and last the screen UI.
class Renderer {
public:
    // Makes the meshes and readies them for drawing, without GL: another thread may construct
    // the renderer while the context is being made.
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Reads the font and lays out its glyphs: no GL, so another thread may do it while the
    // context is being made. Init does it when nobody has. A missing font costs one log line
    // and all text.
    void LoadFont();
    // Needs a current GLES 3 context. The shader programs come from the cache where it holds
    // them, and those compiled are kept in it.
    bool Init(std::string& error, ProgramCache* programs = nullptr);
    void Draw(const Engine& engine, glm::ivec2 framebuffer);

private:
    struct PoseSlot {
        Ref<const Animator> animator;
        PoseTracker tracker;
        glm::vec3 lastPosition{0.f};
        int64_t steppedFrame = -1;  // the game's frame it last stepped in
        bool seen = false;          // by the draw under way
    };
    struct View {
        glm::mat4 viewProjection{1.f};
        glm::vec3 position{0.f};
        glm::vec3 right{1.f, 0.f, 0.f};
        glm::vec3 up{0.f, 1.f, 0.f};
        float pixelsPerUnit = 1.f;          // across the screen, of a thing a unit away
        std::array<glm::vec4, 6> planes{};  // of the view's frustum, facing in
        // Whether a sphere can show: inside the frustum and nearer than the fog's end.
        bool Sees(const glm::vec3& center, float radius) const;
    };

    void UploadFont();
    bool SetUpView(const Engine& engine, glm::vec2 screen, const glm::vec3& extraShake,
                   View& view) const;
    void CollectScene(const Engine& engine, const View& view);
    void CollectObject(const GameObject& object, const Engine& engine, const View& view);
    void AddMesh(int mesh, const MeshRenderer& renderer, const glm::mat4& model, const View& view,
                 float fade);
    void AddTrack(const GameObject& track);
    static float BoundingRadius(const MeshData& mesh, const glm::mat4& model);
    // The mesh, or its simpler version where it looks small enough (see MeshData::simpler).
    int Detailed(int mesh, const glm::vec3& center, float radius, const View& view) const;
    // Where a transform places a model: its position, rotation and lossy scale.
    static glm::mat4 ModelMatrix(const Transform& t);
    // The posed body, its boots and the limp body are in model_drawing.cpp.
    void AddSkinned(const SkinnedMeshRenderer& skinned, const Engine& engine, const View& view);
    PoseSlot& TrackPose(const Animator& animator, const Engine& engine);
    void AddPart(const BodyPart& part, const glm::mat4& model, float distance, const View& view);
    void AddBillboard(const glm::vec3& center, float size, const glm::vec4& color, QuadStyle style,
                      const View& view);
    // The marks of renderer_marks.cpp: what the scene data leaves to the picture.
    // The runner and the bomb, by their components, as FindLandmarks passes their object.
    void NoteRunner(const GameObject& object);
    float FadeFor(const GameObject& object) const;
    void AddShadow(const glm::vec3& at, float radius, float strength);
    void AddGateSign(const Gate& gate, float fade);
    void AddWireSymbol(const Wire& wire, const View& view);
    void NoteBlackGate(const Gate& gate, double now);
    glm::vec3 DangerShake(double now) const;
    void AddDangerFlash(glm::vec2 screen, double now);
    void DrawOnTop(const View& view);
    void DrawMeshes(std::vector<MeshDraw>& draws, bool keepOrder, const View& view);
    // The hills, trees and rocks beside the track (renderer_scenery.cpp), drawn with the
    // opaque meshes.
    void PlaceScenery(const Engine& engine);
    void AddScenery(const View& view);

    MeshLibrary library;
    FontAtlas font;
    bool fontLoadTried = false;
    QuadBatch batch;
    MeshBatch meshes{library};
    GLuint fontTexture = 0;
    QuadBatch groundBatch;  // soft shadows, under everything blended
    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> blended;
    std::vector<MeshDraw> onTopMeshes;
    struct OnTopText {
        const TextMesh* text;
        glm::mat4 place;
    };
    std::vector<OnTopText> onTopTexts;
    std::vector<Ref<const Gate>> usedBlackGates;
    Ref<const Transform> runner;
    Ref<const Bomb> bomb;
    double dangerSince = -1e9;
    std::vector<PoseSlot> poses;
    std::vector<Particle> particles;
    // Found again only when objects have come or gone, so that drawing an object asks for no
    // names: the ground to draw the track on (by its tag), the runner and the bomb (by their
    // components), and mesh ids by name pointer.
    void FindLandmarks(const Engine& engine);
    int MeshId(const char* name);
    size_t objectsSeen = 0;
    Ref<const GameObject> lastObjectSeen;
    Ref<const GameObject> track;
    Ref<const GameObject> sceneryTrack;    // the track the scenery was placed along
    std::vector<MeshDraw> sceneryDraws;    // in world space, distance holding the z
    std::vector<glm::vec4> sceneryBounds;  // each draw's sphere: centre and radius
    struct SceneryMark {
        float z;      // where a stretch of scenery starts along the track
        size_t draw;  // its first draw
    };
    std::vector<SceneryMark> sceneryMarks;
    std::vector<std::pair<const char*, int>> meshIds;
    DrawScratch scratch;
    int cubeMesh = 0;
    glm::vec3 sky = kSkyColor;
};

}  // namespace sw
