#pragma once

#include "subpage/SubPageWindow.h"
#include "support/TestDoubles.h"

#include <QDialog>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <memory>

// Answers like ScriptedPrompt; with signalOnAsk, every box is a real modal dialog that SIGTERM arrives in, as it
// would when the desktop ends the session while a message is on the screen. A box closed from outside answers as
// its close box does.
class SignalingPrompt : public ScriptedPrompt
{
public:
    bool signalOnAsk = false;

    BoxAnswer ask(const MessageBoxText &box) override
    {
        if (!signalOnAsk)
            return ScriptedPrompt::ask(box);
        shown.append(box);
        QDialog dialog;
        dialog.setModal(true);
        QTimer::singleShot(0, &dialog, [] { ::raise(SIGTERM); });
        if (dialog.exec() == QDialog::Accepted)
            return box.defaultAnswer;
        return box.buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Ok;
    }
};

inline const QString kName = QStringLiteral("2026年12月12日_--時--分_サブページ");

// An editor in this process over a program folder, a home with the sub-page and album folders, and a configuration
// folder, all in a fresh temporary folder for each test.
class EditorFixture
{
protected:
    void setUp()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_program = m_dir->path() + QStringLiteral("/Mirelo");
        m_sub = m_dir->path() + QStringLiteral("/home/Mirelo_Data/Sub");
        m_album = m_dir->path() + QStringLiteral("/home/Ferrow_Data");
        for (const QString &folder : {m_program, m_sub, m_album})
            QDir().mkpath(folder);
        m_prompt = SignalingPrompt();
        m_launcher = RecordingLauncher();
    }

    void tearDown()
    {
        m_window.reset();
        if (!m_mounted.isEmpty())
            QProcess::execute(QStringLiteral("umount"), {m_mounted});
        m_mounted.clear();
    }

    SubPageServices services()
    {
        return {m_prompt,
                m_launcher,
                {m_program, m_dir->path() + QStringLiteral("/home"), m_dir->path() + QStringLiteral("/config"),
                 m_dir->path()}};
    }

    // A started and shown editor; nothing when its start-up refused.
    std::unique_ptr<SubPageWindow> open(const QString &name)
    {
        auto window = std::make_unique<SubPageWindow>(services());
        if (!window->startUp(name))
            return nullptr;
        window->show();
        return window;
    }

    QString rescueFolder() const { return m_dir->path() + QStringLiteral("/config/Mirelo/rescue"); }
    QString sub(const QString &name) const { return m_sub + u'/' + name; }
    QString album(const QString &name) const { return m_album + u'/' + name; }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program, m_sub, m_album;
    SignalingPrompt m_prompt;
    RecordingLauncher m_launcher;
    std::unique_ptr<SubPageWindow> m_window;
    QString m_mounted; // a file system mounted over the sub-page folder, undone after the test
};
