/*
 * Draws one page of paths, images and text through a QPainter onto a QPrinter set up for either a
 * real printer or a PDF. Coordinates are inches from the paper's corner, which a scale by the
 * resolution turns into dots. Images go in between the paths at their recorded places, and text
 * comes last, on top. A PDF is drawn into a temporary file, which takes the final name only after
 * the painter has ended, the printer shows no error and the file's tail has been checked.
 */
#include "platform/QV_PrintVectors.h"

#include <algorithm>
#include <cstdio>

#include <QFile>
#include <QBrush>
#include <QFont>
#include <QGradient>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QPrinterInfo>

#include "toolkit/core/QV_SafeWrite.h"

namespace {
// Qt's PDF engine does not report a write that failed part way (a full disk): a file
// cut short lacks the end-of-file mark of its last lines.
bool PdfIsComplete(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char tail[64] = {};
    size_t n = 0;
    // Reads at most the last 63 bytes. Seeking that far back fails in a shorter file, which is
    // then read from its start.
    if (std::fseek(file, -static_cast<long>(sizeof tail - 1), SEEK_END) == 0 || std::fseek(file, 0, SEEK_SET) == 0)
        n = std::fread(tail, 1, sizeof tail - 1, file);
    std::fclose(file);
    return n > 0 && std::string(tail, n).find("%%EOF") != std::string::npos;
}

// The path's points as a painter path: a polyline, or moves, lines, curves and closes.
QPainterPath BuildPath(const QV_PRINT_PATH& p)
{
    // The points are x, y pairs in one flat list. Both callers pass only paths with at least two
    // pairs, which at(0) below relies on.
    const size_t count = p.points.size() / 2;
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    auto at = [&p](size_t i) { return QPointF(p.points[2 * i], p.points[2 * i + 1]); };
    // The kinds count only when there is one for each point; otherwise the points form a single
    // polyline.
    if (p.kinds.size() != count) {
        path.moveTo(at(0));
        for (size_t i = 1; i < count; ++i)
            path.lineTo(at(i));
        if (p.closed)
            path.closeSubpath();
        return path;
    }
    bool started = false;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char kind = p.kinds[i];
        // A close uses up a slot in the point list, but its coordinates are ignored. Clearing
        // started makes the next point that is not a close begin a new subpath, whatever its kind.
        if (kind == QV_PRINT_CLOSE) {
            if (started)
                path.closeSubpath();
            started = false;
        } else if (kind == QV_PRINT_MOVE || !started) {
            path.moveTo(at(i));
            started = true;
        } else if (kind == QV_PRINT_CONTROL) {
            // A curve takes three slots: controls at i and i + 1, its end at i + 2. At i = 4 it
            // needs a count of at least 7, and the loop goes on at 7; a curve cut short ends the
            // path there.
            if (i + 2 >= count)
                break;
            path.cubicTo(at(i), at(i + 1), at(i + 2));
            i += 2;
        } else {
            path.lineTo(at(i));
        }
    }
    if (p.closed && started)
        path.closeSubpath();
    return path;
}

// The fill of the path: its gradient when it has one, else its colour.
QBrush FillBrush(const QV_PRINT_PATH& p, const QColor& colour)
{
    if (p.gradient == QV_PRINT_SOLID || p.stops.empty())
        return QBrush(colour);
    QGradientStops stops;
    // A stop's alpha is multiplied by the path's: 0.5 under a fillAlpha of 0.5 gives 0.25.
    for (const QV_PRINT_STOP& s : p.stops)
        stops.append({std::clamp(s.offset, 0.0, 1.0),
                      QColor::fromRgbF(std::clamp(s.red, 0.0, 1.0), std::clamp(s.green, 0.0, 1.0),
                                       std::clamp(s.blue, 0.0, 1.0), std::clamp(s.alpha * p.fillAlpha, 0.0, 1.0))});
    if (p.gradient == QV_PRINT_RADIAL) {
        // The second circle is Qt's centre circle and the first its focal one, so the colours run
        // from the first circle at offset 0 to the second at offset 1.
        QRadialGradient g(QPointF(p.x2, p.y2), std::max(0.0, p.r2), QPointF(p.x1, p.y1), std::max(0.0, p.r1));
        g.setStops(stops);
        return QBrush(g);
    }
    QLinearGradient g(QPointF(p.x1, p.y1), QPointF(p.x2, p.y2));
    g.setStops(stops);
    return QBrush(g);
}

// Returns false in every case, so that an error exit is one return statement; the message is
// dropped when pError is null.
bool Fail(std::string* pError, const std::string& text)
{
    if (pError)
        *pError = text;
    return false;
}
} // namespace

