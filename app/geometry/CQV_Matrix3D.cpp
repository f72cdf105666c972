#include "app/geometry/CQV_Matrix3D.h"

#include <cmath>

namespace {
constexpr double kMatrix3DDegToRad = 0.017453292519943295;
}

void CQV_Matrix3D::SetIdentity()
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = r == c ? 1.0 : 0.0;
}

void CQV_Matrix3D::SetZero()
{
    for (auto& row : m)
        for (double& v : row)
            v = 0.0;
}

void CQV_Matrix3D::Copy(const CQV_Matrix3D& other)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = other.m[r][c];
}

bool CQV_Matrix3D::IsIdentity() const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m[r][c] != (r == c ? 1.0 : 0.0))
                return false;
    return true;
}

void CQV_Matrix3D::MultiplyTo(CQV_Matrix3D& out, const CQV_Matrix3D& a, const CQV_Matrix3D& b)
{
    CQV_Matrix3D t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += a.m[r][k] * b.m[k][c];
            t.m[r][c] = s;
        }
    out.Copy(t);
}

void CQV_Matrix3D::Multiply(const CQV_Matrix3D& b)
{
    MultiplyTo(*this, *this, b);
}

void CQV_Matrix3D::Translate(double tx, double ty, double tz)
{
    CQV_Matrix3D t;
    t.m[3][0] = tx;
    t.m[3][1] = ty;
    t.m[3][2] = tz;
    Multiply(t);
}

void CQV_Matrix3D::Scale(double sx, double sy, double sz)
{
    CQV_Matrix3D t;
    t.m[0][0] = sx;
    t.m[1][1] = sy;
    t.m[2][2] = sz;
    Multiply(t);
}

void CQV_Matrix3D::RotateX(double degrees)
{
    const double c = std::cos(degrees * kMatrix3DDegToRad), s = std::sin(degrees * kMatrix3DDegToRad);
    CQV_Matrix3D t;
    t.m[1][1] = c;
    t.m[1][2] = s;
    t.m[2][1] = -s;
    t.m[2][2] = c;
    Multiply(t);
}

void CQV_Matrix3D::RotateY(double degrees)
{
    const double c = std::cos(degrees * kMatrix3DDegToRad), s = std::sin(degrees * kMatrix3DDegToRad);
    CQV_Matrix3D t;
    t.m[0][0] = c;
    t.m[0][2] = -s;
    t.m[2][0] = s;
    t.m[2][2] = c;
    Multiply(t);
}

void CQV_Matrix3D::RotateZ(double degrees)
{
    const double c = std::cos(degrees * kMatrix3DDegToRad), s = std::sin(degrees * kMatrix3DDegToRad);
    CQV_Matrix3D t;
    t.m[0][0] = c;
    t.m[0][1] = s;
    t.m[1][0] = -s;
    t.m[1][1] = c;
    Multiply(t);
}

void CQV_Matrix3D::Rotate(double ax, double ay, double az)
{
    CQV_Matrix3D r;
    r.RotateX(ax);
    r.RotateY(ay);
    r.RotateZ(az);
    Multiply(r);
}

void CQV_Matrix3D::TransformPoint(double& x, double& y, double& z) const
{
    const double nx = x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0];
    const double ny = x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1];
    const double nz = x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2];
    const double w = x * m[0][3] + y * m[1][3] + z * m[2][3] + m[3][3];
    x = nx / w;
    y = ny / w;
    z = nz / w;
}

void CQV_Matrix3D::SetPerspectiveProjection(double fovDegrees, double aspect, double nearPlane, double farPlane)
{
    SetIdentity();
    const double f = 1.0 / std::tan(fovDegrees * kMatrix3DDegToRad / 2.0);
    m[0][0] = aspect * f;
    m[1][1] = f;
    m[2][2] = (nearPlane + farPlane) / (farPlane - nearPlane);
    m[2][3] = 1.0;
    m[3][2] = 2.0 * nearPlane * farPlane / (nearPlane - farPlane);
    m[3][3] = 0.0;
}

void CQV_Matrix3D::Scale2D(double sx, double sy)
{
    for (int r = 0; r < 3; ++r) {
        m[r][0] *= sx;
        m[r][1] *= sy;
    }
}

void CQV_Matrix3D::Apply2D(double& x, double& y) const
{
    const double nx = m[0][0] * x + m[1][0] * y;
    const double ny = m[0][1] * x + m[1][1] * y;
    x = nx;
    y = ny;
}

double CQV_Matrix3D::Determinant2D() const
{
    return m[0][0] * m[1][1] - m[0][1] * m[1][0];
}

bool CQV_Matrix3D::Invert2D(CQV_Matrix3D& out) const
{
    const double det = Determinant2D();
    if (det == 0.0 || !std::isfinite(det))
        return false;
    const double a = m[1][1] / det, b = -m[0][1] / det, c = -m[1][0] / det, d = m[0][0] / det;
    const double tx = m[2][0], ty = m[2][1];
    out.m[0][0] = a;
    out.m[0][1] = b;
    out.m[1][0] = c;
    out.m[1][1] = d;
    out.m[2][0] = -(tx * a + ty * c);
    out.m[2][1] = -(tx * b + ty * d);
    return true;
}

bool CQV_Matrix3D::Invert2D()
{
    CQV_Matrix3D out;
    out.Copy(*this);
    if (!Invert2D(out))
        return false;
    Copy(out);
    return true;
}

double CQV_Matrix3D::Minor3x3(int row, int column) const
{
    int rows[2], cols[2];
    for (int i = 0, k = 0; i < 3; ++i)
        if (i != row && k < 2)
            rows[k++] = i;
    for (int i = 0, k = 0; i < 3; ++i)
        if (i != column && k < 2)
            cols[k++] = i;
    return m[rows[0]][cols[0]] * m[rows[1]][cols[1]] - m[rows[0]][cols[1]] * m[rows[1]][cols[0]];
}
