# SPDX-License-Identifier: MIT
'''BlueZ as the console's Bluetooth LE tests need it: python-dbusmock's bluez5 template, plus
receivers: LE devices with one GATT service whose characteristic carries the presses.

Extra methods on org.bluez.Mock at /, for the test to play the device:
  AddReceiver(adapter, address, name, flags) -> device path; name "" advertises none yet,
      flags are the characteristic's (no "notify"/"indicate": no client configuration)
  Advertise(address, name)      a later advertisement that carries a name
  SendValue(address, bytes)     the characteristic's value changes (notified when subscribed)
  DropConnection(address)       the device goes away on its own
  SetReachable(address, bool)   whether Connect succeeds
  ReceiverState(address) -> (connected, notifying)
'''

import dbus

from dbusmock import OBJECT_MANAGER_IFACE, mockobject
from dbusmock.templates.bluez5 import *  # noqa: F401,F403 (the template this one extends)
from dbusmock.templates.bluez5 import BLUEZ_MOCK_IFACE, DEVICE_IFACE

SERVICE_IFACE = 'org.bluez.GattService1'
CHAR_IFACE = 'org.bluez.GattCharacteristic1'
DESC_IFACE = 'org.bluez.GattDescriptor1'
SERVICE_UUID = '0000ffe0-0000-1000-8000-00805f9b34fb'
CHAR_UUID = '0000ffe1-0000-1000-8000-00805f9b34fb'
CCCD_UUID = '00002902-0000-1000-8000-00805f9b34fb'


def _device_path(address, adapter='hci0'):
    return f'/org/bluez/{adapter}/dev_' + address.replace(':', '_').upper()


def _char_path(address):
    return _device_path(address) + '/service0001/char0002'


def _set(obj, iface, changes):
    '''Sets properties and announces them in one PropertiesChanged, as BlueZ does.'''
    for name, value in changes.items():
        obj.props[iface][name] = value
    obj.EmitSignal(dbus.PROPERTIES_IFACE, 'PropertiesChanged', 'sa{sv}as',
                   [iface, dbus.Dictionary(changes, signature='sv'), dbus.Array([], signature='s')])


def _announce(path, iface, props):
    mockobject.objects['/'].EmitSignal(OBJECT_MANAGER_IFACE, 'InterfacesAdded', 'oa{sa{sv}}',
                                       [dbus.ObjectPath(path), {iface: props}])


def _set_connected(device, connected):
    # Connected first, then ServicesResolved: Qt reports a connection on the latter.
    _set(device, DEVICE_IFACE, {'Connected': dbus.Boolean(connected, variant_level=1)})
    _set(device, DEVICE_IFACE, {'ServicesResolved': dbus.Boolean(connected, variant_level=1)})
    char = mockobject.objects.get(device.path_ + '/service0001/char0002')
    if not connected and char is not None and char.props[CHAR_IFACE]['Notifying']:
        _set(char, CHAR_IFACE, {'Notifying': dbus.Boolean(False, variant_level=1)})


@dbus.service.method(DEVICE_IFACE, in_signature='', out_signature='')
def ReceiverConnect(device):
    if not device.reachable:
        raise dbus.exceptions.DBusException('Page Timeout', name='org.bluez.Error.Failed')
    if not device.props[DEVICE_IFACE]['Connected']:
        _set_connected(device, True)


@dbus.service.method(DEVICE_IFACE, in_signature='', out_signature='')
def ReceiverDisconnect(device):
    if not device.props[DEVICE_IFACE]['Connected']:
        raise dbus.exceptions.DBusException('Not Connected', name='org.bluez.Error.NotConnected')
    _set_connected(device, False)


@dbus.service.method(CHAR_IFACE, in_signature='', out_signature='')
def StartNotify(char):
    _set(char, CHAR_IFACE, {'Notifying': dbus.Boolean(True, variant_level=1)})


@dbus.service.method(CHAR_IFACE, in_signature='', out_signature='')
def StopNotify(char):
    _set(char, CHAR_IFACE, {'Notifying': dbus.Boolean(False, variant_level=1)})


@dbus.service.method(CHAR_IFACE, in_signature='a{sv}', out_signature='ay')
def ReadValue(char, _options):
    return char.props[CHAR_IFACE]['Value']


