#include "platform/engine.hpp"

#include <algorithm>
#include <bit>
#include <limits>

#include "platform/assert.hpp"
#include "platform/camera.hpp"

namespace sw {

// Members are built in the order the class declares them, not the order written here: log has to
// stay declared before prefs, scheduler and services, which are handed it, and registry before
// tweens.
Engine::Engine(uint64_t seed, PrefsStorage& prefsStorage)
    : random(seed),
      prefs(prefsStorage, &log),
      tweens(registry),
      scheduler(log),
      services(Services::Local(log)) {
    objects.reserve(1024);
    for (auto& list : hookObjects) {
        list.reserve(1024);
    }
    startQueue.reserve(256);
    startPass.reserve(256);
    startKeys.reserve(256);
    destroyQueue.reserve(128);
    componentDestroyQueue.reserve(32);
    prefs.Load();
}

Engine::~Engine() {
    // Hooks of a dying engine would reach for services that are going away: just free.
    scheduler.StopAll();
    tweens.KillAll(false);
    // These lists hold raw pointers, so they are emptied before the objects they point to are
    // freed.
    for (auto& list : hookObjects) {
        list.clear();
    }
    objects.clear();
}

Engine::BuildBatch::BuildBatch(Engine& engine) : engine(engine) {
    ++engine.batchDepth;
}

// Only the outermost batch wakes anything; an inner one just lowers the depth and leaves its
// objects to the outer one. The list holds Refs because an object woken early may destroy one that
// is still waiting.
Engine::BuildBatch::~BuildBatch() {
    if (--engine.batchDepth > 0) {
        return;
    }
    // Swapped out first: a component waking now may clone a template, which opens a batch of
    // its own and must not wake the rest of this one early.
    std::vector<Ref<GameObject>> woken;
    woken.swap(engine.batchObjects);
    for (const Ref<GameObject>& object : woken) {
        if (GameObject* live = object.Get()) {
            engine.Wake(*live);
        }
    }
    // Handed back, so that the next batch (every clone is one) grows no list of its own.
    if (engine.batchObjects.empty()) {
        woken.clear();
        engine.batchObjects.swap(woken);
    }
}

Engine::HookScope::HookScope(Engine& engine) : engine(engine) {
    ++engine.hookDepth;
}

// Between frames the outermost scope to close carries out what was put off while it was open.
// Inside a frame it does nothing, since Frame finishes the queues itself.
Engine::HookScope::~HookScope() {
    if (--engine.hookDepth == 0 && !engine.inFrame) {
        engine.FinishPending();
    }
}

GameObject& Engine::NewObject(std::string_view name, Transform* parent, bool asTemplate) {
    auto owned = std::make_unique<GameObject>(*this);
    GameObject& object = *owned;
    object.name = name;
    // Set before the first component is attached, because Wake tells by this flag to leave the
    // object alone. A child of a template is a template even when created as an ordinary object.
    object.templateObject = asTemplate || (parent != nullptr && parent->gameObject().isTemplate());
    AddObject(std::move(owned));
    object.Attach(std::make_unique<Transform>());
    if (parent != nullptr) {
        object.transform().SetParent(parent, false);
    }
    return object;
}

// Orders only grow and objects are only appended, so the list stays sorted by creationOrder.
// NoteStarted sorts the hook lists by the same number, which keeps hook calls in the order of
// creation.
void Engine::AddObject(std::unique_ptr<GameObject> object) {
    object->creationOrder = nextCreationOrder++;
    objects.push_back(std::move(object));
}

GameObject& Engine::CreateGameObject(std::string_view name, Transform* parent) {
    return NewObject(name, parent, false);
}

GameObject& Engine::CreateTemplate(std::string_view name, Transform* parent) {
    return NewObject(name, parent, true);
}

void Engine::OnComponentAttached(Component& component) {
    Physics::OnComponentAttached(component);
    Camera::OnComponentAttached(component);
    GameObject& object = component.gameObject();
    if (batchDepth > 0) {
        // Several components added in a row to one object leave one entry. An object that comes
        // back later is listed twice, which does no harm: Wake passes over components already
        // awake and enabled.
        if (batchObjects.empty() || batchObjects.back().Get() != &object) {
            batchObjects.push_back(Ref<GameObject>(&object));
        }
        return;
    }
    Wake(object);
}

// Can be called again and again on the same object: awoken and enabledState let each component
// through only once. Templates and inactive objects are skipped whole, so their components get
// Awake when the object is first woken while active.
void Engine::Wake(GameObject& object) {
    if (!object.IsAlive() || object.isTemplate() || !object.activeInHierarchy()) {
        return;
    }
    HookScope hooks(*this);
    // By index: Awake may add components to this object.
    for (size_t i = 0; i < object.components.size() && object.IsAlive(); ++i) {
        Component& component = *object.components[i];
        if (!component.IsAlive()) {
            continue;
        }
        if (!component.awoken) {
            // Set before the call: if Awake adds a component to this object, Wake is entered again
            // from index 0 and must not call this Awake a second time.
            component.awoken = true;
            component.Awake();
        }
        // Awake may have destroyed or deactivated its own object.
        if (component.IsAlive() && component.enabledSelf && !component.enabledState &&
            object.activeInHierarchy()) {
            EnableComponent(component);
        }
    }
}

void Engine::WakeTree(GameObject& object) {
    HookScope hooks(*this);
    Wake(object);
    for (int i = 0; i < object.transform().childCount(); ++i) {
        GameObject& child = object.transform().GetChild(i)->gameObject();
        if (child.activeSelf()) {
            WakeTree(child);
        }
    }
}

// During a build the tree wakes with the rest of the build, at its end.
void Engine::ActivateTree(GameObject& object) {
    if (batchDepth == 0) {
        WakeTree(object);
        return;
    }
    // Children are listed whether active or not, because that may still change before the batch
    // ends; Wake checks each one then.
    batchObjects.push_back(Ref<GameObject>(&object));
    for (int i = 0; i < object.transform().childCount(); ++i) {
        ActivateTree(object.transform().GetChild(i)->gameObject());
    }
}

void Engine::SleepTree(GameObject& object) {
    HookScope hooks(*this);
    for (size_t i = 0; i < object.components.size(); ++i) {
        DisableComponent(*object.components[i]);
        // Routines end with their object's activity, even if it comes back before they run.
        scheduler.StopRoutines(*object.components[i]);
    }
    for (int i = 0; i < object.transform().childCount(); ++i) {
        GameObject& child = object.transform().GetChild(i)->gameObject();
        if (child.activeSelf()) {
            SleepTree(child);
        }
    }
}

// The state is set before the hook, so code called from OnEnable already sees the component as
// enabled. Start is queued even if OnEnable switched the component off again, as RunStarts checks
// that later. queuedForStart keeps repeated enabling from queueing it twice.
void Engine::EnableComponent(Component& component) {
    HookScope hooks(*this);
    component.enabledState = true;
    component.OnEnable();
    if (!component.started && !component.queuedForStart) {
        component.queuedForStart = true;
        startQueue.push_back(Ref<Component>(&component));
    }
}

// OnDisable is paired with OnEnable: a component that was never enabled, or is already disabled,
// gets no call. This lets the release code call it on every component without checking.
void Engine::DisableComponent(Component& component) {
    if (component.enabledState) {
        HookScope hooks(*this);
        component.enabledState = false;
        component.OnDisable();
    }
}

GameObject& Engine::Instantiate(const GameObject& original, Transform* parent) {
    BuildBatch batch(*this);
    // Taken rather than borrowed: the components woken when the batch ends may clone again.
    CloneScratch scratch = std::exchange(cloneScratch, {});
    std::vector<const GameObject*>& sources = scratch.sources;
    std::vector<const GameObject*>& pending = scratch.pending;
    std::vector<GameObject*>& copies = scratch.copies;
    detail::CloneContext& context = scratch.context;
    sources.clear();
    pending.assign(1, &original);
    copies.clear();
    context.mapping.clear();
    context.copiedRefs.clear();
    while (!pending.empty()) {
        const GameObject* source = pending.back();
        pending.pop_back();
        sources.push_back(source);
        for (int i = source->transform().childCount() - 1; i >= 0; --i) {
            const GameObject& child = source->transform().GetChild(i)->gameObject();
            if (child.IsAlive()) {
                pending.push_back(&child);
            }
        }
    }

    for (const GameObject* source : sources) {
        auto owned = std::make_unique<GameObject>(*this);
        GameObject& copy = *owned;
        copy.name = source->name;
        copy.tag = source->tag;
        copy.layer = source->layer;
        copy.active = source->active;
        copy.RefreshActiveInTree();
        AddObject(std::move(owned));
        context.mapping.emplace_back(source, &copy);
        for (const auto& component : source->components) {
            if (!component->IsAlive()) {
                continue;
            }
            // Only Refs copied by the component copy itself are noted; the engine's own
            // bookkeeping copies Refs too and must stay out of the fix-up list.
            detail::CloneContext* outer = std::exchange(registry.activeClone, &context);
            std::unique_ptr<Component> cloned = component->Clone();
            registry.activeClone = outer;
            context.mapping.emplace_back(component.get(), cloned.get());
            copy.Attach(std::move(cloned));
        }
        copies.push_back(&copy);
    }

    for (size_t i = 1; i < sources.size(); ++i) {
        Object* parentCopy = context.Remap(&sources[i]->transform().parent()->gameObject());
        copies[i]->transform().SetParent(&static_cast<GameObject*>(parentCopy)->transform(), false);
    }
    for (detail::RefBase* ref : context.copiedRefs) {
        if (Object* mapped = context.Remap(ref->Raw())) {
            *ref = detail::RefBase(mapped);
        }
    }
    GameObject& root = *copies.front();
    root.name += "(Clone)";
    root.transform().SetParent(parent, false);
    cloneScratch = std::move(scratch);
    return root;
}

GameObject& Engine::Instantiate(const GameObject& original, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent) {
    // The batch inside the other overload is nested in this one, so the copy wakes only after its
    // position and rotation are set, and Awake can rely on them.
    BuildBatch batch(*this);
    GameObject& copy = Instantiate(original, parent);
    copy.transform().SetPosition(position);
    copy.transform().SetRotation(rotation);
    return copy;
}

// Only the top object is queued, as ReleaseObject walks down to the children. A repeated call, or
// one for a child of a destroyed tree, returns early. Between frames and outside any hook the
// memory is gone when this returns, so the caller must not touch the reference again.
void Engine::Destroy(GameObject& object) {
    if (!object.IsAlive()) {
        return;
    }
    object.MarkTreeDestroyed();
    destroyQueue.push_back(&object);
    if (FinishesNow()) {
        FinishDestroys();
    }
}

void Engine::Destroy(Component& component) {
    // A transform cannot be destroyed alone: the hierarchy walks here reach every object through
    // it.
    if (!component.IsAlive() || &component == &component.gameObject().transform()) {
        return;
    }
    component.MarkDestroyed();
    Physics::OnComponentDestroyed(component);
    componentDestroyQueue.push_back(&component);
    if (FinishesNow()) {
        FinishDestroys();
    }
}

void Engine::DestroyImmediate(GameObject& object) {
    if (!object.IsAlive()) {
        return;
    }
    object.MarkTreeDestroyed();
    // Queued as well, so that its memory goes with the next round of destroys.
    destroyQueue.push_back(&object);
    // Keeps the object in memory while ReleaseObject walks it, even if its hooks destroy more.
    // Between frames, closing the outermost scope frees the object before this returns.
    HookScope hooks(*this);
    ReleaseObject(object);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // The flag goes on the root because SwitchScene looks only at roots and destroys or keeps
    // whole trees.
    object.transform().root().gameObject().surviveLoads = true;
}

void Engine::ReleaseObject(GameObject& object) {
    // An object can be reached twice, through its own queue entry and through its parent's; the
    // flag makes the second visit do nothing.
    if (object.pendingRelease) {
        return;
    }
    object.pendingRelease = true;
    for (size_t i = 0; i < object.components.size(); ++i) {
        Component& component = *object.components[i];
        DisableComponent(component);
        if (component.awoken) {
            // Cleared so that OnDestroy runs once, even when this component also waits in
            // componentDestroyQueue. A component that never woke gets no OnDestroy.
            component.awoken = false;
            component.OnDestroy();
        }
    }
    for (int i = 0; i < object.transform().childCount(); ++i) {
        ReleaseObject(object.transform().GetChild(i)->gameObject());
    }
    if (Transform* parent = object.transform().parent()) {
        // Only the top of a released tree leaves its parent. Children below it find their parent
        // already flagged and stay linked, so the child loop above does not lose its place while
        // it recurses.
        if (!parent->gameObject().pendingRelease) {
            auto& siblings = parent->children;
            siblings.erase(std::find(siblings.begin(), siblings.end(), &object.transform()));
            object.transform().parentTransform = nullptr;
            object.transform().NoteParentChanged();
            object.RefreshActiveInTree();
        }
    }
}

void Engine::FinishPending() {
    if (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        FinishDestroys();
    }
    if (pendingScene >= 0) {
        SwitchScene();
    }
}

void Engine::FinishDestroys() {
    // Every released object, DestroyImmediate's too, went through the destroy queue; most
    // frames release none, and the lists are not walked then.
    bool released = false;
    {
        // Until both queues stay empty: an OnDestroy hook may destroy more of either kind.
        HookScope hooks(*this);
        while (!componentDestroyQueue.empty() || !destroyQueue.empty()) {
            ReleaseQueuedComponents();
            released = released || !destroyQueue.empty();
            for (size_t i = 0; i < destroyQueue.size(); ++i) {
                ReleaseObject(*destroyQueue[i]);
            }
            destroyQueue.clear();
        }
    }
    if (released) {
        // The hook lists go first: their test reads the objects, which the erase after it frees.
        for (auto& list : hookObjects) {
            std::erase_if(list, [](const GameObject* object) { return object->pendingRelease; });
        }
        std::erase_if(objects, [](const auto& object) { return object->pendingRelease; });
    }
}

void Engine::ReleaseQueuedComponents() {
    // By index: an OnDestroy hook may destroy more.
    for (size_t i = 0; i < componentDestroyQueue.size(); ++i) {
        Component* component = componentDestroyQueue[i];
        DisableComponent(*component);
        if (component->awoken) {
            component->OnDestroy();
        }
        // Here the component itself is freed. Its object is still in memory, even if destroyed
        // too, because FinishDestroys erases objects only after both queues are empty.
        auto& list = component->gameObject().components;
        list.erase(std::find_if(list.begin(), list.end(),
                                [&](const auto& owned) { return owned.get() == component; }));
    }
    componentDestroyQueue.clear();
}

// Returns the earliest created match among live, active objects; templates are not searched. Null
// when there is none.
GameObject* Engine::Find(std::string_view name) const {
    for (const auto& object : objects) {
        if (IsFindable(*object, false) && object->name == name) {
            return object.get();
        }
    }
    return nullptr;
}

void Engine::SetBuildList(std::vector<SceneEntry> scenes) {
    buildList = std::move(scenes);
}

void Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log.Log("Scene with build index " + std::to_string(buildIndex) +
                " is not in the build list");
        return;
    }
    // A later request in the same frame replaces an earlier one, so only the last scene asked for
    // is built. An index outside the list leaves a pending request as it was.
    pendingScene = buildIndex;
    if (FinishesNow()) {
        SwitchScene();
    }
}

