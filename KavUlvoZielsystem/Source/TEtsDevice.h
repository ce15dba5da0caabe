// TEtsDevice, TDevice, TSpeicher: the device tree built from the download description - the panel's
// processors ("devices"), each with its memory segments, each segment with its new and old image.
//
// Order of one download (the panel front drives it): Einlesen; DoNotHandleSegment for segments that
// are already in the device; old images from DatenReadFromFile, or rebuilt through ImportOldData /
// SetOldData; DatenErfassen (new images from the description's hex sections); SetProjektIdMemoryAccess
// and SetIstProjectId; connect, stop the application, Download, start the application, disconnect;
// DatenWriteToFile. The root owns its devices, a device its segments, a segment both images.
#pragma once

#include "AnsiString.h"
#include "TMemoryStream.h"
#include "TStringList.h"
#include "ZielsystemTypen.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace KavUlvoZielsystem {

class TZielsystem;
class THexFileData;

class TSpeicher
{
public:
    TSpeicher(TZielsystem* pZielsystem, const AnsiString& sListe, std::uint16_t wDeviceNr, TEnumSegmentTyp eSegment,
              TEnumMemoryTyp eMemory);
    ~TSpeicher();
    TSpeicher(const TSpeicher&) = delete;
    TSpeicher& operator=(const TSpeicher&) = delete;

    void Einlesen();
    void DoNotHandleSegment(std::uint16_t wNr, TEnumSegmentTyp eSeg);
    void SetIstProjectId(std::uint16_t wNr, std::uint32_t dwId);
    void SetMemoryTyp(std::uint16_t wNr, TEnumSegmentTyp eSeg, TEnumMemoryTyp eMem, std::uint32_t dwStart,
                      std::uint32_t dwEnd, std::uint32_t dwOffset, std::uint8_t bInit, std::uint8_t bChecksumme,
                      TEnumDownloadInit eInitArg, std::uint32_t dwPagePerClusterArg, std::uint32_t dwPageSizeArg);
    void ImportOldData(std::uint16_t wNr, TEnumSegmentTyp eSeg, TEnumMemoryTyp eMem, TMemoryStream* pStream);
    void SetOldData(std::uint16_t wNr, TEnumSegmentTyp eSeg, TEnumMemoryTyp eMem, const THexFileData* hfdOldData);
    void DatenErfassen();
    // Marks dwVon..dwBis of both images of a matching segment as secret (dumped as "**").
    void SetGeheim(std::uint16_t wNr, TEnumMemoryTyp eMem, std::uint32_t dwVon, std::uint32_t dwBis);
    bool ReadFromStream(TMemoryStream* pStream);
    void WriteToStream(TMemoryStream* pStream);

    // The transfer of the segment with its fall-back: fast, normal, everything.
    void Download(TEnumDownloadMode eMode);
    void DownloadUser(TEnumDownloadMode eMode);
    bool DataForBcu();
    bool DownloadBcu();

    AnsiString GetSegmentName() const { return SegmentName(eSegment); }
    AnsiString GetMemoryName() const { return MemoryName(eMemory); }
    static AnsiString GetDownloadModeName(int eMode) { return DownloadModeName(eMode); }
    AnsiString GetDeviceName() const;
    AnsiString GetSpeicherNamen() const;

    AnsiString sListe;
    TZielsystem* pZielsystem;
    std::uint16_t wDeviceNr;
    TEnumSegmentTyp eSegment;
    TEnumMemoryTyp eMemory;
    std::uint32_t dwIstProjectId = 0;
    bool bDoNotHandle = false;
    bool bOldDataSet = false;
    // The old image came from this panel's last-image file (only then are unmarked clusters trusted).
    bool bOldDataAusDatei = false;
    // Unmarked clusters are checked against the panel before they are trusted (set by the device).
    bool bLeereClusterPruefen = false;
    TEnumDownloadInit eInit = edmCopy;
    std::uint32_t dwPagePerCluster = 0;
    std::uint32_t dwPageSize = 0;
    std::unique_ptr<THexFileData> OldData;
    std::unique_ptr<THexFileData> NewData;
    std::unique_ptr<TStringList> Liste;

private:
    bool Passt(std::uint16_t wNr, TEnumSegmentTyp eSeg, TEnumMemoryTyp eMem) const
    {
        return wNr == wDeviceNr && eSeg == eSegment && eMem == eMemory;
    }
};

