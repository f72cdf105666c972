/*
 * Turns HP-GL plotter text into one vector shape. ImportFile loads the file into a string and
 * ImportText walks it, command by command, handing those that move or draw to RunCommand.
 * Coordinates arrive in user units, pass through the SC scaling and then the RO turn, and reach
 * the pen in plotter units, where drawn pieces collect as segments in m_Runs. The pen position,
 * pen state, scaling and rotation are members that every later command builds on, so commands must
 * run in file order. BuildShape comes last, because it needs all runs to find the bounds before it
 * can write a path.
 */
#include "app/files/plt/CQV_MivoObjectImporterPlt.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <string_view>

#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/document/CQV_MivoObjectShape.h"

namespace {

// The size is tested after each chunk is appended, so the string can pass this limit by less than
// one 64 KiB buffer before the file is refused.
constexpr uint64_t kMaxPltFileSize = 64ull * 1024 * 1024;
constexpr double kPltPi = 3.14159265358979323846;
// Plotter units (1/1016 inch) to document units (1/96 inch).
constexpr double kPltToInternal = 96.0 / double(kMivoHpglStepsPerInch);
// The scaling points a file gets before any IP: the plotter's own are not known
// from the file, so those the independent plot viewer takes (an E-size sheet).
constexpr double kDefaultP2x = 33600, kDefaultP2y = 47520;

// Commas count the same as blanks, and the argument loop skips any row of them, so "10,,20" gives
// two numbers and an empty argument holds no place.
bool PltSeparator(char c)
{
    return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A lone sign or point passes this test although no number follows, so the caller must still cope
// with ReadPltNumber refusing it.
bool PltNumberStart(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
}

// Commands that set up the plotter, the pen or the page and draw nothing.
bool PltQuietCommand(std::string_view name)
{
    // A name in this table is passed over without counting as not read. A name that is neither
    // here nor handled by ImportText adds to the omissions reported to the user.
    static constexpr std::string_view kQuiet[] = {
        "IN", "DF", "SP", "VS", "FS", "LT", "PW", "IP", "IW", "PG", "NR", "PS", "WU", "NP", "PC", "CT", "ES",
        "SI", "SR", "DI", "DR", "SL", "SA", "SS", "CS", "CA", "AD", "SD", "LO", "TD", "CF", "MC", "QL", "AC",
        "FT", "UL", "SV", "TR", "BP", "MG", "OP", "OE", "OH", "OI", "OS", "OW", "OC", "OF", "OA", "OO", "EC",
        "FR", "AP", "AS", "DV", "LM", "PB", "RF", "PT", "CP", "EP", "FP", "PM", "PE", "CV", "KY", "GM", "IM",
        "OD", "OG", "OK", "OL", "OT", "AF", "AH", "CC", "CM", "DC", "DP", "DL", "DS", "EB", "IV", "LA", "SG",
    };
    return std::find(std::begin(kQuiet), std::end(kQuiet), name) != std::end(kQuiet);
}

// Reads a number at pos: an optional sign, digits and one decimal point. False
// (pos unchanged) when there is none, or when it is too long to be a coordinate.
bool ReadPltNumber(const std::string& text, size_t& pos, double& out, bool& tooLong)
{
    size_t end = pos;
    if (end < text.size() && (text[end] == '-' || text[end] == '+'))
        ++end;
    // A second point or a sign ends the number, so "1.2.3" reads as 1.2 and .3, and "5-3" as 5 and
    // -3. Exponents are not taken: in "1e5" the number is 1 and the letter ends the arguments.
    bool digits = false, point = false;
    while (end < text.size()) {
        const char c = text[end];
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            break;
        ++end;
    }
    if (!digits)
        return false;
    // Here pos does move, past the whole overlong number, so the caller does not start again in
    // the middle of its digits.
    if (end - pos > CQV_MivoObjectImporterPlt::kMaxNumberChars) {
        tooLong = true;
        pos = end;
        return false;
    }
    size_t from = pos;
    // std::from_chars accepts a leading minus but not a plus, so the plus is stepped over first.
    if (text[from] == '+')
        ++from;
    const auto r = std::from_chars(text.data() + from, text.data() + end, out);
    pos = end;
    return r.ec == std::errc() && std::isfinite(out);
}

// Where the cubic's coordinate along one axis is extreme within (0, 1).
void CubicExtremes(double a, double b, double c, double d, std::vector<double>& ts)
{
    // Derivative: 3 (-a + 3b - 3c + d) t^2 + 6 (a - 2b + c) t + 3 (b - a).
    const double qa = -a + 3 * b - 3 * c + d, qb = 2 * (a - 2 * b + c), qc = b - a;
    // With no square term the derivative is a straight line with one root at most. For 0, 1, 1, 0
    // qa is 0, qb is -2 and qc is 1, which gives t = 0.5, where the curve reaches 0.75. Roots are
    // pushed wherever they lie, so the caller must drop those outside (0, 1).
    if (std::fabs(qa) < 1e-12) {
        if (std::fabs(qb) > 1e-12)
            ts.push_back(-qc / qb);
        return;
    }
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0)
        return;
    const double root = std::sqrt(disc);
    ts.push_back((-qb + root) / (2 * qa));
    ts.push_back((-qb - root) / (2 * qa));
}

double CubicAt(double a, double b, double c, double d, double t)
{
    const double u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

} // namespace

CQV_MivoObject* CQV_MivoObjectImporterPlt::ImportFile(const CQV_Path& path, uint64_t)
{
    std::ifstream in(path.GetPathString(), std::ios::binary);
    if (!in) {
        ReportFailure(QV_ImportFailure::kCannotOpen);
        return nullptr;
    }
    std::string text;
    char buffer[65536];
    // The last read usually comes up short and sets the stream's fail state, yet it has delivered
    // bytes. Testing gcount as well keeps that tail of the file.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, size_t(in.gcount()));
        if (text.size() > kMaxPltFileSize) {
            ReportFailure(QV_ImportFailure::kTooLarge);
            return nullptr;
        }
    }
    return ImportText(text);
}

