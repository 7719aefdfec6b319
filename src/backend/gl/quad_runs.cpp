#include "backend/gl/quad_runs.hpp"

#include <limits>

#include <glm/common.hpp>

namespace sw {

ScreenBox ScreenBox::Everything() {
    const float far = std::numeric_limits<float>::max();
    return {glm::vec2(-far), glm::vec2(far)};
}

bool ScreenBox::Overlaps(const ScreenBox& other) const {
    return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y &&
           other.min.y <= max.y;
}

void ScreenBox::Grow(const ScreenBox& other) {
    min = glm::min(min, other.min);
    max = glm::max(max, other.max);
}

void QuadRuns::Clear() {
    all.clear();
    links.clear();
}

void QuadRuns::Add(int style, const ScreenBox& box) {
    const int quad = static_cast<int>(links.size());
    links.push_back(-1);
    // Back through the runs drawn before it: the quad may move up past a run it does not
    // overlap, into the first run of its own style it meets.
    for (auto run = all.rbegin(); run != all.rend(); ++run) {
        if (run->style == style) {
            links[static_cast<size_t>(run->last)] = quad;
            run->last = quad;
            run->box.Grow(box);
            ++run->count;
            return;
        }
        if (run->box.Overlaps(box)) {
            break;
        }
    }
    all.push_back({style, box, quad, quad, 1});
}

}  // namespace sw
