/*
 * Opens and closes the port outside a job; m_bOpened follows the connection's answer. The port
 * record is merely tested for null, while the line settings come from the cutter settings.
 */
#include "app/cutting/CQV_MivoDeviceSilhouette.h"

#include "app/cutting/CQV_MivoCutterSettings.h"
#include "app/cutting/CQV_MivoUsb_Base.h"

bool CQV_MivoDeviceSilhouette::OpenPort(const QV_DEVICE_PORT* pPort)
{
    CQV_MivoUsb_Base* connection = GetPort();
    CQV_MivoCutterSettings* settings = GetSettings();
    m_bOpened = pPort && connection && settings && connection->OpenPort(&settings->m_Serial);
    return m_bOpened;
}

void CQV_MivoDeviceSilhouette::ClosePort()
{
    if (CQV_MivoUsb_Base* connection = GetPort())
        connection->Close();
    m_bOpened = false;
}
