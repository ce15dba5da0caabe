// ets2-testclient: a small plug-in program for the tests of "kav-ets2 send": connects with the real
// client link, answers each request with a fixed result and leaves traces in the project.
//   create   reads the device record and stores the blob "created:<device name>", result 1
//            (with "hold": first gives the device's first two parameters the value 2, then holds)
//   export   answers the files "<module>-<id>.kav" and "<module>-<id>.txt", result 1
//   delete   result 0; every other bound request result 1; stop ends the program (exit 0)
//   reconstruct with a path whose name is "wait" never answers (for the tests of a send that is stopped);
//            mode 2 otherwise rebuilds the device: its first two parameters get the value 2, the blob
//            "reconstructed", result 1 (with "hold": held half rebuilt, before the blob, as edit)
// Files in the current folder steer it further:
//   hold       edit and import write the blob "edited"/"imported", put their pid into the file
//              "held" and wait while "hold" exists (60 s at most) before they answer 1
//   edit-changes  an edit with "hold" first gives the device's first two parameters the value 2 (their
//              objects follow) and makes the group address 0/0/1 through the link, as a user's edit does
//   hold-start puts its pid into the file "started" and waits while "hold-start" exists (60 s at
//              most) before it connects
//   bus-loop   download reads the bus coupler's memory again and again until a read fails or the
//              milliseconds the file holds passed, and writes into "bus.txt" how many reads were
//              answered and how the last one ended
// Link calls run on the main thread (the client window's thread): the request events, which run on
// worker threads, hand them over with SendMessage to a window of the main thread.
#include "Messages.h"
#include "TEts2Cdi_Extended1.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace P = EtsBridge;

namespace
{

constexpr UINT WM_RUN = WM_APP + 1;

LRESULT HelperProc(HWND, UINT nMsg, WPARAM, LPARAM lParam)
{
    if (nMsg == WM_RUN)
        (*reinterpret_cast<std::function<void()>*>(lParam))();
    return 0;
}

// With the file "hold": the blob written (none for nullptr), the pid in "held", then waiting while
// "hold" exists.
void Halte(P::TEts2Cdi_Extended1& link, long lDeviceId, const char* pszBlob)
{
    if (!std::filesystem::exists("hold"))
        return;
    if (pszBlob)
        link.BlobWrite(reinterpret_cast<const BYTE*>(pszBlob), static_cast<DWORD>(std::strlen(pszBlob)), lDeviceId);
    std::ofstream("held.tmp") << ::getpid() << "\n";
    std::filesystem::rename("held.tmp", "held");
    const auto tEnde = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::filesystem::exists("hold") && std::chrono::steady_clock::now() < tEnde)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// The device's first two parameters set to 2 (their objects follow), as a create or reconstruction
// does first.
void SetzeParameter(P::TEts2Cdi_Extended1& link, long lDeviceId)
{
    P::DAL_DEVICE_PARAM p;
    for (int i = 0, nMode = P::DAL_MODE_FIRST;
         i < 2 && link.DalGetDeviceParamData(nMode, -1, lDeviceId, &p) == P::DAL_OK; ++i, nMode = P::DAL_MODE_NEXT)
        link.CoSetDeviceParameterValueLong(p.lDeviceParamId, 2, false, false);
}

// With the file "bus-loop": memory reads until one fails or the time in the file passed.
void BusSchleife(P::TEts2Cdi_Extended1& link)
{
    std::ifstream in("bus-loop");
    int nMs = 0;
    if (!(in >> nMs))
        return;
    const auto tEnde = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    int nAntworten = 0;
    std::int32_t nLetzte = link.EibStartComm();
    while (nLetzte == 0 && std::chrono::steady_clock::now() < tEnde)
    {
        BYTE a[2] = {};
        nLetzte = link.EibReadMemBlock(a, 0x0100, 0x0100, 0x0101);
        nAntworten += nLetzte == 0;
    }
    char aErgebnis[16];
    std::snprintf(aErgebnis, sizeof aErgebnis, "0x%04X", static_cast<unsigned>(nLetzte) & 0xFFFF);
    std::ofstream("bus.txt") << nAntworten << " reads answered, the last call ended with "
                             << (nLetzte == 0 ? std::string("0 (the time was over)") : std::string(aErgebnis)) << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: ets2-testclient MODULE\n");
        return 2;
    }
    const HWND hHelper = CreateStandInWindow(HelperProc, "helper");
    auto OnMain = [hHelper](std::function<void()> fn) {
        SendMessage(hHelper, WM_RUN, 0, reinterpret_cast<LPARAM>(&fn));
    };

