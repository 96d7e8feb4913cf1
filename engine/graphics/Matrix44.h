#pragma once

// 4x4 matrix of sixteen floats in OpenGL memory order (four columns of four),
// ready for glUniformMatrix4fv without transposing.

namespace Ambrel
{
    class Matrix43;

    class Matrix44
    {
    public:
        float m[16];

        Matrix44() {}

        void IdentitySet();
        // Each row of the affine transform becomes a column; the axis columns
        // get 0 and the translation column 1 as fourth entry.
        void FromMatrix43Set(const Matrix43& source);
        // Standard orthographic projection. Returns false (leaving the identity)
        // when a pair of planes coincides.
        bool OrthographicSet(float left, float right, float bottom, float top, float nearPlane, float farPlane);
        // this = a × b in the column-vector sense (b applied first). May alias.
        void MultiplySet(const Matrix44& a, const Matrix44& b);
        // Scales the clip-space x and y produced by this matrix.
        void ClipScale(float x, float y);

        float Get(int row, int column) const { return m[column * 4 + row]; }
        // (x, y, z, w) = this × (x, y, z, 1); out receives 4 floats.
        void PointTransform(const float* point, float* out) const;
    };
}
