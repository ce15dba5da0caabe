#include "TFormMainFenster.h"

#include "Messages.h"
#include "QtText.h"
#include "TDMKav.h"
#include "TDrawGridSE.h"
#include "TFormMainBearbeitung.h"
#include "TFormMainKav.h"
#include "TFormVerwFenster.h"
#include "TFormVerwKav.h"
#include "TGlyphen.h"
#include "TQtSchutz.h"
#include "TStatusBarAnsicht.h"
#include "ZeichentabelleFenster.h"

#include <QCloseEvent>
#include <QCursor>
#include <QHeaderView>
#include <QTableView>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <exception>

namespace KavFenster {

using WinQt::ZuQt;

namespace {

struct TMenueEintrag
{
    const char* sMenue;
    const char* sDesign;   // the design caption, until the core gives its text
    std::vector<const char*> aktionen;
};

// The main menu: separators where the design has them ("-").
const TMenueEintrag aMenues[] = {
    {"MDatei", "Datei",
     {"AExport", "AImport", "-", "APrint", "APrintPreview", "-", "AAutoSave", "ARestoreSaveCopy", "-", "AVerwerfen",
      "ABeenden"}},
    {"MProjektierung", "Projektierung",
     {"ACopy", "APaste", "-", "AProjektierungsfenster", "ACharTab", "APreview", "AUpdatePreview", "-", "AMenueAdd",
      "AMenueDelete", "-", "AJumpToObject", "AExpandAll", "ACollapseAll", "-", "ADefault"}},
    {"MEinstellung", "Einstellung", {"AOption", "ASprache"}},
    {"MTool", "Tools", {}},
    {"MRekonstruktion", "Rekonstruktion",
     {"AReconstructDevice", "AReadDeviceImage", "AReconstructDeviceImage", "ARecoDataPrintToFile"}},
    {"MFenster", "Fenster", {"AUeberlappend", "ANebeneinander", "AUebereinander"}},
    {"MHilfe", "Hilfe", {"AQuickHelp", "ADeviceHelp", "-", "AAbout"}},
};

// The window-arrangement actions, bound by the window for its lifetime.
const char* const aAnordnung[] = {"AUeberlappend", "ANebeneinander", "AUebereinander", "ASymbole"};

const std::pair<const char*, std::vector<const char*>> aToolBars[] = {
    {"ToolBarSystem",
     {"ABeenden", "-", "APrint", "APrintPreview", "-", "ACollapseAll", "AExpandAll", "-", "AMoveNodeUp",
      "AMoveNodeDown", "-", "AJumpToObject", "-", "APreview", "AUpdatePreview", "-", "ADisplayTextZuweisung"}},
    {"ToolBarWork", {"ALogikgatterAdd", "ALogikgatterEingangAdd", "AZeileAdd", "ASzeneAdd"}},
    {"ToolBar1", {"ACreateInternGrp"}},
};

// "kurz|lang": the short part for tool tips, the long part for the status bar.
QString HintTeil(const AnsiString& sHint, bool bLang)
{
    const QString s = ZuQt(sHint);
    const int n = s.indexOf('|');
    if (n < 0)
        return s;
    return bLang ? s.mid(n + 1) : s.left(n);
}

} // namespace

QKeySequence TFormMainFenster::ShortCut(const AnsiString& sText)
{
    QString s = ZuQt(sText).trimmed();
    const std::pair<const char*, const char*> aNamen[] = {{"Strg", "Ctrl"}, {"Umsch", "Shift"}, {"Entf", "Del"},
                                                          {"Einfg", "Ins"}, {"Pos1", "Home"},   {"Ende", "End"},
                                                          {"Bild auf", "PgUp"}, {"Bild ab", "PgDown"}};
    for (const auto& [sDeutsch, sQt] : aNamen)
        s.replace(QString(sDeutsch), QString(sQt), Qt::CaseInsensitive);
    return QKeySequence::fromString(s, QKeySequence::PortableText);
}

TFormMainFenster::TFormMainFenster(KavConfig::TFormMainKav& Main, KavConfig::TDMKav& DM) : m_Main(Main), m_DM(DM)
{
    setObjectName("FormMain");
    setWindowTitle("FormMain");
    // The bounds the settings gave ([Window] MainLeft, MainTop, MainWidth, MainHeight).
    move(m_Main.Left, m_Main.Top);
    resize(std::max(1, m_Main.Width), std::max(1, m_Main.Height));
    m_bGeometrieMelden = true;
    m_pMdi = new QMdiArea(this);
    m_pMdi->setObjectName("MdiArea");
    setCentralWidget(m_pMdi);
    // Window arrangement belongs to the window: vertical tiles stand side by side, horizontal ones
    // are stacked.
    const std::function<void()> aAnordnen[] = {[this] { m_pMdi->cascadeSubWindows(); }, [this] { Kacheln(true); },
                                               [this] { Kacheln(false); }, [this] { SymboleAnordnen(); }};
    for (std::size_t i = 0; i < std::size(aAnordnung); ++i)
        if (KavConfig::TAction* p = m_DM.FindeAktion(aAnordnung[i]))
            p->fnHandler = aAnordnen[i];
    BaueMenues();
    // The hidden item "test" of the file menu: on the window, so that its short cut works.
    m_pTest = new QAction("test", this);
    m_pTest->setObjectName("test1");
    m_pTest->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F5));
    addAction(m_pTest);
    connect(m_pTest, &QAction::triggered, this, [this] { Ausfuehren([this] { m_Main.Bearbeitung().test1Click(); }); });
    // Further project windows on the core's demand, and their activation.
    m_Main.FensterErzeugen = [this](bool bMitHost) { return &NeuesProjektFenster(bMitHost)->Daten(); };
    m_Main.OnNachVorne = [this] {
        raise();
        activateWindow();
    };
    // The floating property grid: a tool window of 100 x 100 at the cursor, the same every time.
    m_Main.OnSchwebendesGrid = [this](TDrawGridSE& Grid) {
        if (m_pSchwebend == nullptr)
        {
            m_pSchwebend = new QTableView(this);
            m_pSchwebend->setWindowFlags(Qt::Tool);
            m_pSchwebend->setObjectName("AProperty");
            m_pSchwebend->horizontalHeader()->hide();
            m_pSchwebend->verticalHeader()->hide();
            m_pSchwebend->setModel(new TGridModell(Grid, m_pSchwebend));
            // Edited through the grid binding, as the project windows' grids are; a handler that
            // changes the rows is shown.
            auto* pDelegate = new TGridDelegate(Grid, m_pSchwebend);
            m_pSchwebend->setItemDelegate(pDelegate);
            pDelegate->Binden([this, pDelegate] {
                if (m_pSchwebend != nullptr)
                    static_cast<TGridModell*>(m_pSchwebend->model())->NeuZeigen(*m_pSchwebend, *pDelegate);
            });
        }
        static_cast<TGridModell*>(m_pSchwebend->model())->Neu();
        m_pSchwebend->setGeometry(QRect(QCursor::pos(), QSize(100, 100)));
        m_pSchwebend->show();
    };
    // Its object went: the emptied grid's window is hidden.
    m_Main.OnSchwebendesGridLeer = [this] {
        if (m_pSchwebend != nullptr)
        {
            static_cast<TGridModell*>(m_pSchwebend->model())->Neu();
            m_pSchwebend->hide();
        }
    };
    m_Main.Bearbeitung().FensterZerstoeren = [this](KavConfig::TFormVerw* p) {
        for (QMdiSubWindow* pSub : m_pMdi->subWindowList())
            if (TFormVerwFenster* pFenster = ProjektFensterVon(pSub);
                pFenster && static_cast<KavConfig::TFormVerw*>(&pFenster->Daten()) == p)
                delete pSub;
    };
    connect(m_pMdi, &QMdiArea::subWindowActivated, this,
            WinQt::Geschuetzt(this, &TFormMainFenster::ProjektFensterAktiviert));
    // The character-set editor's table window, owned by this window.
    m_Main.Zeichentabelle.fnOeffnen = [this](HWND hCaller, TMemoryStream* pCharSet, TStringList* pTexte) {
        NobexKavPreviewFenster::_Zeichentabelle(this, hCaller, this, nullptr, nullptr, pCharSet, pTexte);
    };
    m_Main.Zeichentabelle.fnNachVorne = &NobexKavPreviewFenster::ZeichentabelleNachVorne;
    m_Main.Zeichentabelle.fnLoeschen = [](HWND hCaller) { NobexKavPreviewFenster::_DeleteZeichentabelle(hCaller); };
    m_Main.Zeichentabelle.fnZeigerVergessen = [] { NobexKavPreviewFenster::_ClearPointerZeichentabelle(); };
    // Switching to another program and back: the core places the preview window (WM_ACTIVATEAPP).
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState eZustand) {
        const bool bAktiv = eZustand == Qt::ApplicationActive;
        if (bAktiv == m_bAnwendungAktiv)
            return;
        m_bAnwendungAktiv = bAktiv;
        Ausfuehren([this, bAktiv] { SendMessage(m_Main.GetHandle(), WM_ACTIVATEAPP, bAktiv ? 1 : 0, 0); });
    });
    m_pStatus = new TStatusBarAnsicht(m_Main.StatusBar, this);
    setStatusBar(m_pStatus);
    // Measured in the bar's own font now.
    m_Main.CreateProgressStatusBar();
    m_Main.UpdateStatusBar();
    Abgleichen();
}

