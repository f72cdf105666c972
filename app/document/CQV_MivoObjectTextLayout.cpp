// Line layout of plain text: line placement, line widths and the four kinds of
// justification, full justification by words, by char width and by char size.
#include <algorithm>

#include "app/document/CQV_MivoObjectText.h"

namespace {

// Places lines of glyphs below one another and justifies them to a common width. Both jobs start
// from spans, which are runs of neighbouring glyphs with the same line number, rebuilt on each
// call because nothing caches them. JustifyLines measures all lines, picks the target width and
// passes line after line to JustifyLine, which shifts the glyphs or, for full justification,
// spreads, widens or enlarges them. Metrics, widths and offsets are in inches, while glyph
// translations and the running y of PositionLines are in units of 96 to the inch.
struct LineSpan {
    int64_t line;
    int64_t first;
    int64_t last;  // inclusive
};

// Line numbers 1, 1, 2 give the spans {1, 0, 1} and {2, 2, 2}. A span holds indexes, so it
// survives moving glyphs but not inserting or removing them. Each span has at least one glyph.
std::vector<LineSpan> Spans(const CQV_MivoObjectGroupText& text)
{
    std::vector<LineSpan> out;
    for (int64_t i = 0; i < text.GetGlyphCount(); ++i) {
        const int64_t line = text.GetGlyph(i)->m_Line;
        if (out.empty() || out.back().line != line)
            out.push_back({line, i, i});
        else
            out.back().last = i;
    }
    return out;
}

void Metrics(const CQV_MivoObjectGroupText& text, const LineSpan& s, QV_LINE_METRICS& out)
{
    const CQV_MivoObjectGlyph* tallest = nullptr;
    for (int64_t i = s.first; i <= s.last; ++i) {
        const CQV_MivoObjectGlyph* g = text.GetGlyph(i);
        // The three metrics come from one glyph, the tallest, rather than from separate maxima. On
        // a tie the earlier glyph wins.
        if (!tallest || g->GetLineHeight() > tallest->GetLineHeight())
            tallest = g;
    }
    out.ascent = tallest->m_Ascent;
    out.descent = tallest->m_Descent;
    out.leading = tallest->m_Leading;
    const CQV_MivoObjectGlyph* first = text.GetGlyph(s.first);
    // The translation marks the top of the glyph, so adding the ascent gives the baseline: 96
    // units and an ascent of 0.8 make 1.8 inches.
    out.baseline = first->GetTranslateY() / 96.0 + first->m_Ascent;
    out.firstGlyph = s.first;
}

// The widest of the measured lines; 0 without lines.
double Widest(const std::vector<double>& widths)
{
    double w = 0;
    for (double v : widths)
        w = std::max(w, v);
    return w;
}

}  // namespace

// Returns false and leaves the output untouched when no glyph carries that line number.
bool CQV_MivoObjectGroupText::GetLineMetrics(int64_t line, QV_LINE_METRICS& out) const
{
    for (const LineSpan& s : Spans(*this))
        if (s.line == line) {
            Metrics(*this, s, out);
            return true;
        }
    return false;
}

double CQV_MivoObjectGroupText::GetLinesHeight(int64_t first, int64_t last)
{
    const std::vector<LineSpan> spans = Spans(*this);
    double sum = 0;
    // Stops at the first missing number, so lines behind a gap are not counted and a missing first
    // line gives 0. The extra line spacing is not part of the sum.
    for (int64_t line = first;; ++line) {
        auto it = std::find_if(spans.begin(), spans.end(), [line](const LineSpan& s) { return s.line == line; });
        if (it == spans.end())
            break;
        double h = 0;
        for (int64_t i = it->first; i <= it->last; ++i)
            h = std::max(h, GetGlyph(i)->GetLineHeight());
        sum += h;
        if (line >= last)
            break;
    }
    return sum;
}

