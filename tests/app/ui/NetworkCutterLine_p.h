#pragma once
// A cutter's connection set to the network, as the user sets it: the network kind, the
// loopback cutter's host, and its port as the settings' network port.
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "tests/support/LoopbackCutter.h"
#include "toolkit/devices/QV_DevicePort.h"

namespace mivora_test {

inline void UseLoopbackCutter(CQV_MivoCutterSettings& s, const LoopbackCutter& line)
{
    s.m_nConnectionKind = QV_PORT_TCP;
    s.GetPortOfKind(QV_PORT_TCP)->strPath.SetString(line.Path().c_str());
    s.m_Serial.nTcpPort = line.Port();
}

}  // namespace mivora_test
