/*
 * Turns a world point into a burst of screen coins and counts them as they land. GenerateCoins
 * checks the wiring, converts the point to the element's local space and launches each coin on its
 * own tween sequence. The end of a sequence calls IncrementCoins, so currentCoins counts arrivals,
 * not launches. Awake registers the instance and Start finds the camera that the conversion needs.
 */
#include "track/coin_manager.hpp"

#include <string>

#include "platform/engine.hpp"
#include "platform/singleton.hpp"
#include "platform/ui.hpp"

namespace sw {

namespace {

constexpr int kTargetCoins = 5;
constexpr float kCoinScale = 3.f;
constexpr float kScatterRadius = 150.f;
constexpr float kScatterSeconds = 0.2f;
constexpr float kHoldSeconds = 0.5f;
constexpr float kFlyMinSeconds = 0.4f;
constexpr float kFlyMaxSeconds = 0.7f;

// The laid-out size of a screen element, in reference pixels: a canvas has its reference
// resolution, a rectangle its size plus its share of its parent's. Not laid out: zero.
glm::vec2 RectSize(const Transform& t) {
    const GameObject& object = t.gameObject();
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        return canvas->referenceResolution;
    }
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) {
        return glm::vec2(0.f);
    }
    const glm::vec2 parentSize = t.parent() != nullptr ? RectSize(*t.parent()) : glm::vec2(0.f);
    // With anchors 0 and 1 on a parent 1080 wide and a sizeDelta of -80, the width is 1080 - 80 =
    // 1000. Equal anchors leave just sizeDelta.
    return rect->sizeDelta + (rect->anchorMax - rect->anchorMin) * parentSize;
}

}  // namespace

CoinManager& CoinManager::Instance(Engine& engine) {
    return RegisteredInstance<CoinManager>(engine, "CoinManager");
}

void CoinManager::Awake() {
    RegisterInstance(*this);
}

void CoinManager::Start() {
    targetCoins = kTargetCoins;
    cam = Camera::main(engine());
}

void CoinManager::GenerateCoins(const glm::vec3& worldPosition, int amount) {
    if (amount <= 0 || !CanBurst()) {
        return;
    }
    const Input& input = engine().input;
    const glm::vec2 pixelSize{static_cast<float>(input.screenWidth()),
                              static_cast<float>(input.screenHeight())};
    const glm::vec2 rect = RectSize(transform());
    const glm::vec2 size = GetComponent<RectTransform>()->sizeDelta;
    const glm::vec3 pixel = cam->WorldToScreenPoint(worldPosition);
    // Scales device pixels to reference pixels, then moves the origin from the corner to the
    // middle. On a screen 540 wide with rect and size both 1080 wide, pixel 270 becomes 540 - 540
    // = 0, the centre.
    const glm::vec3 start{pixel.x * (rect.x / pixelSize.x) - size.x * 0.5f,
                          pixel.y * (rect.y / pixelSize.y) - size.y * 0.5f, 0.f};
    for (int i = 0; i < amount; ++i) {
        LaunchCoin(start);
    }
}

// Guards the unchecked dereferences in GenerateCoins and LaunchCoin. Only the first missing piece
// is named in the log.
bool CoinManager::CanBurst() {
    const char* missing = !coinTemplate                              ? "coin template"
                          : !coinUIDestination                       ? "destination"
                          : !cam                                     ? "camera"
                          : GetComponent<RectTransform>() == nullptr ? "rectangle"
                                                                     : nullptr;
    if (missing != nullptr) {
        engine().log.Log(std::string("CoinManager: no ") + missing + "; no coins");
    }
    return missing == nullptr;
}

void CoinManager::LaunchCoin(const glm::vec3& start) {
    Engine& e = engine();
    Transform& coin =
        e.Instantiate(*coinTemplate, transform().position(), glm::quat(1.f, 0.f, 0.f, 0.f))
            .transform();
    // Parent first: the local rotation, scale and position written next are relative to this
    // element.
    coin.SetParent(&transform(), true);
    coin.localRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
    coin.localScale = glm::vec3(kCoinScale);
    coin.localPosition = start;

    const glm::vec2 spread = e.random.InsideUnitCircle() * kScatterRadius;
    // Drawn per coin, so coins launched together land at different moments, 1.1 to 1.4 s after
    // launch.
    const float flySeconds = e.random.Range(kFlyMinSeconds, kFlyMaxSeconds);
    Tweens& tweens = e.tweens;
    // The sequence outlives anything it moves, so it calls back through a Ref.
    Ref<CoinManager> self = this;
    tweens.Sequence()
        .Append(tweens.LocalMove(coin, start + glm::vec3(spread, 0.f), kScatterSeconds))
        .AppendInterval(kHoldSeconds)
        .Append(tweens.Move(coin, coinUIDestination->position(), flySeconds))
        .OnComplete([self] {
            if (self) {
                self->IncrementCoins();
            }
        });
}

void CoinManager::IncrementCoins() {
    ++currentCoins;
    // The fifth arrival raises the event; later ones still count but find the flag set.
    if (currentCoins >= targetCoins && !coinTargetReached) {
        // Marked first: a subscriber that lands another coin must not raise it again.
        coinTargetReached = true;
        _coinTargetReached.Raise();
    }
}

}  // namespace sw
