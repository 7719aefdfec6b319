/*
 * Creates a child object and gives it a RectTransform; the returned reference is to the engine's
 * own object, ready for further components.
 */
#include "content/ui_element.hpp"

#include "platform/ui.hpp"

namespace sw::content {

GameObject& AddElement(Engine& engine, Transform& parent, const char* name, const glm::vec2& at,
                       const glm::vec2& size) {
    GameObject& element = engine.CreateGameObject(name, &parent);
    RectTransform& rect = element.AddComponent<RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return element;
}

}  // namespace sw::content
