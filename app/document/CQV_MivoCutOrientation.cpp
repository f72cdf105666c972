#include "app/document/CQV_MivoCutOrientation.h"

#include <cmath>
#include <numbers>

QV_CUT_ORIENTATION g_MivoCutOrientation;
QV_REGMARKS_TRANSFORM g_MivoRegMarksTransform;

void Mivo_ResetRegMarksTransform() { g_MivoRegMarksTransform = QV_REGMARKS_TRANSFORM(); }

void Mivo_SetRegMarksTransform(double offsetX, double offsetY, double scaleX, double scaleY, double rotation,
                               double originX, double originY)
{
    g_MivoRegMarksTransform = {offsetX, offsetY, scaleX, scaleY, rotation, originX, originY};
}

void Mivo_SetCutRotation(int64_t angle, double areaWidth, double areaHeight)
{
    g_MivoCutOrientation = {angle, areaWidth, areaHeight};
}

void Mivo_ApplyRegMarksTransform(double& x, double& y, double rx, double ry)
{
    const QV_REGMARKS_TRANSFORM& t = g_MivoRegMarksTransform;
    const double u = (x - rx * t.originX) * t.scaleX;
    const double v = (y - ry * t.originY) * t.scaleY;
    const double theta = t.rotation * std::numbers::pi / 180.0;
    x = u * std::cos(theta) + v * std::sin(theta) + rx * (t.originX + t.offsetX);
    y = -u * std::sin(theta) + v * std::cos(theta) + ry * (t.originY + t.offsetY);
}

void Mivo_ApplyCutRotation(double& x, double& y, double rx, double ry)
{
    const QV_CUT_ORIENTATION& o = g_MivoCutOrientation;
    if (o.angle != 0) {
        const double nx = rx * o.areaWidth - y;
        const double ny = ry * o.areaHeight - x;
        x = nx;
        y = ny;
    } else {
        x = rx * o.areaWidth - x;
    }
}