TFormMainFenster::~TFormMainFenster()
{
    // The sub-windows go with the MDI area after this: no activation reaches this window then, and
    // the core makes no window here any more.
    m_pMdi->disconnect(this);
    for (const char* sName : aAnordnung)
        if (KavConfig::TAction* p = m_DM.FindeAktion(sName))
            p->fnHandler = nullptr;
    m_Main.FensterErzeugen = nullptr;
    m_Main.OnNachVorne = nullptr;
    m_Main.OnSchwebendesGrid = nullptr;
    m_Main.OnSchwebendesGridLeer = nullptr;
    // The grid outlives this window: its refresh goes with the view's delegate.
    if (m_Main.SchwebendesGrid)
        m_Main.SchwebendesGrid->OnModelChanged = nullptr;
    m_Main.Bearbeitung().FensterZerstoeren = nullptr;
    if (NobexKavPreviewFenster::ZeichentabelleFenster())
        NobexKavPreviewFenster::_DeleteZeichentabelle(m_Main.GetHandle());
    m_Main.Zeichentabelle = {};
}

void TFormMainFenster::Ausfuehren(const std::function<void()>& fnBefehl) noexcept
{
    std::exception_ptr pAusnahme;
    try
    {
        // What was typed into a grid cell and not confirmed belongs to the object before the
        // command (Export, back to the tool, options, saving) sees it.
        for (TFormVerwFenster* p : findChildren<TFormVerwFenster*>())
            if (p->HatDaten())
                p->EditorBeenden();
        fnBefehl();
    }
    catch (...)
    {
        pAusnahme = std::current_exception();
    }
    // The box names the exception's class and this window; then the program ends. Nothing of it
    // leaves for Qt, which runs the command.
    if (pAusnahme)
        WinQt::Schuetzen([&] { m_Main.UnbehandelteAusnahme("TFormMain", pAusnahme); });
    WinQt::Schuetzen([this] { Abgleichen(); });
}