CQV_MivoObject* CQV_MivoObjectImporterPlt::ImportText(const std::string& text)
{
    // Everything a previous text may have left in the members is reset here, so one importer can
    // read several texts without a stale pen, scale or run.
    m_nPathSegments = 0;
    m_nTotalSegments = 0;
    m_fPenX = m_fPenY = 0;
    m_bPenDown = false;
    m_bRelative = false;
    m_bInRun = false;
    m_Runs.clear();
    m_bScaled = false;
    m_ScaleArgs.clear();
    m_nRotation = 0;
    m_fP1x = m_fP1y = 0;
    m_fP2x = kDefaultP2x;
    m_fP2y = kDefaultP2y;
    int64_t notRead = 0, labels = 0;
    // The label terminator starts as the ETX character for each text and changes only through DT.
    char terminator = '\x03';
    const size_t n = text.size();
    size_t i = 0;
    std::vector<double> args;
    while (i < n) {
        if ((i & 0xFFFF) == 0 && IsCancelled())
            return nullptr;
        const char c = text[i];
        // Whatever is not a letter between commands is stepped over, such as stray semicolons,
        // line ends or control bytes.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        const char first = char(std::toupper(static_cast<unsigned char>(c)));
        size_t j = i + 1;
        std::string name;
        // Names are folded to upper case, so "pu" and "PU" are the same command. A single letter
        // counts only as U or D: "U100,200" becomes PU with 100 and 200, while any other letter
        // without a second one after it is skipped.
        if (j < n && std::isalpha(static_cast<unsigned char>(text[j]))) {
            name = {first, char(std::toupper(static_cast<unsigned char>(text[j])))};
            ++j;
        } else if (first == 'U' || first == 'D') {
            // The short pen forms some cutters write: U x,y and D x,y.
            name = first == 'U' ? "PU" : "PD";
        } else {
            i = j;
            continue;
        }
        // Commands whose arguments are text.
        if (name == "LB" || name == "BL") {
            // The text is jumped over up to its terminator, otherwise its letters would run as
            // commands. With no terminator the rest of the file belongs to the label.
            const size_t end = text.find(terminator, j);
            i = end == std::string::npos ? n : end + 1;
            labels += name == "LB" ? 1 : 0;
            continue;
        }
        if (name == "DT") {
            // The character directly after DT is taken as it stands, even a blank, so separators
            // must not be skipped first. "DT;" brings back the default.
            if (j < n && text[j] != ';')
                terminator = text[j++];
            else
                terminator = '\x03';
            i = j;
            continue;
        }
        if (name == "CO" || name == "WD") {
            // A semicolon inside the quotes does not end the command: CO"a;b" resumes after the
            // second quote. When no closed quotation opens before the next semicolon, reading
            // resumes after that semicolon, or at the end of the text if there is none.
            const size_t open = text.find('"', j);
            const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
            const size_t stop = text.find(';', j);
            i = close != std::string::npos && (stop == std::string::npos || open < stop) ? close + 1
                : stop == std::string::npos                                               ? n
                                                                                          : stop + 1;
            continue;
        }
        if (name == "SM") {
            // The one character after SM is a symbol to plot and may be a letter, so it is skipped
            // before it can be taken for the start of a command.
            i = std::min(n, j + 1);
            continue;
        }
        // The encoded data can contain letters, so it is skipped whole. This has to come before
        // the quiet table, which also lists PE and would let it pass uncounted.
        if (name == "PE") {
            // Encoded polylines are not read.
            const size_t stop = text.find(';', j);
            i = stop == std::string::npos ? n : stop + 1;
            ++notRead;
            continue;
        }
        args.clear();
        bool tooLong = false, broken = false;
        while (j < n) {
            while (j < n && PltSeparator(text[j]))
                ++j;
            if (j >= n || !PltNumberStart(text[j]))
                break;
            double v = 0;
            const size_t from = j;
            if (ReadPltNumber(text, j, v, tooLong)) {
                args.push_back(v);
            } else {
                // One unreadable number drops the whole command. Running it with that number left
                // out would shift the later coordinates into the wrong x,y pairs.
                broken = true;
                // A sign without digits reads nothing: step over it, also after a
                // number that was too long, or the loop never ends.
                if (j == from)
                    ++j;
            }
        }
        // The semicolon is optional. In "PU10,20PD30,40" the P ends the first argument list and
        // the next pass starts on it.
        if (j < n && text[j] == ';')
            ++j;
        i = j;
        if (broken || tooLong)
            continue;
        // Initialisation and defaults turn scaling off; IN also resets the scaling points.
        if (name == "IN" || name == "DF") {
            m_bScaled = false;
            m_ScaleArgs.clear();
            if (name == "IN") {
                m_nRotation = 0;
                m_fP1x = m_fP1y = 0;
                m_fP2x = kDefaultP2x;
                m_fP2y = kDefaultP2y;
            }
            continue;
        }
        if (name == "IP" || name == "SC") {
            if (!(name == "IP" ? SetScalingPoints(args) : SetScale(args)))
                ++notRead;
            continue;
        }
        if (PltQuietCommand(name) && name != "EP" && name != "FP" && name != "PM")
            continue;
        const bool known = name == "PA" || name == "PR" || name == "PU" || name == "PD" || name == "CI" ||
                           name == "AA" || name == "AR" || name == "EA" || name == "ER" || name == "RA" ||
                           name == "RR" || name == "EW" || name == "WG" || name == "BZ" || name == "BR" ||
                           name == "EP" || name == "FP" || name == "PM";
        // Rotation turns every later coordinate by a quarter turn or more; other
        // angles are no rotation a plotter takes.
        if (name == "RO") {
            // RO without an argument means no rotation. The pen is kept in plotter units, so a new
            // rotation does not move it and only affects coordinates read afterwards.
            const double angle = args.empty() ? 0 : args[0];
            if (angle == 0 || angle == 90 || angle == 180 || angle == 270)
                m_nRotation = int(angle);
            else
                ++notRead;
            continue;
        }
        if (!known) {
            ++notRead;
            continue;
        }
        RunCommand(name, args);
    }
    ReportOmission(QV_ImportOmission::kCommands, notRead);
    ReportOmission(QV_ImportOmission::kTextRuns, labels);
    // Pen-up moves add no segments, so a file that only moves the pen ends here. The omissions are
    // reported before this test, so a file of nothing but labels still tells what was left out.
    if (m_nTotalSegments <= 0) {
        ReportFailure(QV_ImportFailure::kEmpty);
        return nullptr;
    }
    return BuildShape();
}

