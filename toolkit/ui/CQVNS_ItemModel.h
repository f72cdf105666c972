#pragma once
// One item model for the program's list and tree data. The data stay in the
// toolkit control (rows and cells, tree items); the model only answers the
// views through a source, writes edits and check boxes back, and moves rows
// dragged within the view. Sorting is the view's: a proxy in front of it.

#include <QAbstractItemModel>
#include <QPointer>
#include <QImage>
#include <QSortFilterProxyModel>
#include <QString>

class QAbstractItemView;

// The model's role for a cell's progress value (an int, 0 to 100).
constexpr int kQV_ProgressRole = Qt::UserRole + 0x200;

class CQVNS_ItemSource {
public:
    virtual ~CQVNS_ItemSource() = default;
    // Items are opaque pointers; null is the invisible root.
    virtual int ChildCount(void* pParent) = 0;
    virtual void* Child(void* pParent, int row) = 0;
    virtual void* ParentOf(void* pItem) = 0;
    virtual int RowOf(void* pItem) = 0;
    virtual int ColumnCount() = 0;
    virtual QString Header(int) { return QString(); }
    virtual QString Text(void* pItem, int column) = 0;
    virtual bool SetText(void*, int, const QString&) { return false; }
    // -1: the cell has no check box; else 0 off, 1 on, 2 mixed.
    virtual int Check(void*, int) { return -1; }
    virtual bool SetCheck(void*, int, bool) { return false; }
    // The picture shown before the text; null for none.
    virtual QImage Image(void*, int) { return QImage(); }
    // The picture shown instead while the item is selected; null: the same.
    virtual QImage SelectedImage(void*, int) { return QImage(); }
    // The value of the progress bar the cell shows, 0 to 100; -1 for none.
    virtual int Progress(void*, int) { return -1; }
    // Moves a child of the parent from one row to another (drag and drop).
    virtual bool MoveRow(void*, int, int) { return false; }
};

class CQVNS_ItemModel : public QAbstractItemModel {
public:
    explicit CQVNS_ItemModel(CQVNS_ItemSource* pSource, QObject* pParent = nullptr)
        : QAbstractItemModel(pParent), m_pSource(pSource)
    {
    }

    // The control's data changed: every view rereads them.
    void Reload();
    void* ItemAt(const QModelIndex& index) const { return index.internalPointer(); }
    QModelIndex IndexOf(void* pItem, int column = 0) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* pData, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    // A plain move of one row within its parent, as a drag does.
    bool MoveRow(void* pParent, int from, int to);

    CQVNS_ItemSource* m_pSource = nullptr;
};

// What the list and tree bridges share: the model in front of the view, the
// selection in the control's rows, and letting go of the control when it goes.
class CQVNS_ItemViewBridge : public CQVNS_ItemSource {
public:
    ~CQVNS_ItemViewBridge() override { ForgetSource(); }
    CQVNS_ItemModel* Model() const { return m_pModel; }
    // The control is going away: the view shows nothing from now on and
    // reports nothing more.
    void ForgetSource();

protected:
    // Makes the model of the view; false for views that keep their own.
    bool AttachModel(QAbstractItemView* pView);
    void ReloadModel();
    // The selected rows' first cells, as indexes of the model (not the view).
    QModelIndexList SelectedRows(QAbstractItemView* pView) const;

    QPointer<CQVNS_ItemModel> m_pModel;
    // The view's signal that reaches the control.
    QMetaObject::Connection m_ViewConnection;
};

// Puts the model behind a view with a sorting proxy; false for the item
// widgets that keep their own model.
bool QV_SetViewModel(QAbstractItemView* pView, CQVNS_ItemModel* pModel);
// The model index behind a view index (through the proxy, when there is one).
QModelIndex QV_SourceIndex(QAbstractItemView* pView, const QModelIndex& index);
QModelIndex QV_ViewIndex(QAbstractItemView* pView, const QModelIndex& sourceIndex);