QAction* TFormMainFenster::NeueAktion(const char* sName)
{
    if (auto it = m_Aktionen.find(sName); it != m_Aktionen.end())
        return it->second;
    if (!m_DM.FindeAktion(sName))
        return nullptr;
    auto* pAktion = new QAction(this);
    pAktion->setObjectName(sName);
    const std::string sSchluessel = sName;
    connect(pAktion, &QAction::triggered, this, WinQt::Geschuetzt([this, sSchluessel] {
        // A self-checking action turns the core's state over; Qt's own check follows the core (also
        // when nothing ran).
        KavConfig::TAction* p = m_DM.FindeAktion(sSchluessel.c_str());
        if (p && p->fnHandler && p->bEnabled)
            Ausfuehren([p] { p->Execute(); });
        else
            Abgleichen();
    }));
    connect(pAktion, &QAction::hovered, this, WinQt::Geschuetzt([this, pAktion] {
        if (!m_Main.StatusBar.Panels.empty())
        {
            m_Main.StatusBar.Panels[0].Text = WinQt::VonQt(pAktion->statusTip());
            m_Main.StatusBar.Refresh();
        }
    }));
    m_Aktionen[sName] = pAktion;
    return pAktion;
}

void TFormMainFenster::BaueMenues()
{
    for (const TMenueEintrag& e : aMenues)
    {
        QMenu* pMenue = menuBar()->addMenu(QString("&") + e.sDesign);
        pMenue->setObjectName(e.sMenue);
        m_Menues[e.sMenue] = pMenue;
        for (const char* s : e.aktionen)
        {
            if (std::string(s) == "-")
                pMenue->addSeparator();
            else if (QAction* p = NeueAktion(s))
                pMenue->addAction(p);
        }
        connect(pMenue, &QMenu::aboutToShow, this, WinQt::Geschuetzt([this] { Abgleichen(); }));
    }
    for (const auto& [sBar, aktionen] : aToolBars)
    {
        QToolBar* pBar = addToolBar(sBar);
        pBar->setObjectName(sBar);
        pBar->setIconSize(QSize(TGlyphen::nGroesse, TGlyphen::nGroesse));
        m_ToolBars[sBar] = pBar;
        for (const char* s : aktionen)
        {
            if (std::string(s) == "-")
                pBar->addSeparator();
            else if (QAction* p = NeueAktion(s))
                pBar->addAction(p);
        }
    }
    // An action in no menu and no tool bar still answers its short cut (F5 sorts the tree).
    for (const KavConfig::TAction& a : m_DM.Aktionen)
        if (!a.sShortCut.IsEmpty() && m_Aktionen.count(a.sName.str()) == 0)
            if (QAction* p = NeueAktion(a.sName.c_str()))
                addAction(p);
}

