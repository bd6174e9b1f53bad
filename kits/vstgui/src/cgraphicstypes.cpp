/*
 * Rectangle normalization, intersection and union, plus a 2-D affine transform held as a 2×2
 * matrix and an offset, with composition, rectangle mapping and inversion.
 */
#include "vstgui/cgraphicstypes.h"

#include <algorithm>
#include <utility>

namespace VSTGUI
{

CRect& CRect::normalize()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    return *this;
}

CRect& CRect::bound(const CRect& r)
{
    // Intersection. Disjoint rectangles collapse to zero size rather than inverting. Example:
    // (0,0,10,10) bound by (20,0,30,10) gives left 20, and right 10 is raised to 20.
    left = std::max(left, r.left);
    top = std::max(top, r.top);
    right = std::min(right, r.right);
    bottom = std::min(bottom, r.bottom);
    if (right < left)
        right = left;
    if (bottom < top)
        bottom = top;
    return *this;
}

CRect& CRect::unite(const CRect& r)
{
    // An empty rectangle does not stretch the union. An empty receiver simply takes the other
    // rectangle.
    if (r.isEmpty())
        return *this;
    if (isEmpty())
        return *this = r;
    left = std::min(left, r.left);
    top = std::min(top, r.top);
    right = std::max(right, r.right);
    bottom = std::max(bottom, r.bottom);
    return *this;
}

CGraphicsTransform& CGraphicsTransform::scale(double sx, double sy)
{
    *this = CGraphicsTransform(sx, 0., 0., sy, 0., 0.) * *this;
    return *this;
}

CGraphicsTransform CGraphicsTransform::operator*(const CGraphicsTransform& t) const
{
    return CGraphicsTransform(m11 * t.m11 + m12 * t.m21, m11 * t.m12 + m12 * t.m22, m21 * t.m11 + m22 * t.m21,
                              m21 * t.m12 + m22 * t.m22, m11 * t.dx + m12 * t.dy + dx,
                              m21 * t.dx + m22 * t.dy + dy);
}

CRect CGraphicsTransform::transform(const CRect& r) const
{
    // All four corners are mapped and boxed, because under rotation or shear the mapped left-top
    // corner need not stay the minimum.
    const CPoint corners[4] = {transform(CPoint(r.left, r.top)), transform(CPoint(r.right, r.top)),
                               transform(CPoint(r.left, r.bottom)), transform(CPoint(r.right, r.bottom))};
    CRect out(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
    for (const auto& c : corners)
    {
        out.left = std::min(out.left, c.x);
        out.right = std::max(out.right, c.x);
        out.top = std::min(out.top, c.y);
        out.bottom = std::max(out.bottom, c.y);
    }
    return out;
}

CGraphicsTransform CGraphicsTransform::inverse() const
{
    const double det = m11 * m22 - m12 * m21;
    // A singular matrix has no inverse, so a default-constructed transform is returned.
    if (det == 0.)
        return CGraphicsTransform();
    const double i11 = m22 / det, i12 = -m12 / det, i21 = -m21 / det, i22 = m11 / det;
    return CGraphicsTransform(i11, i12, i21, i22, -(i11 * dx + i12 * dy), -(i21 * dx + i22 * dy));
}

} // namespace VSTGUI