void CQV_MivoObjectImporterPlt::RunCommand(const std::string& name, const std::vector<double>& args)
{
    const size_t count = args.size();
    // Arguments are in user units (turned by RO, scaled by SC); the pen is in plotter units.
    auto target = [&](double x, double y, double& tx, double& ty) {
        // A relative step is scaled and turned but gets no offset, because it is added to a pen
        // that already includes it. With scale 10, offset 500 and the pen at 1000, PR 5 must give
        // 1050; mapped as a point, the step would add 550.
        if (m_bRelative)
            MapDelta(x, y);
        else
            MapPoint(x, y);
        tx = m_bRelative ? m_fPenX + x : x;
        ty = m_bRelative ? m_fPenY + y : y;
    };
    // A point in user units, given or relative to the pen.
    auto user = [&](double x, double y, bool relative) {
        if (relative) {
            // The pen is taken back to user units before the distance is added, so the sum can be
            // mapped once like any absolute point.
            double px = m_fPenX, py = m_fPenY;
            UnmapPoint(px, py);
            return std::make_pair(px + x, py + y);
        }
        return std::make_pair(x, y);
    };
    auto absolute = [&](double x, double y, bool relative) {
        std::pair<double, double> p = user(x, y, relative);
        MapPoint(p.first, p.second);
        return p;
    };
    if (name == "PA" || name == "PR" || name == "PU" || name == "PD") {
        // PA and PR change only how coordinates are read, PU and PD only the pen. Each may carry
        // coordinates, so "PD;PA100,200" draws a line.
        if (name == "PA")
            m_bRelative = false;
        else if (name == "PR")
            m_bRelative = true;
        else
            m_bPenDown = name == "PD";
        // Lifting the pen ends the run even when no coordinates follow, so the next line starts a
        // run of its own.
        if (name == "PU")
            m_bInRun = false;
        // Coordinates are taken in pairs and a last odd one is ignored.
        for (size_t k = 0; k + 1 < count; k += 2) {
            double x, y;
            target(args[k], args[k + 1], x, y);
            MoveOrDraw(x, y);
        }
        return;
    }
    if (name == "CI") {
        // A circle is drawn whether the pen is up or down, and so are the rectangles and wedges
        // below. A negative radius counts as its size.
        if (count >= 1)
            Circle(std::fabs(args[0]));
        return;
    }
    if (name == "AA" || name == "AR") {
        if (count < 3)
            return;
        // The third argument is the sweep in degrees. With the pen up, the arc draws nothing but
        // still carries the pen to its end.
        const auto centre = user(args[0], args[1], name == "AR");
        Arc(centre.first, centre.second, args[2], m_bPenDown);
        return;
    }
    if (name == "EA" || name == "ER" || name == "RA" || name == "RR") {
        if (count < 2)
            return;
        // The rectangle's sides lie along the user axes, turned and scaled as they are.
        const auto corner = user(args[0], args[1], name == "ER" || name == "RR");
        const auto pen = user(0, 0, true);
        std::vector<std::pair<double, double>> corners = {
            pen, {corner.first, pen.second}, corner, {pen.first, corner.second}};
        for (auto& c : corners)
            MapPoint(c.first, c.second);
        Outline(corners);
        return;
    }
    if (name == "EW" || name == "WG") {
        if (count >= 3)
            Wedge(std::fabs(args[0]), args[1], args[2]);
        return;
    }
    if (name == "BZ" || name == "BR") {
        // Each six numbers make one curve. For BR all three points are measured from the pen where
        // that curve starts, since the pen moves only after they are worked out; the next six
        // count from the new end.
        for (size_t k = 0; k + 5 < count; k += 6) {
            const bool relative = name == "BR";
            const auto c1 = absolute(args[k], args[k + 1], relative);
            const auto c2 = absolute(args[k + 2], args[k + 3], relative);
            const auto end = absolute(args[k + 4], args[k + 5], relative);
            const double x1 = c1.first, y1 = c1.second, x2 = c2.first, y2 = c2.second;
            const double x = end.first, y = end.second;
            if (m_bPenDown) {
                CurveTo(x1, y1, x2, y2, x, y);
            } else {
                m_bInRun = false;
                m_fPenX = x;
                m_fPenY = y;
            }
        }
        return;
    }
    // EP, FP and PM outline or fill what was drawn: nothing more to add.
}

