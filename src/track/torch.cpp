#include "track/torch.hpp"

#include "bomb/orvex_rope.hpp"
#include "platform/game_object.hpp"
#include "platform/physics.hpp"

namespace sw {

void Torch::OnTriggerEnter(Collider& other) {
    const GameObject& touched = other.gameObject();
    if (!touched.CompareTag("Rope")) {
        return;
    }
    OrvexRope* rope = touched.GetComponentInParent<OrvexRope>();
    const RopeComponent* segment = touched.GetComponentInParent<RopeComponent>();
    if (rope == nullptr || segment == nullptr) {
        return;
    }
    // The fuse's segments are its children in burn order, so the sibling index is the
    // segment's index in the fuse.
    rope->SetTargetIndex(segment->transform().GetSiblingIndex());
}

}  // namespace sw
