#pragma once
// The dialog that shows a message box's text, for MsgBox and for the report
// of an unhandled exception alike.

#include <QString>

namespace fw {

// Shows `text` in a dialog of the window the box belongs to and returns once
// it is closed. Raises std::bad_alloc when memory runs out while it is built.
void ShowBoxDialog(const QString& text);

} // namespace fw