bool CQV_MivoObjectImporterPlt::SetScalingPoints(const std::vector<double>& args)
{
    if (args.empty()) {
        m_fP1x = m_fP1y = 0;
        m_fP2x = kDefaultP2x;
        m_fP2y = kDefaultP2y;
    } else if (args.size() == 2) {
        // P2 keeps its place relative to P1.
        m_fP2x += args[0] - m_fP1x;
        m_fP2y += args[1] - m_fP1y;
        // P1 may be overwritten only now, because P2's shift is measured from the old P1. From the
        // defaults, IP1000,2000 gives P1 1000,2000 and P2 34600,49520.
        m_fP1x = args[0];
        m_fP1y = args[1];
    } else if (args.size() >= 4) {
        m_fP1x = args[0];
        m_fP1y = args[1];
        m_fP2x = args[2];
        m_fP2y = args[3];
    } else {
        return false;
    }
    // An SC still in force is worked out again from its kept arguments, since its scale depends on
    // the points just moved.
    return m_ScaleArgs.empty() || ApplyScale();
}

bool CQV_MivoObjectImporterPlt::SetScale(const std::vector<double>& args)
{
    if (args.empty()) {
        m_bScaled = false;
        m_ScaleArgs.clear();
        return true;
    }
    // Too few arguments leave the earlier scaling in force.
    if (args.size() < 4)
        return false;
    m_ScaleArgs = args;
    return ApplyScale();
}