def _add_gatt(device_path, flags):
    service_path = device_path + '/service0001'
    char_path = service_path + '/char0002'
    root = mockobject.objects['/']
    service_props = {
        'UUID': dbus.String(SERVICE_UUID, variant_level=1),
        'Primary': dbus.Boolean(True, variant_level=1),
        'Device': dbus.ObjectPath(device_path, variant_level=1),
        'Includes': dbus.Array([], signature='o', variant_level=1),
    }
    root.AddObject(service_path, SERVICE_IFACE, service_props, [])
    _announce(service_path, SERVICE_IFACE, service_props)
    char_props = {
        'UUID': dbus.String(CHAR_UUID, variant_level=1),
        'Service': dbus.ObjectPath(service_path, variant_level=1),
        'Value': dbus.Array([], signature='y', variant_level=1),
        'Notifying': dbus.Boolean(False, variant_level=1),
        'Flags': dbus.Array(flags, signature='s', variant_level=1),
    }
    root.AddObject(char_path, CHAR_IFACE, char_props, [
        ('ReadValue', 'a{sv}', 'ay', ReadValue),
        ('WriteValue', 'aya{sv}', '', ''),
        ('StartNotify', '', '', StartNotify),
        ('StopNotify', '', '', StopNotify),
    ])
    _announce(char_path, CHAR_IFACE, char_props)
    if 'notify' not in flags and 'indicate' not in flags:
        return
    desc_path = char_path + '/desc0003'
    desc_props = {
        'UUID': dbus.String(CCCD_UUID, variant_level=1),
        'Characteristic': dbus.ObjectPath(char_path, variant_level=1),
        'Value': dbus.Array([], signature='y', variant_level=1),
        'Flags': dbus.Array(['read', 'write'], signature='s', variant_level=1),
    }
    root.AddObject(desc_path, DESC_IFACE, desc_props, [
        ('ReadValue', 'a{sv}', 'ay', 'ret = self.props["%s"]["Value"]' % DESC_IFACE),
        ('WriteValue', 'aya{sv}', '', ''),
    ])
    _announce(desc_path, DESC_IFACE, desc_props)


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='sssas', out_signature='s')
def AddReceiver(self, adapter, address, name, flags):
    path = _device_path(address, adapter)
    props = {
        'Address': dbus.String(address, variant_level=1),
        'AddressType': dbus.String('random', variant_level=1),
        'Alias': dbus.String(name, variant_level=1),
        'Adapter': dbus.ObjectPath(f'/org/bluez/{adapter}', variant_level=1),
        'UUIDs': dbus.Array([SERVICE_UUID], signature='s', variant_level=1),
        'Paired': dbus.Boolean(False, variant_level=1),
        'Connected': dbus.Boolean(False, variant_level=1),
        'ServicesResolved': dbus.Boolean(False, variant_level=1),
        'Trusted': dbus.Boolean(False, variant_level=1),
        'Blocked': dbus.Boolean(False, variant_level=1),
        'RSSI': dbus.Int16(-60, variant_level=1),
        'ManufacturerData': dbus.Dictionary({}, signature='qv', variant_level=1),
        'ServiceData': dbus.Dictionary({}, signature='sv', variant_level=1),
    }
    if name:
        props['Name'] = dbus.String(name, variant_level=1)
    self.AddObject(path, DEVICE_IFACE, props, [
        ('Connect', '', '', ReceiverConnect),
        ('Disconnect', '', '', ReceiverDisconnect),
    ])
    device = mockobject.objects[path]
    device.reachable = True
    device.path_ = path
    _announce(path, DEVICE_IFACE, props)
    _add_gatt(path, [str(flag) for flag in flags])
    return path


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='ss', out_signature='')
def Advertise(_self, address, name):
    device = mockobject.objects[_device_path(address)]
    # A fresh RSSI with it: BlueZ sends one with every advertisement, and Qt looks for it.
    rssi = int(device.props[DEVICE_IFACE]['RSSI']) - 1
    _set(device, DEVICE_IFACE, {'Name': dbus.String(name, variant_level=1),
                                'Alias': dbus.String(name, variant_level=1),
                                'RSSI': dbus.Int16(rssi, variant_level=1)})


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='say', out_signature='')
def SendValue(_self, address, value):
    char = mockobject.objects[_char_path(address)]
    char.props[CHAR_IFACE]['Value'] = dbus.Array(value, signature='y')
    if char.props[CHAR_IFACE]['Notifying']:
        _set(char, CHAR_IFACE, {'Value': dbus.Array(value, signature='y', variant_level=1)})


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='s', out_signature='')
def DropConnection(_self, address):
    _set_connected(mockobject.objects[_device_path(address)], False)


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='sb', out_signature='')
def SetReachable(_self, address, reachable):
    mockobject.objects[_device_path(address)].reachable = bool(reachable)


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='s', out_signature='bb')
def ReceiverState(_self, address):
    device = mockobject.objects[_device_path(address)]
    char = mockobject.objects[_char_path(address)]
    return (bool(device.props[DEVICE_IFACE]['Connected']),
            bool(char.props[CHAR_IFACE]['Notifying']))
