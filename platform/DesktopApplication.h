#pragma once

class QApplication;

namespace DesktopApplication {

// What both programs set up before their first window: Qt's own texts in Japanese (standard buttons and
// dialogs) and the program's icon on every window. No display name is set: Qt would append it to every title.
void setUp(QApplication &app);

} // namespace DesktopApplication