QAction* TFormMainFenster::Aktion(const std::string& sName) const
{
    auto it = m_Aktionen.find(sName);
    return it == m_Aktionen.end() ? nullptr : it->second;
}

QMenu* TFormMainFenster::Menue(const std::string& sName) const
{
    auto it = m_Menues.find(sName);
    return it == m_Menues.end() ? nullptr : it->second;
}

QToolBar* TFormMainFenster::ToolBar(const std::string& sName) const
{
    auto it = m_ToolBars.find(sName);
    return it == m_ToolBars.end() ? nullptr : it->second;
}

QMdiSubWindow* TFormMainFenster::AddProjektFenster(QWidget* pFenster)
{
    QMdiSubWindow* pSub = m_pMdi->addSubWindow(pFenster);
    pSub->installEventFilter(this);
    pSub->show();
    return pSub;
}

TFormVerwFenster* TFormMainFenster::NeuesProjektFenster(bool bMitHost)
{
    auto* pFenster = new TFormVerwFenster(m_DM, m_Main.GetHandle(), bMitHost);
    // The placement as read: showing the new sub-window already reports Qt's own.
    const KavConfig::TFormVerwKav& D = pFenster->Daten();
    const QRect Platz(D.nLeft, D.nTop, D.nWidth, D.nHeight);
    const int nZustand = D.nWindowState;
    QMdiSubWindow* pSub = AddProjektFenster(pFenster);
    pSub->resize(Platz.size());
    pSub->move(Platz.topLeft());
    // The stored state: 1 minimised, 2 maximised.
    if (nZustand == 1)
        pSub->showMinimized();
    else if (nZustand == 2)
        pSub->showMaximized();
    return pFenster;
}

TFormVerwFenster* TFormMainFenster::ProjektFensterVon(QMdiSubWindow* pSub)
{
    // A sub-window being destroyed no longer holds a whole project window: the cast gives null.
    return pSub ? qobject_cast<TFormVerwFenster*>(pSub->widget()) : nullptr;
}

