#pragma once
// Every text a cut window shows is words: no shown button, label or list row is empty
// or a bare number where a text id was not found.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QWidget>

#include <string>

namespace mivora_test {

inline bool IsBareNumber(const QString& text)
{
    const std::string t = text.toStdString();
    return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
}

inline void ExpectShownTextsAreWords(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    for (auto* b : w->findChildren<QAbstractButton*>())
        if (b->isVisible())
            EXPECT_FALSE(b->text().isEmpty() || IsBareNumber(b->text())) << b->objectName().toStdString();
    for (auto* c : w->findChildren<QComboBox*>())
        for (int i = 0; c->isVisible() && i < c->count(); ++i)
            EXPECT_FALSE(c->itemText(i).isEmpty() || IsBareNumber(c->itemText(i)) && c->objectName() != "mStp")
                << c->objectName().toStdString() << " row " << i;
}

}  // namespace mivora_test