bool CQV_MivoObjectImporterPlt::ApplyScale()
{
    const std::vector<double>& a = m_ScaleArgs;
    // The arguments are x minimum, x maximum, y minimum, y maximum, then the optional type and,
    // for type 1, the left and bottom percentages. For type 2 the two maxima are read as factors
    // instead.
    const int type = a.size() >= 5 ? int(a[4]) : 0;
    const double xmin = a[0], ymin = a[2];
    double sx, sy;
    if (type == 2) {
        // Point factor: plotter units per user unit.
        sx = a[1];
        sy = a[3];
    } else {
        const double xmax = a[1], ymax = a[3];
        // Each axis is stretched by itself to fill the space between P1 and P2. SC0,100,0,100 with
        // the default points gives 336 and 475.2 plotter units per user unit, so user 50,50 lands
        // on 16800,23760.
        sx = (m_fP2x - m_fP1x) / (xmax - xmin);
        sy = (m_fP2y - m_fP1y) / (ymax - ymin);
    }
    // Equal limits divide by zero and equal scaling points give a zero scale. Both are refused,
    // because UnmapPoint divides by these values.
    if (!std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0) {
        m_bScaled = false;
        m_ScaleArgs.clear();
        return false;
    }
    // The offset makes the user minimum land exactly on P1.
    double ox = m_fP1x - xmin * sx, oy = m_fP1y - ymin * sy;
    if (type == 1) {
        // Isotropic: the smaller scale on both axes, the picture placed in the
        // room left by the given percentages (the middle unless told).
        const double s = std::min(std::fabs(sx), std::fabs(sy));
        // The common size takes each axis's own sign, so a mirrored axis stays mirrored.
        const double nx = std::copysign(s, sx), ny = std::copysign(s, sy);
        const double left = a.size() >= 6 ? a[5] : 50, bottom = a.size() >= 7 ? a[6] : 50;
        // The room is what the equal scale leaves unused. SC0,100,0,100,1 with the default points
        // takes 336 on both axes, leaving 0 across and 13920 upward; half of that puts the picture
        // 6960 above P1.
        const double roomX = (m_fP2x - m_fP1x) - nx * (a[1] - xmin), roomY = (m_fP2y - m_fP1y) - ny * (a[3] - ymin);
        sx = nx;
        sy = ny;
        ox = m_fP1x + roomX * left / 100 - xmin * sx;
        oy = m_fP1y + roomY * bottom / 100 - ymin * sy;
    }
    m_bScaled = true;
    m_fScaleX = sx;
    m_fScaleY = sy;
    m_fOffsetX = ox;
    m_fOffsetY = oy;
    return true;
}

