// TEmbeddedWrapper: the preview's engine host - owns the engine core, drives it with two timers of
// the one clock (the engine step every 50 ms, the knob-push timer), maps parts and pictures onto the
// simulation and plays the beeper.
//
// Only one wrapper of a process works on a simulation: the first one constructed (the active one);
// every operation on another answers false, 0, an empty text or an empty picture. The timers run
// through a stand-in window of the calling thread's message queue, which the Qt loop pumps.
#pragma once

#include "TEmbeddedCore.h"
#include "TPiepserAusgabe.h"
#include "WinTypes.h"

#include <QImage>
#include <QObject>

#include <memory>

namespace RbgPreviewX {

class TEmbeddedWrapper : public QObject
{
    Q_OBJECT
public:
    static constexpr UINT_PTR idTimerEmbedded = 1, idTimerKnobPush = 2;
    static constexpr UINT nTaktMs = 50;

    explicit TEmbeddedWrapper(std::unique_ptr<IPiepserAusgabe> pAusgabe = nullptr, QObject* pParent = nullptr,
                              std::uint16_t wPasswort = RbgPreviewEngine::TEmbeddedCore::wStandardPasswort);
    ~TEmbeddedWrapper() override;

    bool IstAktiv() const { return s_pAktiv == this; }
    RbgPreviewEngine::TEmbeddedCore& Core() { return m_Core; }
    const RbgPreviewEngine::TEmbeddedCore& Core() const { return m_Core; }

    bool SetParametersHexStringIndex(int ePart, const std::string& strData, int iOff);
    std::string GetParametersHexStringIndex(int ePart, int iOff) const;
    std::string SimulateE2IWrite(int iSubAddress, const std::string& strData, bool bASCII);
    void Reset();
    // The built-in demonstration data into parts 0, 16, 17 and 24, then a reset.
    void Demonstrationsdaten();

    // What the window shows of the engine: the line at a dot row (-1 for none), the symbol set and
    // the 7-segment bits; 0 (or -1) on any but the active instance.
    int LineAtRow(int y) const;
    int Symbole() const;
    int SiebenSegment() const;

    void KnopfDruecken();
    void KnopfLoslassen();
    void KnopfDrehen(int nDetents);

    // The start image: dark where 11 R + 16 G + 5 B has bit 12 clear; read back as 133 x 48, 8 bits
    // per pixel, index 0 white, index 1 black (a dark dot).
    void SetBackgroundImage(const QImage& img);
    QImage GetBackgroundImage() const;
    // A glyph as a 6 x 10 picture (index 1 a set dot); a larger picture is cut to 6 x 10.
    void SetCharacterImage(int nCode, const QImage& img);
    QImage GetCharacterImage(int nCode) const;
    // The 133 x 48 dots into a 266 x 96 ARGB picture, only alpha used: per dot 2 x 2 pixels, the
    // top-left one value x 5 / 6, the other three the value (on-value for a set dot, else off-value).
    // A picture of another size is left unchanged.
    void DisplayBild(QImage& img, int nAn, int nAus) const;

    // Plays configuration k (0-3) looping; false when it does not play. A failed start of the sound
    // output tells the user.
    bool PlayBeeperConfig(int k);
    void StopBeeper();
    // The configuration playing, -1 for none.
    int SpielendeKonfiguration() const { return m_nSpielend; }

signals:
    void DisplayChanged();

public slots:
    void OnTimerEmbedded();
    void OnTimerKnobPush();

private:
    void PiepserAnfrage(int n);
    void KnopfTimerStellen();

    static TEmbeddedWrapper* s_pAktiv;
    RbgPreviewEngine::TEmbeddedCore m_Core;
    std::unique_ptr<IPiepserAusgabe> m_pAusgabe;
    HWND m_hTimer = nullptr;
    int m_nSpielend = -1;
    int m_nAngefragt = 0;
    bool m_bAnfrageGescheitert = false;
};

} // namespace RbgPreviewX
