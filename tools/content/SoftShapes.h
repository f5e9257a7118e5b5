// Painting in soft shapes, for pictures of people at any size: a shape is a coverage mask as large as
// the picture (white, its alpha the coverage, the edge anti-aliased); laid in a colour it rounds off in
// the light from the upper left by its own blurred edge, and it can drop a soft shadow down and to the
// right on what already lies under it. A shadow only darkens what is painted, so a figure painted on a
// clear picture keeps a clear ground round it.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/content/Canvas.h"

namespace soft {

// The masks of one picture size.
class Shapes {
public:
    Shapes(int width, int height) : w_(width), h_(height) {}
    int Width() const { return w_; }
    int Height() const { return h_; }

    Canvas Blank() const;
    Canvas Ellipse(float cx, float cy, float rx, float ry) const;
    Canvas Poly(const std::vector<Pt>& points) const;
    // A round-ended stroke, and a limb that narrows from one end to the other.
    Canvas Stroke(Pt a, Pt b, float thickness) const;
    Canvas Limb(Pt a, Pt b, float thicknessA, float thicknessB) const;
    // Everything above (or below) a row.
    Canvas Above(float y) const;
    Canvas Below(float y) const;

private:
    int w_, h_;
};

float Cover(const Canvas& mask, int x, int y);
// Union, difference and intersection of two masks of one size.
Canvas Plus(Canvas a, const Canvas& b);
Canvas Minus(Canvas a, const Canvas& b);
Canvas Within(Canvas a, const Canvas& b);

class Painter {
public:
    explicit Painter(Canvas& paper) : c_(paper) {}

    // A shape in a colour, rounded by its own edge (round: how far in the rounding reaches) and
    // casting a shadow down and right (shadow: how dark, 0 for none).
    void Lay(const Canvas& mask, Rgba colour, int round = 3, float shadow = 0.0f);
    // A colour washed over what is painted inside a mask (blush, soot, a glow), its edge softened.
    void Wash(const Canvas& mask, Rgba colour, float alpha, int soften = 1);
    // Fine lines (hair, wool, folds) inside a shape, fanning from a point between two angles.
    void Strands(const Canvas& within, Pt from, float angle0, float angle1, float length, int count,
                 Rgba colour, float alpha, uint32_t seed, float thickness = 0.8f);
    // A dark rim one texel wide round everything painted, so the figure reads on any ground.
    void Outline(Rgba rim);

private:
    Canvas& c_;
};

}  // namespace soft