// Scaling comes first and the turn second, about the plotter's origin. UnmapPoint undoes them in
// the opposite order, so a change to one needs the matching change in the other.
void CQV_MivoObjectImporterPlt::MapPoint(double& x, double& y) const
{
    if (m_bScaled) {
        x = m_fScaleX * x + m_fOffsetX;
        y = m_fScaleY * y + m_fOffsetY;
    }
    Turn(x, y, m_nRotation);
}

void CQV_MivoObjectImporterPlt::MapDelta(double& x, double& y) const
{
    if (m_bScaled) {
        x *= m_fScaleX;
        y *= m_fScaleY;
    }
    Turn(x, y, m_nRotation);
}

void CQV_MivoObjectImporterPlt::UnmapPoint(double& x, double& y) const
{
    // Turning by the rest of the full circle undoes the rotation: 90 is undone by 270, and 0 stays
    // 0.
    Turn(x, y, (360 - m_nRotation) % 360);
    if (m_bScaled) {
        x = (x - m_fOffsetX) / m_fScaleX;
        y = (y - m_fOffsetY) / m_fScaleY;
    }
}

void CQV_MivoObjectImporterPlt::Turn(double& x, double& y, int degrees)
{
    // Both values are copied first because each result is made from the other coordinate. Swapping
    // and negating keeps quarter turns exact, where sines and cosines would round.
    const double u = x, v = y;
    switch (degrees) {
    case 90:
        x = -v, y = u;
        break;
    case 180:
        x = -u, y = -v;
        break;
    case 270:
        x = v, y = -u;
        break;
    default:
        break;
    }
}

void CQV_MivoObjectImporterPlt::MoveOrDraw(double x, double y)
{
    if (m_bPenDown) {
        LineTo(x, y);
        return;
    }
    // A move with the pen up ends the run. The next drawn segment opens a new one at the pen
    // position set here.
    m_bInRun = false;
    m_nPathSegments = 0;
    m_fPenX = x;
    m_fPenY = y;
}

void CQV_MivoObjectImporterPlt::LineTo(double x, double y)
{
    // A line is stored as a curve whose control points sit on its ends, so opening a run, counting
    // and moving the pen happen in one place. The flag is then cleared, which makes BuildShape
    // write a straight line.
    CurveTo(m_fPenX, m_fPenY, x, y, x, y);
    m_Runs.back().segments.back().curve = false;
}

void CQV_MivoObjectImporterPlt::CurveTo(double x1, double y1, double x2, double y2, double x, double y)
{
    // A run is opened only when something is drawn, and starts where the pen stands before this
    // segment. All coordinates here must already be in plotter units.
    if (!m_bInRun) {
        Run run;
        run.startX = m_fPenX;
        run.startY = m_fPenY;
        m_Runs.push_back(std::move(run));
        m_bInRun = true;
    }
    Segment s;
    s.curve = true;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    s.x = x;
    s.y = y;
    m_Runs.back().segments.push_back(s);
    ++m_nPathSegments;
    ++m_nTotalSegments;
    m_fPenX = x;
    m_fPenY = y;
}

