#include "backend/gl/renderer.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "backend/gl/streaks.hpp"
#include "backend/gl/symbol_quads.hpp"
#include "backend/gl/text_quads.hpp"
#include "backend/gl/ui_pass.hpp"
#include "bomb/bomb.hpp"
#include "bomb/wire.hpp"
#include "content/runner_rig.hpp"
#include "platform/animator.hpp"
#include "platform/camera.hpp"
#include "platform/camera_shake.hpp"
#include "platform/engine.hpp"
#include "platform/mesh_renderer.hpp"
#include "platform/particle_system.hpp"
#include "platform/physics.hpp"
#include "platform/skinned_mesh_renderer.hpp"
#include "platform/text_mesh.hpp"
#include "platform/ui.hpp"
#include "runner/player_movement.hpp"
#include "track/collectible.hpp"
#include "track/gate.hpp"
#include "track/torch.hpp"

namespace sw {
namespace {

// A light shows as a soft glow this wide per unit of range, never quite opaque.
constexpr float kGlowPerRange = 0.16f;
constexpr glm::vec3 kDefusedColor{0.12f, 0.62f, 0.25f};
constexpr float kGlowAlpha = 0.8f;
constexpr float kWordSpriteSize = 0.45f;
constexpr float kGroundDistance = 1e9f;
constexpr float kGroundHalfWidth = 80.f;
constexpr float kGroundMargin = 150.f;
constexpr float kEdgeWidth = 0.18f;
constexpr float kEdgeHeight = 0.1f;
// Where the meshes' fog (mesh_batch.cpp) has hidden everything.
constexpr float kFogEnd = 160.f;

glm::mat4 BoxMatrix(const glm::vec3& center, const glm::vec3& size) {
    return glm::scale(glm::translate(glm::mat4(1.f), center), size);
}

// Components are final classes, so comparing type ids finds each kind in one step.
template <typename T>
const T* As(const Component& component) {
    return component.Is<T>() ? static_cast<const T*>(&component) : nullptr;
}

// Where an effect sits in the scene and when it started, mixed into a seed: the same in every
// run of the same game, unlike anything counted across runs, so screenshots repeat exactly.
uint32_t ParticleSeed(const ParticleSystem& system) {
    uint32_t hash = 2166136261u;
    const auto mix = [&hash](uint32_t value) { hash = (hash ^ value) * 16777619u; };
    for (const Transform* t = &system.transform(); t != nullptr; t = t->parent()) {
        for (char c : t->gameObject().name) {
            mix(static_cast<unsigned char>(c));
        }
        mix(static_cast<uint32_t>(t->GetSiblingIndex()));
    }
    const double start = system.playStartTime();
    uint64_t bits = 0;
    std::memcpy(&bits, &start, sizeof bits);
    mix(static_cast<uint32_t>(bits));
    mix(static_cast<uint32_t>(bits >> 32));
    return hash;
}

bool Drawable(const Component& component) {
    return component.IsAlive() && component.enabled();
}

}  // namespace

Renderer::~Renderer() {
    if (fontTexture != 0) {
        glDeleteTextures(1, &fontTexture);
    }
}

bool Renderer::Init(std::string& error, ProgramCache* programs) {
    if (!meshes.Init(error, programs) || !batch.Init(error, nullptr, programs) ||
        !groundBatch.Init(error, &batch)) {
        return false;
    }
    if (!fontLoadTried) {
        LoadFont();
    }
    UploadFont();
    cubeMesh = library.Find("cube");
    return true;
}

#if SNIPWIRE_BAKED_FONT
// Baked into the program when it is built, where there is no font file to read.
extern const unsigned char kBakedFont[];
extern const size_t kBakedFontSize;
#endif

void Renderer::LoadFont() {
    fontLoadTried = true;
    std::string error;
#if SNIPWIRE_BAKED_FONT
    if (!font.LoadBaked({kBakedFont, kBakedFontSize})) {
        error = "the baked font atlas is damaged";
#else
    if (!font.Load(kFontPath, error)) {
#endif
        std::fprintf(stderr, "snipwire: %s; text is not drawn\n", error.c_str());
    }
}

void Renderer::UploadFont() {
    if (!font.loaded()) {
        return;
    }
    fontTexture = UploadFontTexture(font);
}

bool Renderer::SetUpView(const Engine& engine, glm::vec2 screen, const glm::vec3& extraShake,
                         View& view) const {
    const Camera* camera = Camera::main(engine);
    if (camera == nullptr) {
        return false;
    }
    const Transform& t = camera->transform();
    glm::vec3 position = t.position();
    glm::quat rotation = t.rotation();
    if (const CameraShake* shake = camera->GetComponent<CameraShake>();
        shake != nullptr && shake->enabled()) {
        position += rotation * shake->positionOffset;
        rotation = rotation * QuatFromEuler(shake->angleOffset);
    }
    position += rotation * extraShake;
    // The camera looks along its +z, as does a left-handed projection.
    const glm::mat4 pose = glm::translate(glm::mat4(1.f), position) * glm::mat4_cast(rotation);
    const glm::mat4 projection =
        glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), screen.x / screen.y,
                              camera->nearClipPlane, camera->farClipPlane);
    view.viewProjection = projection * glm::inverse(pose);
    const glm::mat4 m = glm::transpose(view.viewProjection);
    for (int i = 0; i < 3; ++i) {
        view.planes[static_cast<size_t>(2 * i)] = m[3] + m[i];
        view.planes[static_cast<size_t>(2 * i + 1)] = m[3] - m[i];
    }
    view.position = position;
    view.pixelsPerUnit = 0.5f * screen.y * projection[1][1];
    view.right = rotation * glm::vec3(1.f, 0.f, 0.f);
    view.up = rotation * glm::vec3(0.f, 1.f, 0.f);
    return true;
}

