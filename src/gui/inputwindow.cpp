#include "gui/inputwindow.h"

#include "foundation/ekreport.h"

CInputWindow::CInputWindow()
{
    EKReport::message("CInputWindow::CInputWindow(): begin.\n");
}

void CInputWindow::Init() {}

void CInputWindow::HandleChar(int) {}

void CInputWindow::HandleKeyDown(unsigned int, unsigned int) {}

void CInputWindow::DrawTextLine() {}

void CInputWindow::DoTextEntry(int, const char*) {}