void CQV_MivoObjectGroupText::PositionLines(int64_t from)
{
    if (from < 1)
        return;
    const std::vector<LineSpan> spans = Spans(*this);
    auto find = [&](int64_t line) -> const LineSpan* {
        for (const LineSpan& s : spans)
            if (s.line == line)
                return &s;
        return nullptr;
    };
    const double L = m_LineSpacing * 96.0;
    // This is where the next line's top goes, in units. A baseline at 1.0 with descent 0.2,
    // leading 0.1 and no extra spacing gives 1.3 * 96 = 124.8.
    double y = 0;
    QV_LINE_METRICS m;
    if (from == 1) {
        if (const LineSpan* s = find(1)) {
            Metrics(*this, *s, m);
            y = (m.baseline + m.descent + m.leading) * 96.0 + L;
        }
        from = 2;
    } else if (const LineSpan* s = find(from - 1)) {
        Metrics(*this, *s, m);
        y = (m.baseline + m.descent + m.leading) * 96.0 + L;
    }
    for (int64_t line = from;; ++line) {
        const LineSpan* s = find(line);
        if (!s)
            break;
        Metrics(*this, *s, m);
        // All glyphs of the line share this baseline, set by the tallest ascent. With y = 124.8
        // and an ascent of 0.8 it is 201.6 units, or 2.1 inches; a smaller glyph with ascent 0.5
        // and no vertical offset gets its top at 1.6 inches.
        const double b = y + m.ascent * 96.0;
        for (int64_t i = s->first; i <= s->last; ++i) {
            CQV_MivoObjectGlyph* g = GetGlyph(i);
            const double dy = (b - g->GetTranslateY()) / 96.0 - g->m_Ascent - g->m_VerticalOffset;
            MoveGlyph(g, 0, dy);
        }
        // Continues from the computed baseline, not from a moved glyph, so a glyph's vertical
        // offset in this line does not push the next line.
        y = b + (m.descent + m.leading) * 96.0 + L;
    }
}

void CQV_MivoObjectGroupText::ComputeLineWidths(std::vector<std::vector<CQV_MivoObjectGlyph*>>& lines,
                                                std::vector<double>& widths)
{
    lines.clear();
    widths.clear();
    for (const LineSpan& s : Spans(*this)) {
        std::vector<CQV_MivoObjectGlyph*> line;
        for (int64_t i = s.first; i <= s.last; ++i)
            line.push_back(GetGlyph(i));
        double width = 0;
        const CQV_MivoObjectGlyph* last = nullptr;
        for (int64_t i = s.first; i <= s.last; ++i) {
            const CQV_MivoObjectGlyph* g = GetGlyph(i);
            // Newline glyphs stay in the line's list but add no width.
            if (g->IsNewline())
                continue;
            width += g->m_AdvanceWidth;
            if (i != s.first || s.line == 1)
                last = g;
        }
        // Nothing follows the last glyph, so its own width counts in place of its advance. Two
        // advances of 0.5 with a last width of 0.45 give 0.95.
        if (last)
            width += last->GetWidth() - last->m_AdvanceWidth;
        if (GetGlyph(s.first)->IsNewline() && !widths.empty())
            width = widths.back();
        lines.push_back(std::move(line));
        widths.push_back(width);
    }
}

double CQV_MivoObjectGroupText::GetLongestLineWidth()
{
    std::vector<std::vector<CQV_MivoObjectGlyph*>> lines;
    std::vector<double> widths;
    ComputeLineWidths(lines, widths);
    return Widest(widths);
}

void CQV_MivoObjectGroupText::JustifyLines()
{
    if (m_Justification == 0) {
        for (int64_t i = 0; i < GetGlyphCount(); ++i)
            GetGlyph(i)->SetJustify(0, 0);
        return;
    }
    // FullJustifyByCharSize moves this one-glyph window on through the whole text, not just one
    // line. It has to start at glyph 0 here, and the lines must be handled in order.
    m_SizeJustifyRange[0] = 0;
    m_SizeJustifyRange[1] = 1;
    // The lines are measured once: the longest of them is the target width.
    std::vector<std::vector<CQV_MivoObjectGlyph*>> lines;
    std::vector<double> widths;
    ComputeLineWidths(lines, widths);
    double W = Widest(widths);
    // In mode 1 the longest line sets the width and is stored. Other modes read the stored width,
    // so leaving mode 1 keeps the last measured one until it is changed.
    if (m_Justification == 3) {
        if (m_FullJustify.nMode == 1)
            m_FullJustify.fSpacing = W;
        else
            W = m_FullJustify.fSpacing;
    }
    for (size_t i = 0; i < lines.size(); ++i)
        JustifyLine(lines[i], m_Justification, widths[i], W);
}

