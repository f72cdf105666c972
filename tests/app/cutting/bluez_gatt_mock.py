#!/usr/bin/python3
"""Adds an LE cutter with the serial service (0xFFE0, characteristic 0xFFE1) to the fake
BlueZ of tests/support/with-bluez-mock.sh, or prints the bytes written to it.

  bluez_gatt_mock.py add <address> <name>
  bluez_gatt_mock.py written <address>"""
import sys

import dbus

bus = dbus.SystemBus()
mock = dbus.Interface(bus.get_object("org.bluez", "/org/bluez"), "org.bluez.Mock")
root = dbus.Interface(bus.get_object("org.bluez", "/"), "org.freedesktop.DBus.Mock")
address = sys.argv[2]
device = "/org/bluez/hci0/dev_" + address.replace(":", "_")
service = device + "/service0010"
characteristic = service + "/char0011"
base = "-0000-1000-8000-00805f9b34fb"
if sys.argv[1] == "add":
    try:
        mock.AddAdapter("hci0", "mivora-test")
    except dbus.exceptions.DBusException:
        pass  # there already
    mock.AddDevice("hci0", address, sys.argv[3])
    root.AddObject(service, "org.bluez.GattService1",
                   {"UUID": "0000ffe0" + base, "Device": dbus.ObjectPath(device), "Primary": True}, [])
    root.AddObject(characteristic, "org.bluez.GattCharacteristic1",
                   {"UUID": "0000ffe1" + base, "Service": dbus.ObjectPath(service),
                    "Value": dbus.Array([], signature="y")},
                   [("WriteValue", "aya{sv}", "",
                     "self.Set('org.bluez.GattCharacteristic1', 'Value', "
                     "dbus.Array(list(self.Get('org.bluez.GattCharacteristic1', 'Value')) + list(args[0]), "
                     "signature='y'))"),
                    ("ReadValue", "a{sv}", "ay", "ret = dbus.Array([48, 44, 48, 13], signature='y')")])
else:
    props = dbus.Interface(bus.get_object("org.bluez", characteristic), "org.freedesktop.DBus.Properties")
    print(bytes(props.Get("org.bluez.GattCharacteristic1", "Value")).decode("latin-1"), end="")