void Engine::SwitchScene() {
    // A load that a hook of this switch asks for waits until this one is done.
    HookScope hooks(*this);
    const int index = std::exchange(pendingScene, -1);
    for (const auto& object : objects) {
        if (object->IsAlive() && object->transform().parent() == nullptr && !object->surviveLoads) {
            object->MarkTreeDestroyed();
            destroyQueue.push_back(object.get());
        }
    }
    // Runs before activeScene changes, so OnDestroy hooks of the old scene still read its index,
    // while Awake in the new one reads the new index.
    FinishDestroys();
    activeScene = index;
    log.Record("scene", {{"index", index}});
    // Declared after the HookScope and so closed before it: the new objects wake while destroys
    // and loads are still held back.
    BuildBatch batch(*this);
    buildList[static_cast<size_t>(index)].build(*this);
}

void Engine::RunStarts() {
    // In passes: whatever a Start creates starts in a later pass of the same frame, still
    // before the first update. Within a pass, by start order, then by the order of waking.
    while (!startQueue.empty()) {
        startPass.swap(startQueue);
        // The orders as they stand before any of the pass starts.
        startKeys.clear();
        int lowest = std::numeric_limits<int>::max();
        int highest = std::numeric_limits<int>::lowest();
        for (size_t i = 0; i < startPass.size(); ++i) {
            const Component* component = startPass[i].Get();
            const int order = component ? component->StartOrder() : 0;
            lowest = std::min(lowest, order);
            highest = std::max(highest, order);
            startKeys.emplace_back(order, static_cast<uint32_t>(i));
        }
        const auto start = [&](uint32_t index) {
            Component* component = startPass[index].Get();
            if (component == nullptr || component->started) {
                return;
            }
            component->queuedForStart = false;
            if (component->isActiveAndEnabled()) {
                component->started = true;
                NoteStarted(*component);
                component->Start();
            }
        };
        // A scene's components come in very few orders: then the pass is gone through once
        // per order, in the order of waking, rather than sorted.
        constexpr int64_t kOrdersWalked = 4;
        if (static_cast<int64_t>(highest) - lowest < kOrdersWalked) {
            // Counted wide: the highest order may be the largest int.
            for (int64_t order = lowest; order <= highest; ++order) {
                for (const auto& [keyOrder, index] : startKeys) {
                    if (keyOrder == order) {
                        start(index);
                    }
                }
            }
        } else {
            // Sorted on (order, place in the pass), which is stable and, unlike
            // std::stable_sort, takes no buffer from the heap.
            std::sort(startKeys.begin(), startKeys.end());
            for (const auto& [order, index] : startKeys) {
                start(index);
            }
        }
        startPass.clear();
    }
}

