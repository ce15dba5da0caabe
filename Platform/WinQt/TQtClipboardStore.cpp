/*
 * Keeps each format's bytes unchanged in a MIME entry of its own on Qt's clipboard.
 */
#include "TQtClipboardStore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace WinQt {

QString TQtClipboardStore::MimeTyp(const AnsiString& sFormat)
{
    // Names differing only in case share one entry: "Ab" becomes "AB", so its type ends in 4142.
    const std::string s = sFormat.UpperCase().str();
    return "application/x-kav-clipboard-" + QString::fromLatin1(QByteArray(s.data(), static_cast<int>(s.size())).toHex());
}

void TQtClipboardStore::Set(const AnsiString& sFormat, const std::string& sBytes)
{
    QClipboard* pClip = QGuiApplication::clipboard();
    auto* pNeu = new QMimeData;
    // setMimeData replaces the whole content, so the present formats are copied first; the new
    // bytes follow and win over an old entry of the same type.
    if (const QMimeData* pAlt = pClip->mimeData())
        for (const QString& sTyp : pAlt->formats())
            pNeu->setData(sTyp, pAlt->data(sTyp));
    pNeu->setData(MimeTyp(sFormat), QByteArray(sBytes.data(), static_cast<qsizetype>(sBytes.size())));
    // The clipboard takes ownership of pNeu.
    pClip->setMimeData(pNeu);
}

bool TQtClipboardStore::Get(const AnsiString& sFormat, std::string& sBytes)
{
    const QMimeData* p = QGuiApplication::clipboard()->mimeData();
    if (!p || !p->hasFormat(MimeTyp(sFormat)))
        return false;
    const QByteArray a = p->data(MimeTyp(sFormat));
    sBytes.assign(a.constData(), static_cast<std::size_t>(a.size()));
    return true;
}

void TQtClipboardStore::Clear() { QGuiApplication::clipboard()->clear(); }

} // namespace WinQt