class TDevice
{
public:
    TDevice(TZielsystem* pZielsystem, const AnsiString& sPrefix, std::uint16_t wDeviceNr);
    ~TDevice();
    TDevice(const TDevice&) = delete;
    TDevice& operator=(const TDevice&) = delete;

    void Einlesen();
    void FreeListSpeicher();
    void DoNotHandleSegment(std::uint16_t wNr, TEnumSegmentTyp eSeg);
    void SetIstProjectId(std::uint16_t wNr, std::uint32_t dwId);
    void SetMemoryTyp(std::uint16_t wNr, TEnumSegmentTyp eSeg, TEnumMemoryTyp eMem, std::uint32_t dwStart,
                      std::uint32_t dwEnd, std::uint32_t dwOffset, std::uint8_t bInit, std::uint8_t bChecksumme,
                      TEnumDownloadInit eInit, std::uint32_t dwPagePerCluster, std::uint32_t dwPageSize);
    void SetProjektIdMemoryAccess(std::uint16_t wNr, TEnumMemoryTyp eMem, std::uint32_t dwAddr, bool bSwap);
    void ImportOldData(std::uint16_t wNr, TEnumSegmentTyp eSeg, TEnumMemoryTyp eMem, TMemoryStream* pStream);
    void SetOldData(std::uint16_t wNr, TEnumSegmentTyp eSeg, TEnumMemoryTyp eMem, const THexFileData* hfdOldData);
    void DatenErfassen();
    void SetGeheim(std::uint16_t wNr, TEnumMemoryTyp eMem, std::uint32_t dwVon, std::uint32_t dwBis);
    void Download(TEnumDownloadMode eMode);
    bool ReadFromStream(TMemoryStream* pStream);
    void WriteToStream(TMemoryStream* pStream);
    void WriteProjectId(std::uint32_t dwId, const AnsiString& sInfo);

    TZielsystem* pZielsystem;
    AnsiString sPrefix;
    std::uint16_t wDeviceNr;
    TEnumMemoryTyp eProjektIdMemoryTyp = mtDefault;
    std::uint32_t dwProjektIdAddr = 0;
    bool bProjektIdSwap = false;
    bool bProjektIdMemoryAccess = false;
    std::vector<std::unique_ptr<TSpeicher>> ListSpeicher;
};

class TEtsDevice
{
public:
    explicit TEtsDevice(TZielsystem* pZielsystem) : pZielsystem(pZielsystem) {}
    ~TEtsDevice();
    TEtsDevice(const TEtsDevice&) = delete;
    TEtsDevice& operator=(const TEtsDevice&) = delete;

    // Reads the facade's download description into the tree (replacing it).
    void Einlesen();
    void FreeListDevice();
    void DoNotHandleSegment(std::uint16_t wNr, TEnumSegmentTyp eSeg);
    void SetIstProjectId(std::uint16_t wNr, std::uint32_t dwId);
    void SetMemoryTyp(std::uint16_t wNr, TEnumSegmentTyp eSeg, TEnumMemoryTyp eMem, std::uint32_t dwStart,
                      std::uint32_t dwEnd, std::uint32_t dwOffset, std::uint8_t bInit, std::uint8_t bChecksumme,
                      TEnumDownloadInit eInit, std::uint32_t dwPagePerCluster, std::uint32_t dwPageSize);
    void SetProjektIdMemoryAccess(std::uint16_t wNr, TEnumMemoryTyp eMem, std::uint32_t dwAddr, bool bSwap);
    void ImportOldData(std::uint16_t wNr, TEnumSegmentTyp eSeg, TEnumMemoryTyp eMem, TMemoryStream* pStream);
    void SetOldData(std::uint16_t wNr, TEnumSegmentTyp eSeg, TEnumMemoryTyp eMem, const THexFileData* hfdOldData);
    void DatenErfassen();
    void SetGeheim(std::uint16_t wNr, TEnumMemoryTyp eMem, std::uint32_t dwVon, std::uint32_t dwBis);
    void Download(TEnumDownloadMode eMode);
    bool DatenReadFromFile(const AnsiString& sInfo);
    void DatenWriteToFile(const AnsiString& sInfo);

    TZielsystem* pZielsystem;
    std::vector<std::unique_ptr<TDevice>> ListDevice;
};

} // namespace KavUlvoZielsystem