// Components are only called once started, and starts run before the frame's hooks, so the
// list never grows while a hook pass walks it.
void Engine::NoteStarted(Component& component) {
    GameObject& object = component.gameObject();
    component.startedHooks = component.FrameHooks();
    // Only hooks the object is not yet listed for. With 0b100 already set and a component that has
    // 0b110, added is 0b010, so the object enters list 1 alone and appears at most once in each
    // list.
    const uint8_t added = component.startedHooks & ~object.frameHooks;
    object.frameHooks |= added;
    for (int hook = 0; hook < kFrameHookCount; ++hook) {
        if ((added & (1 << hook)) == 0) {
            continue;
        }
        auto& list = hookObjects[static_cast<size_t>(hook)];
        const auto at = std::upper_bound(list.begin(), list.end(), &object,
                                         [](const GameObject* a, const GameObject* b) {
                                             return a->creationOrder < b->creationOrder;
                                         });
        list.insert(at, &object);
    }
}

template <typename Hook>
void Engine::ForEachRunning(uint8_t hookBit, Hook hook) {
    // hookBit must have exactly one bit set; its position picks the list, so 0b100 reads list 2.
    const auto& list = hookObjects[static_cast<size_t>(std::countr_zero(hookBit))];
    const size_t objectCount = list.size();
    for (size_t i = 0; i < objectCount; ++i) {
        GameObject& object = *list[i];
        if (!object.IsAlive() || object.isTemplate() || !object.activeInHierarchy()) {
            continue;
        }
        // Components added during the pass are left out, as they have not started. Destroyed ones
        // stay in place until the end of the frame, so the indices hold.
        const size_t componentCount = object.components.size();
        for (size_t j = 0; j < componentCount && object.IsAlive(); ++j) {
            Component& component = *object.components[j];
            if ((component.startedHooks & hookBit) != 0 && component.started &&
                component.enabledState && component.IsAlive()) {
                hook(component);
            }
        }
    }
}

