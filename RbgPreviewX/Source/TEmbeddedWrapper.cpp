#include "TEmbeddedWrapper.h"

#include "Meldung.h"
#include "Punktbild.h"
#include "Messages.h"
#include "TClock.h"
#include "Timers.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>

namespace RbgPreviewX {

// Cleared only by the destructor of the active instance. Another wrapper alive at that moment does
// not move up; the next one constructed becomes active.
TEmbeddedWrapper* TEmbeddedWrapper::s_pAktiv = nullptr;


TEmbeddedWrapper::TEmbeddedWrapper(std::unique_ptr<IPiepserAusgabe> pAusgabe, QObject* pParent, std::uint16_t wPasswort)
    : QObject(pParent), m_Core({}, wPasswort),
      m_pAusgabe(pAusgabe ? std::move(pAusgabe) : std::make_unique<TQtPiepserAusgabe>())
{
    if (!s_pAktiv)
        s_pAktiv = this;
    // Set after the core is built, so nothing it does in its own constructor arrives here.
    m_Core.fnAnzeigeGeaendert = [this] { emit DisplayChanged(); };
    m_Core.fnPiepser = [this](int n) { PiepserAnfrage(n); };
    m_hTimer = CreateStandInWindow(
        [this](HWND, UINT nMsg, WPARAM wParam, LPARAM) -> LRESULT {
            if (nMsg == WM_TIMER && wParam == idTimerEmbedded)
                OnTimerEmbedded();
            else if (nMsg == WM_TIMER && wParam == idTimerKnobPush)
                OnTimerKnobPush();
            return 0;
        },
        "TEmbeddedWrapper");
    // Periodic, unlike the knob timer. It also runs on an inactive instance, where OnTimerEmbedded
    // ignores the tick.
    SetTimer(m_hTimer, idTimerEmbedded, nTaktMs);
}

TEmbeddedWrapper::~TEmbeddedWrapper()
{
    // First, so that no timer message reaches an object being taken apart; the beeper is stopped
    // while its output still exists.
    DestroyWindow(m_hTimer);
    StopBeeper();
    if (s_pAktiv == this)
        s_pAktiv = nullptr;
}

bool TEmbeddedWrapper::SetParametersHexStringIndex(int ePart, const std::string& strData, int iOff)
{
    return IstAktiv() && m_Core.SetParametersHexStringIndex(ePart, strData, iOff);
}

std::string TEmbeddedWrapper::GetParametersHexStringIndex(int ePart, int iOff) const
{
    return IstAktiv() ? m_Core.GetParametersHexStringIndex(ePart, iOff) : std::string();
}

std::string TEmbeddedWrapper::SimulateE2IWrite(int iSubAddress, const std::string& strData, bool bASCII)
{
    return IstAktiv() ? m_Core.SimulateE2IWrite(iSubAddress, strData, bASCII) : std::string();
}

void TEmbeddedWrapper::Reset()
{
    if (IstAktiv())
        m_Core.Reset();
}

void TEmbeddedWrapper::Demonstrationsdaten()
{
    if (IstAktiv())
        m_Core.Demonstrationsdaten();
}

int TEmbeddedWrapper::LineAtRow(int y) const
{
    return IstAktiv() ? m_Core.LineAtRow(y) : -1;
}

int TEmbeddedWrapper::Symbole() const
{
    return IstAktiv() ? m_Core.Symbole() : 0;
}

int TEmbeddedWrapper::SiebenSegment() const
{
    return IstAktiv() ? m_Core.SiebenSegment() : 0;
}

void TEmbeddedWrapper::OnTimerEmbedded()
{
    if (IstAktiv())
        m_Core.OnTimerEmbedded();
}

void TEmbeddedWrapper::KnopfTimerStellen()
{
    // Cleared first, so that no old timer remains when the core names no due time. Due at 1000
    // with the tick at 900 gives 100 ms; with the tick at 1020 the difference is -20 and becomes 1
    // ms.
    KillTimer(m_hTimer, idTimerKnobPush);
    // A due time the clock has already passed (the tick moved on since the core set it) fires at
    // once: the difference is taken signed, not as a wrapped unsigned delay of about 49 days.
    if (const auto dwFaellig = m_Core.KnopfTimerFaellig())
        SetTimer(m_hTimer, idTimerKnobPush,
                 static_cast<UINT>(std::max<std::int32_t>(static_cast<std::int32_t>(*dwFaellig - GetTickCount()), 1)));
}

void TEmbeddedWrapper::OnTimerKnobPush()
{
    // The knob-push timer is single shot; the core asks for the next one itself.
    KillTimer(m_hTimer, idTimerKnobPush);
    if (!IstAktiv())
        return;
    m_Core.OnTimerKnobPush();
    KnopfTimerStellen();
}

void TEmbeddedWrapper::KnopfDruecken()
{
    if (!IstAktiv())
        return;
    // The core goes first, since its due time is read right afterwards; releasing the knob follows
    // the same order.
    m_Core.KnopfDruecken();
    KnopfTimerStellen();
}

void TEmbeddedWrapper::KnopfLoslassen()
{
    if (!IstAktiv())
        return;
    m_Core.KnopfLoslassen();
    KnopfTimerStellen();
}

void TEmbeddedWrapper::KnopfDrehen(int nDetents)
{
    // Turning leaves the knob timer as it is.
    if (IstAktiv())
        m_Core.KnopfDrehen(nDetents);
}

void TEmbeddedWrapper::SetBackgroundImage(const QImage& img)
{
    if (!IstAktiv() || img.isNull())
        return;
    // The core fetches the dots through the function, which holds img by reference and so is valid
    // during this call only.
    m_Core.StartbildSetzen(img.width(), img.height(), [&](int x, int y) { return IstDunkel(img.pixel(x, y)); });
}

QImage TEmbeddedWrapper::GetBackgroundImage() const
{
    if (!IstAktiv())
        return {};
    QImage img = ZweiFarbenBild(133, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 133; ++x)
            img.setPixel(x, y, m_Core.StartbildPunkt(x, y) ? 1 : 0);
    return img;
}

void TEmbeddedWrapper::SetCharacterImage(int nCode, const QImage& img)
{
    if (!IstAktiv() || img.isNull())
        return;
    // Uses PunktGesetzt, not the darkness test of the start image. The code is passed on
    // unchecked, whereas GetCharacterImage tests it for 0 to 255.
    m_Core.GlyphSetzen(nCode, img.width(), img.height(), [&](int x, int y) { return PunktGesetzt(img, x, y); });
}

QImage TEmbeddedWrapper::GetCharacterImage(int nCode) const
{
    if (!IstAktiv() || nCode < 0 || nCode > 255)
        return {};
    QImage img = ZweiFarbenBild(6, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 6; ++x)
            img.setPixel(x, y, m_Core.GlyphPunkt(nCode, x, y) ? 1 : 0);
    return img;
}

void TEmbeddedWrapper::DisplayBild(QImage& img, int nAn, int nAus) const
{
    if (!IstAktiv() || img.width() != 266 || img.height() != 96)
        return;
    // Replaces the caller's picture, whose format is then changed for good.
    if (img.format() != QImage::Format_ARGB32)
        img = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 133; ++x)
        {
            const int n = m_Core.AnzeigePunkt(x, y) ? nAn : nAus;
            // Multiplied before dividing, as 5 / 6 alone would be 0 in integers: 240 gives 200,
            // 255 gives 212. Dot column 132 fills pixel columns 264 and 265.
            img.setPixel(2 * x, 2 * y, qRgba(0, 0, 0, n * 5 / 6));
            img.setPixel(2 * x + 1, 2 * y, qRgba(0, 0, 0, n));
            img.setPixel(2 * x, 2 * y + 1, qRgba(0, 0, 0, n));
            img.setPixel(2 * x + 1, 2 * y + 1, qRgba(0, 0, 0, n));
        }
}

