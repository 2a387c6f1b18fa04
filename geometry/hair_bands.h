#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace ostrake {

// The radii of one hair object's strands, and the shapes they are written as. The renderer's
// hair shape has one radius, and a shape holds whole strands, each with the mean radius of its
// vertices. When the strands' radii differ by more than a factor of two the object is written as
// one shape per band of radii (from a power of two to the next), thinnest first; else as one
// shape. A shape's radius is the mean of its vertices' radii.
class HairBands {
public:
    struct Shape {
        int64_t strands = 0, vertices = 0;
        double radius = 0;
    };

    // One strand that is written: its vertices and the sum of their radii.
    void Add(int64_t vertices, double radiusSum);

    bool Split() const { return !bands_.empty() && thickest_ > 2 * thinnest_; }
    // The shapes, in the order of ShapeOf; none without a strand.
    std::vector<Shape> Shapes() const;
    // The shape that a strand of this mean radius goes to.
    size_t ShapeOf(double radius) const;
    double Thinnest() const { return thinnest_; }
    double Thickest() const { return thickest_; }

private:
    struct Band {
        int64_t strands = 0, vertices = 0;
        double radiusSum = 0;
    };
    std::map<int, Band> bands_;  // by the power of two that bounds the band from above
    double thinnest_ = 0, thickest_ = 0;
};

// The band of a radius: the exponent e of the power of two with 2^(e-1) <= radius < 2^e; every
// radius that is not above zero shares the lowest band.
int RadiusBand(double radius);

}  // namespace ostrake
