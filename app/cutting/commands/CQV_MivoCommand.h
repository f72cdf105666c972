#pragma once
// Device-independent cut commands as an object appends them to a command list: the
// values are in device units, already mapped.

#include <memory>
#include <vector>

class CQV_MivoCommand {
public:
    enum Kind { kMove = 1, kCutLine = 2, kCutCurve = 3, kLiftBladeForMove = 4, kRandSeed = 5, kFinished = 6 };
    virtual ~CQV_MivoCommand() = default;
    virtual int GetKind() const = 0;
    virtual std::unique_ptr<CQV_MivoCommand> Copy() const = 0;
};

using CQV_MivoCommandList = std::vector<std::unique_ptr<CQV_MivoCommand>>;

template <class Derived, int K>
class CQV_MivoCommandOf : public CQV_MivoCommand {
public:
    int GetKind() const override { return K; }
    std::unique_ptr<CQV_MivoCommand> Copy() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

class CQV_MivoCommandMove : public CQV_MivoCommandOf<CQV_MivoCommandMove, CQV_MivoCommand::kMove> {
public:
    CQV_MivoCommandMove(double x, double y) : m_X(x), m_Y(y) {}
    double m_X, m_Y;
};

class CQV_MivoCommandCutLine : public CQV_MivoCommandOf<CQV_MivoCommandCutLine, CQV_MivoCommand::kCutLine> {
public:
    CQV_MivoCommandCutLine(double x, double y, int mark) : m_X(x), m_Y(y), m_Mark(mark) {}
    double m_X, m_Y;
    int m_Mark;  // 1 the first part of a sub-path's first segment, 2 its repeat at the end
};

class CQV_MivoCommandCutCurve : public CQV_MivoCommandOf<CQV_MivoCommandCutCurve, CQV_MivoCommand::kCutCurve> {
public:
    CQV_MivoCommandCutCurve(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
                            int mark)
        : m_P{x0, y0, x1, y1, x2, y2, x3, y3}, m_Mark(mark)
    {
    }
    double m_P[8];  // start, first control, second control, end
    int m_Mark;
};

class CQV_MivoCommandLiftBladeForMove
    : public CQV_MivoCommandOf<CQV_MivoCommandLiftBladeForMove, CQV_MivoCommand::kLiftBladeForMove> {};
class CQV_MivoCommandRandSeed : public CQV_MivoCommandOf<CQV_MivoCommandRandSeed, CQV_MivoCommand::kRandSeed> {};
class CQV_MivoCommandFinished : public CQV_MivoCommandOf<CQV_MivoCommandFinished, CQV_MivoCommand::kFinished> {};