// The centre is given in user units, while the start point, and with it the radius and start
// angle, comes from the pen. Callers must therefore put the pen on the rim first.
void CQV_MivoObjectImporterPlt::Arc(double cx, double cy, double sweepDegrees, bool draw)
{
    // The arc is round in user units: scaled unequally along the axes it is part
    // of an ellipse, as a plotter draws it. The curves are made there and mapped.
    double sx = m_fPenX, sy = m_fPenY;
    UnmapPoint(sx, sy);
    const double r = std::hypot(sx - cx, sy - cy);
    if (!std::isfinite(sweepDegrees) || !std::isfinite(r))
        return;
    // More than a turn draws the circle once.
    sweepDegrees = std::clamp(sweepDegrees, -360.0, 360.0);
    const double a0 = std::atan2(sy - cy, sx - cx);
    const double sweep = sweepDegrees * kPltPi / 180;
    double endX = cx + r * std::cos(a0 + sweep), endY = cy + r * std::sin(a0 + sweep);
    // Sine and cosine would miss the starting point by a rounding error, so a full turn takes it
    // over directly.
    if (std::fabs(sweepDegrees) == 360.0)
        endX = sx, endY = sy;
    if (!draw || r == 0 || sweep == 0) {
        if (!draw)
            m_bInRun = false;
        MapPoint(endX, endY);
        m_fPenX = endX;
        m_fPenY = endY;
        return;
    }
    // Each cubic covers a quarter turn at most: 180 degrees takes two, 100 degrees two of 50. The
    // small subtraction keeps rounding from splitting an exact quarter in two.
    const int cubics = std::max(1, int(std::ceil(std::fabs(sweep) / (kPltPi / 2) - 1e-9)));
    const double step = sweep / cubics;
    // This is the length of the control handles for a radius of 1, about 0.5523 for a quarter
    // turn. It is negative for a clockwise sweep, which points the handles the other way.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    const double startX = m_fPenX, startY = m_fPenY;
    for (int p = 0; p < cubics; ++p) {
        const double a = a0 + step * p, b = a + step;
        const double ax = cx + r * std::cos(a), ay = cy + r * std::sin(a);
        double bx = cx + r * std::cos(b), by = cy + r * std::sin(b);
        if (p == cubics - 1)
            bx = endX, by = endY;
        double x1 = ax - k * r * std::sin(a), y1 = ay + k * r * std::cos(a);
        double x2 = bx + k * r * std::sin(b), y2 = by - k * r * std::cos(b);
        // Scaling, shifting and turning a cubic gives the same curve as doing so to its four
        // points, so mapping the points is enough even when the circle becomes an ellipse.
        MapPoint(x1, y1);
        MapPoint(x2, y2);
        MapPoint(bx, by);
        // A full turn ends where it began, to the last bit.
        if (p == cubics - 1 && std::fabs(sweepDegrees) == 360.0)
            bx = startX, by = startY;
        CurveTo(x1, y1, x2, y2, bx, by);
    }
}

void CQV_MivoObjectImporterPlt::Outline(const std::vector<std::pair<double, double>>& corners)
{
    // The corners are in plotter units and there must be at least one. The pen is put back at the
    // end, so the command after a rectangle starts from where the pen was before it.
    const double keepX = m_fPenX, keepY = m_fPenY;
    m_bInRun = false;
    m_fPenX = corners[0].first;
    m_fPenY = corners[0].second;
    for (size_t k = 1; k <= corners.size(); ++k)
        LineTo(corners[k % corners.size()].first, corners[k % corners.size()].second);
    m_Runs.back().closed = true;
    m_bInRun = false;
    m_fPenX = keepX;
    m_fPenY = keepY;
}

void CQV_MivoObjectImporterPlt::Circle(double r)
{
    // Written as a negated comparison so that a radius that is not a number is refused too.
    if (!(r > 0) || !std::isfinite(r))
        return;
    const double cx = m_fPenX, cy = m_fPenY;
    double ux = cx, uy = cy;
    UnmapPoint(ux, uy);
    // The radius is in user units: it starts along the user x axis.
    double sx = ux + r, sy = uy;
    MapPoint(sx, sy);
    // Arc reads its radius and start from the pen, so the pen goes onto the rim for the drawing
    // and back to the centre afterwards.
    m_bInRun = false;
    m_fPenX = sx;
    m_fPenY = sy;
    Arc(ux, uy, 360, true);
    m_Runs.back().closed = true;
    m_bInRun = false;
    m_fPenX = cx;
    m_fPenY = cy;
}

