#include "calendar/search/SearchWindow.h"

#include "calendar/core/Colours.h"
#include "platform/AccessibleNames.h"
#include "platform/Pictures.h"
#include "platform/Prompt.h"
#include "platform/ToolBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace {

// The window's first size and where its list sits.
constexpr QSize kWindowSize{304, 428};
constexpr int kLayoutFrom = 320; // below this outer width or height the layout stays as it is
constexpr int kListLeft = 8;
constexpr int kListTop = 64;

// Any button released over the picture starts the search.
class SearchImage : public ToolImage
{
public:
    explicit SearchImage(QWidget *parent) : ToolImage(0, QString(), parent) { setObjectName(u"Image1(0)"_s); }
    std::function<void()> released;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (rect().contains(event->position().toPoint()) && released)
            released();
    }
};

// A listed day; its tip, the matching note text, is decoded only when it is asked for.
class HitItem : public QListWidgetItem
{
public:
    explicit HitItem(SearchHit hit) : QListWidgetItem(hit.entry), m_hit(std::move(hit)) {}

    QVariant data(int role) const override
    {
        if (role != Qt::ToolTipRole)
            return QListWidgetItem::data(role);
        // Notes are the user's own text, never markup.
        return QString(u"<p style=\"white-space:pre-wrap\">"_s + m_hit.noteText().toHtmlEscaped() + u"</p>"_s);
    }

private:
    SearchHit m_hit;
};

// A key that moves to another hit opens it, as a click does.
class HitList : public QListWidget
{
public:
    using QListWidget::QListWidget;
    std::function<void(int row)> moved;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const int before = currentRow();
        QListWidget::keyPressEvent(event);
        if (currentRow() != before && currentRow() >= 0 && moved)
            moved(currentRow());
    }
};

// The hourglass while the search runs, back to normal on every way out.
class WaitPointer
{
public:
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
    WaitPointer(const WaitPointer &) = delete;
    WaitPointer &operator=(const WaitPointer &) = delete;
};

} // namespace

Form4 *Form4::open(const SearchSetup &setup, QWidget *owner)
{
    for (Form4 *shown : owner->findChildren<Form4 *>(Qt::FindDirectChildrenOnly)) {
        if (shown->isVisible()) {
            shown->raise();
            shown->activateWindow();
            return shown;
        }
    }
    auto *window = new Form4(setup, owner);
    window->show();
    return window;
}

Form4::Form4(const SearchSetup &setup, QWidget *owner) : QWidget(owner, Qt::Window), m_setup(setup)
{
    setObjectName(u"Form4"_s);
    setWindowTitle(u"検索"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    resize(kWindowSize);

    QFont font(QString::fromLatin1(Fonts::kPGothic));
    font.setPointSizeF(11.25);

    m_band = new QLabel(this);
    m_band->setObjectName(u"LabelVVer(0)"_s);
    m_band->setAutoFillBackground(true);
    QPalette bandPalette = m_band->palette();
    bandPalette.setColor(QPalette::Window, Colours::kBand);
    bandPalette.setColor(QPalette::WindowText, Colours::kBandText);
    m_band->setPalette(bandPalette);
    m_band->setGeometry(0, 0, 225, 49);
    m_band->setMouseTracking(true);
    m_band->installEventFilter(this);

    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(u"Text1"_s);
    m_text1->setFont(font);
    m_text1->setGeometry(8, 16, 185, 25);
    m_text1->setMouseTracking(true);
    m_text1->installEventFilter(this);
    connect(m_text1, &QLineEdit::returnPressed, this, &Form4::SearchNotes);

    auto *image = new SearchImage(this);
    image->setGeometry(200, 0, 48, 48);
    image->setPixmap(Pictures::glyph(Pictures::kSearch, {48, 48}, Colours::kBand, 30));
    image->released = [this] { SearchNotes(); };
    // Enter or Space on the picture, or a screen reader's press.
    connect(image, &ToolImage::clicked, this, [this] { SearchNotes(); });
    m_image1 = image;
    m_mask = new HoverMask(0, this);
    connect(m_image1, &ToolImage::hovered, this, [this] { m_mask->cover(m_image1); });

    auto *list = new HitList(this);
    list->moved = [this](int row) { openHit(row); };
    m_list1 = list;
    m_list1->setObjectName(u"List1"_s);
    m_list1->setFont(font);
    m_list1->setGeometry(kListLeft, kListTop, 289, 259);
    connect(m_list1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { openHit(m_list1->row(item)); });
    connect(m_list1, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { openHit(m_list1->row(item)); });

    // Load: the owner's icon, the screen's top-left corner, the data folder's files as they are now.
    setWindowIcon(owner->window()->windowIcon());
    move(0, 0);
    m_file1 = NoteSearch::listFiles(m_setup.DataFolder);
    AccessibleNames::apply(AccessibleNames::Window::Search, this);
}

void Form4::SearchNotes()
{
    m_setup.WriteMonth();
    if (m_file1.isEmpty()) {
        m_setup.prompt.tell(m_setup.messageTitle, u"データが何も保存されていません"_s, BoxIcon::None);
        return;
    }
    if (m_text1->text().isEmpty()) {
        m_setup.prompt.tell(m_setup.messageTitle, u"キーワードが入力されていません"_s, BoxIcon::None);
        return;
    }
    m_list1->clear();
    SearchResult result;
    {
        WaitPointer wait;
        m_text1->setText(NoteSearch::halfWidthSpaces(m_text1->text()));
        result = NoteSearch(m_setup.DataFolder, m_text1->text()).search(m_file1);
        showResult(result);
    }
    QString text = result.hits.isEmpty() ? u"見つかりませんでした"_s : u"%1件見つかりました"_s.arg(result.hits.size());
    if (result.skipped > 0)
        text += u"\n月データとして読めないファイル%1件は検索しませんでした"_s.arg(result.skipped);
    m_setup.prompt.tell(u"検索完了"_s, text, BoxIcon::None);
}

void Form4::showResult(const SearchResult &result)
{
    m_list1->setUpdatesEnabled(false);
    for (const SearchHit &hit : result.hits)
        m_list1->addItem(new HitItem(hit));
    m_list1->setUpdatesEnabled(true);
}

void Form4::openHit(int row)
{
    const QListWidgetItem *item = m_list1->item(row);
    if (!item)
        return;
    const QDate date = NoteSearch::dateOfEntry(item->text());
    if (!date.isValid())
        return;
    m_setup.setCurrentDate(date);
    if (m_setup.Command1)
        m_setup.Command1->click();
}

void Form4::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_list1)
        return;
    const QSize outer = frameGeometry().size();
    if (outer.width() < kLayoutFrom || outer.height() < kLayoutFrom)
        return;
    m_band->setGeometry(0, 0, width(), m_band->height());
    m_list1->setGeometry(kListLeft, kListTop, width() - 2 * kListLeft, height() - kListTop - kListLeft);
}

void Form4::mouseMoveEvent(QMouseEvent *event)
{
    m_mask->hide();
    QWidget::mouseMoveEvent(event);
}

bool Form4::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && (watched == m_text1 || watched == m_band))
        m_mask->hide();
    return QWidget::eventFilter(watched, event);
}