bool QV_PrintVectorPage(const QV_PRINT_PAGE& page, const std::string& printerName, const std::string& pdfPath,
                        std::string* pError)
{
    // The negated comparison refuses NaN as well as zero and negative sizes.
    if (!(page.paperWidth > 0) || !(page.paperHeight > 0))
        return Fail(pError, "The paper size is not valid.");
    QPrinter printer(QPrinter::HighResolution);
    // A PDF goes into the write-then-rename helper's temporary file beside it.
    std::string tempPath;
    std::error_code ec;
    if (!pdfPath.empty() && !qv_safe::CreateTempBeside(pdfPath, tempPath, ec))
        return Fail(pError, "The PDF file could not be written.");
    if (!pdfPath.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(tempPath));
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        if (!printerName.empty())
            printer.setPrinterName(QString::fromStdString(printerName));
        if (!printer.isValid())
            return Fail(pError, "The printer is not available.");
    }
    // Puts the origin at the corner of the paper instead of the printable area; together with the
    // zero margins below, page coordinates need no offset.
    printer.setFullPage(true);
    // Qt takes the size upright and turns it by the orientation: a landscape page of 11 by 8.5
    // inches is given as 8.5 by 11.
    const QSizeF upright = page.landscape ? QSizeF(page.paperHeight, page.paperWidth)
                                          : QSizeF(page.paperWidth, page.paperHeight);
    printer.setPageSize(QPageSize(upright, QPageSize::Inch, QString(), QPageSize::ExactMatch));
    printer.setPageOrientation(page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);

    // Declared after the printer, so it is destroyed before it on each exit: a painter must not
    // outlive its device.
    QPainter painter;
    if (!painter.begin(&printer)) {
        qv_safe::DiscardTemp(tempPath);
        return Fail(pError, "The printer could not start the page.");
    }
    // One painter unit is one inch; the paths stay vectors at the printer's resolution.
    const double dpi = printer.resolution();
    painter.scale(dpi, dpi);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    size_t nextImage = 0;
    // Draws the images due before the given path and remembers where it stopped. This relies on
    // page.images being in ascending beforePath order, as an image waits behind those listed ahead
    // of it.
    auto drawImagesBefore = [&](size_t index) {
        for (; nextImage < page.images.size() && page.images[nextImage].beforePath <= index; ++nextImage) {
            const QV_PRINT_IMAGE& im = page.images[nextImage];
            // Four bytes a pixel: 100 by 50 needs 20000 bytes. QImage reads the buffer in place,
            // so a shorter one would be read past its end.
            if (im.width <= 0 || im.height <= 0 ||
                im.pixels.size() < static_cast<size_t>(im.width) * static_cast<size_t>(im.height) * 4)
                continue;
            const QImage image(im.pixels.data(), im.width, im.height, im.width * 4,
                               QImage::Format_ARGB32_Premultiplied);
            painter.save();
            if (im.clip.points.size() >= 4)
                painter.setClipPath(BuildPath(im.clip), Qt::IntersectClip);
            painter.drawImage(QRectF(im.x, im.y, im.w, im.h), image);
            painter.restore();
        }
    };
    for (size_t index = 0; index < page.paths.size(); ++index) {
        // Comes before the check on the path's points, so that a skipped path does not hold back
        // its images.
        drawImagesBefore(index);
        const QV_PRINT_PATH& p = page.paths[index];
        if (p.points.size() < 4)
            continue;
        const QPainterPath path = BuildPath(p);
        const QColor grey = QColor::fromRgbF(p.grey, p.grey, p.grey);
        const QColor fill = p.hasColour ? QColor::fromRgbF(p.red, p.green, p.blue, p.fillAlpha) : grey;
        const QColor line =
            p.hasColour ? QColor::fromRgbF(p.strokeRed, p.strokeGreen, p.strokeBlue, p.strokeAlpha) : grey;
        if (p.fill)
            painter.fillPath(path, FillBrush(p, fill));
        // Qt draws a pen of width 0 as a one-dot line, so a zero width has to be skipped here to
        // mean no stroke.
        if (p.stroke && p.lineWidth > 0) {
            QPen pen(line, p.lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            painter.strokePath(path, pen);
        }
    }
    // Images whose beforePath equals the number of paths lie over all of them.
    drawImagesBefore(page.paths.size());
    // Text in printer dots: font sizes are whole dots there.
    for (const QV_PRINT_TEXT& t : page.texts) {
        if (t.text.empty() || !(t.size > 0))
            continue;
        painter.save();
        painter.scale(1.0 / dpi, 1.0 / dpi);
        QFont font;
        // A size of 0.125 at 600 dots per inch gives 75 dots. The floor of 1 is there because Qt
        // refuses a pixel size of zero.
        font.setPixelSize(std::max(1, static_cast<int>(t.size * dpi + 0.5)));
        painter.setFont(font);
        painter.setPen(QColor::fromRgbF(t.grey, t.grey, t.grey));
        painter.drawText(QPointF(t.x * dpi, t.y * dpi), QString::fromStdString(t.text));
        painter.restore();
    }
    // Ending the painter finishes the document, so the PDF's tail can be judged only after this.
    if (!painter.end()) {
        qv_safe::DiscardTemp(tempPath);
        return Fail(pError, "The printer could not finish the page.");
    }
    if (printer.printerState() == QPrinter::Error) {
        qv_safe::DiscardTemp(tempPath);
        return Fail(pError, "The printer reported an error.");
    }
    if (!pdfPath.empty() && !PdfIsComplete(tempPath)) {
        qv_safe::DiscardTemp(tempPath);
        return Fail(pError, "The PDF file could not be written completely. Check that the disk has room, then print again.");
    }
    if (!pdfPath.empty() && !qv_safe::CommitTemp(tempPath, pdfPath, ec))
        return Fail(pError, "The PDF file could not be written.");
    return true;
}
