#pragma once

class QApplication;

namespace DesktopApplication {

// The command line Qt is given: the program's name and nothing else. Every argument belongs to the program (a page
// may be called "-platform offscreen"), so none of them may pick Qt's platform, style or display. Must outlive the
// application object, which keeps a reference to it.
class QtArguments
{
public:
    // A program started with no arguments at all has no name either.
    explicit QtArguments(char *programName) : m_argv{programName ? programName : m_fallback, nullptr} {}
    QtArguments(const QtArguments &) = delete;
    QtArguments &operator=(const QtArguments &) = delete;
    int &argc() { return m_argc; }
    char **argv() { return m_argv; }

private:
    int m_argc = 1;
    char m_fallback[7] = "mirelo";
    char *m_argv[2];
};

// What both programs set up before their first window: Qt's own texts in Japanese (standard buttons and
// dialogs) and the program's icon on every window. No display name is set: Qt would append it to every title.
void setUp(QApplication &app);

} // namespace DesktopApplication