void TFormMainFenster::ProjektFensterAktiviert(QMdiSubWindow* pSub)
{
    if (pSub == m_pAktiv)
        return;
    if (TFormVerwFenster* pAlt = ProjektFensterVon(m_pAktiv))
        pAlt->Daten().FormDeactivate();
    m_pAktiv = pSub;
    if (TFormVerwFenster* pNeu = ProjektFensterVon(pSub))
        pNeu->Daten().FormActivate();
}

bool TFormMainFenster::eventFilter(QObject* pObjekt, QEvent* pEvent)
{
    return WinQt::Schuetzen([&] { return SubFensterEreignis(pObjekt, pEvent); }, false);
}

bool TFormMainFenster::SubFensterEreignis(QObject* pObjekt, QEvent* pEvent)
{
    // A project window's placement as it is stored when it goes: the position in the normal state only.
    if (auto* pSub = qobject_cast<QMdiSubWindow*>(pObjekt);
        pSub != nullptr && (pEvent->type() == QEvent::Move || pEvent->type() == QEvent::WindowStateChange))
        if (TFormVerwFenster* p = ProjektFensterVon(pSub); p != nullptr && p->HatDaten())
        {
            KavConfig::TFormVerwKav& D = p->Daten();
            D.nWindowState = pSub->isMinimized() ? 1 : pSub->isMaximized() ? 2 : 0;
            if (D.nWindowState == 0 && pEvent->type() == QEvent::Move)
            {
                D.nLeft = pSub->x();
                D.nTop = pSub->y();
            }
        }
    if (pEvent->type() == QEvent::Close)
        if (TFormVerwFenster* p = ProjektFensterVon(qobject_cast<QMdiSubWindow*>(pObjekt));
            p && p->Daten().GetNummer() == 0)
        {
            pEvent->ignore();
            static_cast<QMdiSubWindow*>(pObjekt)->showMinimized();
            return true;
        }
    return QMainWindow::eventFilter(pObjekt, pEvent);
}

