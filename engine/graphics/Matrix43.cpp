/*
 * Implements the 3-D affine transform declared in Matrix43.h and keeps the flags word in step with
 * each operation. Identity and rotation builders assign flags outright, and the scale and
 * translate steps clear the bit they break. Products keep only the bits both operands carry, and
 * the inverses copy the source's bits. ProductGeneral is the single product behind MultiplySet,
 * MultiplyAfter and MultiplyBefore. Products and inverses collect into a temporary, so the target
 * may be an operand.
 */
#include "graphics/Matrix43.h"

#include "core/Assert.h"

#include <cmath>

namespace Ambrel
{
    namespace
    {
        // The general product; every flag combination reaches it, so there is
        // one routine to get right. Writes into a temporary so that the result
        // may alias an operand.
        void ProductGeneral(const Matrix43& a, const Matrix43& b, Matrix43& out)
        {
            float r[4][3];
            for (int row = 0; row < 4; row++)
            {
                for (int column = 0; column < 3; column++)
                {
                    // Plain product of the axis rows. a's translation row also passes through b's
                    // 3x3 part here.
                    r[row][column] = a.m[row][0] * b.m[0][column] + a.m[row][1] * b.m[1][column] + a.m[row][2] * b.m[2][column];
                }
            }
            for (int column = 0; column < 3; column++)
            {
                // b's translation is added last, since b is applied after a.
                r[3][column] += b.m[3][column];
            }
            for (int row = 0; row < 4; row++)
            {
                for (int column = 0; column < 3; column++)
                {
                    out.m[row][column] = r[row][column];
                }
            }
        }
    }