void Renderer::Draw(const Engine& engine, glm::ivec2 framebuffer) {
    const glm::vec2 screen = glm::max(glm::vec2(framebuffer), glm::vec2(1.f));
    const glm::mat4 flat = glm::ortho(0.f, screen.x, 0.f, screen.y, -1.f, 1.f);
    glViewport(0, 0, framebuffer.x, framebuffer.y);
    const Camera* mainCamera = Camera::main(engine);
    sky = mainCamera != nullptr ? glm::vec3(mainCamera->backgroundColor) : kSkyColor;
    glDepthMask(GL_TRUE);
    // The sky covers every pixel, opaque: only the depth needs clearing, and the sky no blending.
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // The sky deepens from the horizon's haze, which the fog also fades to, up to blue.
    batch.AddRect({0.f, 0.f}, screen, glm::vec4(kSkyColor, 1.f), QuadStyle::Sky);
    batch.Draw(flat, fontTexture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const double now = engine.time.time;
    View view;
    if (SetUpView(engine, screen, DangerShake(now), view)) {
        CollectScene(engine, view);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // The scenery goes last of the opaque things, so the depth test spares it the shading
        // of hidden pixels.
        PlaceScenery(engine);
        AddScenery(view);
        // Their alpha is 1 or more, which an 8-bit colour clamps to 1: blended, they would
        // come out the same, after a read of every sample they cover.
        glDisable(GL_BLEND);
        DrawMeshes(opaque, false, view);
        glEnable(GL_BLEND);
        std::sort(blended.begin(), blended.end(),
                  [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });
        glDepthMask(GL_FALSE);
        groundBatch.Draw(view.viewProjection, fontTexture);
        DrawMeshes(blended, true, view);
        batch.Draw(view.viewProjection, fontTexture);
        glDepthMask(GL_TRUE);
        DrawOnTop(view);
    }
    glDisable(GL_DEPTH_TEST);
    AddUi(engine, screen, font, batch, scratch);
    AddDangerFlash(screen, now);
    batch.Draw(flat, fontTexture);
}

// Displays nothing may cover (the countdown and its plate), over a cleared depth buffer so
// they still hide their own back parts.
void Renderer::DrawOnTop(const View& view) {
    if (onTopMeshes.empty() && onTopTexts.empty()) {
        return;
    }
    glClear(GL_DEPTH_BUFFER_BIT);
    // A defused bomb's display turns green.
    if (bomb && bomb->isDefused()) {
        for (MeshDraw& draw : onTopMeshes) {
            draw.color = glm::vec4(kDefusedColor, draw.color.w);
        }
    }
    DrawMeshes(onTopMeshes, false, view);
    for (const OnTopText& item : onTopTexts) {
        AddOutlinedTextQuads(batch, font, item.text->text(), item.place, item.text->color,
                             item.text->outlineColor, scratch.glyphs);
    }
    glDepthMask(GL_FALSE);
    batch.Draw(view.viewProjection, fontTexture);
    glDepthMask(GL_TRUE);
}

void Renderer::FindLandmarks(const Engine& engine) {
    const size_t count = engine.ObjectCount();
    const GameObject* last = count > 0 ? &engine.ObjectAt(count - 1) : nullptr;
    // New objects go to the end of the engine's list: the same count and last object mean
    // nothing came or went.
    if (count == objectsSeen && lastObjectSeen.Get() == last) {
        return;
    }
    objectsSeen = count;
    lastObjectSeen = last;
    track = nullptr;
    for (size_t i = 0; i < count; ++i) {
        const GameObject& object = engine.ObjectAt(i);
        if (!object.IsAlive() || object.isTemplate()) {
            continue;
        }
        if (!track && object.CompareTag(content::kTrackTag)) {
            track = &object;
        }
        if (object.activeInHierarchy()) {
            NoteRunner(object);
        }
    }
}

// Content names meshes with string literals, so a name's pointer finds its id after the first
// lookup.
int Renderer::MeshId(const char* name) {
    for (const auto& [known, id] : meshIds) {
        if (known == name) {
            return id;
        }
    }
    const int id = library.Find(name);
    meshIds.emplace_back(name, id);
    return id;
}

void Renderer::CollectScene(const Engine& engine, const View& view) {
    FindLandmarks(engine);
    opaque.clear();
    blended.clear();
    onTopMeshes.clear();
    onTopTexts.clear();
    for (PoseSlot& slot : poses) {
        slot.seen = false;
    }
    for (size_t i = 0; i < engine.ObjectCount(); ++i) {
        const GameObject& object = engine.ObjectAt(i);
        if (object.IsAlive() && !object.isTemplate() && object.activeInHierarchy()) {
            CollectObject(object, engine, view);
        }
    }
    // Bodies whose animator has gone with the scene.
    poses.erase(
        std::remove_if(poses.begin(), poses.end(), [](const PoseSlot& slot) { return !slot.seen; }),
        poses.end());
}

void Renderer::CollectObject(const GameObject& object, const Engine& engine, const View& view) {
    if (&object == track.Get()) {
        AddTrack(object);
    }
    // Worked out for what draws, not for every object: it walks up the parents.
    float fadeFound = -1.f;
    const auto fade = [&] {
        if (fadeFound < 0.f) {
            fadeFound = FadeFor(object);
        }
        return fadeFound;
    };
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        const Component& component = object.ComponentAt(i);
        if (!Drawable(component)) {
            continue;
        }
        if (const auto* mesh = As<MeshRenderer>(component)) {
            AddMesh(MeshId(mesh->mesh), *mesh, ModelMatrix(object.transform()), view, fade());
        } else if (const auto* sprite = As<SpriteRenderer>(component)) {
            const glm::vec3 scale = object.transform().lossyScale();
            const float size = std::max(scale.x, scale.y);
            glm::vec4 color = sprite->color;
            color.w *= fade();
            const SpriteKind kind = scratch.spriteKinds.Of(sprite->sprite);
            if (kind == SpriteKind::Skull) {
                const glm::vec3 r = view.right * (0.5f * size);
                const glm::vec3 u = view.up * (0.5f * size);
                const glm::vec3 c = object.transform().position();
                AddSymbol(batch, {c - r - u, c + r - u, c + r + u, c - r + u}, Symbol::Skull,
                          color);
            } else if (kind == SpriteKind::Word) {
                // A sprite named with a capital is a word, upright and facing down the track.
                const glm::mat4 place =
                    glm::scale(glm::translate(glm::mat4(1.f), object.transform().position()),
                               glm::vec3(kWordSpriteSize * scale.x));
                AddTextQuads(batch, font, sprite->sprite, place, color, scratch.glyphs);
            } else {
                const QuadStyle style =
                    kind == SpriteKind::Cross ? QuadStyle::Cross : QuadStyle::Disc;
                AddBillboard(object.transform().position(), size, color, style, view);
            }
        } else if (const auto* light = As<Light>(component)) {
            glm::vec4 color = light->color;
            color.w *= std::clamp(light->intensity, 0.f, 1.f) * kGlowAlpha * fade();
            AddBillboard(object.transform().position(), kGlowPerRange * light->range, color,
                         QuadStyle::Glow, view);
        } else if (const auto* system = As<ParticleSystem>(component)) {
            particles.clear();
            SimulateParticles(*system, object.transform().position(), engine.time.time,
                              ParticleSeed(*system), particles);
            const glm::vec3 back = -system->streakLength * object.transform().forward();
            for (const Particle& p : particles) {
                const glm::vec4 color = p.color * glm::vec4(1.f, 1.f, 1.f, fade());
                if (system->streakLength > 0.f) {
                    AddStreak(batch, p.position, p.position + back, p.size, color, view.position);
                } else {
                    AddBillboard(p.position, p.size, color, QuadStyle::Disc, view);
                }
            }
        } else if (const auto* text = As<TextMesh>(component)) {
            if (!text->text().empty() && object.GetComponentInParent<Canvas>() == nullptr) {
                const float fit =
                    DistanceFit(text->fullSizeWithin,
                                glm::length(object.transform().position() - view.position));
                const glm::mat4 place =
                    glm::scale(ModelMatrix(object.transform()), glm::vec3(text->fontSize * fit));
                if (text->drawOnTop) {
                    onTopTexts.push_back({text, place});
                    continue;
                }
                glm::vec4 color = text->color;
                color.w *= fade();
                AddOutlinedTextQuads(batch, font, text->text(), place, color, text->outlineColor,
                                     scratch.glyphs);
            }
        } else if (const auto* skinned = As<SkinnedMeshRenderer>(component)) {
            AddSkinned(*skinned, engine, view);
        } else if (const auto* gate = As<Gate>(component)) {
            AddGateSign(*gate, fade());
            NoteBlackGate(*gate, engine.time.time);
            AddShadow(object.transform().position(), 1.1f, 0.3f * fade());
        } else if (const auto* wire = As<Wire>(component)) {
            AddWireSymbol(*wire, view);
        } else if (As<PlayerMovement>(component) != nullptr) {
            AddShadow(object.transform().position(), 0.75f, 0.45f);
        } else if (const auto* pickup = As<Collectible>(component)) {
            if (!pickup->isCollected) {
                AddShadow(object.transform().position(), 0.5f, 0.3f * fade());
            }
        } else if (As<Torch>(component) != nullptr) {
            AddShadow(object.transform().position(), 0.45f, 0.35f * fade());
        }
    }
}

