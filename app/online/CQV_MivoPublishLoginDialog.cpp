#include "app/online/CQV_MivoPublishDialog.h"

#include <algorithm>

namespace {

constexpr unsigned long kSignInTypeBoth = 26701;

// Leading and trailing blanks of a typed user name are slips, not part of it.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

CQV_MivoPublishLoginDialog::~CQV_MivoPublishLoginDialog()
{
    ForgetPassword();
}

void CQV_MivoPublishLoginDialog::ForgetPassword()
{
    std::fill(m_strPassword.begin(), m_strPassword.end(), '\0');
    m_strPassword.clear();
}

bool CQV_MivoPublishLoginDialog::AttachControls()
{
    AttachControl(QV_FourCC("eUsr"), &m_editUser);
    AttachControl(QV_FourCC("ePwd"), &m_editPassword);
    AttachControl(QV_FourCC("sPrb"), &m_staticProblem);
    AttachControl(QV_FourCC("bSgn"), &m_buttonSignIn);
    AttachControl(QV_FourCC("not!"), &m_buttonCancel);
    return true;
}

bool CQV_MivoPublishLoginDialog::OnInitDialog()
{
    AttachControls();
    m_editUser.SetTextString(m_strUserName, false);
    m_editPassword.SetText("", false);
    m_staticProblem.SetTextString(m_strProblem, false);
    m_staticProblem.Show(m_strProblem.GetLength() != 0);
    return true;
}

int CQV_MivoPublishLoginDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("bSgn"): {
        const std::string user = Trimmed(m_editUser.GetTextStdString());
        std::string password = m_editPassword.GetTextStdString();
        if (user.empty() || password.empty()) {
            std::fill(password.begin(), password.end(), '\0');
            m_staticProblem.SetTextId(kSignInTypeBoth);
            m_staticProblem.Show(true);
            return 1;
        }
        m_strUserName.SetString(user.c_str());
        ForgetPassword();
        m_strPassword.swap(password);
        // The field does not keep the password once it is read.
        m_editPassword.SetText("", false);
        EndDialog(int64_t(QV_FourCC("ok  ")));
        return 1;
    }
    case QV_FourCC("not!"):
        ForgetPassword();
        EndDialog(int64_t(QV_FourCC("not!")));
        return 1;
    default:
        return 0;
    }
}
