/*
 * Vector, matrix and transform arithmetic for row vectors: a point stands to the left of the
 * matrix, and the translation is in row 3. A transform keeps its full matrix beside a scaling and
 * a rotation quaternion. Points go through the matrix alone, which can hold shear that the two
 * parts cannot express. FromSRT, FromMatrix and Compose each set all three together, and inversion
 * goes back through FromMatrix.
 */
#include "xsi_math.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace XSI::MATH {
namespace {


// Sine and cosine of an angle in degrees, exact at multiples of 90 degrees.
void SinCosDegrees(double degrees, double& sine, double& cosine) {
    // The remainder keeps the sign of the angle, so a turn is added to negative ones: -90 becomes
    // 270 and gives sine -1 and cosine 0.
    double turns = std::fmod(degrees, 360.0);
    if (turns < 0) turns += 360.0;
    // The library cosine of a quarter turn is a tiny nonzero number, which would leave stray terms
    // in matrices that ought to hold only zeros and ones.
    if (turns == 0.0) { sine = 0.0; cosine = 1.0; return; }
    if (turns == 90.0) { sine = 1.0; cosine = 0.0; return; }
    if (turns == 180.0) { sine = 0.0; cosine = -1.0; return; }
    if (turns == 270.0) { sine = -1.0; cosine = 0.0; return; }
    sine = std::sin(degrees * std::numbers::pi / 180.0);
    cosine = std::cos(degrees * std::numbers::pi / 180.0);
}

// The members are in the order w, x, y, z. The product a * b applies b first, which is why Then
// swaps its arguments.
Quaternion Multiply(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

// The rotation that applies `first`, then `second`, to a row vector.
Quaternion Then(const Quaternion& first, const Quaternion& second) { return Multiply(second, first); }

// The row-vector rotation block of an angle in degrees about axis 0, 1 or 2, exact at
// multiples of 90 degrees.
void AxisRotationRows(int axis, double degrees, double rows[3][3]) {
    double sine, cosine;
    SinCosDegrees(degrees, sine, cosine);
    // The two other axes in cyclic order. For axis 2 they are 0 and 1, so 90 degrees makes row 0
    // equal to (0, 1, 0): X turns towards Y.
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) rows[i][j] = i == j ? 1.0 : 0.0;
    }
    rows[a][a] = cosine;
    rows[a][b] = sine;
    rows[b][a] = -sine;
    rows[b][b] = cosine;
}

// The product must be a different array from both factors, because they are still read while it is
// being written.
void MultiplyRows(const double left[3][3], const double right[3][3], double product[3][3]) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            product[i][j] = left[i][0] * right[0][j] + left[i][1] * right[1][j] + left[i][2] * right[2][j];
        }
    }
}

// The row-vector rotation matrix of a unit quaternion, in the upper 3 x 3 block.
void RotationRows(const Quaternion& q, double rows[3][3]) {
    // For 90 degrees about Z, w and z are both about 0.7071, so zz and wz are 0.5 and row 0
    // becomes (0, 1, 0), in agreement with AxisRotationRows.
    const double xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const double xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const double wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Column-vector form transposed: row i is the image of axis i.
    rows[0][0] = 1 - 2 * (yy + zz); rows[0][1] = 2 * (xy + wz);     rows[0][2] = 2 * (xz - wy);
    rows[1][0] = 2 * (xy - wz);     rows[1][1] = 1 - 2 * (xx + zz); rows[1][2] = 2 * (yz + wx);
    rows[2][0] = 2 * (xz + wy);     rows[2][1] = 2 * (yz - wx);     rows[2][2] = 1 - 2 * (xx + yy);
}