bool Renderer::View::Sees(const glm::vec3& center, float radius) const {
    // Beyond the fog's end a thing has the colour of the haze behind it.
    if (glm::length(center - position) > kFogEnd + radius) {
        return false;
    }
    return std::all_of(planes.begin(), planes.end(), [&](const glm::vec4& plane) {
        return glm::dot(glm::vec3(plane), center) + plane.w >=
               -radius * glm::length(glm::vec3(plane));
    });
}

glm::mat4 Renderer::ModelMatrix(const Transform& t) {
    return glm::scale(glm::translate(glm::mat4(1.f), t.position()) * glm::mat4_cast(t.rotation()),
                      t.lossyScale());
}

float Renderer::BoundingRadius(const MeshData& mesh, const glm::mat4& model) {
    const float scale =
        std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                  glm::length(glm::vec3(model[2]))});
    return mesh.radius * scale;
}

int Renderer::Detailed(int mesh, const glm::vec3& center, float radius, const View& view) const {
    const float pixels =
        radius * view.pixelsPerUnit / std::max(glm::length(center - view.position), 1e-3f);
    while (library.mesh(mesh).simpler >= 0 && pixels < library.mesh(mesh).simplerBelow) {
        mesh = library.mesh(mesh).simpler;
    }
    return mesh;
}

