/*
 * Routes the beep face to Piepen, which ignores its UINT argument, and later restores it.
 */
#include "TQtSignalton.h"

#include <QApplication>

namespace WinQt {

namespace {

void Piepen(UINT) { QApplication::beep(); }

} // namespace

TQtSignalton::TQtSignalton() : m_fnVorher(SetMessageBeepFace(&Piepen)) {}

TQtSignalton::~TQtSignalton() { SetMessageBeepFace(m_fnVorher); }

} // namespace WinQt
