#pragma once
// Move, line and cubic commands of a sub-path, as the path detail dialog lists them
// and draws them highlighted on the mat.

class CQV_MivoGfxContext;

class CQV_MivoPathCommand {
public:
    virtual ~CQV_MivoPathCommand() = default;
    virtual int GetKind() const = 0;
    virtual void Draw(CQV_MivoGfxContext& context) const = 0;
};

class CQV_MivoPathCommandMove : public CQV_MivoPathCommand {
public:
    CQV_MivoPathCommandMove(double px, double py) : x(px), y(py) {}
    int GetKind() const override { return 1; }
    void Draw(CQV_MivoGfxContext& context) const override;
    double x, y;
};

class CQV_MivoPathCommandLine : public CQV_MivoPathCommand {
public:
    CQV_MivoPathCommandLine(double a, double b, double c, double d) : x0(a), y0(b), x1(c), y1(d) {}
    int GetKind() const override { return 2; }
    void Draw(CQV_MivoGfxContext& context) const override;
    double x0, y0, x1, y1;
};

class CQV_MivoPathCommandCubic : public CQV_MivoPathCommand {
public:
    CQV_MivoPathCommandCubic(double a, double b, double c, double d, double e, double f, double g, double h)
        : x0(a), y0(b), x1(c), y1(d), x2(e), y2(f), x3(g), y3(h)
    {
    }
    int GetKind() const override { return 3; }
    void Draw(CQV_MivoGfxContext& context) const override;
    double x0, y0, x1, y1, x2, y2, x3, y3;
};