void CQV_MivoObjectImporterPlt::Wedge(double r, double startDegrees, double sweepDegrees)
{
    if (!(r > 0) || !std::isfinite(r) || !std::isfinite(startDegrees))
        return;
    const double cx = m_fPenX, cy = m_fPenY;
    double ux = cx, uy = cy;
    UnmapPoint(ux, uy);
    const double a = startDegrees * kPltPi / 180;
    double sx = ux + r * std::cos(a), sy = uy + r * std::sin(a);
    MapPoint(sx, sy);
    m_bInRun = false;
    // The run starts at the centre, and this line leaves the pen on the rim, where Arc picks it
    // up. The last line back to the centre completes the slice.
    LineTo(sx, sy);
    Arc(ux, uy, sweepDegrees, true);
    LineTo(cx, cy);
    m_Runs.back().closed = true;
    m_bInRun = false;
    m_fPenX = cx;
    m_fPenY = cy;
}

CQV_MivoObjectShape* CQV_MivoObjectImporterPlt::BuildShape() const
{
    // The file's y grows upward, the document's downward; the bounds (curves by
    // their extremes, not their control points) are moved to the origin.
    auto mapX = [](double x) { return x * kPltToInternal; };
    auto mapY = [](double y) { return -y * kPltToInternal; };
    // These start values are replaced by the first run's start point. There must be at least one
    // run, which ImportText ensures by refusing a text without segments.
    double minX = 1e300, minY = 1e300;
    std::vector<double> ts;
    for (const Run& run : m_Runs) {
        double px = run.startX, py = run.startY;
        minX = std::min(minX, mapX(px));
        minY = std::min(minY, mapY(py));
        for (const Segment& s : run.segments) {
            minX = std::min(minX, mapX(s.x));
            minY = std::min(minY, mapY(s.y));
            if (s.curve) {
                ts.clear();
                // The extremes are sought in plotter units and mapped afterwards. A curve can
                // bulge past both its ends, and the end points alone would then leave part of it
                // at negative coordinates.
                CubicExtremes(px, s.x1, s.x2, s.x, ts);
                for (double t : ts)
                    if (t > 0 && t < 1)
                        minX = std::min(minX, mapX(CubicAt(px, s.x1, s.x2, s.x, t)));
                ts.clear();
                // The vertical axis is flipped, so the highest point in the file gives the
                // smallest y here. Every turning point is tried, which makes it unnecessary to
                // tell highs from lows.
                CubicExtremes(py, s.y1, s.y2, s.y, ts);
                for (double t : ts)
                    if (t > 0 && t < 1)
                        minY = std::min(minY, mapY(CubicAt(py, s.y1, s.y2, s.y, t)));
            }
            px = s.x;
            py = s.y;
        }
    }
    auto* shape = new CQV_MivoObjectShape;
    shape->m_PathList.BeginPath();
    for (const Run& run : m_Runs) {
        if (run.segments.empty())
            continue;
        // Taking off the minimum puts the left and top edges at 0. At 1016 steps per inch, a line
        // from 1016,0 to 2032,1016 has minimum 96,-96 and is written from 0,96 to 96,0.
        shape->m_PathList.MoveTo(2, mapX(run.startX) - minX, mapY(run.startY) - minY);
        for (const Segment& s : run.segments) {
            if (s.curve)
                shape->m_PathList.CurveTo(mapX(s.x1) - minX, mapY(s.y1) - minY, mapX(s.x2) - minX,
                                          mapY(s.y2) - minY, mapX(s.x) - minX, mapY(s.y) - minY);
            else
                shape->m_PathList.LineTo(mapX(s.x) - minX, mapY(s.y) - minY);
        }
        // Only rectangles, circles and wedges are marked closed. A pen-down polyline that returns
        // to its start stays an open path.
        if (run.closed)
            shape->m_PathList.EndPath(1);
    }
    shape->m_PathList.EndPath(2);
    return shape;
}
