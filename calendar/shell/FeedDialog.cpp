/*
 * Builds a dialog with three boxes: a switch for writing the notes out as calendar files, a button
 * for server sync, and a button for importing calendar files. The dialog acts on nothing itself.
 * Each control only emits a signal, and the owner does the work. The owner then calls setFeedOn
 * and setState to show the result. Every control gets an object name, so it can be found by name
 * from outside.
 */
#include "calendar/shell/FeedDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A box that says what its one button does; the button is found by its object name.
QGroupBox *explainedButton(const QString &title, const QString &about, const QString &buttonText,
                           const QString &buttonName, QWidget *parent, QPushButton **button)
{
    // The box owns the label, the button and the layout through Qt parenting, so the caller keeps
    // only the returned box and the button handed back through the out parameter.
    auto *box = new QGroupBox(title, parent);
    auto *label = new QLabel(about, box);
    label->setWordWrap(true);
    *button = new QPushButton(buttonText, box);
    (*button)->setObjectName(buttonName);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(label);
    // Left alignment keeps the button at its natural width instead of stretching it across the
    // box.
    layout->addWidget(*button, 0, Qt::AlignLeft);
    return box;
}

} // namespace

FeedDialog::FeedDialog(const QString &schedulePath, const QString &diaryPath, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"FeedDialog"_s);
    setWindowTitle(u"スマホで見る・ほかのカレンダーから取り込む"_s);

    auto *feedBox = new QGroupBox(u"カレンダーファイルの書き出し"_s, this);
    m_feedOn = new QCheckBox(u"予定と日記をカレンダーファイル（iCalendar形式 .ics）に書き出す"_s, feedBox);
    m_feedOn->setObjectName(u"FeedOn"_s);
    auto *about = new QLabel(u"保存するたびに、予定は「Mirelo 予定」、日記は「Mirelo 日記」のカレンダーとして"
                             u"次のファイルに書き出します。\nスマートフォンでの見方はマニュアルの「スマホで見る」を"
                             u"ご覧ください。オフにすると、書き出したファイルは削除します。"_s,
                             feedBox);
    about->setWordWrap(true);
    // The two paths are fixed when the dialog is built. They are shown with the platform's
    // separators so they match what a file manager displays.
    m_paths = new QLabel(
        u"予定: %1\n日記: %2"_s.arg(QDir::toNativeSeparators(schedulePath), QDir::toNativeSeparators(diaryPath)),
        feedBox);
    m_paths->setObjectName(u"FeedPaths"_s);
    // Selectable by mouse so the user can copy a path. The label is not editable.
    m_paths->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Left empty here; it stays blank until the owner first calls setState.
    m_state = new QLabel(feedBox);
    m_state->setObjectName(u"FeedState"_s);
    m_state->setWordWrap(true);
    m_openFolder = new QPushButton(u"フォルダーを開く"_s, feedBox);
    m_openFolder->setObjectName(u"FeedOpenFolder"_s);
    auto *feedLayout = new QVBoxLayout(feedBox);
    feedLayout->addWidget(m_feedOn);
    feedLayout->addWidget(about);
    feedLayout->addWidget(m_paths);
    feedLayout->addWidget(m_state);
    feedLayout->addWidget(m_openFolder, 0, Qt::AlignLeft);

    // Starts as null and is filled by explainedButton before the connect below uses it.
    QPushButton *serverButton = nullptr;
    auto *serverBox = explainedButton(u"サーバーと同期（CalDAV）"_s,
                                      u"Nextcloud などのカレンダーサーバーに予定と日記を送り、スマホで直した内容や"
                                      u"加えた予定をこちらに取り込みます。iPhone や Android の標準のカレンダーで"
                                      u"見て、書き込めます。"_s,
                                      u"サーバーの設定と同期の状態..."_s, u"FeedServer"_s, this, &serverButton);
    connect(serverButton, &QPushButton::clicked, this, &FeedDialog::serverAsked);

    QPushButton *importButton = nullptr;
    auto *importBox =
        explainedButton(u"ほかのカレンダーから取り込む"_s,
                        u"Googleカレンダーやスマートフォンから書き出した .ics ファイルの予定を、"
                        u"その日の予定に1行ずつ（時刻のある予定は時刻、件名の順に）加えます。"
                        u"時刻は日本時間に直します。同じファイルをもう一度取り込んでも、同じ行は加えません。"_s,
                        u"ファイルを選んで取り込む..."_s, u"FeedImport"_s, this, &importButton);

    // Close has the reject role, so pressing it emits rejected, which the connect at the end turns
    // into reject().
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(u"閉じる"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(feedBox);
    layout->addWidget(serverBox);
    layout->addWidget(importBox);
    layout->addWidget(buttons);
    // Keeps the wrapped explanations readable; without a minimum width the word-wrapped labels
    // could squeeze the dialog narrow.
    setMinimumWidth(560);

    // Runs only on a toggle by the user. It greys out the paths and the folder button while the
    // feed is off, then reports the new state to the owner.
    connect(m_feedOn, &QCheckBox::toggled, this, [this](bool on) {
        m_openFolder->setEnabled(on);
        m_paths->setEnabled(on);
        Q_EMIT feedToggled(on);
    });
    connect(m_openFolder, &QPushButton::clicked, this, &FeedDialog::openFolderAsked);
    connect(importButton, &QPushButton::clicked, this, &FeedDialog::importAsked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void FeedDialog::setFeedOn(bool on)
{
    // Blocking keeps a state set by the owner from echoing back as feedToggled. Because the
    // blocked toggle also skips the lambda above, the two enable calls below repeat its work by
    // hand.
    const QSignalBlocker quiet(m_feedOn);
    m_feedOn->setChecked(on);
    m_openFolder->setEnabled(on);
    m_paths->setEnabled(on);
}

void FeedDialog::setState(const QString &text)
{
    m_state->setText(text);
}
