/*
 * Reads pen moves from plotter text and builds one shape of straight segments. ImportFile only
 * loads the file; ImportText splits it into tokens, follows the pen to collect segments, then
 * turns them upright and shifts them to the origin. Unknown or incomplete commands are skipped
 * rather than failing the import. The pen position and segment counters are members, and a run
 * counter of zero marks that the next pen-down move starts a new line.
 */
#include "app/files/CQV_MivoObjectImporterPlt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/document/CQV_MivoObjectShape.h"

namespace {

constexpr uint64_t kMaxPltFileSize = 64ull * 1024 * 1024;

bool PltSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Reads a number at pos in the token: digits and minus signs, white space
// between them skipped. False when none, or too many, were collected.
bool ReadPltNumber(const std::string& token, size_t& pos, int64_t& out)
{
    while (pos < token.size() && PltSpace(token[pos]))
        ++pos;
    std::string digits;
    while (pos < token.size()) {
        const char c = token[pos];
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
            // The limit counts collected characters only, not the white space between them.
            if (digits.size() >= CQV_MivoObjectImporterPlt::kMaxNumberChars)
                return false;
            digits.push_back(c);
        } else if (!PltSpace(c)) {
            // Leaves pos on the character that ended the number; the caller looks there for the
            // comma. Trailing white space is already consumed, so "100" plus a line break ends
            // exactly at the token's end.
            break;
        }
        ++pos;
    }
    if (digits.empty())
        return false;
    // Only a leading minus acts as a sign: "12-5" is collected whole but converts to 12. Values
    // beyond the 64-bit range are clamped by strtoll.
    out = std::strtoll(digits.c_str(), nullptr, 10);
    return true;
}

// Converts 1016 file units to 96 document units, that is one inch, and rounds to whole units: 1016
// gives 96, and 100 gives 9.45 + 0.5, cut to 9.
int64_t PltToInternal(int64_t v)
{
    return int64_t(std::trunc(double(v) / 1016.0 * 96.0 + 0.5));
}

struct PltSegment {
    double x0, y0, x1, y1;
    bool startsRun;
};

} // namespace

CQV_MivoObject* CQV_MivoObjectImporterPlt::ImportFile(const CQV_Path& path, uint64_t)
{
    std::ifstream in(path.GetPathString(), std::ios::binary);
    if (!in)
        return nullptr;
    std::string text;
    char buffer[65536];
    // The last block is usually short, which makes read fail although bytes arrived; the gcount
    // test keeps them. The size is checked after every block, so an oversized file is given up
    // early.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, size_t(in.gcount()));
        if (text.size() > kMaxPltFileSize)
            return nullptr;
    }
    return ImportText(text);
}

CQV_MivoObject* CQV_MivoObjectImporterPlt::ImportText(const std::string& text)
{
    m_nPathSegments = 0;
    m_nTotalSegments = 0;
    std::vector<std::string> tokens;
    std::string current;
    for (char c : text) {
        if (c == ' ' || c == ';') {
            if (!current.empty())
                tokens.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty())
        tokens.push_back(current);

    std::vector<PltSegment> segments;
    for (size_t t = 0; t < tokens.size(); ++t) {
        std::string token = tokens[t];
        size_t start = 0;
        // Line breaks do not split tokens, so a command on a new line still carries them in front.
        while (start < token.size() && PltSpace(token[start]))
            ++start;
        token.erase(0, start);
        if (token.size() < 2)
            continue;
        bool up;
        size_t pos;
        if (token.compare(0, 2, "PU") == 0 || token.compare(0, 2, "PD") == 0) {
            up = token[1] == 'U';
            pos = 2;
        } else if ((token[0] == 'U' || token[0] == 'D') && std::isdigit(static_cast<unsigned char>(token[1]))) {
            up = token[0] == 'U';
            pos = 1;
        } else {
            continue;
        }
        int64_t first, second;
        if (!ReadPltNumber(token, pos, first))
            continue;
        if (pos < token.size() && token[pos] == ',') {
            ++pos;
            if (!ReadPltNumber(token, pos, second))
                continue;
        } else if (pos >= token.size() && t + 1 < tokens.size()) {
            size_t p2 = 0;
            if (!ReadPltNumber(tokens[++t], p2, second))
                continue;
        } else {
            continue;
        }
        if (up) {
            // The pair is stored swapped: the first number goes to y and the second to x. The turn
            // further down relies on this.
            m_nPenX = second;
            m_nPenY = first;
            m_nPathSegments = 0;
            continue;
        }
        const double px = double(PltToInternal(m_nPenX)), py = double(PltToInternal(m_nPenY));
        const double x = double(PltToInternal(second)), y = double(PltToInternal(first));
        const bool runStart = m_nPathSegments <= 0;
        // Within a run each segment starts where the last one ended, because pen-down moves do not
        // update the pen members. Only the first segment of a run reads them.
        const double fromX = runStart ? px : segments.back().x1, fromY = runStart ? py : segments.back().y1;
        segments.push_back({fromX, fromY, x, y, runStart});
        ++m_nPathSegments;
        ++m_nTotalSegments;
    }
    // Pen-up moves alone draw nothing. This return also keeps the bounds below from staying at
    // their 1e300 start values.
    if (m_nTotalSegments <= 0)
        return nullptr;

    // Internal x holds the file's y and internal y its x; turning the shape by
    // 90 degrees puts the file's x to the right and its y upward: (x, y) -> (y, -x)
    // in the stored pair, then the bounds are moved to the origin.
    double minX = 1e300, minY = 1e300;
    // Example: "PU0,0;PD1016,2032" is stored as (0, 0) to (192, 96) and turns into (0, 0) to (96,
    // -192). With minY = -192 subtracted, the line runs from (0, 192) to (96, 0), up and to the
    // right on a mat whose y points down.
    auto turn = [](double x, double y, double& ox, double& oy) {
        ox = y;
        oy = -x;
    };
    for (const PltSegment& s : segments) {
        double ax, ay, bx, by;
        turn(s.x0, s.y0, ax, ay);
        turn(s.x1, s.y1, bx, by);
        minX = std::min({minX, ax, bx});
        minY = std::min({minY, ay, by});
    }
    auto* shape = new CQV_MivoObjectShape;
    shape->m_PathList.BeginPath();
    for (const PltSegment& s : segments) {
        double ax, ay, bx, by;
        turn(s.x0, s.y0, ax, ay);
        turn(s.x1, s.y1, bx, by);
        // Only the first segment of a run moves the pen; the others continue from the previous
        // end, so a run stays one connected sub-path.
        if (s.startsRun)
            shape->m_PathList.MoveTo(2, ax - minX, ay - minY);
        shape->m_PathList.LineTo(bx - minX, by - minY);
    }
    shape->m_PathList.EndPath(2);
    return shape;
}
