/*
 * Sorts strands into bands by the binary exponent of their mean radius and sums each band. Shapes
 * and ShapeOf are for use once every strand has gone through Add, since a later strand can change
 * Split and the bands' positions.
 */
#include "geometry/hair_bands.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

namespace ostrake {

int RadiusBand(double radius) {
    // The negated test sends NaN here too.
    if (!(radius > 0)) return INT_MIN;
    int exponent = 0;
    // frexp gives a fraction in [0.5, 1): 0.3 is 0.6 * 2^-1, band -1, and 1.0 is 0.5 * 2^1, band
    // 1.
    std::frexp(radius, &exponent);
    return exponent;
}

void HairBands::Add(int64_t vertices, double radiusSum) {
    if (vertices <= 0) return;
    const double radius = radiusSum / static_cast<double>(vertices);
    thinnest_ = bands_.empty() ? radius : std::min(thinnest_, radius);
    thickest_ = bands_.empty() ? radius : std::max(thickest_, radius);
    Band& band = bands_[RadiusBand(radius)];
    ++band.strands;
    band.vertices += vertices;
    band.radiusSum += radiusSum;
}

std::vector<HairBands::Shape> HairBands::Shapes() const {
    const auto shapeOf = [](const Band& band) {
        return Shape{band.strands, band.vertices, band.radiusSum / static_cast<double>(band.vertices)};
    };
    std::vector<Shape> shapes;
    Band all;
    // The map runs by rising exponent, so the shapes' order matches the index that ShapeOf counts.
    for (const auto& [exponent, band] : bands_) {
        if (Split()) shapes.push_back(shapeOf(band));
        all.strands += band.strands;
        all.vertices += band.vertices;
        all.radiusSum += band.radiusSum;
    }
    // Radii 0.9 and 1.1 lie in bands 0 and 1 but within a factor of two, so they still make one
    // shape.
    if (!Split() && all.strands > 0) shapes.push_back(shapeOf(all));
    return shapes;
}

size_t HairBands::ShapeOf(double radius) const {
    if (!Split()) return 0;
    const auto band = bands_.find(RadiusBand(radius));
    return band == bands_.end() ? 0 : static_cast<size_t>(std::distance(bands_.begin(), band));
}

}  // namespace ostrake
