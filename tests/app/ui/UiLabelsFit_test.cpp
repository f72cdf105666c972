// Every window and pane layout the program ships, built as the program builds it and
// laid out at its own size: no label, check box, radio button or push button shows
// less than its text (it showed "Stone Sq" for a longer name), and no check box
// touches the edge of its window.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>

#include <memory>
#include <string>
#include <vector>

#include "tests/app/ui/RunningAppTest_p.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/core/QV_Resources.h"

namespace ui_labels_fit {

// The text as drawn: the mnemonic marks go, a doubled one stays as one.
QString Drawn(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// What of one widget does not fit, or nothing.
std::string Clipped(QWidget* w)
{
    if (!w->isVisibleTo(w->window()) || w->width() <= 0)
        return {};
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const QString text = label->text();
        if (text.isEmpty() || label->wordWrap() || !label->pixmap().isNull())
            return {};
        QString plain = Drawn(text);
        if (Qt::mightBeRichText(text)) {
            QTextDocument document;
            document.setHtml(text);
            plain = document.toPlainText();
        }
        int widest = 0;
        for (const QString& line : plain.split(QLatin1Char('\n')))
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        const int room = label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
        if (widest > room + 1)
            return "label '" + plain.toStdString() + "' needs " + std::to_string(widest) + " px, has " +
                   std::to_string(room);
        return {};
    }
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button || button->text().isEmpty())
        return {};
    // A push button's hint holds the style's least width too: its text and margins count.
    constexpr int kButtonMargins = 8;
    const int needed = qobject_cast<QPushButton*>(w)
                           ? button->fontMetrics().horizontalAdvance(Drawn(button->text())) + kButtonMargins +
                                 (button->icon().isNull() ? 0 : button->iconSize().width() + 4)
                           : button->sizeHint().width();
    if (needed > button->width() + 1)
        return std::string(w->metaObject()->className()) + " '" + Drawn(button->text()).toStdString() + "' needs " +
               std::to_string(needed) + " px, has " + std::to_string(button->width());
    // A check box's text ends short of the window's edge.
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        const int right = w->mapTo(w->window(), QPoint(needed, 0)).x();
        if (right > w->window()->width() - 4)
            return std::string("'") + Drawn(button->text()).toStdString() + "' touches the window's edge";
    }
    return {};
}

class UiLabelsFit : public mivora_test::RunningAppTest {};

TEST_F(UiLabelsFit, NoShippedLayoutClipsItsTexts)
{
    // The program's own kinds of view are known once it runs.
    StartRunningApp();
    CQV_Path bundle;
    ASSERT_TRUE(QV_GetBundlePath(&bundle));
    const QDir folder(QString::fromStdString(bundle.GetPathString() + "/ui/en"));
    const QStringList layouts = folder.entryList({QStringLiteral("*.ui")}, QDir::Files, QDir::Name);
    ASSERT_GT(layouts.size(), 100);
    size_t checked = 0;
    for (const QString& name : layouts) {
        std::unique_ptr<QWidget> w(QV_LoadUiFile(folder.filePath(name).toStdString(), nullptr));
        if (!w) {
            ADD_FAILURE() << name.toStdString() << " could not be built";
            continue;
        }
        w->setAttribute(Qt::WA_DontShowOnScreen);
        w->show();
        QApplication::processEvents();
        for (QWidget* child : w->findChildren<QWidget*>()) {
            const std::string what = Clipped(child);
            EXPECT_TRUE(what.empty()) << name.toStdString() << ": " << child->objectName().toStdString() << ": "
                                      << what;
            ++checked;
        }
        w->hide();
    }
    EXPECT_GT(checked, 1000u);
}

}  // namespace ui_labels_fit
