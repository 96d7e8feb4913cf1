// The renderer's matrices: product order, rotation direction, the 4x4 form
// the shaders get, the projection, and the 2-D transform's inverse rotation.

#include "graphics/Matrix32.h"
#include "graphics/Matrix43.h"
#include "graphics/Matrix44.h"

#include <gtest/gtest.h>

using namespace Ambrel;

namespace
{
    // Compares only the first count components, so a 4-component homogeneous result can be checked
    // against a 2- or 3-component expectation, with w left out.
    void ExpectPoint(const float* expected, const float* actual, int count, float tolerance = 1e-5f)
    {
        for (int i = 0; i < count; i++)
        {
            // The streamed index names the failing axis, since one call checks several components
            // at once.
            EXPECT_NEAR(expected[i], actual[i], tolerance) << "component " << i;
        }
    }
}

// The rotation is 90 degrees about (0, 0, -1), which turns +x into -y; the two products differ
// only in which operand acts on the point first.
TEST(RendererMatrix, ProductAppliesTheFirstOperandFirst)
{
    Matrix43 translate;
    translate.IdentitySet();
    translate.TranslateAfter(10.0f, 0.0f, 0.0f);
    Matrix43 rotate;
    rotate.RotationSet(90.0f, 0.0f, 0.0f, -1.0f);

    const float point[3] = { 1.0f, 0.0f, 0.0f };
    float out[3];
    Matrix43 translateThenRotate;
    translateThenRotate.MultiplySet(translate, rotate);
    // Translate first: (1, 0, 0) becomes (11, 0, 0), and the rotation then gives (0, -11, 0).
    translateThenRotate.PointTransform(point, out);
    const float expected1[3] = { 0.0f, -11.0f, 0.0f };
    ExpectPoint(expected1, out, 3);

    Matrix43 rotateThenTranslate;
    rotateThenTranslate.MultiplySet(rotate, translate);
    // Rotate first: (1, 0, 0) becomes (0, -1, 0), and the translation then gives (10, -1, 0).
    rotateThenTranslate.PointTransform(point, out);
    const float expected2[3] = { 10.0f, -1.0f, 0.0f };
    ExpectPoint(expected2, out, 3);

    // The result may alias an operand.
    Matrix43 aliased = translate;
    // MultiplyAfter appends rotate so that it acts after the existing translate, matching
    // MultiplySet(translate, rotate); MultiplyBefore puts it first instead.
    aliased.MultiplyAfter(rotate);
    EXPECT_TRUE(aliased.EqualCheck(translateThenRotate));
    aliased = translate;
    aliased.MultiplyBefore(rotate);
    EXPECT_TRUE(aliased.EqualCheck(rotateThenTranslate));

    // Only what both lack is known to be lacking in the product.
    EXPECT_EQ(Matrix43::FLAG_SCALE_NONE | Matrix43::FLAG_TRANSLATION_NONE, rotate.flags);
    EXPECT_EQ(0, translateThenRotate.flags);
}

TEST(RendererMatrix, ScaleAndTranslateBeforeAndAfter)
{
    Matrix43 m;
    m.IdentitySet();
    m.TranslateAfter(5.0f, 7.0f, 0.0f);
    // ScaleAfter acts on points after the translation: the origin goes to (5, 7), then (10, 21).
    m.ScaleAfter(2.0f, 3.0f, 1.0f);       // scales the translation too
    const float origin[3] = { 0.0f, 0.0f, 0.0f };
    float out[3];
    m.PointTransform(origin, out);
    const float expected1[3] = { 10.0f, 21.0f, 0.0f };
    ExpectPoint(expected1, out, 3);

    Matrix43 n;
    n.IdentitySet();
    n.TranslateAfter(5.0f, 7.0f, 0.0f);
    // ScaleBefore acts on points before the translation, so the origin still lands on (5, 7).
    n.ScaleBefore(2.0f, 3.0f, 1.0f);      // leaves the translation alone
    // TranslateBefore acts ahead of the scale: the origin goes to (1, 1), is scaled to (2, 3), and
    // is then moved by (5, 7) to (7, 10).
    n.TranslateBefore(1.0f, 1.0f, 0.0f);  // moves by (2, 3) in the scaled frame
    n.PointTransform(origin, out);
    const float expected2[3] = { 7.0f, 10.0f, 0.0f };
    ExpectPoint(expected2, out, 3);
}

TEST(RendererMatrix, InversesUndoTheTransform)
{
    Matrix43 m;
    m.RotationSet(30.0f, 0.0f, 0.0f, -1.0f);
    m.TranslateAfter(3.0f, -4.0f, 2.0f);
    Matrix43 inverse;
    // A rotation plus a translation is rigid, so the orthonormal inverse and the general inverse
    // must both bring the point back.
    inverse.InverseOrthonormalSet(m);
    Matrix43 general;
    ASSERT_TRUE(general.InverseSet(m));
    const float point[3] = { 2.0f, 5.0f, -1.0f };
    float moved[3];
    float back[3];
    m.PointTransform(point, moved);
    inverse.PointTransform(moved, back);
    ExpectPoint(point, back, 3, 1e-4f);
    general.PointTransform(moved, back);
    ExpectPoint(point, back, 3, 1e-4f);

    Matrix43 singular;
    singular.IdentitySet();
    // A zero x scale makes the matrix singular: InverseSet must report failure and leave its
    // target exactly as it was.
    singular.ScaleAfter(0.0f, 1.0f, 1.0f);
    Matrix43 untouched = m;
    EXPECT_FALSE(untouched.InverseSet(singular));
    EXPECT_TRUE(untouched.EqualCheck(m));
}

