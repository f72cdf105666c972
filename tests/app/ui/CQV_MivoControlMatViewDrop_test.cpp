// Drops on the mat in the real main window: files through the import dispatch, PNG
// pictures, and drags the mat does not take.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QMainWindow>
#include <QMimeData>
#include <QUrl>

#include <memory>
#include <utility>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/canvas/CQV_MivoControlMatViewDrag.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "platform/QV_Application.h"
#include "tests/app/ui/AppStartupTest_p.h"
#include "tests/app/ui/MatDropTest_p.h"
#include "tests/app/ui/WrittenDesignEntry_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/QV_ProcessTemp.h"
#include "toolkit/core/QV_Resources.h"
#include "app/bridges/CQVNS_MivoMatView.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"

namespace {

// Adds two listings of temporary files to the drop fixture, so that a test can tell whether a
// dropped picture left something on disk.
class MatViewDrop : public mivora_test::MatDropTest {
protected:
    // This looks in the shared temporary folder, where other programs may have folders that match.
    // The list is therefore compared with one taken before the drop, not expected to be empty.
    static QStringList PictureFolders()
    {
        CQV_Path temp;
        QV_GetTempFolderPath(&temp);
        return QDir(QString::fromUtf8(temp.GetPathText())).entryList({"paste-*"}, QDir::Dirs);
    }
    // What drops left in the process's private temporary folder.
    static QStringList DroppedPictures()
    {
        CQV_Path temp;
        QV_GetProcessTempFolderPath(&temp);
        return QDir(QString::fromUtf8(temp.GetPathText())).entryList({"drop-*"}, QDir::Files);
    }
};

TEST_F(MatViewDrop, AFileIsImportedAtTheDropPointAsOneUndoStep)
{
    StartApp();
    mivora_test::ScriptedMessageBoxes boxes;
    // An unexpected message box is answered with No instead of waiting for a user, and the count
    // checked below shows that none came up.
    boxes.SetFallback(QV_RESULT_NO);
    const int64_t steps = UndoSteps();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(MivoraTestPath("tests/app/files/data/svg/shapes.svg"))});
    const QPoint at(400, 300);
    ASSERT_TRUE(Drop(data, at));
    ASSERT_EQ(Objects(), 1u);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(boxes.GetCount(), 0u);
    double x = 0, y = 0;
    Inches(at, &x, &y);
    // Bounds are in 1/96 inch, hence the division before comparing with inches. The tolerance of
    // 0.02 inch is just under 2 of those units. The reference is used only before Undo, which
    // takes the object off the page.
    const CQV_Rect<double>& b = m_pPage->m_pRoot->m_Children.front()->m_Bounds;
    EXPECT_NEAR(b.left / 96, x, 0.02);
    EXPECT_NEAR(b.top / 96, y, 0.02);
    // The step takes the import back off the page.
    m_pWorkspace->Undo();
    EXPECT_EQ(Objects(), 0u);
}

TEST_F(MatViewDrop, TwoFilesAreOpenedBothInTheirOrder)
{
    StartApp();
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);
    const QUrl a = QUrl::fromLocalFile(MivoraTestPath("tests/app/files/data/svg/shapes.svg"));
    const QUrl b = QUrl::fromLocalFile(MivoraTestPath("tests/app/files/data/svg/units_in.svg"));
    // Each file alone first: the size of what it brings.
    std::vector<CQV_Rect<double>> alone;
    for (const QUrl& url : {a, b}) {
        QMimeData one;
        one.setUrls({url});
        ASSERT_TRUE(Drop(one, QPoint(300, 300)));
        // New objects go to the end of the children, so the last one is what this drop brought.
        alone.push_back(m_pPage->m_pRoot->m_Children.back()->m_Bounds);
    }
    // The width is what identifies a file's object below, so equal widths would make the order
    // impossible to tell.
    ASSERT_NE(alone[0].Width(), alone[1].Width());
    // Both orders are tried; an import that sorted the files by name would pass one round and fail
    // the other.
    for (const auto& order : {std::pair{0, 1}, std::pair{1, 0}}) {
        SCOPED_TRACE(order.first);
        // The single drops and the earlier round stay on the page, so this count is also the index
        // of the first new child.
        const size_t before = Objects();
        QMimeData both;
        both.setUrls({order.first == 0 ? a : b, order.first == 0 ? b : a});
        ASSERT_TRUE(Drop(both, QPoint(300, 300)));
        ASSERT_EQ(Objects(), before + 2);
        const auto& children = m_pPage->m_pRoot->m_Children;
        EXPECT_NEAR(children[before]->m_Bounds.Width(), alone[size_t(order.first)].Width(), 1e-6);
        EXPECT_NEAR(children[before + 1]->m_Bounds.Width(), alone[size_t(order.second)].Width(), 1e-6);
    }
    EXPECT_EQ(boxes.GetCount(), 0u);
}