void CQV_MivoObjectGroupText::JustifyLine(std::vector<CQV_MivoObjectGlyph*>& line, int justification, double width,
                                          double target)
{
    // With a target of 4 and a width of 3, centring shifts by 0.5 and justification 2 by 1. Full
    // justification starts from a shift of 0.
    double shift = 0;
    if (justification == 1)
        shift = (target - width) * 0.5;
    else if (justification == 2)
        shift = target - width;
    if (justification == 3 && m_FullJustify.nChoice1 != 2 && m_FullJustify.nChoice1 != 3) {
        // Each glyph's shift and spacing are set together: clearing the spacing and
        // setting it again mapped every glyph of the text twice on every key typed.
        std::vector<double> offsets;
        // The result can be ignored: when the line is to stay as it is the offsets are all zero,
        // and setting them clears any spacing from an earlier pass.
        FullJustifySpacing(line, width, target, offsets);
        for (size_t i = 0; i < line.size(); ++i)
            line[i]->SetJustifyAndOffset(shift, 0, offsets[i], 0);
        return;
    }
    for (CQV_MivoObjectGlyph* g : line)
        g->SetJustify(shift, 0);
    if (justification == 3)
        FullJustifyLine(line, width, target);
}

void CQV_MivoObjectGroupText::FullJustifyLine(std::vector<CQV_MivoObjectGlyph*>& line, double width, double target)
{
    // JustifyLine deals with the spacing methods itself, so from there only methods 2 and 3 arrive
    // here.
    const int method = m_FullJustify.nChoice1;
    if (method == 2) {
        FullJustifyByCharWidth(line, width, target);
        return;
    }
    if (method == 3) {
        FullJustifyByCharSize(line, width, target);
        return;
    }
    std::vector<double> offsets;
    if (!FullJustifySpacing(line, width, target, offsets))
        return;
    for (size_t i = 0; i < line.size(); ++i)
        if (!line[i]->IsNewline())
            line[i]->SetExtraOffset(offsets[i], 0);
}

bool CQV_MivoObjectGroupText::FullJustifySpacing(const std::vector<CQV_MivoObjectGlyph*>& line, double width,
                                                 double target, std::vector<double>& offsets) const
{
    offsets.assign(line.size(), 0.0);
    const int method = m_FullJustify.nChoice1;
    // n counts letters, H spaces and words the runs of letters. S sums all letter advances, P
    // those before the line's final glyph, and v is the final glyph's own, or 0 if that is a space
    // or newline. u is the advance of the last space seen.
    int64_t n = 0, H = 0, words = 0;
    double S = 0, P = 0, u = 0, v = 0;
    bool inWord = false;
    const CQV_MivoObjectGlyph* finalGlyph = line.empty() ? nullptr : line.back();
    for (const CQV_MivoObjectGlyph* g : line) {
        if (g->IsNewline())
            continue;
        if (g->m_Character == 32) {
            if (inWord)
                ++words;
            inWord = false;
            ++H;
            u = g->m_AdvanceWidth;
            continue;
        }
        ++n;
        inWord = true;
        S += g->m_AdvanceWidth;
        if (g == finalGlyph)
            v = g->m_AdvanceWidth;
        else
            P += g->m_AdvanceWidth;
    }
    if (inWord)
        ++words;

    double E = 0, G = 0;
    const double slack = target - width;
    if (words == 1) {
        // A single word has no spaces to widen, so method 1 leaves it alone. Otherwise the slack
        // goes between the letters: 1 inch over five letters makes four gaps of 0.25. A negative
        // slack draws them together.
        if (method == 1)
            return false;
        // A one-letter word has no gap to widen; leave what follows it in place.
        E = n > 1 ? slack / static_cast<double>(n - 1) : 0;
        G = 0;
    } else if (words == 0) {
        E = G = 0;
    } else {
        // Lines of several words are only stretched, not squeezed.
        if (slack <= 0)
            return false;
        // Sets the upper limits for stretching. Method 0 lets letters before the final one take up
        // to three times their advance, method 1 does not spread letters, and spaces may grow to
        // five times their width. Two words mean at least two letters, so n - 1 is not 0.
        const double f = method == 0 ? 3.0 : 1.0;
        const double V = v + f * P;
        E = method == 0 ? (V - S) / static_cast<double>(n - 1) : 0;
        const double I = 5.0 * u * static_cast<double>(H);
        if (H == 0) {
            G = 0;
            E = (target - S) / static_cast<double>(n - 1);
        } else if (target > I + V) {
            // Even at the limits the line is too short, so the spaces take all that is left. With
            // V = 6.5, one space of 0.25 and a target of 9, G is 2.25.
            G = (target - V) / static_cast<double>(H) - u;
        } else {
            G = I / static_cast<double>(H) - u;
            if (I + V > target) {
                // The limits overshoot the target, so the excess is taken from the letter gaps
                // first and from the spaces only when those are used up. Method 1 with letters of
                // 2.0, one space of 0.25 and a target of 3 starts at G = 1.0, has 0.25 too much
                // and ends at 0.75: 2.0 + 0.25 + 0.75 = 3.
                const double X = I + V - target;
                double K = 0;
                if (static_cast<double>(n - 1) * E >= X) {
                    E -= X / static_cast<double>(n - 1);
                } else {
                    K = X - static_cast<double>(n - 1) * E;
                    E = 0;
                }
                if (K > 0) {
                    if (static_cast<double>(H) * G >= K)
                        G -= K / static_cast<double>(H);
                    else
                        G = 0;
                }
            }
        }
    }
    double offset = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const CQV_MivoObjectGlyph* g = line[i];
        if (g->IsNewline())
            continue;
        // Offsets accumulate and are stored before the glyph's own gap is added, so the first
        // glyph stays put: E = 0.25 gives 0, 0.25, 0.5. Newlines keep 0.
        offsets[i] = offset;
        offset += g->m_Character == 32 ? G : E;
    }
    return true;
}

