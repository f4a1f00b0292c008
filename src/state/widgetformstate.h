#pragma once

#include "model/fileerror.h"

#include <QString>
#include <optional>

class QWidget;

namespace kanaleya {

// The form-state file over a real window. The window's element is named by its meta-object's class name
// (so the window class needs Q_OBJECT) without the namespace. Stored: the geometry of a resizable window in
// the normal state, the column layout of every StatefulGrid at any depth (other windows excepted) with the
// widths the columns are drawn with, and the check boxes and combo boxes that are direct children of the
// window, by object name. A window whose layout fixes its size is not resizable: a restore never moves it,
// so a dialog opens where its owner places it (centred over it).
//
// Geometry is the frame's position with the window's own (client) size: before a window is first shown
// the frame's size is unknown, so storing the outer size would grow the window by its frame at each start.
//
// Both do nothing when given no window.
std::optional<FileError> SaveFormState(QWidget *window, const QString &fileName);
// Applies geometry (resizable windows only, limited to the primary screen), then the grids, the check
// boxes and the combo boxes. Each restored check box then emits toggled(bool) exactly once with its state,
// whether it changed or not, so that the controls it drives follow it.
void RestoreFormState(QWidget *window, const QString &fileName);

} // namespace kanaleya