TEST(RendererMatrix, ShaderFormTakesRowsAsColumns)
{
    Matrix43 m;
    m.RotationSet(90.0f, 0.0f, 0.0f, -1.0f);
    m.TranslateAfter(100.0f, 200.0f, 3.0f);
    Matrix44 shader;
    shader.FromMatrix43Set(m);
    for (int row = 0; row < 4; row++)
    {
        for (int column = 0; column < 3; column++)
        {
            // The Matrix44 is a flat 16-float array: each Matrix43 row fills the first three slots
            // of a group of four, and row 3 holds the translation.
            EXPECT_EQ(m.m[row][column], shader.m[row * 4 + column]);
        }
        // The fourth slot of each group is 0, except 1 in the translation row, so w comes out as
        // 1.
        EXPECT_EQ((row == 3) ? 1.0f : 0.0f, shader.m[row * 4 + 3]);
    }
    // Both forms move a point alike.
    const float point[3] = { 4.0f, 5.0f, 0.0f };
    float affine[3];
    float homogeneous[4];
    m.PointTransform(point, affine);
    shader.PointTransform(point, homogeneous);
    ExpectPoint(affine, homogeneous, 3);
    EXPECT_EQ(1.0f, homogeneous[3]);
}

TEST(RendererMatrix, ProjectionMapsTheGameAreaOntoClipSpace)
{
    Matrix44 projection;
    // The top-left corner maps to (-1, 1) and the bottom-right to (1, -1), so y is flipped between
    // game units and clip space.
    ASSERT_TRUE(projection.OrthographicSet(0.0f, 1024.0f, 768.0f, 0.0f, -1.0f, 1.0f));
    const float topLeft[3] = { 0.0f, 0.0f, 0.0f };
    const float bottomRight[3] = { 1024.0f, 768.0f, 0.0f };
    float out[4];
    projection.PointTransform(topLeft, out);
    const float expectedTopLeft[2] = { -1.0f, 1.0f };
    ExpectPoint(expectedTopLeft, out, 2);
    projection.PointTransform(bottomRight, out);
    const float expectedBottomRight[2] = { 1.0f, -1.0f };
    ExpectPoint(expectedBottomRight, out, 2);

    // The letterbox scale shrinks the game area about the centre.
    projection.ClipScale(0.75f, 1.0f);
    projection.PointTransform(topLeft, out);
    const float expectedScaled[2] = { -0.75f, 1.0f };
    ExpectPoint(expectedScaled, out, 2);
}

TEST(RendererMatrix, TwoDimensionalRotationUndoesTheDrawingRotation)
{
    // Drawing rotates by r about (0, 0, -1); rotating the point back by -r
    // with the 2-D transform returns it (the GUI's point test).
    const float angles[] = { 30.0f, 90.0f, -45.0f, 200.0f };
    for (float r : angles)
    {
        Matrix43 drawing;
        drawing.RotationSet(r, 0.0f, 0.0f, -1.0f);
        const float point[3] = { 12.0f, -7.0f, 0.0f };
        float rotated[3];
        drawing.PointTransform(point, rotated);
        Matrix32 undo;
        undo.IdentitySet();
        undo.RotateAfter(-r);
        float back[2];
        undo.PointTransform(rotated, back);
        // The tolerance covers the table-based sine used by Matrix32, which is far coarser than
        // the 1e-5 default.
        ExpectPoint(point, back, 2, 0.05f);  // the table sine steps by 360/4096 degrees
    }
}

TEST(RendererMatrix, TwoDimensionalInverses)
{
    Matrix32 m;
    m.IdentitySet();
    m.ScaleAfter(2.0f, 4.0f);
    m.RotateAfter(30.0f);
    m.TranslateAfter(5.0f, 6.0f);
    Matrix32 inverse;
    ASSERT_TRUE(inverse.InverseSet(m));
    const float point[2] = { 3.0f, -2.0f };
    float moved[2];
    float back[2];
    m.PointTransform(point, moved);
    inverse.PointTransform(moved, back);
    ExpectPoint(point, back, 2, 1e-4f);

    Matrix32 rigid;
    rigid.IdentitySet();
    // RotateBefore on the identity is a pure rotation, and the translation is added after it, so
    // the matrix stays rigid and InverseOrthonormalSet applies.
    rigid.RotateBefore(60.0f);
    rigid.TranslateAfter(-3.0f, 1.0f);
    Matrix32 rigidInverse;
    rigidInverse.InverseOrthonormalSet(rigid);
    rigid.PointTransform(point, moved);
    rigidInverse.PointTransform(moved, back);
    ExpectPoint(point, back, 2, 0.02f);  // table sine and cosine: nearly orthonormal

    Matrix32 flat;
    flat.IdentitySet();
    flat.ScaleAfter(0.0f, 1.0f);
    // This reuses inverse as the target; only the false result is checked here.
    EXPECT_FALSE(inverse.InverseSet(flat));
}
