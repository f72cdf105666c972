#include "app/library/CQVNS_MivoMyLibraryTrash.h"

#include <QFile>
#include <QString>

bool QV_MoveToTrash(const std::string& path)
{
    return !path.empty() && QFile::moveToTrash(QString::fromStdString(path));
}