void CQV_MivoObjectGroupText::FullJustifyByCharWidth(std::vector<CQV_MivoObjectGlyph*>& line, double width,
                                                     double target)
{
    // The factors replace the previous ones, so measure the line as it stands without
    // them; measuring the widened line would set them back to 1 on the next pass.
    double natural = 0;
    const CQV_MivoObjectGlyph* last = nullptr;
    for (size_t i = 0; i < line.size(); ++i) {
        const CQV_MivoObjectGlyph* g = line[i];
        if (g->IsNewline())
            continue;
        // Dividing by the tracking recovers the unstretched advance: 0.75 at a factor of 1.5
        // counts as 0.5.
        natural += g->m_Tracking != 0 ? g->m_AdvanceWidth / g->m_Tracking : g->m_AdvanceWidth;
        if (i != 0 || g->m_Line == 1)
            last = g;
    }
    // The last glyph again counts with its width instead of its advance, and that width is freed
    // of the font width factor in the same way.
    if (last && last->m_Tracking != 0 && last->m_FontWidth != 0)
        natural += last->GetWidth() / last->m_FontWidth - last->m_AdvanceWidth / last->m_Tracking;
    if (line.size() == 1 || !last)
        natural = width;
    if (!(natural > 0))
        return;
    const double r = target / natural;
    double growth = 0;
    for (CQV_MivoObjectGlyph* g : line) {
        // The old advance has to be read before the factors change. Each glyph moves by the growth
        // of those before it, so if the first grows from 0.5 to 0.75 the second moves by 0.25.
        const double before = g->m_AdvanceWidth;
        g->SetFontWidth(true, r);
        g->SetTracking(r);
        MoveGlyph(g, growth, 0);
        growth += g->m_AdvanceWidth - before;
    }
    for (CQV_MivoObjectGlyph* g : line)
        g->ApplyMatrix(m_Transform, kMivoXfNoParentBounds);
}

void CQV_MivoObjectGroupText::FullJustifyByCharSize(std::vector<CQV_MivoObjectGlyph*>& line, double width,
                                                    double target)
{
    if (!(width > 0))
        return;
    // SetFontSize works on the edit range, so cursor and selection end are borrowed to pick out
    // one glyph at a time and are restored after the loop.
    const int64_t c = m_Cursor, e = m_SelectionEnd;
    for (CQV_MivoObjectGlyph* g : line) {
        m_Cursor = m_SizeJustifyRange[0];
        m_SelectionEnd = m_SizeJustifyRange[1];
        // Every glyph is scaled from its current size by the same ratio, so mixed sizes keep their
        // proportions: 24 becomes 36 for a target of 3 and a width of 2.
        SetFontSize(2, false, g->m_FontSize * target / width);
        ++m_SizeJustifyRange[0];
        ++m_SizeJustifyRange[1];
    }
    m_Cursor = c;
    m_SelectionEnd = e;
}