void TEmbeddedWrapper::PiepserAnfrage(int n)
{
    // While an alarm or call shows, the engine repeats its request every step: the configuration
    // that already plays keeps playing, so that its off phase is heard; one that could not play is
    // not tried (and reported) again until another request came.
    if (n == m_nAngefragt && (n == 0 || m_nSpielend == n - 1 || m_bAnfrageGescheitert))
        return;
    // Noted before playing, so that a repeat is recognised: request 2 plays configuration 1, and
    // the next 2 finds m_nSpielend equal to 2 - 1 and returns. A number outside 0 to 4 is noted
    // but changes no sound.
    m_nAngefragt = n;
    m_bAnfrageGescheitert = false;
    if (n == 0)
        StopBeeper();
    else if (n >= 1 && n <= 4)
        m_bAnfrageGescheitert = !PlayBeeperConfig(n - 1);
}

bool TEmbeddedWrapper::PlayBeeperConfig(int k)
{
    // Comes before the checks, so a call that fails also ends the sound played before.
    StopBeeper();
    if (!IstAktiv())
        return false;
    const RbgPreviewEngine::TBytes a = m_Core.PiepserWelle(k);
    if (a.empty())
        return false;
    // QByteArray copies the bytes, so the output does not depend on the local wave. An empty wave
    // returned silently above; only a failed start is reported.
    if (!m_pAusgabe->Spielen(QByteArray(reinterpret_cast<const char*>(a.data()), qsizetype(a.size()))))
    {
        Meldung(QCoreApplication::translate("TEmbeddedWrapper", "Sound doesn't work!"), QCoreApplication::translate("TEmbeddedWrapper", "What a pity"), MB_OK);
        return false;
    }
    // Set only after a successful start, since StopBeeper and the repeat test take it as proof
    // that something plays.
    m_nSpielend = k;
    return true;
}

void TEmbeddedWrapper::StopBeeper()
{
    // The output is stopped only if a start succeeded, so repeated calls do no harm.
    if (m_nSpielend >= 0)
        m_pAusgabe->Stoppen();
    m_nSpielend = -1;
}

} // namespace RbgPreviewX
