// TDownloadEibBcu1: the image of the BCU1 bus coupler into the device as one ETS2 procedure of ADM1
// commands (the bootloader plays no part). Aufbereitung prepares the image and builds the procedure,
// Uebertragung runs it.
//
// Procedure: connect; 0x10D = 00 (write and verify); 0x116 = 01 by a direct write (group table of
// length 1 while the tables change); the window's patched bytes (write and verify), 0x116 with the
// image's own length among them; 0x10D = FF by a direct write; end. 0x101-0x104, 0x117, 0x118 and
// 0x1FF are never written.
#pragma once

#include <memory>

namespace KavUlvoZielsystem {

class TZielsystem;
class THexFileData;
class TADM1;

class TDownloadEibBcu1
{
public:
    explicit TDownloadEibBcu1(TZielsystem* pZielsystem);
    ~TDownloadEibBcu1();
    TDownloadEibBcu1(const TDownloadEibBcu1&) = delete;
    TDownloadEibBcu1& operator=(const TDownloadEibBcu1&) = delete;

    void Aufbereitung(THexFileData* pImage);
    bool Uebertragung();

    std::unique_ptr<TADM1> pADM1;
    TZielsystem* pZielsystem;
};

} // namespace KavUlvoZielsystem
