// A 3 x 3 affine matrix of doubles, row-major: rows (a, b, 0), (c, d, 0), (e, f, 1).
// A point (x, y) maps to (a*x + c*y + e, b*x + d*y + f).
#pragma once

class CQV_Matrix {
public:
    CQV_Matrix() { Identity(); }

    void Identity()
    {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[i][j] = i == j ? 1.0 : 0.0;
    }

    void SetAffine(double a, double b, double c, double d, double e, double f)
    {
        m[0][0] = a, m[0][1] = b, m[0][2] = 0.0;
        m[1][0] = c, m[1][1] = d, m[1][2] = 0.0;
        m[2][0] = e, m[2][1] = f, m[2][2] = 1.0;
    }

    // This matrix M becomes M x N.
    void Multiply(const CQV_Matrix& n)
    {
        double r[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r[i][j] = m[i][0] * n.m[0][j] + m[i][1] * n.m[1][j] + m[i][2] * n.m[2][j];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[i][j] = r[i][j];
    }

    void TransformPoint(double& x, double& y) const
    {
        const double fX = m[0][0] * x + m[1][0] * y + m[2][0];
        const double fY = m[0][1] * x + m[1][1] * y + m[2][1];
        x = fX;
        y = fY;
    }

    void TransformDistance(double& dx, double& dy) const
    {
        const double fX = m[0][0] * dx + m[1][0] * dy;
        const double fY = m[0][1] * dx + m[1][1] * dy;
        dx = fX;
        dy = fY;
    }

    // Inverts the affine part; a singular matrix stays as it is and gives false.
    bool Invert()
    {
        const double a = m[0][0], b = m[0][1], c = m[1][0], d = m[1][1], e = m[2][0], f = m[2][1];
        const double det = a * d - b * c;
        if (det == 0.0)
            return false;
        const double a2 = d / det, b2 = -b / det, c2 = -c / det, d2 = a / det;
        SetAffine(a2, b2, c2, d2, -(e * a2 + f * c2), -(e * b2 + f * d2));
        return true;
    }

    double m[3][3];
};
