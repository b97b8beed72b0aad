/*
 * Builds a form for the account, a check row and a state box, and turns the three buttons into
 * checkAsked, saveAsked and syncNowAsked. The owner answers through setSettings, setCheckResult,
 * setState and setProgress, and reads the fields back through settings() and password() when a
 * signal comes. Apart from its widgets the dialog keeps no state of its own.
 */
#include "calendar/shell/ServerDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Each field gets an object name, so it can be found with findChild.
QLineEdit *field(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

ServerDialog::ServerDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"ServerDialog"_s);
    setWindowTitle(u"予定と日記をサーバーと同期する（CalDAV）"_s);

    // The fields, the check row and the note are children of this group box and laid out by its
    // form.
    auto *accountBox = new QGroupBox(u"サーバーのカレンダー"_s, this);
    m_schedule = field(u"ServerSchedule"_s, accountBox);
    m_schedule->setPlaceholderText(u"https://example.jp/remote.php/dav/calendars/hanako/yotei/"_s);
    m_diary = field(u"ServerDiary"_s, accountBox);
    m_diary->setPlaceholderText(u"空欄なら日記は送りません"_s);
    m_user = field(u"ServerUser"_s, accountBox);
    m_password = field(u"ServerPassword"_s, accountBox);
    m_password->setEchoMode(QLineEdit::Password);
    auto *form = new QFormLayout(accountBox);
    form->addRow(u"予定のカレンダーのアドレス(&A):"_s, m_schedule);
    form->addRow(u"日記のカレンダーのアドレス(&D):"_s, m_diary);
    form->addRow(u"ユーザー名(&U):"_s, m_user);
    form->addRow(u"パスワード(&P):"_s, m_password);
    m_check = new QPushButton(u"接続を確かめる(&C)"_s, accountBox);
    m_check->setObjectName(u"ServerCheck"_s);
    m_checkResult = new QLabel(accountBox);
    m_checkResult->setObjectName(u"ServerCheckResult"_s);
    m_checkResult->setWordWrap(true);
    auto *checkRow = new QHBoxLayout;
    checkRow->addWidget(m_check);
    checkRow->addWidget(m_checkResult, 1);
    form->addRow(checkRow);
    auto *about = new QLabel(u"予定と日記を1日1件の終日の予定としてサーバーに送り、スマホで直した内容と"
                             u"スマホで加えた予定をこちらに取り込みます。パスワードはデスクトップのキーリングに"
                             u"保存します。スマホで予定を削除しても、ここのメモは消えません（次の同期でまた送ります）。"
                             u"アドレスを空にすると同期しません。"_s,
                             accountBox);
    about->setWordWrap(true);
    form->addRow(about);

    auto *stateBox = new QGroupBox(u"同期の状態"_s, this);
    m_state = new QLabel(u"まだ同期していません。"_s, stateBox);
    m_state->setObjectName(u"ServerState"_s);
    m_state->setWordWrap(true);
    m_progress = new QProgressBar(stateBox);
    m_progress->setObjectName(u"ServerProgress"_s);
    m_progressText = new QLabel(stateBox);
    m_progressText->setObjectName(u"ServerProgressText"_s);
    // The room for the progress stays when it is hidden, so the texts above keep their lines.
    for (QWidget *part : {static_cast<QWidget *>(m_progress), static_cast<QWidget *>(m_progressText)}) {
        QSizePolicy policy = part->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        part->setSizePolicy(policy);
    }
    auto *syncNow = new QPushButton(u"今すぐ同期(&S)"_s, stateBox);
    syncNow->setObjectName(u"ServerSyncNow"_s);
    auto *stateLayout = new QVBoxLayout(stateBox);
    stateLayout->addWidget(m_state);
    stateLayout->addWidget(m_progressText);
    stateLayout->addWidget(m_progress);
    stateLayout->addWidget(syncNow, 0, Qt::AlignLeft);
    // Starting with a total of 0 hides the bar and its label until an upload reports progress.
    setProgress(0, 0, QString());

    auto *buttons = new QDialogButtonBox(this);
    // Only rejected is connected to close the dialog, so Save sends saveAsked and leaves the
    // dialog open for the state that follows.
    QPushButton *save = buttons->addButton(u"保存(&O)"_s, QDialogButtonBox::AcceptRole);
    save->setObjectName(u"ServerSave"_s);
    buttons->addButton(u"閉じる"_s, QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(accountBox);
    layout->addWidget(stateBox);
    layout->addWidget(buttons);
    setMinimumWidth(620);

    connect(m_check, &QPushButton::clicked, this, [this] {
        // The waiting text is shown before the signal, and setCheckResult later replaces it.
        m_checkResult->setText(u"確かめています..."_s);
        Q_EMIT checkAsked();
    });
    connect(save, &QPushButton::clicked, this, &ServerDialog::saveAsked);
    connect(syncNow, &QPushButton::clicked, this, &ServerDialog::syncNowAsked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ServerDialog::setSettings(const ServerSettings &settings, bool passwordKept)
{
    m_schedule->setText(settings.scheduleUrl);
    m_diary->setText(settings.diaryUrl);
    m_user->setText(settings.user);
    // The field is emptied on every call, so an empty field on save means the password was not
    // changed; the placeholder says when the keyring holds one.
    m_password->clear();
    m_password->setPlaceholderText(passwordKept ? u"キーリングに保存済み（変えるときだけ入力）"_s : QString());
}

ServerSettings ServerDialog::settings() const
{
    // The three fields are trimmed, but password() is returned as typed, so spaces in a password
    // are kept.
    return {m_schedule->text().trimmed(), m_diary->text().trimmed(), m_user->text().trimmed()};
}

QString ServerDialog::password() const
{
    return m_password->text();
}

void ServerDialog::setCheckResult(const QString &text)
{
    m_checkResult->setText(text);
}

void ServerDialog::setState(const QString &text)
{
    m_state->setText(text);
}

void ServerDialog::setProgress(int done, int total, const QString &text)
{
    // The range is at least 0..1, since a 0..0 range would make QProgressBar show a busy
    // indicator; for example, total 0 gives the range 0..1 with the bar hidden.
    m_progress->setVisible(total > 0);
    m_progressText->setVisible(total > 0);
    m_progress->setRange(0, std::max(total, 1));
    m_progress->setValue(done);
    m_progressText->setText(text);
}
