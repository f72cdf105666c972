// The HPGL command builder.

#include "app/cutting/commands/CQV_MivoHpglCommandBuilder.h"

#include <cmath>

#include "app/geometry/CQV_BezierCurve.h"

namespace {

// Steps of one flattened curve at most, so that a huge curve cannot stall a build.
constexpr int64_t kHpglMaxCurveSteps = 1 << 16;

void HpglMirrorValue(double& v, bool mirror, double centre)
{
    v = std::trunc(v);
    if (mirror)
        v = 2.0 * centre - v;
    v = std::trunc(v);
}

void HpglMirrorPoint(QV_HPGL_POINT& p, bool flagA, bool flagB, double cx, double cy)
{
    HpglMirrorValue(p.x, flagB, cx);
    HpglMirrorValue(p.y, flagA, cy);
}

} // namespace

CQV_MivoHpglCommandBuilder::~CQV_MivoHpglCommandBuilder() { delete m_pCurrentPath; }

void CQV_MivoHpglCommandBuilder::Append(CQV_MivoHpglCommand* command) { Mivo_HpglAppendCommand(&m_List, command); }

void CQV_MivoHpglCommandBuilder::Reset()
{
    m_List.Clear();
    delete m_pCurrentPath;
    m_pCurrentPath = nullptr;
    m_nLastPoint = -1;
    m_nPointCount = 0;
    m_nSentPoints = 0;
}

bool CQV_MivoHpglCommandBuilder::Begin()
{
    Reset();
    ClearExtents();
    return true;
}

void CQV_MivoHpglCommandBuilder::BeginBlackout() { Append(new CQV_MivoHpglCommandCutBeginBlackout); }
void CQV_MivoHpglCommandBuilder::EndBlackout() { Append(new CQV_MivoHpglCommandCutEndBlackout); }

void CQV_MivoHpglCommandBuilder::BeginPierce()
{
    m_bPiercing = true;
    Append(new CQV_MivoHpglCommandCutBeginPierce);
}

void CQV_MivoHpglCommandBuilder::EndPierce()
{
    m_bPiercing = false;
    Append(new CQV_MivoHpglCommandCutEndPierce);
}

void CQV_MivoHpglCommandBuilder::SetColor(uint32_t colour)
{
    CQV_MivoHpglCommand* command = new CQV_MivoHpglCommandSetColor;
    command->m_nColor = colour;
    Append(command);
}

void CQV_MivoHpglCommandBuilder::EngraveImage(CQV_Image* image)
{
    CQV_MivoHpglCommand* command = new CQV_MivoHpglCommandEngraveImage;
    command->m_pImage = image;
    Append(command);
}

void CQV_MivoHpglCommandBuilder::MultiCutPass(int64_t passes)
{
    CQV_MivoHpglCommand* command = new CQV_MivoHpglCommandMultiCutPass;
    command->m_nValue = passes;
    Append(command);
}

bool CQV_MivoHpglCommandBuilder::MarkPassStart(int64_t pass)
{
    if (!m_pCurrentPath || m_nLastPoint < 0 || m_nLastPoint >= static_cast<int64_t>(m_pCurrentPath->m_Input.size()))
        return false;
    QV_HPGL_POINT& point = m_pCurrentPath->m_Input[static_cast<size_t>(m_nLastPoint)];
    point.nFlags |= 1;
    point.nValue = pass;
    return true;
}

void CQV_MivoHpglCommandBuilder::SetZDepth(int64_t depth)
{
    CQV_MivoHpglCommand* command = new CQV_MivoHpglCommandSetZDepth;
    command->m_nValue = depth;
    Append(command);
}

void CQV_MivoHpglCommandBuilder::ToolIndex(int64_t index)
{
    m_nToolIndex = index;
    CQV_MivoHpglCommand* command = new CQV_MivoHpglCommandToolIndex;
    command->m_nValue = index;
    Append(command);
}

void CQV_MivoHpglCommandBuilder::MaterialPreset(const CQV_MivoCutMaterialPreset* preset)
{
    m_pMaterialPreset = preset;
    CQV_MivoHpglCommand* command = new CQV_MivoHpglCommandMaterialPreset;
    command->m_pPreset = preset;
    Append(command);
}