void TFormMainFenster::Abgleichen()
{
    // A key that two usable actions carry would reach neither (Qt drops an ambiguous short cut): the
    // menu's add and delete entries mirror the bound action with its key, so the mirror keeps it.
    std::map<std::string, QKeySequence> Tasten;   // the usable actions' keys
    std::map<QKeySequence, std::string> Besitzer;
    for (const auto& [sName, pAktion] : m_Aktionen)
        if (const KavConfig::TAction* p = m_DM.FindeAktion(sName.c_str());
            p != nullptr && p->bEnabled && p->bVisible && !p->sShortCut.IsEmpty())
        {
            const QKeySequence Taste = ShortCut(p->sShortCut);
            Tasten[sName] = Taste;
            auto [it, bNeu] = Besitzer.emplace(Taste, sName);
            if (!bNeu && (sName == "AMenueAdd" || sName == "AMenueDelete"))
                it->second = sName;
        }
    for (const auto& [sName, pAktion] : m_Aktionen)
    {
        const KavConfig::TAction* p = m_DM.FindeAktion(sName.c_str());
        if (!p)
            continue;
        pAktion->setText(ZuQt(p->sCaption));
        pAktion->setToolTip(HintTeil(p->sHint, false));
        pAktion->setStatusTip(HintTeil(p->sHint, true));
        QKeySequence Taste = ShortCut(p->sShortCut);
        if (auto it = Tasten.find(sName); it != Tasten.end() && Besitzer[it->second] != sName)
            Taste = QKeySequence();
        if (pAktion->shortcut() != Taste)
            pAktion->setShortcut(Taste);
        if (pAktion->icon().isNull() && p->nImageIndex >= 0)
            pAktion->setIcon(TGlyphen::Icon(p->nImageIndex, TGlyphen::ListeDerAktion(p->sKategorie)));
        pAktion->setEnabled(p->bEnabled);
        pAktion->setVisible(p->bVisible);
        pAktion->setCheckable(p->bAutoCheck || p->bChecked || pAktion->isCheckable());
        pAktion->setChecked(p->bChecked);
    }
    // Menu captions and states as the core keeps them; the tools menu from its list.
    for (const auto& [sName, pMenue] : m_Menues)
    {
        auto it = m_Main.Menue.find(sName);
        if (it == m_Main.Menue.end())
            continue;
        if (!it->second.sCaption.IsEmpty())
            pMenue->setTitle(ZuQt(it->second.sCaption));
        pMenue->menuAction()->setVisible(it->second.bVisible);
        pMenue->setEnabled(it->second.bEnabled);
    }
    for (const auto& [sName, pBar] : m_ToolBars)
        if (auto it = m_Main.Menue.find(sName); it != m_Main.Menue.end() && !it->second.sCaption.IsEmpty())
            pBar->setWindowTitle(ZuQt(it->second.sCaption));
    if (QMenu* pTool = Menue("MTool"); pTool && pTool->actions().size() != static_cast<int>(m_Main.ToolMenue.size()))
    {
        pTool->clear();
        for (std::size_t i = 0; i < m_Main.ToolMenue.size(); ++i)
        {
            const int nTag = static_cast<int>(i);
            connect(pTool->addAction(ZuQt(m_Main.ToolMenue[i])), &QAction::triggered, this,
                    WinQt::Geschuetzt([this, nTag] { m_Main.ClickMenuTool(nTag); }));
        }
    }
    // The hidden item's key belongs to an enabled action of the data module first.
    bool bTestFrei = true;
    for (const auto& [sName, pAktion] : m_Aktionen)
        if (pAktion->isEnabled() && pAktion->isVisible() && pAktion->shortcut() == m_pTest->shortcut())
            bTestFrei = false;
    m_pTest->setEnabled(bTestFrei);
    for (QMdiSubWindow* pSub : m_pMdi->subWindowList())
        if (TFormVerwFenster* p = ProjektFensterVon(pSub))
            if (const QString s = ZuQt(p->Daten().GetCaption()); p->windowTitle() != s)
                p->setWindowTitle(s);
    setWindowTitle(ZuQt(m_Main.Caption));
    using Zustand = KavConfig::TFensterZustand;
    if (m_Main.Visible)
    {
        const Qt::WindowStates eSoll = m_Main.WindowState == Zustand::fzMinimiert   ? Qt::WindowMinimized
                                       : m_Main.WindowState == Zustand::fzMaximiert ? Qt::WindowMaximized
                                                                                    : Qt::WindowNoState;
        if (!isVisible() || windowState() != eSoll)
        {
            m_bZustandVomKern = true;
            setWindowState(eSoll);
            show();
            m_bZustandVomKern = false;
        }
    }
    else if (isVisible())
        hide();
}

std::vector<QMdiSubWindow*> TFormMainFenster::SubFenster(bool bMinimiert) const
{
    std::vector<QMdiSubWindow*> lst;
    for (QMdiSubWindow* p : m_pMdi->subWindowList(QMdiArea::CreationOrder))
        if (!p->isHidden() && p->isMinimized() == bMinimiert)
            lst.push_back(p);
    return lst;
}

int TFormMainFenster::SymboleAnordnen()
{
    // Left to right along the bottom of the area, a new row above when a row is full.
    const QRect Flaeche = m_pMdi->viewport()->rect();
    int nX = 0;
    int nUnten = Flaeche.bottom() + 1;
    int nZeile = 0;
    int nOben = nUnten;
    for (QMdiSubWindow* p : SubFenster(true))
    {
        const QSize Groesse = p->size();
        if (nX > 0 && nX + Groesse.width() > Flaeche.width())
        {
            nX = 0;
            nUnten -= nZeile;
            nZeile = 0;
        }
        p->move(nX, nUnten - Groesse.height());
        nX += Groesse.width();
        nZeile = std::max(nZeile, Groesse.height());
        nOben = std::min(nOben, nUnten - Groesse.height());
    }
    return Flaeche.bottom() + 1 - nOben;
}

