// QtBildDatei: a picture of a file read through the bounded whole-file reader (VclFileIo), so that a
// pipe or a device at the picture's name never blocks the window and a huge file is refused before
// it is loaded. Qt then decodes the bytes.
#pragma once

#include "TNativePath.h"
#include "VclFileIo.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <string>

namespace WinQt {

// Pictures a window reads from a file: at most 16 MiB.
constexpr std::uint64_t nMaxBildDatei = VclFileIo::MiB(16);

// The picture of the file at sPfad; a null image for bytes that are no picture. A file that cannot
// be read raises ReadWholeFile's error (EFOpenError, EReadError, EFileTooLarge), naming the file.
inline QImage BildAusDatei(const TNativePath& sPfad, VclFileIo::TNameOf::TEnum eName)
{
    const std::string sBytes = VclFileIo::ReadWholeFile(sPfad, nMaxBildDatei, eName);
    return QImage::fromData(QByteArray::fromRawData(sBytes.data(), static_cast<qsizetype>(sBytes.size())));
}

} // namespace WinQt