    float Det(const Matrix43& m)
    {
        return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[1][2] * m.m[2][1])
            - m.m[0][1] * (m.m[1][0] * m.m[2][2] - m.m[1][2] * m.m[2][0])
            + m.m[0][2] * (m.m[1][0] * m.m[2][1] - m.m[1][1] * m.m[2][0]);
    }

    void Matrix43::IdentitySet()
    {
        for (int row = 0; row < 4; row++)
        {
            for (int column = 0; column < 3; column++)
            {
                // Row 3 never matches a column, so the translation row is all zero.
                m[row][column] = (row == column) ? 1.0f : 0.0f;
            }
        }
        flags = 0;
    }

    void Matrix43::IdentityExactSet()
    {
        IdentitySet();
        flags = FLAG_ALL;
    }

    void Matrix43::MultiplySet(const Matrix43& a, const Matrix43& b)
    {
        AMBREL_ASSERT(a.flags < 8 && b.flags < 8);
        // What both operands lack, the product lacks too.
        int flagsNew = a.flags & b.flags & FLAG_ALL;
        // Example: a RotationSet result (flags 5) times an exact identity moved by TranslateAfter
        // (flags 3) gives flags 1, so only "no scale" survives.
        ProductGeneral(a, b, *this);
        flags = flagsNew;
    }

    void Matrix43::MultiplyAfter(const Matrix43& b)
    {
        MultiplySet(*this, b);
    }

    void Matrix43::MultiplyBefore(const Matrix43& b)
    {
        MultiplySet(b, *this);
    }

    void Matrix43::RotationSet(float angle, float x, float y, float z)
    {
        // 0.017453292 turns degrees into radians, and halving gives the quaternion half angle.
        // (x·s, y·s, z·s, w) is a unit quaternion only when the axis has unit length.
        float half = angle * 0.5f * 0.017453292f;
        float s = sinf(half);
        float w = cosf(half);
        x *= s;
        y *= s;
        z *= s;
        float x2 = x * 2.0f;
        float y2 = y * 2.0f;
        float z2 = z * 2.0f;
        float xx2 = x * x2, yy2 = y * y2, zz2 = z * z2;
        float xy2 = x * y2, xz2 = x * z2, yz2 = y * z2;
        float wx2 = w * x2, wy2 = w * y2, wz2 = w * z2;
        // Example: 90 degrees about (0, 0, 1) gives s = w = √½, so zz2 = wz2 = 1. The x axis row
        // becomes (0, 1, 0) and the y axis row (-1, 0, 0).
        m[0][0] = 1.0f - (yy2 + zz2);
        m[0][1] = xy2 + wz2;
        m[0][2] = xz2 - wy2;
        m[1][0] = xy2 - wz2;
        m[1][1] = 1.0f - (xx2 + zz2);
        m[1][2] = yz2 + wx2;
        m[2][0] = xz2 + wy2;
        m[2][1] = yz2 - wx2;
        m[2][2] = 1.0f - (xx2 + yy2);
        m[3][0] = 0.0f;
        m[3][1] = 0.0f;
        m[3][2] = 0.0f;
        // Flags are assigned, not cleared bit by bit, because nothing known about the previous
        // contents still applies.
        flags = FLAG_SCALE_NONE | FLAG_TRANSLATION_NONE;
    }

    void Matrix43::ScaleAfter(float x, float y, float z)
    {
        for (int row = 0; row < 4; row++)
        {
            m[row][0] *= x;
            m[row][1] *= y;
            m[row][2] *= z;
        }
        // Scaling keeps a zero translation zero and adds no rotation, so only the scale bit is
        // cleared.
        flags &= ~FLAG_SCALE_NONE;
    }

    void Matrix43::ScaleBefore(float x, float y, float z)
    {
        float factors[3] = { x, y, z };
        // The translation row is untouched because this scale acts before it.
        for (int row = 0; row < 3; row++)
        {
            m[row][0] *= factors[row];
            m[row][1] *= factors[row];
            m[row][2] *= factors[row];
        }
        flags &= ~FLAG_SCALE_NONE;
    }

    void Matrix43::TranslateAfter(float x, float y, float z)
    {
        m[3][0] += x;
        m[3][1] += y;
        m[3][2] += z;
        flags &= ~FLAG_TRANSLATION_NONE;
    }

    void Matrix43::TranslateBefore(float x, float y, float z)
    {
        for (int column = 0; column < 3; column++)
        {
            // Example: with a uniform scale of 2 in the 3x3 part, TranslateBefore(1, 0, 0) adds
            // (2, 0, 0), the shift carried through the existing axes.
            m[3][column] += x * m[0][column] + y * m[1][column] + z * m[2][column];
        }
        flags &= ~FLAG_TRANSLATION_NONE;
    }

    void Matrix43::InverseOrthonormalSet(const Matrix43& source)
    {
        const Matrix43& m = source;
        // Here m is source, shadowing the member array, so the determinant checked is the
        // source's.
        AMBREL_ASSERT(Det(m) >= 0.96f && Det(m) <= 1.04f);
        Matrix43 r;
        for (int row = 0; row < 3; row++)
        {
            for (int column = 0; column < 3; column++)
            {
                r.m[row][column] = source.m[column][row];
            }
        }
        for (int column = 0; column < 3; column++)
        {
            // The translation becomes minus the old translation carried through the transposed
            // part.
            r.m[3][column] = -(source.m[3][0] * r.m[0][column] + source.m[3][1] * r.m[1][column] + source.m[3][2] * r.m[2][column]);
        }
        // Flags carry over, because the inverse of a transform without scale, rotation or
        // translation has none either.
        r.flags = source.flags;
        *this = r;
    }

    void Matrix43::InvertOrthonormal()
    {
        AMBREL_ASSERT(Det(*this) >= 0.98f && Det(*this) <= 1.02f);
        Matrix43 copy = *this;
        // The wider check of InverseOrthonormalSet holds whenever this one does.
        InverseOrthonormalSet(copy);
    }

    bool Matrix43::InverseSet(const Matrix43& source)
    {
        float determinant = Det(source);
        // A zero, infinite or NaN determinant returns false with this untouched.
        if ((determinant == 0.0f) || !std::isfinite(determinant))
        {
            return false;
        }
        const float (*a)[3] = source.m;
        float inverse = 1.0f / determinant;
        Matrix43 r;
        // Each entry is a 2x2 cofactor of the transposed 3x3 part (the adjugate), scaled by 1 /
        // determinant.
        r.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * inverse;
        r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inverse;
        r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inverse;
        r.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * inverse;
        r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inverse;
        r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inverse;
        r.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * inverse;
        r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inverse;
        r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inverse;
        for (int column = 0; column < 3; column++)
        {
            // Same translation mapping as the orthonormal inverse, using the full inverse's axes.
            r.m[3][column] = -(a[3][0] * r.m[0][column] + a[3][1] * r.m[1][column] + a[3][2] * r.m[2][column]);
        }
        r.flags = source.flags;
        *this = r;
        return true;
    }

    void Matrix43::PointTransform(const float* point, float* out) const
    {
        float r[3];
        for (int column = 0; column < 3; column++)
        {
            // Results land in r first, so point and out may share storage.
            r[column] = point[0] * m[0][column] + point[1] * m[1][column] + point[2] * m[2][column] + m[3][column];
        }
        out[0] = r[0];
        out[1] = r[1];
        out[2] = r[2];
    }

    void Matrix43::DirectionTransform(const float* direction, float* out) const
    {
        float r[3];
        for (int column = 0; column < 3; column++)
        {
            // Same as PointTransform without row 3, so directions ignore translation.
            r[column] = direction[0] * m[0][column] + direction[1] * m[1][column] + direction[2] * m[2][column];
        }
        out[0] = r[0];
        out[1] = r[1];
        out[2] = r[2];
    }

    bool Matrix43::EqualCheck(const Matrix43& other) const
    {
        for (int row = 0; row < 4; row++)
        {
            for (int column = 0; column < 3; column++)
            {
                // Exact float comparison: 0 and -0 count as equal, and a NaN entry never matches.
                if (m[row][column] != other.m[row][column])
                {
                    return false;
                }
            }
        }
        return true;
    }
}