void TFormMainFenster::Kacheln(bool bNebeneinander)
{
    // The icons of minimised windows keep their strip at the bottom; the others share the rest.
    const int nSymbole = SymboleAnordnen();
    const std::vector<QMdiSubWindow*> lst = SubFenster(false);
    if (lst.empty())
        return;
    QRect Flaeche = m_pMdi->viewport()->rect();
    Flaeche.setBottom(Flaeche.bottom() - nSymbole);
    const int n = static_cast<int>(lst.size());
    const int nGesamt = bNebeneinander ? Flaeche.width() : Flaeche.height();
    for (int i = 0; i < n; ++i)
    {
        const int nAb = nGesamt * i / n;
        const int nBis = nGesamt * (i + 1) / n;
        QMdiSubWindow* p = lst[static_cast<std::size_t>(i)];
        if (p->isMaximized())
            p->showNormal();
        p->setGeometry(bNebeneinander ? QRect(Flaeche.left() + nAb, Flaeche.top(), nBis - nAb, Flaeche.height())
                                      : QRect(Flaeche.left(), Flaeche.top() + nAb, Flaeche.width(), nBis - nAb));
    }
}

void TFormMainFenster::changeEvent(QEvent* pEvent)
{
    QMainWindow::changeEvent(pEvent);
    WinQt::Schuetzen([&] { ZustandGeaendert(pEvent); });
}

void TFormMainFenster::ZustandGeaendert(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::ActivationChange && isActiveWindow() && m_Main.Visible)
    {
        m_Main.FormActivate();
        Abgleichen();
        return;
    }
    if (pEvent->type() != QEvent::WindowStateChange)
        return;
    // The core keeps the state the user gave the window, so that keeping in step does not undo it.
    using Zustand = KavConfig::TFensterZustand;
    const bool bMinimiert = isMinimized();
    if (m_Main.Visible)
        m_Main.WindowState = bMinimiert ? Zustand::fzMinimiert : isMaximized() ? Zustand::fzMaximiert : Zustand::fzNormal;
    // Minimising takes the project windows' floating quick-help windows with it. Restoring asks the
    // core (WM_QUERYOPEN), which shows every project window's quick help again; without a project
    // window it answers 0 and the window the user restored stays minimised (the core's own restore
    // is carried out).
    const bool bVorher = static_cast<QWindowStateChangeEvent*>(pEvent)->oldState() & Qt::WindowMinimized;
    if (bMinimiert)
    {
        for (QMdiSubWindow* pSub : m_pMdi->subWindowList())
            if (TFormVerwFenster* p = ProjektFensterVon(pSub))
                if (QDockWidget* pHilfe = p->MeldeFenster(); pHilfe != nullptr && pHilfe->isFloating())
                    pHilfe->hide();
    }
    else if (bVorher && SendMessage(m_Main.GetHandle(), WM_QUERYOPEN, 0, 0) == 0 && !m_bZustandVomKern)
        QTimer::singleShot(0, this, [this] { showMinimized(); });
    else if (bVorher)
        for (QMdiSubWindow* pSub : m_pMdi->subWindowList())
            if (TFormVerwFenster* p = ProjektFensterVon(pSub))
                if (QDockWidget* pHilfe = p->MeldeFenster(); pHilfe != nullptr && pHilfe->isFloating() && pHilfe->isVisible())
                    pHilfe->raise();
}

bool TFormMainFenster::Screenshot(const QString& sDatei)
{
    Abgleichen();
    QCoreApplication::processEvents();
    return grab().save(sDatei, "PNG");
}

void TFormMainFenster::GeometrieMelden()
{
    // The bounds go back to the core in the normal state only (it stores them when a device closes).
    if (!m_bGeometrieMelden || isMinimized() || isMaximized() || isFullScreen())
        return;
    m_Main.Left = x();
    m_Main.Top = y();
    m_Main.Width = width();
    m_Main.Height = height();
}

void TFormMainFenster::moveEvent(QMoveEvent* pEvent)
{
    QMainWindow::moveEvent(pEvent);
    GeometrieMelden();
}

void TFormMainFenster::resizeEvent(QResizeEvent* pEvent)
{
    QMainWindow::resizeEvent(pEvent);
    GeometrieMelden();
}

void TFormMainFenster::closeEvent(QCloseEvent* pEvent)
{
    // The core decides: closing ends the editing and hides the window.
    pEvent->ignore();
    PostMessage(m_Main.GetHandle(), WM_CLOSE);
}

} // namespace KavFenster