void Renderer::AddMesh(int mesh, const MeshRenderer& renderer, const glm::mat4& model,
                       const View& view, float fade) {
    const std::vector<Material>& materials = renderer.materials;
    const glm::vec3 center{model[3]};
    const float radius = BoundingRadius(library.mesh(mesh), model);
    // Not handed to the driver at all when out of view: it would transform every vertex.
    if (!renderer.drawOnTop && !view.Sees(center, radius)) {
        return;
    }
    mesh = Detailed(mesh, center, radius, view);
    const MeshData& data = library.mesh(mesh);
    const float distance = glm::length(glm::vec3(model[3]) - view.position);
    for (size_t part = 0; part < data.parts.size(); ++part) {
        glm::vec4 color = materials.empty() ? glm::vec4(1.f)
                                            : materials[std::min(part, materials.size() - 1)].color;
        color.w *= fade;
        if (color.w <= 0.f) {
            continue;
        }
        // Faded, a mesh shows the faces it hides inside itself when solid.
        const int drawn =
            color.w < 1.f && !renderer.drawOnTop && data.seeThrough >= 0 ? data.seeThrough : mesh;
        const MeshPart& range = library.mesh(drawn).parts[part];
        const MeshDraw draw{
            meshes.first(drawn) + range.first, range.count, model, color, distance, false};
        if (renderer.drawOnTop) {
            onTopMeshes.push_back(draw);
        } else {
            (color.w < 1.f ? blended : opaque).push_back(draw);
        }
    }
}

