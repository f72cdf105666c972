#pragma once
// Importer of plotter files (".plt", HPGL as cutters and drawing programs
// write it): pen moves in absolute and relative mode with every coordinate
// pair of a command, circles, arcs, edge rectangles, wedges and Bezier curves
// become one shape, x to the right and y upward on the mat, its bounds
// starting at the origin. User units set by SC against the scaling points of
// IP (anisotropic, isotropic and point-factor forms) are turned into plotter
// units, and RO turns them; arcs and circles are round in user units. Labels
// and the drawing commands it does not read are counted in the report.

#include <cstdint>
#include <string>
#include <vector>

#include "app/files/common/CQV_MivoObjectImporter.h"

class CQV_MivoObjectShape;

class CQV_MivoObjectImporterPlt : public CQV_MivoObjectImporter {
public:
    // Null when the file cannot be read or draws nothing (the report says which).
    CQV_MivoObject* ImportFile(const CQV_Path& path, uint64_t flags) override;
    // The same from text already in memory.
    CQV_MivoObject* ImportText(const std::string& text);

    // A number has at most this many characters; longer ones make their command ignored.
    static constexpr size_t kMaxNumberChars = 31;

    // The pen position in plotter units (x, y of the file).
    double m_fPenX = 0;
    double m_fPenY = 0;
    int64_t m_nPathSegments = 0;
    int64_t m_nTotalSegments = 0;

private:
    struct Segment {
        bool curve = false;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x = 0, y = 0;
    };
    struct Run {
        double startX = 0, startY = 0;
        std::vector<Segment> segments;
        bool closed = false;
    };

    void RunCommand(const std::string& name, const std::vector<double>& args);
    void MoveOrDraw(double x, double y);
    void LineTo(double x, double y);
    void CurveTo(double x1, double y1, double x2, double y2, double x, double y);
    // An arc about (cx, cy) from the pen position through sweep degrees; drawn
    // when the pen is down or when forced, the pen ends at its end.
    void Arc(double cx, double cy, double sweepDegrees, bool draw);
    // A closed outline of its own, the pen position kept.
    void Outline(const std::vector<std::pair<double, double>>& corners);
    void Circle(double r);
    void Wedge(double r, double startDegrees, double sweepDegrees);
    CQV_MivoObjectShape* BuildShape() const;
    // IP and SC: the scaling points, and user units mapped onto them. False when
    // the arguments cannot set a scale (told as a command not read).
    bool SetScalingPoints(const std::vector<double>& args);
    bool SetScale(const std::vector<double>& args);
    bool ApplyScale();
    // User units to plotter units (scaled by SC, then turned by RO): a point, a
    // distance along each axis; and a point back.
    void MapPoint(double& x, double& y) const;
    void MapDelta(double& x, double& y) const;
    void UnmapPoint(double& x, double& y) const;
    // A quarter turn or more, anticlockwise with y upward.
    static void Turn(double& x, double& y, int degrees);

    // Plotter units = factor x user units + offset, while SC is on.
    bool m_bScaled = false;
    double m_fScaleX = 1, m_fScaleY = 1, m_fOffsetX = 0, m_fOffsetY = 0;
    // The scaling points P1 and P2 in plotter units, and the last SC's arguments
    // (an IP after SC maps the same user units onto the new points).
    double m_fP1x = 0, m_fP1y = 0, m_fP2x = 0, m_fP2y = 0;
    std::vector<double> m_ScaleArgs;
    // RO: 0, 90, 180 or 270 degrees.
    int m_nRotation = 0;
    bool m_bPenDown = false;
    bool m_bRelative = false;
    bool m_bInRun = false;
    std::vector<Run> m_Runs;
};
