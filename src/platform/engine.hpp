#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/app_visibility.hpp"
#include "platform/audio.hpp"
#include "platform/event_log.hpp"
#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/physics.hpp"
#include "platform/prefs.hpp"
#include "platform/random.hpp"
#include "platform/scene_entry.hpp"
#include "platform/scheduler.hpp"
#include "platform/services.hpp"
#include "platform/state_store.hpp"
#include "platform/time.hpp"
#include "platform/tween.hpp"

namespace sw {

// Owns the objects of the running scene and everything around them, and runs one frame at a
// time:
//   starts -> fixed steps (physics) -> updates -> delayed calls and routines -> tweens ->
//   late updates -> end-of-frame destroys and scene loads
// A backend feeds input before Frame() and reads the render-side state after it.
class Engine {
public:
    Engine(uint64_t seed, PrefsStorage& prefsStorage);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // First, so that it outlives every object and handle of this engine.
    ObjectRegistry registry;
    // What the game keeps per engine (registered managers, templates built once).
    StateStore state;
    Time time;
    Input input;
    EventLog log;
    Random random;
    Prefs prefs;
    Physics physics;
    Tweens tweens;
    Scheduler scheduler;
    Services services;
    Audio audio;
    AppVisibility visibility;
    int targetFrameRate = 60;
    std::string deviceModel = "desktop";

    void Frame(double rawDeltaSeconds);

    // Objects. Components added to an object created outside a scene build wake at once.
    GameObject& CreateGameObject(std::string_view name, Transform* parent = nullptr);
    // A template to clone: it and its children stay out of the running scene.
    GameObject& CreateTemplate(std::string_view name, Transform* parent = nullptr);
    // Deep copy of a tree, components included. References inside the tree point at the copy.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, const glm::vec3& position,
                            const glm::quat& rotation, Transform* parent = nullptr);
    // Reads as absent at once; hooks run and memory goes at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Leaves the hierarchy and runs its hooks now; memory still goes at the end of the frame.
    void DestroyImmediate(GameObject& object);
    void DontDestroyOnLoad(GameObject& object);

    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& object : objects) {
            if (IsFindable(*object, includeInactive)) {
                if (T* found = object->GetComponent<T>()) {
                    return found;
                }
            }
        }
        return nullptr;
    }

    template <typename T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& object : objects) {
            if (IsFindable(*object, includeInactive)) {
                object->GetComponents(out);
            }
        }
    }

    GameObject* Find(std::string_view name) const;
    size_t ObjectCount() const { return objects.size(); }
    const GameObject& ObjectAt(size_t index) const { return *objects[index]; }

    // Scenes.
    void SetBuildList(std::vector<SceneEntry> scenes);
    int sceneCount() const { return static_cast<int>(buildList.size()); }
    int activeSceneIndex() const { return activeScene; }
    // Replaces the scene at the end of this frame (or at once when no frame is running).
    void LoadScene(int buildIndex);
    void ReloadActiveScene() { LoadScene(activeScene); }

    // Wakes the objects made since the scene build began, in the order they were made.
    // Scene builds and clones do this themselves.
    class BuildBatch {
    public:
        explicit BuildBatch(Engine& engine);
        ~BuildBatch();

    private:
        Engine& engine;
    };

    // Outside a frame, destroys and scene loads finish at once, except while a scope like this
    // is open: then they wait until the outermost one closes. The engine opens one around every
    // hook it runs, so that nothing a hook destroys is freed while the engine still walks it;
    // game code called between frames (a scripted button press) runs inside one too.
    class HookScope {
    public:
        explicit HookScope(Engine& engine);
        ~HookScope();
        HookScope(const HookScope&) = delete;
        HookScope& operator=(const HookScope&) = delete;

    private:
        Engine& engine;
    };

private:
    friend class GameObject;
    friend class Component;

    static bool IsFindable(const GameObject& object, bool includeInactive) {
        return object.IsAlive() && !object.isTemplate() &&
               (includeInactive || object.activeInHierarchy());
    }

    GameObject& NewObject(std::string_view name, Transform* parent, bool asTemplate);
    void OnComponentAttached(Component& component);
    void Wake(GameObject& object);
    void WakeTree(GameObject& object);
    void ActivateTree(GameObject& object);
    void SleepTree(GameObject& object);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void RunStarts();
    void RunFixedSteps();
    void AddObject(std::unique_ptr<GameObject> object);
    void NoteStarted(Component& component);
    template <typename Hook>
    void ForEachRunning(uint8_t hookBit, Hook hook);
    bool FinishesNow() const { return !inFrame && hookDepth == 0; }
    void FinishPending();
    void FinishDestroys();
    void ReleaseQueuedComponents();
    void ReleaseObject(GameObject& object);
    void SwitchScene();

    std::vector<std::unique_ptr<GameObject>> objects;
    // For each per-frame hook, the objects with a started component that has it, in the order
    // of objects: a pass touches only the objects it calls.
    static constexpr int kFrameHookCount = 3;
    static_assert(kLateUpdateHook == 1 << (kFrameHookCount - 1), "one list for each hook bit");
    std::array<std::vector<GameObject*>, kFrameHookCount> hookObjects;
    uint64_t nextCreationOrder = 0;
    std::vector<Ref<Component>> startQueue;
    std::vector<Ref<Component>> startPass;
    std::vector<std::pair<int, uint32_t>> startKeys;
    std::vector<Ref<GameObject>> batchObjects;
    // Raw pointers: the objects already read as destroyed, but their memory stays until the
    // end of the frame, when these lists are emptied.
    std::vector<GameObject*> destroyQueue;
    std::vector<Component*> componentDestroyQueue;
    // Instantiate's working lists, kept between clones so that the sparks and bursts of play
    // do not go to the heap once the lists have grown to the largest template.
    struct CloneScratch {
        std::vector<const GameObject*> sources;
        std::vector<const GameObject*> pending;
        std::vector<GameObject*> copies;
        detail::CloneContext context;
    };
    CloneScratch cloneScratch;
    std::vector<SceneEntry> buildList;
    int batchDepth = 0;
    int hookDepth = 0;
    int activeScene = -1;
    int pendingScene = -1;
    bool inFrame = false;
    double fixedAccumulator = 0.0;
};

}  // namespace sw
