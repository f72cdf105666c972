// The auto-save of a page of many changed objects on the main thread: the objects (a
// group's objects too) are serialized a slice at a time between events, and the copy
// written after the last slice is the one written at once, byte for byte, with a change
// made between slices.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/document/Mivo_GroupObjects.h"
#include "app/files/project/CQV_MivoAutoSaveStore.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/TestWorkspace.h"
#include "tests/support/ui/TestQtApp.h"

namespace {

class AutoSaveSlicesTest : public ::testing::Test {
public:
    void SetUp() override
    {
        QV_TestQtApp();
        Mivo_RegisterUndoFormat();
        CQV_MivoDataList* list = workspace.GetDataList();
        document = new CQV_MivoData(list);
        if (!document->GetCurrentPage())
            document->AddPage(new CQV_MivoPage(document));
        ASSERT_TRUE(list->AddDocument(document, true));
        page = document->GetCurrentPage();
        // Twenty shapes, and a group of twenty more within a group: a group's objects
        // are serialized a few at a time too.
        std::vector<CQV_MivoObject*> members;
        for (int i = 0; i < 40; ++i) {
            auto* shape = new CQV_MivoObjectShape();
            const double x = 10.0 * (i % 8), y = 10.0 * (i / 8);
            shape->m_PathList.AddRect(CQV_Rect<double>(x, y, x + 6, y + 6));
            shape->RecomputeBounds();
            page->AddObject(shape, 0, nullptr);
            if (i >= 20)
                members.push_back(shape);
        }
        CQV_MivoObject* inner = Mivo_GroupObjects({members.begin(), members.begin() + 10}, 0);
        page->m_pRoot->AddChild(inner);
        std::vector<CQV_MivoObject*> outer(members.begin() + 10, members.end());
        outer.push_back(inner);
        page->m_pRoot->AddChild(Mivo_GroupObjects(outer, 0));
        m_pMember = members.front();
        ASSERT_FALSE(AutoSave().m_IndexPath.GetPathString().empty());
    }
    void TearDown() override { Mivo_AutoSaveSetSliceTime(std::chrono::milliseconds(20)); }

    CQV_MivoAutoSave& AutoSave() { return document->m_UndoManager.m_AutoSave; }
    std::string PageFileBytes()
    {
        std::ifstream in(AutoSave().m_PageFiles.GetAt(0)->GetPathString(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The copy written at once, every object serialized afresh.
    std::string WrittenAtOnce()
    {
        AutoSave().NoteAllChanged();
        EXPECT_TRUE(Mivo_WriteAutoSaveIndex(&AutoSave(), document, 1));
        return PageFileBytes();
    }

    mivora_test::TestWorkspace workspace;
    CQV_MivoData* document = nullptr;
    CQV_MivoPage* page = nullptr;
    CQV_MivoObject* m_pMember = nullptr;  // a shape of the group within the group
};

TEST_F(AutoSaveSlicesTest, ManyChangedObjectsAreSerializedBetweenEventsIntoTheSameCopy)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    // One object a slice: the write is still being serialized when the call returns.
    Mivo_AutoSaveSetSliceTime(std::chrono::microseconds(0));
    AutoSave().NoteAllChanged();
    ASSERT_TRUE(Mivo_QueueAutoSave(&AutoSave(), document, 1));
    EXPECT_NE(AutoSave().m_nSlicedFlags, 0);
    // A few slices on, an object changes (as an edit tells the copy) before the rest.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_NE(AutoSave().m_nSlicedFlags, 0);
    CQV_MivoObject* first = page->m_pRoot->m_Children.front();
    first->SetName(CQV_String("renamed between slices"));
    m_pMember->SetName(CQV_String("a member renamed"));
    AutoSave().NoteChanged({first->m_UniqueId, m_pMember->m_UniqueId});
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return AutoSave().m_nSlicedFlags == 0; }, 10000));
    Mivo_AutoSaveWaitForWrites();
    const std::string sliced = PageFileBytes();
    EXPECT_NE(sliced.find("renamed between slices"), std::string::npos);
    EXPECT_NE(sliced.find("a member renamed"), std::string::npos);
    EXPECT_EQ(sliced, WrittenAtOnce());

    // A member changed after the write: only it and the groups around it are written again.
    m_pMember->SetName(CQV_String("renamed once written"));
    AutoSave().NoteChanged({m_pMember->m_UniqueId});
    ASSERT_TRUE(Mivo_QueueAutoSave(&AutoSave(), document, 1));
    Mivo_AutoSaveWaitForWrites();
    const std::string member = PageFileBytes();
    EXPECT_NE(member.find("renamed once written"), std::string::npos);
    EXPECT_EQ(member, WrittenAtOnce());

    // Waiting for the writes finishes one still being serialized.
    AutoSave().NoteAllChanged();
    page->m_pRoot->m_Children.back()->SetName(CQV_String("renamed before the wait"));
    ASSERT_TRUE(Mivo_QueueAutoSave(&AutoSave(), document, 1));
    ASSERT_NE(AutoSave().m_nSlicedFlags, 0);
    Mivo_AutoSaveWaitForWrites();
    EXPECT_EQ(AutoSave().m_nSlicedFlags, 0);
    const std::string waited = PageFileBytes();
    EXPECT_NE(waited, sliced);
    EXPECT_EQ(waited, WrittenAtOnce());

