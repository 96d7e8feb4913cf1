#pragma once

// Affine 3-D transform: four rows of three floats. Rows 0..2 are the images of
// the x, y and z axes, row 3 is the translation; a point transforms as p' = p·M
// (row vectors), so in a product a·b the transform a is applied first.
//
// flags records what is known about the matrix: bit 0 the 3x3 part has no
// scale, bit 1 it has no rotation, bit 2 there is no translation. Operations
// that introduce scale, rotation or translation clear the matching bit; the
// plain identity fill knows nothing and carries 0.

namespace Ambrel
{
    class Matrix43
    {
    public:
        enum
        {
            FLAG_SCALE_NONE = 1,
            FLAG_ROTATION_NONE = 2,
            FLAG_TRANSLATION_NONE = 4,
            FLAG_ALL = 7
        };

        float m[4][3];
        int flags;

        // Leaves the contents undefined (like a plain array).
        Matrix43() {}

        // Identity with flags 0.
        void IdentitySet();
        // Identity with every flag set (no scale, rotation or translation).
        void IdentityExactSet();

        // this = a·b: a is applied first, then b. this may alias a or b.
        void MultiplySet(const Matrix43& a, const Matrix43& b);
        // this = this·b (b applied after the current transform).
        void MultiplyAfter(const Matrix43& b);
        // this = b·this (b applied before the current transform).
        void MultiplyBefore(const Matrix43& b);

        // Rotation by angle degrees about the unit axis (x, y, z); no
        // translation. The rotation flag is cleared.
        void RotationSet(float angle, float x, float y, float z);

        // Every row, translation included, multiplied component-wise (a scale
        // applied after the current transform).
        void ScaleAfter(float x, float y, float z);
        // Axis rows 0, 1, 2 multiplied by x, y, z (a scale applied first).
        void ScaleBefore(float x, float y, float z);
        // translation += v (a translation applied after the current transform).
        void TranslateAfter(float x, float y, float z);
        // translation += v·(3x3 part) (a translation applied first).
        void TranslateBefore(float x, float y, float z);

        // Inverse of a near-orthonormal transform (transposed 3x3 part, the
        // translation mapped back). Asserts that the determinant is near 1.
        void InverseOrthonormalSet(const Matrix43& source);
        void InvertOrthonormal();
        // General inverse; returns false (leaving this unchanged) when the
        // 3x3 part is singular.
        bool InverseSet(const Matrix43& source);

        // p' = p·M with p = (x, y, z, 1); out receives 3 floats.
        void PointTransform(const float* point, float* out) const;
        // d' = d·(3x3 part); out receives 3 floats.
        void DirectionTransform(const float* direction, float* out) const;

        // Exact comparison of the 12 entries (flags are not compared).
        bool EqualCheck(const Matrix43& other) const;
    };

    // Determinant of the 3x3 part.
    float Det(const Matrix43& m);
}
