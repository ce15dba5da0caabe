// A stand-in preview plug-in for the host's tests: it answers the preview's class id with an object
// that has the members the host calls on opening, but not SetButtonConfig. A host built against it
// meets a member the control lacks. With KAV_VORSCHAU_OHNE_FENSTER set, the object lacks
// GetPreviewHWND instead.
#include "Com.h"
#include "TKlassenFabrik.h"
#include "TQtDispatch.h"

#include <QByteArray>
#include <QObject>

#include <cstdlib>

#include <memory>

namespace {

const CLSID clsidPreview{0x2B4D2CB6, 0xB211, 0x416D, {0x8C, 0x7A, 0x6A, 0x6A, 0xDC, 0x22, 0x2A, 0xAC}};

class TVorschauOhneTasten : public QObject
{
    Q_OBJECT
public slots:
    void SetEventTargetHWND(int n) { m_nZiel = n; }
    int GetEventTargetHWND() { return m_nZiel; }
    void SetEventMessageId(int n) { m_nMeldung = n; }
    int GetEventMessageId() { return m_nMeldung; }
    void SetPreviewPos(int x, int y) { m_nX = x, m_nY = y; }
    int GetPreviewPosX() { return m_nX; }
    int GetPreviewPosY() { return m_nY; }
    void SetPreviewSize(int n) { m_nZoom = n; }
    int GetPreviewSize() { return m_nZoom; }
    void EnableContextMenu(bool) {}
    void ShowPreview(bool b) { m_bSichtbar = b; }
    bool IsPreviewVisible() { return m_bSichtbar; }
    int GetPreviewHWND() { return 0; }
    bool SetParametersHexString(int, const QByteArray&) { return true; }

private:
    int m_nZiel = 0, m_nMeldung = 0, m_nX = 0, m_nY = 0, m_nZoom = 500;
    bool m_bSichtbar = false;
};

// With KAV_VORSCHAU_OHNE_FENSTER set: a control that has SetButtonConfig but cannot give the handle of
// its preview window (no GetPreviewHWND).
class TVorschauOhneFenster : public QObject
{
    Q_OBJECT
public slots:
    void SetEventTargetHWND(int n) { m_nZiel = n; }
    int GetEventTargetHWND() { return m_nZiel; }
    void SetEventMessageId(int n) { m_nMeldung = n; }
    int GetEventMessageId() { return m_nMeldung; }
    void SetPreviewPos(int, int) {}
    int GetPreviewPosX() { return 0; }
    int GetPreviewPosY() { return 0; }
    void SetPreviewSize(int) {}
    int GetPreviewSize() { return 500; }
    bool SetButtonConfig(int) { return true; }
    void EnableContextMenu(bool) {}
    void ShowPreview(bool b) { m_bSichtbar = b; }
    bool IsPreviewVisible() { return m_bSichtbar; }
    bool SetParametersHexString(int, const QByteArray&) { return true; }

private:
    int m_nZiel = 0, m_nMeldung = 0;
    bool m_bSichtbar = false;
};

} // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    *ppv = nullptr;
    if (!(clsid == clsidPreview))
        return CLASS_E_CLASSNOTAVAILABLE;
    return TKlassenFabrik::Geben(
        [](IUnknown** ppNeu) {
            if (std::getenv("KAV_VORSCHAU_OHNE_FENSTER") != nullptr)
                *ppNeu = new TQtDispatch(std::make_unique<TVorschauOhneFenster>(),
                                         TVorschauOhneFenster::staticMetaObject, IID_IDispatch);
            else
                *ppNeu = new TQtDispatch(std::make_unique<TVorschauOhneTasten>(),
                                         TVorschauOhneTasten::staticMetaObject, IID_IDispatch);
            return S_OK;
        },
        riid, ppv);
}

#include "TVorschauOhneTasten.moc"
