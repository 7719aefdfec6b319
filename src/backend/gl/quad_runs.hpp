#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace sw {

// Where a quad lands on the screen, in normalised device coordinates, grown a little so that
// quads sharing an edge pixel count as overlapping.
struct ScreenBox {
    glm::vec2 min{0.f};
    glm::vec2 max{0.f};

    // A quad that reaches behind the eye has no box: it is taken to cover the whole screen.
    static ScreenBox Everything();
    bool Overlaps(const ScreenBox& other) const;
    void Grow(const ScreenBox& other);
};

// Groups a pass's blended quads, given in drawing order, into runs of one style each, so that
// each style's shader program is switched to once rather than at every change of style: the
// software renderer the game is measured on pays several microseconds for each switch. A quad
// joins the last run of its style when it overlaps none of the quads drawn after that run;
// where nothing overlaps, blending gives the same pixels in any order, so the picture is the
// one the given order draws.
class QuadRuns {
public:
    struct Run {
        int style;
        ScreenBox box;  // around all its quads
        int first;      // its first quad; the rest follow by next()
        int last;
        int count;
    };

    void Clear();
    // The next quad in drawing order; its index is the number of quads added before it.
    void Add(int style, const ScreenBox& box);
    const std::vector<Run>& runs() const { return all; }
    // The quad drawn after this one in its run, or -1.
    int next(int quad) const { return links[static_cast<size_t>(quad)]; }

private:
    std::vector<Run> all;
    std::vector<int> links;
};

}  // namespace sw
