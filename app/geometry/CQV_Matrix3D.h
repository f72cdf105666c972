#pragma once
// A 4 x 4 matrix of doubles used with row vectors (x, y, z, 1) * M; translations live
// in row 3. The same storage doubles as a 2-D affine matrix (m00 m01 / m10 m11 linear,
// m20 m21 translation).

class CQV_Matrix3D {
public:
    double m[4][4];

    CQV_Matrix3D() { SetIdentity(); }

    void SetIdentity();
    void SetZero();
    void Copy(const CQV_Matrix3D& other);
    bool IsIdentity() const;
    void Multiply(const CQV_Matrix3D& b);  // M = M x B
    static void MultiplyTo(CQV_Matrix3D& c, const CQV_Matrix3D& a, const CQV_Matrix3D& b);
    void Translate(double tx, double ty, double tz);
    void Scale(double sx, double sy, double sz);
    void RotateX(double degrees);
    void RotateY(double degrees);
    void RotateZ(double degrees);
    // M = M x Rx x Ry x Rz: the point turns about x first, then y, then z.
    void Rotate(double ax, double ay, double az);
    // Row-vector product, then x, y and z divided by w.
    void TransformPoint(double& x, double& y, double& z) const;
    void SetPerspectiveProjection(double fovDegrees, double aspect, double nearPlane, double farPlane);
    void Scale2D(double sx, double sy);
    void Apply2D(double& x, double& y) const;
    double Determinant2D() const;
    // False and unchanged when the linear part is singular.
    bool Invert2D();
    bool Invert2D(CQV_Matrix3D& out) const;
    double Minor3x3(int row, int column) const;
};
