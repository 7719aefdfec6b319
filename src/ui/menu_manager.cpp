/*
 * Runs the name-entry screen as a chain of delayed calls by name. A press of Go cleans and stores
 * the name, hides the entry controls shortly after, starts a polling loop and schedules one
 * arrival for each child of the enemy holder. Arrivals raise activePlayers, the loop watches that
 * count, and at three it hands over to a second loop that counts dots and loads the gameplay
 * scene. Both loops share the dots string, so the first one empties it before handing over.
 */
#include "ui/menu_manager.hpp"

#include "flow/settings.hpp"
#include "platform/animation.hpp"
#include "platform/engine.hpp"
#include "platform/text_filter.hpp"

namespace sw {

namespace {

constexpr int kGameplayScene = 1;
constexpr float kToggleDelay = 0.35f;
constexpr float kDotInterval = 0.25f;
// Opponents needed before the race starts.
constexpr int kOpponentsToStart = 3;

// What is stored of a typed name: no control characters, no spaces around it, and a length
// that fits the screen.
std::string TrimSpaces(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    // For two spaces, "ab" and one space, first is 2 and the last non-space is 3, so the length is
    // 3 - 2 + 1 = 2.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string CleanName(const std::string& typed) {
    // The limit here is the whole typed length, so spaces in front are trimmed before they can use
    // up any of the 16 characters.
    const std::string visible = TrimSpaces(CleanText(typed, typed.size()));
    // The cut can itself leave a space at the end: 15 letters, a space and more letters are cut to
    // 16, and the second trim leaves 15.
    return TrimSpaces(CleanText(visible, MenuManager::kMaxNameLength));
}

}  // namespace

void MenuManager::Start() {
    Engine& e = engine();
    const GameSettings::StaticKeys& keys = Settings::s(engine())->staticKeys;
    e.targetFrameRate = 60;
    inputField->text = e.prefs.GetString(keys.playerName, "");
    if (!EnemyHolder) {
        EnemyHolder = &e.CreateGameObject("Enemy Holder");
    }
    // Only a missing count is set, so coming back to this menu keeps the stored one.
    if (!e.prefs.HasKey(keys.levelCount)) {
        e.prefs.SetInt(keys.levelCount, 1);
    }
    activePlayers = 0;
}

void MenuManager::GoButton() {
    const std::string name = CleanName(inputField->text);
    if (!name.empty()) {
        engine().prefs.SetString(Settings::s(engine())->staticKeys.playerName, name);
        inputField->text = name;
        Invoke("ToggleButtons", kToggleDelay);
        UpdateText();
        // Every opponent under the holder is on its way, the later ids later on average.
        for (int id = 0; id < EnemyHolder->transform().childCount(); ++id) {
            AddPlayer(id);
        }
    } else {
        UpdateTextWithError("Please enter your name");
        GameObject& message = loadingText->gameObject();
        message.SetActive(!message.activeSelf());
    }
    PlayGoAnimation();
}

void MenuManager::PlayGoAnimation() {
    if (Animation* animation = goButton->GetComponent<Animation>()) {
        animation->Play();
    }
}

void MenuManager::LoadScene() {
    engine().LoadScene(kGameplayScene);
}

void MenuManager::UpdateTextWithError(const std::string& message) {
    loadingText->SetText(message);
}

void MenuManager::AddPlayer(int playerId) {
    Random& random = engine().random;
    const float r1 = random.Range(0.5f, 1.1f);
    const float r2 = random.Range(1.f, 1.5f);
    // The first opponent's timer runs about 1.5 to 2.6 s and the third's about 2.5 to 4.8 s, so
    // timers may fire out of id order.
    Invoke("ActivateNextPlayer", r2 + r1 * static_cast<float>(playerId + 1));
}

// Takes the first inactive child rather than a given id, so opponents appear in child order
// whichever timer fires first.
void MenuManager::ActivateNextPlayer() {
    ++activePlayers;
    const Transform& holder = EnemyHolder->transform();
    for (int i = 0; i < holder.childCount(); ++i) {
        GameObject& opponent = holder.GetChild(i)->gameObject();
        if (!opponent.activeInHierarchy()) {
            opponent.SetActive(true);
            return;
        }
    }
}

void MenuManager::ToggleButtons() {
    GameObject& field = inputField->gameObject();
    field.SetActive(!field.activeSelf());
    goButton->SetActive(!goButton->activeSelf());
    // Set outright rather than flipped, because earlier presses with an empty name may have left
    // the text either shown or hidden.
    loadingText->gameObject().SetActive(true);
}

// Shows nothing: it only looks every 0.25 s whether the third opponent has come.
void MenuManager::UpdateText() {
    dots += ".";
    if (activePlayers >= kOpponentsToStart) {
        dots.clear();
        Invoke("UpdateTextForLoading", kDotInterval);
    } else {
        Invoke("UpdateText", kDotInterval);
    }
    if (dots == "...") {
        dots.clear();
    }
}

void MenuManager::UpdateTextForLoading() {
    loadingText->SetText("Starting race" + dots);
    dots += ".";
    // The text is shown before the dot is added, so four calls show zero to three dots, and the
    // fourth, about a second after the handover, loads the scene.
    if (dots == "....") {
        LoadScene();
        dots.clear();
    }
    Invoke("UpdateTextForLoading", kDotInterval);
}

std::span<const Component::Method> MenuManager::Methods() const {
    static const Method methods[] = {
        SW_METHOD(MenuManager, GoButton),           SW_METHOD(MenuManager, LoadScene),
        SW_METHOD(MenuManager, ActivateNextPlayer), SW_METHOD(MenuManager, ToggleButtons),
        SW_METHOD(MenuManager, UpdateText),         SW_METHOD(MenuManager, UpdateTextForLoading),
    };
    return methods;
}

}  // namespace sw
