// TPiepserAusgabe: where the beeper's sound goes - a complete RIFF/WAVE image in memory, played
// looping until stopped. TQtPiepserAusgabe plays it with Qt Multimedia; tests record instead.
#pragma once

#include <QByteArray>

#include <memory>

class QAudioSink;
class QBuffer;

namespace RbgPreviewX {

class IPiepserAusgabe
{
public:
    virtual ~IPiepserAusgabe() = default;
    // Starts the sound looping; false when it cannot play.
    virtual bool Spielen(const QByteArray& abWave) = 0;
    virtual void Stoppen() = 0;
};

// 16-bit mono PCM at 22050 samples/s (the beeper's format) through the default audio output.
class TQtPiepserAusgabe : public IPiepserAusgabe
{
public:
    TQtPiepserAusgabe();
    ~TQtPiepserAusgabe() override;
    bool Spielen(const QByteArray& abWave) override;
    void Stoppen() override;

private:
    std::unique_ptr<QAudioSink> m_pSink;
    std::unique_ptr<QBuffer> m_pPuffer;
    QByteArray m_abProben;
};

} // namespace RbgPreviewX