void Renderer::AddTrack(const GameObject& track) {
    const BoxCollider* box = track.GetComponent<BoxCollider>();
    if (box == nullptr || box->isTrigger || !box->enabled()) {
        return;
    }
    const Bounds bounds = box->bounds();
    const glm::vec3 size = bounds.extents * 2.f;
    const int first = meshes.first(cubeMesh);
    const int count = library.mesh(cubeMesh).parts.front().count;
    // The track and the ground are drawn after what stands on them (see the sort in Draw).
    const auto add = [&](const glm::mat4& model, const glm::vec3& color, bool stripes) {
        opaque.push_back({first, count, model, glm::vec4(color, 1.f), kGroundDistance, stripes});
    };
    add(BoxMatrix(bounds.center, size), kTrackColor, true);
    for (float side : {-1.f, 1.f}) {
        const glm::vec3 edge{bounds.center.x + side * bounds.extents.x,
                             bounds.max().y + 0.5f * kEdgeHeight, bounds.center.z};
        add(BoxMatrix(edge, {kEdgeWidth, kEdgeHeight, size.z}), kTrackEdgeColor, false);
    }
    // The ground sits a little below the track, so the track reads as a raised road.
    const glm::vec3 ground{bounds.center.x, bounds.max().y - 0.35f, bounds.center.z};
    add(BoxMatrix(ground, {2.f * kGroundHalfWidth, 0.1f, size.z + 2.f * kGroundMargin}),
        kGroundColor, false);
}

void Renderer::AddBillboard(const glm::vec3& center, float size, const glm::vec4& color,
                            QuadStyle style, const View& view) {
    if (color.w <= 0.f || size <= 0.f) {
        return;
    }
    const glm::vec3 r = view.right * (0.5f * size);
    const glm::vec3 u = view.up * (0.5f * size);
    batch.Add({center - r - u, center + r - u, center + r + u, center - r + u}, {0.f, 0.f},
              {1.f, 1.f}, color, style);
}

void Renderer::DrawMeshes(std::vector<MeshDraw>& draws, bool keepOrder, const View& view) {
    // Far things fade into the sky.
    meshes.Draw(draws, keepOrder, {view.viewProjection, view.position, sky});
}

}  // namespace sw