// Time left over carries to the next frame. With a step of 0.02 and frames of 0.05, the first
// frame runs two steps and keeps 0.01, and the second runs three. During the steps deltaTime reads
// as the fixed step, and the frame's own value is put back afterwards.
void Engine::RunFixedSteps() {
    const float frameDelta = time.deltaTime;
    fixedAccumulator += frameDelta;
    time.inFixedStep = true;
    time.deltaTime = time.fixedDeltaTime;
    // The tolerance keeps a 60 fps frame and a 1/60 s step in lock step despite rounding.
    while (time.fixedDeltaTime > 0.f && fixedAccumulator + 1e-7 >= time.fixedDeltaTime) {
        fixedAccumulator -= time.fixedDeltaTime;
        ForEachRunning(kFixedUpdateHook, [](Component& c) { c.FixedUpdate(); });
        physics.Step(time.fixedDeltaTime);
    }
    time.inFixedStep = false;
    time.deltaTime = frameDelta;
}

void Engine::Frame(double rawDeltaSeconds) {
    inFrame = true;
    // The backend has played what the last frame asked for.
    audio.Clear();
    const float raw = static_cast<float>(std::max(0.0, rawDeltaSeconds));
    time.unscaledDeltaTime = raw;
    time.unscaledTime += raw;
    // The cap is applied before the scale: a raw 0.5 s with a maximum of 0.1 and a scale of 0.5
    // gives 0.05. The cap also bounds how many fixed steps one slow frame can run. At scale 0 game
    // time stands still, but updates are still called.
    time.deltaTime = std::min(raw, time.maximumDeltaTime) * std::max(0.f, time.timeScale);
    time.time += time.deltaTime;
    ++time.frameCount;
    log.SetClock(time.time, time.frameCount);

    RunStarts();
    RunFixedSteps();
    ForEachRunning(kUpdateHook, [](Component& c) { c.Update(); });
    scheduler.Run(time.time, time.frameCount);
    tweens.Update(time.deltaTime);
    ForEachRunning(kLateUpdateHook, [](Component& c) { c.LateUpdate(); });
    FinishDestroys();
    // Comes after every hook pass, so no list is being walked when the old scene is freed. The new
    // objects wake here, and their Start runs at the beginning of the next frame.
    if (pendingScene >= 0) {
        SwitchScene();
    }
    // Cleared last, so the scopes closed during the scene switch do not start another one. What
    // its hooks destroy or load stays queued for a later finish.
    inFrame = false;
}

}  // namespace sw