// The quaternion of an orthonormal row-vector rotation block.
Quaternion FromRotationRows(const double r[3][3]) {
    Quaternion q;
    // Each branch divides by four times one quaternion component, and the tests pick a component
    // that is well away from zero. Half a turn about X has the diagonal (1, -1, -1) and a trace of
    // -1, so the second branch runs: s is 4, x is 1 and w is 0.
    const double trace = r[0][0] + r[1][1] + r[2][2];
    if (trace > 0) {
        double s = std::sqrt(trace + 1.0) * 2;
        q = {0.25 * s, (r[1][2] - r[2][1]) / s, (r[2][0] - r[0][2]) / s, (r[0][1] - r[1][0]) / s};
    } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
        double s = std::sqrt(1.0 + r[0][0] - r[1][1] - r[2][2]) * 2;
        q = {(r[1][2] - r[2][1]) / s, 0.25 * s, (r[1][0] + r[0][1]) / s, (r[2][0] + r[0][2]) / s};
    } else if (r[1][1] > r[2][2]) {
        double s = std::sqrt(1.0 + r[1][1] - r[0][0] - r[2][2]) * 2;
        q = {(r[2][0] - r[0][2]) / s, (r[1][0] + r[0][1]) / s, 0.25 * s, (r[2][1] + r[1][2]) / s};
    } else {
        double s = std::sqrt(1.0 + r[2][2] - r[0][0] - r[1][1]) * 2;
        q = {(r[0][1] - r[1][0]) / s, (r[2][0] + r[0][2]) / s, (r[2][1] + r[1][2]) / s, 0.25 * s};
    }
    // A quaternion and its negative are the same rotation. Choosing w >= 0 keeps the angle that
    // GetRotationAxisAngle reads from this result between 0 and pi.
    if (q.w < 0) q = {-q.w, -q.x, -q.y, -q.z};
    return q;
}

CMatrix4 MatrixOfRows(const CVector3& scaling, const double rows[3][3], const CVector3& translation) {
    const double scale[3] = {scaling.GetX(), scaling.GetY(), scaling.GetZ()};
    CMatrix4 matrix;
    for (int row = 0; row < 3; ++row) {
        // Scaling whole rows means that a point is scaled along its own axes before it is rotated.
        // The last column keeps its identity values.
        for (int column = 0; column < 3; ++column) matrix.SetValue(row, column, scale[row] * rows[row][column]);
    }
    matrix.SetValue(3, 0, translation.GetX());
    matrix.SetValue(3, 1, translation.GetY());
    matrix.SetValue(3, 2, translation.GetZ());
    return matrix;
}

CMatrix4 MatrixOfParts(const CVector3& scaling, const Quaternion& rotation, const CVector3& translation) {
    double rows[3][3];
    RotationRows(rotation, rows);
    return MatrixOfRows(scaling, rows, translation);
}

// The tolerance grows with the largest entry of `a` in the first three columns, and is at least
// 1e-9. A translation of 1000 allows a difference of 1e-6, so rounding far from the origin is not
// taken for shear.
bool NearlyEqual(const CMatrix4& a, const CMatrix4& b) {
    double largest = 1.0;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) largest = std::fmax(largest, std::fabs(a.GetValue(i, j)));
    }
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (std::fabs(a.GetValue(i, j) - b.GetValue(i, j)) > 1e-9 * largest) return false;
        }
    }
    return true;
}

}  // namespace

double CVector3::GetLength() const { return std::sqrt(x_ * x_ + y_ * y_ + z_ * z_); }

CVector3& CVector3::AddInPlace(const CVector3& other) {
    Set(x_ + other.x_, y_ + other.y_, z_ + other.z_);
    return *this;
}

CVector3& CVector3::SubInPlace(const CVector3& other) {
    Set(x_ - other.x_, y_ - other.y_, z_ - other.z_);
    return *this;
}

CStatus CVector3::NormalizeInPlace() {
    const double length = GetLength();
    // A zero vector has no direction; it stays as it is and the call fails.
    if (length == 0.0) return CStatus::Fail;
    Set(x_ / length, y_ / length, z_ / length);
    return CStatus::OK;
}

CVector3& CVector3::MulByTransformationInPlace(const CTransformation& transformation) {
    return MulByTransformation(*this, transformation);
}

