#pragma once

// Affine 2-D transform: three rows of two floats (x axis, y axis,
// translation), row-vector convention: a point p becomes
// p.x·row0 + p.y·row1 + row2, a direction the same without row2. In a product
// a·b the transform a is applied first.

namespace Ambrel
{
    class Matrix32
    {
    public:
        float m[3][2];

        Matrix32() {}

        void IdentitySet();
        // this = a·b (a applied first). May alias an operand.
        void MultiplySet(const Matrix32& a, const Matrix32& b);
        void MultiplyAfter(const Matrix32& b);
        void MultiplyBefore(const Matrix32& b);

        // Composes, after the current transform, the rotation with rows
        // (CosDeg(-b), SinDeg(-b)) and (-SinDeg(-b), CosDeg(-b)). Rotating a
        // point by -r this way undoes the drawing rotation of the transform
        // stack's RotateBefore(r).
        void RotateAfter(float degrees);
        // The same rotation composed before the current transform.
        void RotateBefore(float degrees);
        void TranslateAfter(float x, float y);
        void ScaleAfter(float x, float y);

        // General inverse (adjugate over determinant, translation mapped back);
        // returns false and leaves this unchanged when the 2x2 part is singular.
        bool InverseSet(const Matrix32& source);
        // Inverse of a near-orthonormal transform (transposed 2x2 part).
        void InverseOrthonormalSet(const Matrix32& source);

        // out receives 2 floats; point and out may be the same array.
        void PointTransform(const float* point, float* out) const;
        void DirectionTransform(const float* direction, float* out) const;
    };

    float Det(const Matrix32& m);
}