    if (std::filesystem::exists("hold-start"))
    {
        std::ofstream("started.tmp") << ::getpid() << "\n";
        std::filesystem::rename("started.tmp", "started");
        const auto tEnde = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::filesystem::exists("hold-start") && std::chrono::steady_clock::now() < tEnde)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    P::TEts2Cdi_Extended1 link(nullptr, argv[1]);
    link.OnCdiCreateDevice = [&](bool&, int& nResult, DWORD, long lDeviceId, long, const AnsiString&) {
        OnMain([&] {
            P::DAL_DEVICE d;
            if (link.DalGetDeviceData(P::DAL_MODE_BY_ID, lDeviceId, -1, -1, -1, -1, &d) != P::DAL_OK)
                return;
            // Half made, as a create that is stopped in the middle leaves a device.
            if (std::filesystem::exists("hold"))
            {
                SetzeParameter(link, lDeviceId);
                Halte(link, lDeviceId, nullptr);
            }
            const AnsiString sBlob = "created:" + d.sName;
            if (link.BlobWrite(reinterpret_cast<const BYTE*>(sBlob.c_str()), static_cast<DWORD>(sBlob.Length()), lDeviceId))
                nResult = 1;
        });
    };
    link.OnCdiExportDevice = [&](bool&, int& nResult, DWORD, long lDeviceId, TStringList* pFiles) {
        const AnsiString sBase = AnsiString(argv[1]) + "-" + AnsiString(static_cast<int>(lDeviceId));
        pFiles->Add(sBase + ".kav");
        pFiles->Add(sBase + ".txt");
        nResult = 1;
    };
    link.OnCdiDeleteDevice = [](bool&, int& nResult, DWORD, long) { nResult = 0; };
    link.OnCdiEditParameters = [&](bool&, int& nResult, DWORD, long lDeviceId) {
        OnMain([&] {
            if (std::filesystem::exists("hold") && std::filesystem::exists("edit-changes"))
            {
                SetzeParameter(link, lDeviceId);
                link.CoCreateGroupAddress(0, 0, 1, "", lDeviceId);
            }
            Halte(link, lDeviceId, "edited");
        });
        nResult = 1;
    };
    link.OnCdiImportDevice = [&](bool&, int& nResult, DWORD, long lDeviceId) {
        OnMain([&] { Halte(link, lDeviceId, "imported"); });
        nResult = 1;
    };
    // The request fields come back in the answer, so that a test sees what was sent.
    link.OnCdiEditObject = [](bool&, int& nResult, DWORD, unsigned short, long lObjekt) { nResult = static_cast<int>(lObjekt); };
    link.OnCdiLinkObjToSubGroup = [](bool&, int& nResult, DWORD, unsigned short, long lDevice, unsigned short,
                                     long lSub) { nResult = static_cast<int>(lDevice * 1000 + lSub); };
    link.OnCdiUnlinkObjFromSubGroup = [](bool&, int& nResult, DWORD, unsigned short, long lDevice, unsigned short,
                                         long lSub) { nResult = static_cast<int>(-(lDevice * 1000 + lSub)); };
    link.OnCdiCopyDevice = [](bool&, int& nResult, DWORD, long, long, bool) { nResult = 1; };
    link.OnCdiDoDownload2 = [&](bool&, int& nResult, DWORD, void*, long, unsigned short, unsigned short,
                                P::tagEIB_BASE_PROGRAMMING, unsigned short) {
        OnMain([&] { BusSchleife(link); });
        nResult = 1;
    };
    link.OnCdiDoReconstruct = [&](bool&, int& nResult, DWORD, long lDeviceId, long, long lMode, const AnsiString& sPath) {
        while (sPath.str().ends_with("/wait"))
            std::this_thread::sleep_for(std::chrono::hours(1));
        if (lMode != 2)
        {
            nResult = 1;
            return;
        }
        OnMain([&] {
            SetzeParameter(link, lDeviceId);
            Halte(link, lDeviceId, nullptr);
            const char* pszBlob = "reconstructed";
            if (link.BlobWrite(reinterpret_cast<const BYTE*>(pszBlob), static_cast<DWORD>(std::strlen(pszBlob)), lDeviceId))
                nResult = 1;
        });
    };
    link.OnWmUserSvStop = [] { PostQuitMessage(0); };
    return RunMessageLoop();
}
