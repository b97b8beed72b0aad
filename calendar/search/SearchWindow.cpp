#include "calendar/search/SearchWindow.h"

#include "platform/AccessibleNames.h"
#include "platform/Colours.h"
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
        // Any button starts the search, not only the left one that ToolImage answers.
        QLabel::mouseReleaseEvent(event); // NOLINT(bugprone-parent-virtual-call)
        if (rect().contains(event->position().toPoint()) && released)
            released();
    }
};

// A listed day; its tip, the matching note text, is decoded only when it is asked for.
class HitItem : public QListWidgetItem
{
public:
    explicit HitItem(SearchHit hit) : QListWidgetItem(hit.entry), m_hit(std::move(hit)) {}

    QDate date() const { return m_hit.date; }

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

SearchWindow *SearchWindow::open(const SearchSetup &setup, QWidget *owner)
{
    for (SearchWindow *shown : owner->findChildren<SearchWindow *>(Qt::FindDirectChildrenOnly)) {
        if (shown->isVisible()) {
            shown->raise();
            shown->activateWindow();
            return shown;
        }
    }
    auto *window = new SearchWindow(setup, owner);
    window->show();
    return window;
}

SearchWindow::SearchWindow(const SearchSetup &setup, QWidget *owner) : QWidget(owner, Qt::Window), m_setup(setup)
{
    setObjectName(u"Form4"_s);
    setWindowTitle(u"検索"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    resize(kWindowSize);

    const QFont font = Fonts::pGothic(11.25);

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

    m_keywordBox = new QLineEdit(this);
    m_keywordBox->setObjectName(u"Text1"_s);
    AccessibleNames::name(m_keywordBox, AccessibleNames::Control::SearchKeyword);
    m_keywordBox->setFont(font);
    m_keywordBox->setGeometry(8, 16, 185, 25);
    m_keywordBox->setMouseTracking(true);
    m_keywordBox->installEventFilter(this);
    connect(m_keywordBox, &QLineEdit::returnPressed, this, &SearchWindow::searchNotes);

    auto *image = new SearchImage(this);
    image->setGeometry(200, 0, 48, 48);
    AccessibleNames::name(image, AccessibleNames::Control::SearchStart);
    image->setPixmap(Pictures::glyph(Pictures::kSearch, {48, 48}, Colours::kBand, 30));
    image->released = [this] { searchNotes(); };
    // Enter or Space on the picture, or a screen reader's press.
    connect(image, &ToolImage::clicked, this, [this] { searchNotes(); });
    m_searchImage = image;
    m_mask = new HoverMask(0, this);
    connect(m_searchImage, &ToolImage::hovered, this, [this] { m_mask->cover(m_searchImage); });

    auto *list = new HitList(this);
    list->moved = [this](int row) { openHit(row); };
    m_hitList = list;
    m_hitList->setObjectName(u"List1"_s);
    AccessibleNames::name(m_hitList, AccessibleNames::Control::SearchHits);
    m_hitList->setFont(font);
    m_hitList->setGeometry(kListLeft, kListTop, 289, 259);
    connect(m_hitList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { openHit(m_hitList->row(item)); });
    connect(m_hitList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { openHit(m_hitList->row(item)); });

    // Load: the owner's icon, the screen's top-left corner, the data folder's files as they are now.
    setWindowIcon(owner->window()->windowIcon());
    move(0, 0);
    m_files = NoteSearch::listFiles(m_setup.dataFolder);
}

void SearchWindow::searchNotes()
{
    m_setup.writeMonth();
    if (m_files.isEmpty()) {
        m_setup.prompt.tell(m_setup.messageTitle, u"データが何も保存されていません"_s, BoxIcon::None);
        return;
    }
    if (m_keywordBox->text().isEmpty()) {
        m_setup.prompt.tell(m_setup.messageTitle, u"キーワードが入力されていません"_s, BoxIcon::None);
        return;
    }
    m_hitList->clear();
    SearchResult result;
    {
        WaitPointer wait;
        m_keywordBox->setText(NoteSearch::halfWidthSpaces(m_keywordBox->text()));
        result = NoteSearch(m_setup.dataFolder, m_keywordBox->text()).search(m_files);
        showResult(result);
    }
    QString text = result.hits.isEmpty() ? u"見つかりませんでした"_s : u"%1件見つかりました"_s.arg(result.hits.size());
    if (result.skipped > 0)
        text += u"\n月データとして読めないファイル%1件は検索しませんでした"_s.arg(result.skipped);
    m_setup.prompt.tell(u"検索完了"_s, text, BoxIcon::None);
    // After the box, the keyboard reads the hits; with none it stays on the word.
    if (m_hitList->count() > 0) {
        m_hitList->setCurrentRow(0);
        m_hitList->setFocus(Qt::OtherFocusReason);
    }
}

void SearchWindow::showResult(const SearchResult &result)
{
    m_hitList->setUpdatesEnabled(false);
    for (const SearchHit &hit : result.hits)
        m_hitList->addItem(new HitItem(hit));
    m_hitList->setUpdatesEnabled(true);
}

void SearchWindow::openHit(int row)
{
    // Every row is a hit, which keeps its day beside the text.
    const auto *item = dynamic_cast<const HitItem *>(m_hitList->item(row));
    if (!item || !item->date().isValid())
        return;
    if (m_setup.showDay)
        m_setup.showDay(item->date());
}

void SearchWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_hitList)
        return;
    const QSize outer = frameGeometry().size();
    if (outer.width() < kLayoutFrom || outer.height() < kLayoutFrom)
        return;
    m_band->setGeometry(0, 0, width(), m_band->height());
    m_hitList->setGeometry(kListLeft, kListTop, width() - 2 * kListLeft, height() - kListTop - kListLeft);
}

void SearchWindow::mouseMoveEvent(QMouseEvent *event)
{
    m_mask->hide();
    QWidget::mouseMoveEvent(event);
}

bool SearchWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && (watched == m_keywordBox || watched == m_band))
        m_mask->hide();
    return QWidget::eventFilter(watched, event);
}
