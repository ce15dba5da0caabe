/*
 * Plays a wave image by cutting off its first 44 bytes and feeding the rest to an audio sink from
 * a memory buffer. The sink reads the buffer and the buffer reads the sample array, so all three
 * are members that outlive the call. Each start first stops the sound before it.
 */
#include "TPiepserAusgabe.h"

#include "TQtSchutz.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

namespace RbgPreviewX {

TQtPiepserAusgabe::TQtPiepserAusgabe() = default;

TQtPiepserAusgabe::~TQtPiepserAusgabe()
{
    // Members are destroyed in reverse order of declaration, so without this the samples would go
    // before the sink that plays them.
    Stoppen();
}

bool TQtPiepserAusgabe::Spielen(const QByteArray& abWave)
{
    Stoppen();
    if (abWave.size() <= 44)
        return false;
    QAudioFormat Format;
    Format.setSampleRate(22050);
    Format.setChannelCount(1);
    Format.setSampleFormat(QAudioFormat::Int16);
    const QAudioDevice Geraet = QMediaDevices::defaultAudioOutput();
    if (Geraet.isNull() || !Geraet.isFormatSupported(Format))
        return false;
    m_abProben = abWave.mid(44);
    m_pPuffer = std::make_unique<QBuffer>(&m_abProben);
    m_pPuffer->open(QIODevice::ReadOnly);
    m_pSink = std::make_unique<QAudioSink>(Geraet, Format);
    // Looping: at the end of the samples the buffer starts over.
    QObject::connect(m_pSink.get(), &QAudioSink::stateChanged, m_pSink.get(), WinQt::Geschuetzt([this](QAudio::State e) {
        if (e == QAudio::IdleState && m_pPuffer)
        {
            m_pPuffer->seek(0);
            m_pSink->start(m_pPuffer.get());
        }
    }));
    m_pSink->start(m_pPuffer.get());
    return m_pSink->error() == QAudio::NoError;
}

void TQtPiepserAusgabe::Stoppen()
{
    if (m_pSink)
    {
        // Disconnected first, so that no state change during the stop reaches the looping handler.
        m_pSink->disconnect();
        m_pSink->stop();
    }
    m_pSink.reset();
    m_pPuffer.reset();
}

} // namespace RbgPreviewX