TEST_F(MatViewDrop, APngPictureIsImportedAndItsFileGoesAway)
{
    StartApp();
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);
    // Taken before the drop, as the baseline for the comparison at the end.
    const QStringList before = PictureFolders();
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    QMimeData data;
    // The data holds only the encoded bytes and no file address, so the import cannot read the
    // picture from a path of the source.
    data.setData("image/png", png);
    // The count is read before the drop, so the whole import has to add exactly one step to it.
    const int64_t steps = UndoSteps();
    const QPoint at(300, 250);
    ASSERT_TRUE(Drop(data, at));
    ASSERT_EQ(Objects(), 1u);
    EXPECT_EQ(m_pPage->m_pRoot->m_Children.front()->m_Type, kMivoTypeImage);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(boxes.GetCount(), 0u);
    double x = 0, y = 0;
    Inches(at, &x, &y);
    EXPECT_NEAR(m_pPage->m_pRoot->m_Children.front()->m_Bounds.left / 96, x, 0.02);
    EXPECT_EQ(PictureFolders(), before);
    EXPECT_TRUE(DroppedPictures().isEmpty());
    // A second drop of the same picture is a second import: no name is used up.
    ASSERT_TRUE(Drop(data, QPoint(500, 300)));
    EXPECT_EQ(Objects(), 2u);
    EXPECT_TRUE(DroppedPictures().isEmpty());
}

TEST_F(MatViewDrop, WhatTheMatDoesNotTakeIsRefusedAndNothingChanges)
{
    StartApp();
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);
    const int64_t steps = UndoSteps();
    QMimeData text;
    text.setText("hello");
    QMimeData remote;
    // The .invalid domain is reserved and never resolves, so the test depends on no server.
    remote.setUrls({QUrl("https://example.invalid/shapes.svg")});
    QMimeData notAPicture;
    // The type promises a PNG but the bytes are none, so the refusal has to come from the content.
    notAPicture.setData("image/png", "not a picture");
    // Item ids from another program (no source in this process) are never looked up,
    // even when the id names a real design entry of this one.
    QMimeData foreignItem;
    mivora_test::TempDir packages;
    // The entry is declared after the folder that holds its package and so is destroyed before it.
    const std::unique_ptr<CQV_MivoFileEntryMivo> design =
        mivora_test::WrittenDesignEntry(packages.File("square.mivo"), "square", 96, 96);
    // The registry is given a bare pointer while the unique_ptr keeps ownership, so the id must be
    // released before the entry is destroyed.
    const uint64_t id = Mivo_RegisterDraggedEntry(design.get());
    // The id travels as decimal text, and it is a live one: a mat that looked it up would find the
    // design and import it.
    foreignItem.setData(QV_MAT_DRAG_ITEM_TYPE, QByteArray::number(qulonglong(id)));
    // Text and foreign items are refused outright; a remote address and bytes that are
    // no picture pass the mat by (the window around it may take any address) and change
    // nothing.
    EXPECT_FALSE(Drop(text, QPoint(300, 300)));
    EXPECT_FALSE(Drop(foreignItem, QPoint(300, 300)));
    Drop(remote, QPoint(300, 300));
    Drop(notAPicture, QPoint(300, 300));
    Mivo_ReleaseDraggedEntry(id);
    EXPECT_EQ(Objects(), 0u);
    // An unchanged count also rules out an import that was made and then taken back as a further
    // step.
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(boxes.GetCount(), 0u);
}

TEST(MatDragRegistry, IdsFindTheirEntryUntilReleased)
{
    // These are made-up addresses that must never be dereferenced. They work because the registry
    // only stores the pointers and hands them back; one that read the entry would crash here.
    auto* a = reinterpret_cast<CQV_MivoFileEntry*>(uintptr_t(32));
    auto* b = reinterpret_cast<CQV_MivoFileEntry*>(uintptr_t(48));
    const uint64_t ia = Mivo_RegisterDraggedEntry(a), ib = Mivo_RegisterDraggedEntry(b);
    // Zero stands for no entry: registering null gives 0, and looking up 0 finds null. A real
    // entry must therefore never get it.
    EXPECT_NE(ia, 0u);
    EXPECT_NE(ia, ib);
    EXPECT_EQ(Mivo_FindDraggedEntry(ia), a);
    EXPECT_EQ(Mivo_FindDraggedEntry(ib), b);
    EXPECT_EQ(Mivo_RegisterDraggedEntry(nullptr), 0u);
    Mivo_ReleaseDraggedEntry(ia);
    EXPECT_EQ(Mivo_FindDraggedEntry(ia), nullptr);
    EXPECT_EQ(Mivo_FindDraggedEntry(0), nullptr);
    // Leaves no made-up address behind in the registry for later tests of the same process.
    Mivo_ReleaseDraggedEntry(ib);
}

} // namespace