    // A cleaned folder stays clean: the write being serialized is dropped.
    AutoSave().NoteAllChanged();
    ASSERT_TRUE(Mivo_QueueAutoSave(&AutoSave(), document, 1));
    document->m_UndoManager.CleanFolder(false);
    EXPECT_EQ(AutoSave().m_nSlicedFlags, 0);
    for (int i = 0; i < 60; ++i)
        QCoreApplication::processEvents();
    Mivo_AutoSaveWaitForWrites();
    EXPECT_FALSE(std::ifstream(AutoSave().m_IndexPath.GetPathString()).good());
}

TEST_F(AutoSaveSlicesTest, EachSliceGoesOnWhereTheLastStopped)
{
    size_t objects = 0;
    std::vector<CQV_MivoObject*> stack(page->m_pRoot->m_Children.begin(), page->m_pRoot->m_Children.end());
    while (!stack.empty()) {
        CQV_MivoObject* object = stack.back();
        stack.pop_back();
        ++objects;
        stack.insert(stack.end(), object->m_Children.begin(), object->m_Children.end());
    }
    // One object a slice: walking the page again each slice looked at every object about
    // as many times as there are objects. Going on looks at each to list it, to serialize
    // it, as a member of its group, and once a slice at the one left for the next.
    Mivo_AutoSaveSetSliceTime(std::chrono::microseconds(0));
    AutoSave().NoteAllChanged();
    const size_t before = Mivo_AutoSaveSliceLooks();
    ASSERT_TRUE(Mivo_QueueAutoSave(&AutoSave(), document, 1));
    ASSERT_NE(AutoSave().m_nSlicedFlags, 0);
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return AutoSave().m_nSlicedFlags == 0; }, 10000));
    Mivo_AutoSaveWaitForWrites();
    EXPECT_LE(Mivo_AutoSaveSliceLooks() - before, 4 * objects);
    EXPECT_EQ(PageFileBytes(), WrittenAtOnce());
}

TEST_F(AutoSaveSlicesTest, AnObjectDeletedBetweenSlicesIsLeftOutOfTheCopy)
{
    Mivo_AutoSaveSetSliceTime(std::chrono::microseconds(0));
    AutoSave().NoteAllChanged();
    ASSERT_TRUE(Mivo_QueueAutoSave(&AutoSave(), document, 1));
    QCoreApplication::processEvents();
    ASSERT_NE(AutoSave().m_nSlicedFlags, 0);
    // A member not serialized yet goes, and is destroyed, as an edit between events would.
    CQV_MivoObject* inner = m_pMember->m_pParent;
    ASSERT_TRUE(inner && !inner->m_Children.empty());
    CQV_MivoObject* member = inner->m_Children.back();
    CQV_MivoObject* parent = member->m_pParent;
    const uint64_t parentId = parent->m_UniqueId;
    const std::string name = "a member that went";
    member->SetName(CQV_String(name.c_str()));
    ASSERT_TRUE(parent->RemoveChild(member, true, nullptr));
    AutoSave().NoteChanged({parentId | CQV_MivoAutoSave::kChildrenOnly});
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return AutoSave().m_nSlicedFlags == 0; }, 10000));
    Mivo_AutoSaveWaitForWrites();
    const std::string sliced = PageFileBytes();
    EXPECT_EQ(sliced.find(name), std::string::npos);
    EXPECT_EQ(sliced, WrittenAtOnce());
}

// Objects changed after the last slice and before the write is gathered (an undo just
// after a large ungroup) are serialized by further slices, not all at once by the write;
// the copy is still the one written at once.
TEST_F(AutoSaveSlicesTest, ObjectsChangedBeforeTheWriteIsGatheredAreSerializedInSlices)
{
    // One slice takes every object: the write is gathered in the turn after it.
    Mivo_AutoSaveSetSliceTime(std::chrono::seconds(60));
    AutoSave().NoteAllChanged();
    const size_t start = Mivo_AutoSaveSliceLooks();
    ASSERT_TRUE(Mivo_QueueAutoSave(&AutoSave(), document, 1));
    ASSERT_NE(AutoSave().m_nSlicedFlags, 0);
    for (int i = 0; i < 100 && Mivo_AutoSaveSliceLooks() == start; ++i)
        QCoreApplication::processEvents();
    ASSERT_GT(Mivo_AutoSaveSliceLooks(), start) << "no slice ran";
    ASSERT_NE(AutoSave().m_nSlicedFlags, 0) << "the write was gathered in the slice's own turn";
    const std::string name = "renamed after the last slice";
    m_pMember->SetName(CQV_String(name.c_str()));
    AutoSave().NoteChanged({m_pMember->m_UniqueId});
    const size_t looked = Mivo_AutoSaveSliceLooks();
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return AutoSave().m_nSlicedFlags == 0; }, 10000));
    EXPECT_GT(Mivo_AutoSaveSliceLooks(), looked) << "the changed object was not serialized by a slice";
    Mivo_AutoSaveWaitForWrites();
    const std::string sliced = PageFileBytes();
    EXPECT_NE(sliced.find(name), std::string::npos);
    EXPECT_EQ(sliced, WrittenAtOnce());
}

} // namespace
