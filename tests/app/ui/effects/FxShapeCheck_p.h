/*
 * Gathers named outlines and check requests as JSON fragments, writes them to one temporary file
 * and returns the lines a Python script prints about them. Add flattens object trees through
 * AddRings, Check stores a request as given, and Run writes out whatever has been gathered so far,
 * so both must be called before it. Names and requests go into the file unescaped and must already
 * be valid JSON text.
 */
#pragma once
// Hands shapes to check_fx_shapes.py (shapely) and reads its measures back: the
// shadows and extrusions are judged by an independent geometry library.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPathList.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/TestPaths.h"

namespace mivora_test {

struct FxShapeCheck {
    // Adding a name a second time replaces its earlier rings.
    std::map<std::string, std::string> shapes;  // name -> JSON rings
    // Written to the file in the order they were added.
    std::vector<std::string> checks;

    // Every leaf of the tree as a list of its sub-paths' rings in inches (curves cut
    // into 24 chords).
    static void AddRings(const CQV_MivoObject* o, std::string& out)
    {
        std::string leaf;
        // The cast is there only to reach SubPaths; the points are just read.
        for (const CQV_MivoSubPath* sp : const_cast<CQV_MivoObject*>(o)->m_PathList.SubPaths()) {
            const std::vector<CQV_MivoPoint*>& p = sp->m_Points;
            if (p.empty())
                continue;
            std::ostringstream ring;
            ring.precision(9);
            // After the opening bracket tellp() is 1, so the first point gets no comma and later
            // ones do. Dividing by 96 turns document units into inches.
            auto put = [&](double x, double y) { ring << (ring.tellp() > 1 ? "," : "") << "[" << x / 96 << "," << y / 96 << "]"; };
            ring << "[";
            double cx = p[0]->x, cy = p[0]->y;
            put(cx, cy);
            for (size_t i = 1; i < p.size();) {
                // A control point opens a cubic made of two controls and an end point. If fewer
                // than two points follow it, it is treated as a plain line vertex, which keeps the
                // reads inside the vector.
                if (p[i]->IsControlPoint() && i + 2 < p.size()) {
                    const double x1 = p[i]->x, y1 = p[i]->y, x2 = p[i + 1]->x, y2 = p[i + 1]->y;
                    const double x3 = p[i + 2]->x, y3 = p[i + 2]->y;
                    // k starts at 1 because the start point is already written, and k = 24 gives t
                    // = 1, exactly the end point. At k = 12 the four weights are 1/8, 3/8, 3/8 and
                    // 1/8.
                    for (int k = 1; k <= 24; ++k) {
                        const double t = k / 24.0, u = 1 - t;
                        put(u * u * u * cx + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3,
                            u * u * u * cy + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3);
                    }
                    // The end point becomes the start of the next segment.
                    cx = x3, cy = y3;
                    i += 3;
                } else {
                    cx = p[i]->x, cy = p[i]->y;
                    put(cx, cy);
                    ++i;
                }
            }
            ring << "]";
            leaf += (leaf.empty() ? "" : ",") + ring.str();
        }
        // The caller's text starts with a single "[", so a length above 1 means a leaf is already
        // there and a comma is needed.
        if (!leaf.empty())
            out += (out.size() > 1 ? ",[" : "[") + leaf + "]";
        // Children share the same output list, so the nesting of groups is not kept.
        for (const CQV_MivoObject* c : o->m_Children)
            AddRings(c, out);
    }

    void Add(const std::string& name, const std::vector<const CQV_MivoObject*>& objects)
    {
        std::string rings = "[";
        for (const CQV_MivoObject* o : objects)
            AddRings(o, rings);
        shapes[name] = rings + "]";
    }
    void Check(const std::string& json) { checks.push_back(json); }

    // One line per check; empty when the script failed.
    std::vector<std::string> Run() const
    {
        TempDir dir;
        const std::string file = dir.path + "/shapes.json";
        {
            // The inner block closes the stream, so the file is complete before the script opens
            // it.
            std::ofstream out(file);
            out << "{\"shapes\":{";
            bool first = true;
            for (const auto& s : shapes) {
                out << (first ? "" : ",") << "\"" << s.first << "\":" << s.second;
                first = false;
            }
            out << "},\"checks\":[";
            for (size_t i = 0; i < checks.size(); ++i)
                out << (i ? "," : "") << checks[i];
            out << "]}";
        }
        std::string printed;
        const std::string script = MivoraTestPath("tests/app/ui/effects/check_fx_shapes.py");
        // A nonzero exit discards anything the script printed.
        if (RunAndRead("/usr/bin/python3 '" + script + "' '" + file + "'", printed) != 0)
            return {};
        std::vector<std::string> lines;
        std::istringstream in(printed);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

} // namespace mivora_test
