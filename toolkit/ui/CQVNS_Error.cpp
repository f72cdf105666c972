#include "toolkit/ui/CQVNS_Error.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QRegularExpression>
#include <QSpacerItem>

#include <algorithm>

#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

int QV_MessageButtonRole(uint64_t result)
{
    if (result == QV_RESULT_OK)
        return QMessageBox::AcceptRole;
    if (result == QV_RESULT_NO)
        return QMessageBox::NoRole;
    if (result == QV_RESULT_NOT)
        return QMessageBox::RejectRole;
    return QMessageBox::ActionRole;
}

namespace {

// A path breaks after its separators when it must (a zero-width space there), never
// inside a folder's name.
QString QV_BreakablePaths(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == QLatin1Char('/') && i + 1 < text.size() && !text[i + 1].isSpace())
            out += QChar(0x200B);
    }
    return out;
}

// Wide enough for the longest unbroken run of the text (a path) on one line, within
// most of the screen, and never narrower than a readable sentence.
int QV_MessageWidth(const QString& text, const QFont& font)
{
    constexpr int kNarrowest = 420;
    const QFontMetrics metrics(font);
    int longest = 0;
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        longest = std::max(longest, metrics.horizontalAdvance(word));
    // A quoted path keeps its spaces on the line too.
    static const QRegularExpression quotedPath(QStringLiteral("[\"\u201C][^\"\u201D]*/[^\"\u201D]*[\"\u201D]"));
    for (auto match = quotedPath.globalMatch(text); match.hasNext();)
        longest = std::max(longest, metrics.horizontalAdvance(match.next().captured(0)));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int widest = screen ? int(screen->availableGeometry().width() * 0.8) : 1000;
    return std::min(std::max(kNarrowest, longest + 24), std::max(kNarrowest, widest));
}

// Qt's box caps its width by the screen's less a fixed amount (on a small screen, a
// few hundred pixels): once shown it takes the width its text asks for, within the screen.
class QV_WideMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* pEvent) override
    {
        QMessageBox::showEvent(pEvent);
        QLayout* grid = layout();
        if (!grid)
            return;
        const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
        const int widest = shown ? int(shown->availableGeometry().width() * 0.9) : 1200;
        const int width = std::min(std::max(grid->totalMinimumSize().width(), this->width()), widest);
        if (width <= this->width())
            return;
        const int height = grid->hasHeightForWidth() ? grid->totalHeightForWidth(width) : grid->totalSizeHint().height();
        setFixedSize(width, std::max(height, this->height()));
    }
};

} // namespace

uint64_t CQVNS_Error::MessageBox(CQV_MessageBoxOptions* pOptions, uint64_t flags, const char* pTitle,
                                 const char* pMessage)
{
    // Owned by the window the user works in, so it opens over it.
    QV_WideMessageBox box(QV_OwnerWindowFor(nullptr));
    box.setText(QString::fromUtf8(pTitle ? pTitle : ""));
    const QString message = QString::fromUtf8(pMessage ? pMessage : "");
    box.setInformativeText(QV_BreakablePaths(message));
    if (flags & QV_MB_CRITICAL)
        box.setIcon(QMessageBox::Critical);
    else if (flags & QV_MB_WARNING)
        box.setIcon(QMessageBox::Warning);
    else if (flags & QV_MB_INFORMATIONAL)
        box.setIcon(QMessageBox::Information);
    else
        box.setIcon(QMessageBox::Warning);

    QV_MESSAGE_BUTTON buttons[3];
    int count = pOptions ? QV_GetMessageBoxButtons(*pOptions, flags, buttons) : 0;
    QPushButton* made[3] = {};
    for (int i = 0; i < count; ++i)
        // By role, so that the box orders them as the desktop's own boxes do.
        made[i] = box.addButton(QString::fromUtf8(buttons[i].text.GetString()), QMessageBox::ButtonRole(QV_MessageButtonRole(buttons[i].result)));
    for (int i = 0; i < count; ++i)
        made[i]->setProperty("mivoraButtonIndex", i);
    if (count > 0)
        box.setDefaultButton(made[0]);
    if (count == 0)
        box.setStandardButtons(QMessageBox::Ok);
    const bool noYesSet = (flags & (QV_MB_OK | QV_MB_OK_CANCEL | QV_MB_RETRY_CANCEL)) == 0 && (flags & QV_MB_NO_YES);
    if ((flags & QV_MB_ESCAPE_FIRST) && noYesSet && count >= 2) {
        box.setEscapeButton(made[0]);
        box.setDefaultButton(made[1]);
    }
    // Last, as setting the icon or the buttons builds the layout anew: a spacer under
    // the text holds its column's width.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    const int at = grid && label ? grid->indexOf(label) : -1;
    if (at >= 0) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(at, &row, &column, &rows, &columns);
        grid->addItem(new QSpacerItem(QV_MessageWidth(message, label->font()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), column, 1, columns);
    }
    box.exec();

    uint64_t result = QV_RESULT_OK;
    QAbstractButton* clicked = box.clickedButton();
    for (int i = 0; i < count; ++i)
        if (clicked && clicked == made[i])
            result = buttons[i].result;
    if (pOptions)
        pOptions->Complete(result);
    return result;
}