CVector3& CVector3::MulByTransformation(const CVector3& point, const CTransformation& transformation) {
    const CMatrix4& m = transformation.GetMatrix4();
    // Copied before the first write, because `point` is this same vector when the call comes from
    // MulByTransformationInPlace.
    const double x = point.x_, y = point.y_, z = point.z_;
    // The point has an implied fourth coordinate of 1, so row 3 is added in full. The matrix's
    // last column is not read, and there is no perspective division.
    x_ = x * m.GetValue(0, 0) + y * m.GetValue(1, 0) + z * m.GetValue(2, 0) + m.GetValue(3, 0);
    y_ = x * m.GetValue(0, 1) + y * m.GetValue(1, 1) + z * m.GetValue(2, 1) + m.GetValue(3, 1);
    z_ = x * m.GetValue(0, 2) + y * m.GetValue(1, 2) + z * m.GetValue(2, 2) + m.GetValue(3, 2);
    return *this;
}

CMatrix4::CMatrix4() : values_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

CMatrix4& CMatrix4::MulInPlace(const CMatrix4& right) {
    // Collected in a separate array, since `right` may be this very matrix and its values are
    // needed until the last entry.
    std::array<double, 16> product{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += GetValue(row, k) * right.GetValue(k, column);
            product[static_cast<size_t>(row * 4 + column)] = sum;
        }
    }
    values_ = product;
    return *this;
}

bool CMatrix4::InvertInPlace() {
    // Gauss-Jordan elimination with partial pivoting on [M | I].
    double a[4][8];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            a[row][column] = GetValue(row, column);
            a[row][column + 4] = row == column ? 1.0 : 0.0;
        }
    }
    for (int column = 0; column < 4; ++column) {
        // Taking the largest entry left in the column limits rounding error and copes with zeros
        // on the diagonal, as in a matrix that swaps X and Y.
        int pivot = column;
        for (int row = column + 1; row < 4; ++row) {
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column])) pivot = row;
        }
        // Written as a negated comparison so that a NaN pivot is refused along with a zero one.
        // There is no threshold: a tiny pivot goes on to the finiteness test below.
        if (!(std::fabs(a[pivot][column]) > 0.0)) return false;
        if (pivot != column) std::swap(a[pivot], a[column]);
        const double scale = 1.0 / a[column][column];
        for (double& value : a[column]) value *= scale;
        for (int row = 0; row < 4; ++row) {
            if (row == column || a[row][column] == 0.0) continue;
            // Held in a variable because the loop below overwrites a[row][column] halfway through.
            const double factor = a[row][column];
            for (int k = 0; k < 8; ++k) a[row][k] -= factor * a[column][k];
        }
    }
    // Division by a tiny pivot can overflow. The whole result is tested before the first SetValue,
    // so a failed inversion leaves the matrix unchanged.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (!std::isfinite(a[row][column + 4])) return false;
        }
    }
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) SetValue(row, column, a[row][column + 4]);
    }
    return true;
}

double CTransformation::GetRotationAxisAngle(CVector3& axis) const {
    const double length = std::sqrt(rotation_.x * rotation_.x + rotation_.y * rotation_.y + rotation_.z * rotation_.z);
    // Without a rotation no axis is defined, so X is given with an angle of zero.
    if (length == 0.0) {
        axis.Set(1.0, 0.0, 0.0);
        return 0.0;
    }
    axis.Set(rotation_.x / length, rotation_.y / length, rotation_.z / length);
    // The vector part's length is the sine of half the angle and w is its cosine. For 90 degrees
    // both are about 0.7071, atan2 gives pi / 4 and the result is pi / 2, in radians.
    return 2.0 * std::atan2(length, rotation_.w);
}

CTransformation CTransformation::FromSRT(const CVector3& scaling, const CVector3& rotationDegrees,
                                         const CVector3& translation) {
    // Row vectors: X first, then Y, then Z.
    double x[3][3], y[3][3], z[3][3], xy[3][3], rows[3][3];
    AxisRotationRows(0, rotationDegrees.GetX(), x);
    AxisRotationRows(1, rotationDegrees.GetY(), y);
    AxisRotationRows(2, rotationDegrees.GetZ(), z);
    MultiplyRows(x, y, xy);
    MultiplyRows(xy, z, rows);
    CTransformation result;
    result.scaling_ = scaling;
    result.rotation_ = FromRotationRows(rows);
    // Built from the rows and not from the quaternion, so that the exact zeros and ones of quarter
    // turns survive.
    result.matrix_ = MatrixOfRows(scaling, rows, translation);
    return result;
}

