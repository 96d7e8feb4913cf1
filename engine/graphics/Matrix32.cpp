/*
 * Implements the 2-D affine transform declared in Matrix32.h: composing, rotating, translating,
 * scaling, inverting, and applying the matrix to points and directions. The products go through
 * MultiplySet, and the inverses build their result in a local matrix before writing it. Either
 * way, an operand may be the matrix itself.
 */
#include "graphics/Matrix32.h"

#include "core/Assert.h"
#include "core/MathTrig.h"

#include <cmath>

namespace Ambrel
{
    namespace
    {
        void RotationMake(float degrees, Matrix32& rotation)
        {
            // Example for 90 degrees: c is 0 and s is -1, so the rows become (0, -1) and (1, 0),
            // and the point (1, 0) maps to (0, -1).
            float c = CosDeg(-degrees);
            float s = SinDeg(-degrees);
            rotation.m[0][0] = c;
            rotation.m[0][1] = s;
            rotation.m[1][0] = -s;
            rotation.m[1][1] = c;
            rotation.m[2][0] = 0.0f;
            rotation.m[2][1] = 0.0f;
        }
    }

    float Det(const Matrix32& m)
    {
        return m.m[0][0] * m.m[1][1] - m.m[0][1] * m.m[1][0];
    }

    void Matrix32::IdentitySet()
    {
        m[0][0] = 1.0f;
        m[0][1] = 0.0f;
        m[1][0] = 0.0f;
        m[1][1] = 1.0f;
        m[2][0] = 0.0f;
        m[2][1] = 0.0f;
    }

    void Matrix32::MultiplySet(const Matrix32& a, const Matrix32& b)
    {
        float r[3][2];
        for (int row = 0; row < 3; row++)
        {
            for (int column = 0; column < 2; column++)
            {
                r[row][column] = a.m[row][0] * b.m[0][column] + a.m[row][1] * b.m[1][column];
            }
        }
        // a's translation row has already passed through b's 2x2 part, and b's own translation is
        // added now. Example: a translating by (1, 0), then b the 90-degree rotation, gives
        // translation (0, -1).
        r[2][0] += b.m[2][0];
        r[2][1] += b.m[2][1];
        for (int row = 0; row < 3; row++)
        {
            // The result is copied from the temporary only at the end, so this may be a or b.
            m[row][0] = r[row][0];
            m[row][1] = r[row][1];
        }
    }

    void Matrix32::MultiplyAfter(const Matrix32& b)
    {
        MultiplySet(*this, b);
    }

    void Matrix32::MultiplyBefore(const Matrix32& b)
    {
        MultiplySet(b, *this);
    }

    void Matrix32::RotateAfter(float degrees)
    {
        Matrix32 rotation;
        RotationMake(degrees, rotation);
        MultiplyAfter(rotation);
    }

    void Matrix32::RotateBefore(float degrees)
    {
        Matrix32 rotation;
        RotationMake(degrees, rotation);
        MultiplyBefore(rotation);
    }

    void Matrix32::TranslateAfter(float x, float y)
    {
        // Adding to the translation row applies the shift after everything already in the matrix.
        m[2][0] += x;
        m[2][1] += y;
    }

    void Matrix32::ScaleAfter(float x, float y)
    {
        for (int row = 0; row < 3; row++)
        {
            // Every row is scaled, translation included, so the scale acts after the current
            // transform.
            m[row][0] *= x;
            m[row][1] *= y;
        }
    }

    bool Matrix32::InverseSet(const Matrix32& source)
    {
        float determinant = Det(source);
        // A zero, infinite or NaN determinant returns false before anything is written.
        if ((determinant == 0.0f) || !std::isfinite(determinant))
        {
            return false;
        }
        float inverse = 1.0f / determinant;
        Matrix32 r;
        r.m[0][0] = source.m[1][1] * inverse;
        r.m[0][1] = -source.m[0][1] * inverse;
        r.m[1][0] = -source.m[1][0] * inverse;
        r.m[1][1] = source.m[0][0] * inverse;
        // The translation maps back through the inverted 2x2 part. With identity axes and
        // translation (3, 4), it becomes (-3, -4).
        r.m[2][0] = -(source.m[2][0] * r.m[0][0] + source.m[2][1] * r.m[1][0]);
        r.m[2][1] = -(source.m[2][0] * r.m[0][1] + source.m[2][1] * r.m[1][1]);
        *this = r;
        return true;
    }

    void Matrix32::InverseOrthonormalSet(const Matrix32& source)
    {
        const Matrix32& m = source;
        // Here m names source, so the assertion checks the source. The transpose is an inverse
        // only when the determinant is near 1.
        AMBREL_ASSERT(Det(m) >= 0.98f && Det(m) <= 1.02f);
        Matrix32 r;
        r.m[0][0] = source.m[0][0];
        r.m[0][1] = source.m[1][0];
        r.m[1][0] = source.m[0][1];
        r.m[1][1] = source.m[1][1];
        r.m[2][0] = -(source.m[2][0] * r.m[0][0] + source.m[2][1] * r.m[1][0]);
        r.m[2][1] = -(source.m[2][0] * r.m[0][1] + source.m[2][1] * r.m[1][1]);
        *this = r;
    }

    void Matrix32::PointTransform(const float* point, float* out) const
    {
        // Both results are computed before out is written, which lets point and out be the same
        // array.
        float x = point[0] * m[0][0] + point[1] * m[1][0] + m[2][0];
        float y = point[0] * m[0][1] + point[1] * m[1][1] + m[2][1];
        out[0] = x;
        out[1] = y;
    }

    void Matrix32::DirectionTransform(const float* direction, float* out) const
    {
        float x = direction[0] * m[0][0] + direction[1] * m[1][0];
        float y = direction[0] * m[0][1] + direction[1] * m[1][1];
        out[0] = x;
        out[1] = y;
    }
}