void CQV_MivoHpglCommandBuilder::CutActionDraw() { Append(new CQV_MivoHpglCommandCutActionDraw); }
void CQV_MivoHpglCommandBuilder::CutActionCut() { Append(new CQV_MivoHpglCommandCutActionCut); }
void CQV_MivoHpglCommandBuilder::CutActionScore() { Append(new CQV_MivoHpglCommandCutActionScore); }
void CQV_MivoHpglCommandBuilder::CutActionFlexCut() { Append(new CQV_MivoHpglCommandCutActionFlexCut); }

void CQV_MivoHpglCommandBuilder::MoveTo(double x, double y)
{
    AddToExtents(x, y);
    m_nLastPoint = -1;
    CQV_MivoHpglCommand* command = new CQV_MivoHpglCommandMove;
    command->x = x;
    command->y = y;
    Append(command);
}

CQV_MivoHpglCommand* CQV_MivoHpglCommandBuilder::CurrentPath()
{
    if (!m_pCurrentPath)
        m_pCurrentPath = new CQV_MivoHpglCommandCutPath;
    return m_pCurrentPath;
}

void CQV_MivoHpglCommandBuilder::AppendInput(double x, double y, int64_t& firstCreated)
{
    QV_HPGL_POINT p;
    p.x = x;
    p.y = y;
    m_pCurrentPath->m_Input.push_back(p);
    if (firstCreated < 0)
        firstCreated = static_cast<int64_t>(m_pCurrentPath->m_Input.size()) - 1;
}

void CQV_MivoHpglCommandBuilder::CutLine(double x0, double y0, double x1, double y1)
{
    AddToExtents(x1, y1);
    if (!m_bPiercing && std::trunc(x1 - x0) == 0.0 && std::trunc(y1 - y0) == 0.0)
        return;
    CurrentPath();
    int64_t created = -1;
    if (m_bPiercing) {
        AppendInput(x1, y1, created);
        m_pCurrentPath->m_bPierce = true;
    } else {
        if (m_pCurrentPath->m_Input.empty())
            AppendInput(x0, y0, created);
        if (!(std::fabs(x1 - x0) <= 1.0 && std::fabs(y1 - y0) <= 1.0))
            AppendInput(x1, y1, created);
    }
    m_nLastPoint = created;
}

void CQV_MivoHpglCommandBuilder::CutCurve(double x0, double y0, double cx1, double cy1, double cx2, double cy2,
                                          double x1, double y1)
{
    CQV_BezierCurve curve;
    curve.Set(x0, y0, cx1, cy1, cx2, cy2, x1, y1);
    CQV_Rect<double> box;
    curve.GetBounds(box);
    AddToExtents(box.left, box.top);
    AddToExtents(box.right, box.bottom);
    if (std::trunc(x1 - x0) == 0.0 && std::trunc(y1 - y0) == 0.0 && std::trunc(cx2 - cx1) == 0.0 &&
        std::trunc(cy2 - cy1) == 0.0 && std::trunc(cx1 - x0) == 0.0 && std::trunc(cy1 - y0) == 0.0)
        return;
    CurrentPath();
    int64_t created = -1;
    if (m_pCurrentPath->m_Input.empty())
        AppendInput(x0, y0, created);
    const double length = curve.ComputeLength();
    double chord = g_nHpglCurveChord;
    if (chord > 30.0 && length < 300.0)
        chord = 30.0;
    int64_t steps = 3;
    if (chord > 0.0 && std::isfinite(length / chord))
        steps = static_cast<int64_t>(std::min<double>(std::trunc(length / chord), kHpglMaxCurveSteps));
    if (steps < 3)
        steps = 3;
    const double step = 1.0 / static_cast<double>(steps);
    double t = 0.0;
    for (int64_t i = 1; i <= steps; ++i) {
        t += step;
        if (t > 1.0)
            t = 1.0;
        CQV_Point<double> p;
        curve.PointAt(p, false, static_cast<float>(t));
        const QV_HPGL_POINT& previous = m_pCurrentPath->m_Input.back();
        if (std::fabs(p.x - previous.x) > 1.0 || std::fabs(p.y - previous.y) > 1.0)
            AppendInput(p.x, p.y, created);
    }
    m_nLastPoint = created;
}

