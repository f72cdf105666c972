#include "app/online/CQV_MivoPublishReplaceDialog.h"

#include "app/online/CQV_MivoPublishData.h"

CQV_MivoPublishReplaceDialog::CQV_MivoPublishReplaceDialog(CQV_MivoPublishData* pData,
                                                           const std::vector<size_t>& indices,
                                                           CQV_MivoOnlineAccount* pAccount)
    : m_pData(pData), m_Indices(indices), m_pAccount(pAccount)
{
}

bool CQV_MivoPublishReplaceDialog::AttachControls()
{
    AttachControl(QV_FourCC("lvIt"), &m_lvItems);
    AttachControl(QV_FourCC("bRep"), &m_buttonReplace);
    AttachControl(QV_FourCC("not!"), &m_buttonCancel);
    return true;
}

bool CQV_MivoPublishReplaceDialog::OnInitDialog()
{
    AttachControls();
    QV_LVCOLUMN column;
    column.mask = 0x10;  // the title is the header's
    column.width = 360;
    column.title = CQV_String(1216UL);
    m_lvItems.InsertColumn(0, column);
    m_lvItems.DeleteAllItems();
    for (size_t index : m_Indices) {
        CQV_MivoPublishItem* item = m_pData ? m_pData->GetItem(index) : nullptr;
        if (!item)
            continue;
        QV_LVITEM row;
        row.mask = QV_LVIF_CHECK | QV_LVIF_PARAM | QV_LVIF_TEXT;
        row.row = m_lvItems.GetRowCount();
        row.check = true;
        row.data = uint64_t(index);
        row.pText = item->m_Title.GetString() ? item->m_Title.GetString() : "";
        m_lvItems.InsertItem(row);
    }
    m_lvItems.Reload();
    return true;
}

int CQV_MivoPublishReplaceDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("bRep"):
        for (int64_t r = 0; r < m_lvItems.GetRowCount(); ++r) {
            QV_LVITEM cell;
            cell.mask = QV_LVIF_CHECK | QV_LVIF_PARAM;
            cell.row = r;
            if (m_lvItems.GetItem(&cell))
                if (CQV_MivoPublishItem* item = m_pData->GetItem(size_t(cell.data)))
                    item->m_bWrite = cell.check;
        }
        EndDialog(int64_t(QV_FourCC("ok  ")));
        return 1;
    case QV_FourCC("not!"):
        EndDialog(int64_t(QV_FourCC("not!")));
        return 1;
    default:
        return 0;
    }
}
