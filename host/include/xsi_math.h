#pragma once
#include <array>
#include <cstddef>

#include "xsi_status.h"

namespace XSI::MATH {

class CTransformation;

class CVector3 {
public:
    CVector3() = default;
    CVector3(double x, double y, double z) : x_(x), y_(y), z_(z) {}

    double GetX() const { return x_; }
    double GetY() const { return y_; }
    double GetZ() const { return z_; }
    void PutX(double x) { x_ = x; }
    void PutY(double y) { y_ = y; }
    void PutZ(double z) { z_ = z; }
    void Set(double x, double y, double z) { x_ = x; y_ = y; z_ = z; }
    double GetLength() const;
    CVector3& AddInPlace(const CVector3& other);
    CVector3& SubInPlace(const CVector3& other);
    // Scales the vector to unit length; a zero vector fails and stays as it is.
    CStatus NormalizeInPlace();

    // The point carried by a transformation (row vector times matrix, translation included).
    CVector3& MulByTransformationInPlace(const CTransformation& transformation);
    CVector3& MulByTransformation(const CVector3& point, const CTransformation& transformation);

private:
    double x_ = 0.0, y_ = 0.0, z_ = 0.0;
};

// A vector of single-precision floats, as ICE attributes hold positions.
class CVector3f {
public:
    CVector3f() = default;
    CVector3f(float x, float y, float z) : x_(x), y_(y), z_(z) {}

    float GetX() const { return x_; }
    float GetY() const { return y_; }
    float GetZ() const { return z_; }

private:
    float x_ = 0.0f, y_ = 0.0f, z_ = 0.0f;
};

// 4 x 4 matrix, rows and columns numbered 0 to 3. The host's matrices act on row vectors:
// a point p becomes p * M, and the translation sits in the fourth row.
class CMatrix4 {
public:
    CMatrix4();  // identity
    double GetValue(int row, int column) const { return values_[static_cast<size_t>(row * 4 + column)]; }
    void SetValue(int row, int column, double value) { values_[static_cast<size_t>(row * 4 + column)] = value; }
    CMatrix4& MulInPlace(const CMatrix4& right);  // this = this * right
    // Replaces the matrix by its inverse; a singular matrix fails and stays as it is.
    bool InvertInPlace();

private:
    std::array<double, 16> values_;
};

// A rotation as a unit quaternion (w, x, y, z).
struct Quaternion {
    double w = 1.0, x = 0.0, y = 0.0, z = 0.0;
};

// A transformation: its matrix, and its scaling, rotation and translation. The parts are exact
// where the matrix has no shear; a sheared matrix (a rotated child of a non-uniformly scaled
// parent) gives the parts that best describe it.
class CTransformation {
public:
    CTransformation() = default;

    const CMatrix4& GetMatrix4() const { return matrix_; }
    CVector3 GetTranslation() const { return CVector3(matrix_.GetValue(3, 0), matrix_.GetValue(3, 1), matrix_.GetValue(3, 2)); }
    double GetPosX() const { return matrix_.GetValue(3, 0); }
    double GetPosY() const { return matrix_.GetValue(3, 1); }
    double GetPosZ() const { return matrix_.GetValue(3, 2); }
    CVector3 GetScaling() const { return scaling_; }
    double GetSclX() const { return scaling_.GetX(); }
    double GetSclY() const { return scaling_.GetY(); }
    double GetSclZ() const { return scaling_.GetZ(); }
    // The rotation's angle in radians; `axis` receives its unit axis ((1, 0, 0) for no rotation).
    double GetRotationAxisAngle(CVector3& axis) const;
    Quaternion GetRotationQuaternion() const { return rotation_; }

    // Scaling, then rotation (Euler degrees, X then Y then Z), then translation.
    static CTransformation FromSRT(const CVector3& scaling, const CVector3& rotationDegrees, const CVector3& translation);
    // From a matrix given row by row (row vectors); its parts are read off the matrix.
    static CTransformation FromMatrix(const CMatrix4& matrix);
    // `local` placed under `parent`: local first, then parent.
    static CTransformation Compose(const CTransformation& local, const CTransformation& parent);

    // this, then `next` (this = this * next in row-vector order).
    CTransformation& MulInPlace(const CTransformation& next);
    // The transformation that undoes this one; a singular one (a scale of 0) fails and stays as
    // it is.
    bool InvertInPlace();

private:
    CMatrix4 matrix_;
    CVector3 scaling_{1.0, 1.0, 1.0};
    Quaternion rotation_;
};

}  // namespace XSI::MATH
