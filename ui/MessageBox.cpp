// SPDX-License-Identifier: MIT
#include "MessageBox.h"

#include <QMessageBox>

#include "ApplicationTitle.h"
#include "CentredPlacement.h"
#include "WaylandDialogClose.h"
#include "WaylandDialogTitle.h"

void TMessageBox::Show(QWidget* Window, const QString& Text) {
  QMessageBox Box(QMessageBox::NoIcon, ApplicationTitle(), Text, QMessageBox::Ok, Window);
  Box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Box.setAttribute(Qt::WA_WindowPropagation);
  Box.setWindowModality(Qt::ApplicationModal);
  TWaylandDialogTitle::Add(&Box);
  // Qt would centre the box by its size before the style sheet has been
  // applied, and the box sets its final size only as it is shown, so it is
  // centred here again whenever its size changes.
  Box.ensurePolished();
  Box.adjustSize();
  TCentredPlacement::KeepCentred(&Box, Window->screen());
  TWaylandDialogClose::Watch(&Box);
  Box.exec();
}
