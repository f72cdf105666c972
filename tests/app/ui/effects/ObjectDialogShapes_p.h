#pragma once
// The outlines of objects written for check_object_dialogs.py (rings in inches, as
// placed on the page), and the run of that script.

#include <QImage>
#include <QPainter>
#include <QString>

#include <sys/wait.h>

#include <algorithm>

#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/operations/CQV_MivoObjectUtilsClipper.h"
#include "tests/support/TestPaths.h"

namespace mivora_test {

using ObjDlgRing = std::vector<std::pair<double, double>>;  // inches

// A shape of closed rings added to the page and selected.
inline CQV_MivoObject* ObjDlgSelectRings(CQV_MivoPage* page, const std::vector<ObjDlgRing>& rings)
{
    auto* s = new CQV_MivoObjectShape();
    for (const ObjDlgRing& r : rings) {
        s->m_PathList.MoveTo(0, r[0].first * 96, r[0].second * 96);
        for (size_t i = 1; i < r.size(); ++i)
            s->m_PathList.LineTo(r[i].first * 96, r[i].second * 96);
        s->m_PathList.EndPath(1);
    }
    s->m_PathList.UpdateBounds();
    s->RecomputeBounds();
    page->AddObject(s, 1, nullptr);
    page->m_Selection.Add(s, false, false);
    return s;
}

// Every leaf under the object, all in one "obj".
inline void ObjDlgWriteRings(std::ostream& out, CQV_MivoObject* object)
{
    if (!object)
        return;
    if (!object->m_Children.empty()) {
        for (CQV_MivoObject* child : object->m_Children)
            ObjDlgWriteRings(out, child);
        return;
    }
    ClipperLib::Paths closed, open;
    QV_CLIPPER_OPTIONS options;
    options.nPathMask = 4;
    if (!QV_ClipperObjectToPaths(object, closed, open, options))
        return;
    out.precision(12);
    for (const ClipperLib::Path& path : closed) {
        out << "ring";
        for (const ClipperLib::IntPoint& p : path)
            out << ' ' << double(p.X) / kQvClipperScale / 96.0 << ' ' << double(p.Y) / kQvClipperScale / 96.0;
        out << '\n';
    }
}

inline void ObjDlgWriteObject(std::ostream& out, CQV_MivoObject* object)
{
    out << "obj\n";
    ObjDlgWriteRings(out, object);
}

// 0 when every check held, 77 without shapely, else the script's failures.
inline int ObjDlgRunChecks(const std::string& file, std::string* pOutput)
{
    const std::string command = std::string("/usr/bin/python3 '") +
                                MivoraTestPath("tests/app/ui/effects/check_object_dialogs.py") + "' '" + file +
                                "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        pOutput->append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The mat and the window side by side, written to the test's folder (or
// MIVORA_TEST_SHOTS) for a look.
inline bool ObjDlgSaveShot(const QImage& mat, const QImage& window, const char* file)
{
    if (mat.isNull() || window.isNull())
        return false;
    QImage shot(mat.width() + window.width() + 20, std::max(mat.height(), window.height()), QImage::Format_RGB32);
    shot.fill(0xffffffu);
    QPainter painter(&shot);
    painter.drawImage(0, 0, mat);
    painter.drawImage(mat.width() + 20, 0, window);
    painter.end();
    const char* folder = std::getenv("MIVORA_TEST_SHOTS");
    return shot.save(QString::fromStdString(std::string(folder ? folder : ".") + "/" + file));
}

} // namespace mivora_test
