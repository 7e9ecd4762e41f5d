#pragma once
// The program's message boxes. A box sizes itself to its text alone, so a
// short message would cut the title off in the window's title bar; these
// boxes are made wide enough to show the title whole.
#include <QMessageBox>

// Widens box so that its title fits in the title bar.
void fitMessageBoxToTitle(QMessageBox& box);

// A modal box with the given icon, title, text and buttons, fitted to its
// title; answers the button pressed.
QMessageBox::StandardButton showMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
