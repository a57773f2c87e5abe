#pragma once

#include <QString>

namespace quelvo {

// The device a serial port name opens, the same for every device on a serial
// line (receipt printers, the scale): COMn (COM1..COM99) is COMn on Windows
// and /dev/ttyS(n-1) on Linux, which numbers its lines from 0; a path under
// /dev/ (/dev/ttyUSB0) is that device. Empty for any other name.
QString DispositivoSerial(const QString &nome);

// COM1..COM99 as written (upper case, at most five characters).
bool EhPortaCom(const QString &nome);

} // namespace quelvo
