// TDruckAuftrag: the print of a formatted text as the model of the print dialog (the custom request
// "TPrintDialog"): a face shows the system's print dialog on a printer of its own and, when the user
// prints, hands that printer to Drucke (on Linux the printers of the print system, a PDF file among
// them). A face without windows prints nothing unless its play step prints into a PDF file
// (DruckeInDatei). The page keeps one inch on the left and half an inch on the other sides; the job
// title names the print job (and a PDF's title). GUI thread only.
#pragma once

#include "MessageBox.h"
#include "TTextDruck.h"
#include "TUserDialog.h"

class QPagedPaintDevice;
class QTextDocument;

namespace NobexReport {

class TDruckAuftrag : public TUserDialogModel
{
public:
    static constexpr const char* pszDialogName = "TPrintDialog";

    TDruckAuftrag(std::vector<TTextLauf> lstLaeufe, AnsiString sTitel);

    const AnsiString& Titel() const { return m_sTitel; }
    // Prints on the device the user chose; the device's page size stands, the margins are set. The
    // file printer (a PDF file) is written whole through the file layer; a file that cannot be
    // written (a missing folder, a full disk, a folder, pipe or device at the name) shows the box
    // that names it and why, and nothing counts as printed.
    void Drucke(QPagedPaintDevice& Drucker);
    // Prints into a PDF file (A4), as the file printer does; false, after that box, when it cannot
    // be written.
    bool DruckeInDatei(const TSystemPathArg& sDatei);
    bool Gedruckt() const { return m_bGedruckt; }

protected:
    // OK alone prints nothing: the printer is the face's.
    int OkHandler() override { return IDOK; }

private:
    // The runs as the document's text.
    void Fuellen(QTextDocument& Dokument) const;

    std::vector<TTextLauf> m_lstLaeufe;
    AnsiString m_sTitel;
    bool m_bGedruckt = false;
};

} // namespace NobexReport
