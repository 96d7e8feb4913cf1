/*
 * Implements the column-major 4x4 matrix: identity, widening a Matrix43, orthographic projection,
 * product, clip-space scaling and point transform. Element (row, column) lives at m[column * 4 +
 * row] throughout.
 */
#include "graphics/Matrix44.h"

#include "graphics/Matrix43.h"

#include "core/Assert.h"

namespace Ambrel
{
    void Matrix44::IdentitySet()
    {
        for (int i = 0; i < 16; i++)
        {
            // Indices 0, 5, 10 and 15 are the diagonal, the only ones below 16 divisible by 5.
            m[i] = ((i % 5) == 0) ? 1.0f : 0.0f;
        }
    }

    void Matrix44::FromMatrix43Set(const Matrix43& source)
    {
        for (int column = 0; column < 4; column++)
        {
            m[column * 4 + 0] = source.m[column][0];
            m[column * 4 + 1] = source.m[column][1];
            m[column * 4 + 2] = source.m[column][2];
            m[column * 4 + 3] = (column == 3) ? 1.0f : 0.0f;
        }
    }

    bool Matrix44::OrthographicSet(float left, float right, float bottom, float top, float nearPlane, float farPlane)
    {
        IdentitySet();
        float rightMinusLeft = right - left;
        float topMinusBottom = top - bottom;
        float farMinusNear = farPlane - nearPlane;
        AMBREL_ASSERT(rightMinusLeft);
        AMBREL_ASSERT(topMinusBottom);
        AMBREL_ASSERT(farMinusNear);
        if ((rightMinusLeft == 0.0f) || (topMinusBottom == 0.0f) || (farMinusNear == 0.0f))
        {
            return false;
        }
        // Example: left 0 and right 800 give m[0] = 0.0025 and m[12] = -1, so x = 0 maps to -1 and
        // x = 800 to 1.
        m[0] = 2.0f / rightMinusLeft;
        m[5] = 2.0f / topMinusBottom;
        m[10] = -2.0f / farMinusNear;
        m[12] = -(right + left) / rightMinusLeft;
        m[13] = -(top + bottom) / topMinusBottom;
        m[14] = -(farPlane + nearPlane) / farMinusNear;
        return true;
    }

    void Matrix44::MultiplySet(const Matrix44& a, const Matrix44& b)
    {
        float r[16];
        for (int column = 0; column < 4; column++)
        {
            for (int row = 0; row < 4; row++)
            {
                float sum = 0.0f;
                for (int k = 0; k < 4; k++)
                {
                    // Row of a times column of b. The sum goes into a temporary, so this may be a
                    // or b.
                    sum += a.m[k * 4 + row] * b.m[column * 4 + k];
                }
                r[column * 4 + row] = sum;
            }
        }
        for (int i = 0; i < 16; i++)
        {
            m[i] = r[i];
        }
    }

    void Matrix44::ClipScale(float x, float y)
    {
        for (int column = 0; column < 4; column++)
        {
            // Entries 0 and 1 of each column produce clip x and y, so scaling them scales only
            // those outputs.
            m[column * 4 + 0] *= x;
            m[column * 4 + 1] *= y;
        }
    }

    void Matrix44::PointTransform(const float* point, float* out) const
    {
        float r[4];
        for (int row = 0; row < 4; row++)
        {
            // The point's fourth component is taken as 1, so column 3 adds the translation and row
            // 3 yields w.
            r[row] = m[row] * point[0] + m[4 + row] * point[1] + m[8 + row] * point[2] + m[12 + row];
        }
        for (int row = 0; row < 4; row++)
        {
            out[row] = r[row];
        }
    }
}