void CQV_MivoHpglCommandBuilder::EndPath(int closed)
{
    if (!m_pCurrentPath)
        return;
    CQV_MivoHpglCommand* path = m_pCurrentPath;
    m_pCurrentPath = nullptr;
    m_nLastPoint = -1;
    if (path->m_Input.size() < 2) {
        delete path;
        return;
    }
    path->m_bClosed = closed != 0;
    Append(path);
    m_nSentPoints += static_cast<int64_t>(path->m_Output.size());
}

void CQV_MivoHpglCommandBuilder::MirrorAboutCentre(bool flagA, bool flagB)
{
    MirrorPoint(flagA, flagB, (m_Extents[0] + m_Extents[2]) / 2.0, (m_Extents[1] + m_Extents[3]) / 2.0);
}

void CQV_MivoHpglCommandBuilder::MirrorPoint(bool flagA, bool flagB, double cx, double cy)
{
    if (!flagA && !flagB)
        return;
    for (CQV_MivoHpglCommand* command : m_List.m_Commands) {
        switch (command->GetKind()) {
        case kHpglMove:
            HpglMirrorValue(command->x, flagB, cx);
            HpglMirrorValue(command->y, flagA, cy);
            break;
        case kHpglCutPath:
            for (QV_HPGL_POINT& p : command->m_Output)
                HpglMirrorPoint(p, flagA, flagB, cx, cy);
            break;
        case kHpglCutLine:
            HpglMirrorPoint(command->m_Curve[3], flagA, flagB, cx, cy);
            break;
        case kHpglCutCurve:
            for (QV_HPGL_POINT& p : command->m_Flattened)
                HpglMirrorPoint(p, flagA, flagB, cx, cy);
            HpglMirrorPoint(command->m_Curve[2], flagA, flagB, cx, cy);
            break;
        case kHpglCutLineStart:
        case kHpglCutLineContinue:
            for (QV_HPGL_POINT& p : command->m_Points)
                HpglMirrorPoint(p, flagA, flagB, cx, cy);
            break;
        default:
            break;
        }
    }
}

int Mivo_XxteaCode(uint32_t* v, int n, const uint32_t key[4])
{
    if (n == 0)
        return 1;
    const uint32_t delta = 0x9E3779B9u;
    auto mx = [&](uint32_t y, uint32_t z, uint32_t sum, unsigned p, uint32_t e) {
        return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
    };
    if (n > 1) {
        const unsigned count = static_cast<unsigned>(n);
        unsigned rounds = 6 + 52 / count;
        uint32_t sum = 0, z = v[count - 1], y;
        do {
            sum += delta;
            const uint32_t e = (sum >> 2) & 3;
            unsigned p;
            for (p = 0; p < count - 1; ++p) {
                y = v[p + 1];
                z = v[p] += mx(y, z, sum, p, e);
            }
            y = v[0];
            z = v[count - 1] += mx(y, z, sum, p, e);
        } while (--rounds);
    } else if (n < -1) {
        const unsigned count = static_cast<unsigned>(-n);
        unsigned rounds = 6 + 52 / count;
        uint32_t sum = rounds * delta, y = v[0], z;
        do {
            const uint32_t e = (sum >> 2) & 3;
            unsigned p;
            for (p = count - 1; p > 0; --p) {
                z = v[p - 1];
                y = v[p] -= mx(y, z, sum, p, e);
            }
            z = v[count - 1];
            y = v[0] -= mx(y, z, sum, p, e);
            sum -= delta;
        } while (--rounds);
    }
    return 0;
}

bool CQV_MivoHpglCommandBuilder::HasCutGeometry() const
{
    for (const CQV_MivoHpglCommand* c : m_List.m_Commands) {
        switch (c->GetKind()) {
        case kHpglCutPath:
        case kHpglCutLine:
        case kHpglCutCurve:
        case kHpglCutLineStart:
        case kHpglCutLineStartStraight:
        case kHpglCutLineContinue:
        case kHpglStartCut:
            return true;
        default:
            break;
        }
    }
    return false;
}