CTransformation CTransformation::FromMatrix(const CMatrix4& matrix) {
    CTransformation result;
    // The matrix is kept as given, shear included; only the scaling and rotation are derived from
    // it.
    result.matrix_ = matrix;
    double rows[3][3];
    double scale[3];
    for (int row = 0; row < 3; ++row) {
        double x = matrix.GetValue(row, 0), y = matrix.GetValue(row, 1), z = matrix.GetValue(row, 2);
        // Row i is the image of axis i, so its length is the size of the scale along that axis.
        scale[row] = std::sqrt(x * x + y * y + z * z);
        // An axis scaled to zero keeps a zero row, which avoids a division by zero.
        double inverse = scale[row] == 0.0 ? 0.0 : 1.0 / scale[row];
        rows[row][0] = x * inverse;
        rows[row][1] = y * inverse;
        rows[row][2] = z * inverse;
    }
    // A mirroring matrix keeps a proper rotation and a negative first scale factor.
    const double determinant = rows[0][0] * (rows[1][1] * rows[2][2] - rows[1][2] * rows[2][1]) -
                               rows[0][1] * (rows[1][0] * rows[2][2] - rows[1][2] * rows[2][0]) +
                               rows[0][2] * (rows[1][0] * rows[2][1] - rows[1][1] * rows[2][0]);
    // A mirror in Y has row lengths of 1 and a determinant of -1. It becomes the scaling (-1, 1,
    // 1) with half a turn about Z, which multiplies out to the same matrix.
    if (determinant < 0) {
        scale[0] = -scale[0];
        for (double& value : rows[0]) value = -value;
    }
    result.scaling_.Set(scale[0], scale[1], scale[2]);
    result.rotation_ = FromRotationRows(rows);
    return result;
}

CTransformation CTransformation::Compose(const CTransformation& local, const CTransformation& parent) {
    CTransformation result;
    result.matrix_ = local.matrix_;
    // The local matrix stands on the left because a row vector meets it first.
    result.matrix_.MulInPlace(parent.matrix_);
    // Scaling and rotation compose part by part when the product has no shear; otherwise the
    // parts are read off the product.
    CVector3 scaling(local.GetSclX() * parent.GetSclX(), local.GetSclY() * parent.GetSclY(),
                     local.GetSclZ() * parent.GetSclZ());
    Quaternion rotation = Then(local.rotation_, parent.rotation_);
    // A parent scaled by (2, 1, 1) over a child turned 45 degrees about Z shears, and the test
    // fails. Where it passes, the factors keep their signs: a local scaling of (1, -1, 1) stays so
    // under an unscaled parent, while FromMatrix would move the minus to X.
    if (NearlyEqual(MatrixOfParts(scaling, rotation, result.GetTranslation()), result.matrix_)) {
        result.scaling_ = scaling;
        result.rotation_ = rotation;
        return result;
    }
    CTransformation parts = FromMatrix(result.matrix_);
    result.scaling_ = parts.scaling_;
    result.rotation_ = parts.rotation_;
    return result;
}

// This transform is applied first and `next` after it.
CTransformation& CTransformation::MulInPlace(const CTransformation& next) {
    *this = Compose(*this, next);
    return *this;
}

// The inversion works on a copy, so a singular matrix leaves the transform untouched. The parts
// are read off the inverted matrix, because undoing a rotation before an uneven scaling generally
// gives a shear that inverted factors could not describe.
bool CTransformation::InvertInPlace() {
    CMatrix4 inverse = matrix_;
    if (!inverse.InvertInPlace()) return false;
    *this = FromMatrix(inverse);
    return true;
}

}  // namespace XSI::MATH
