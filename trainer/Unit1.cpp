#include "trainer/Unit1.h"
#include "ui_Unit1.h"

#include "common/dictionaryfile.h"
#include "common/texts.h"
#include "trainer/Unit2.h"
#include "widgets/announce.h"
#include "widgets/application.h"
#include "widgets/labels.h"
#include "widgets/waitcursor.h"
#include "widgets/window.h"

#include <QScopeGuard>

namespace Trainer {

namespace {
// Reads one block of the file into `list`, its terminator included, and notes each entry
// for the pair index. What was read before a failure reaches the list too.
void readBlock(DictionaryReader &file, Widgets::ListBox *list, PairIndex &pairs, Side side)
{
    Widgets::ListBoxAppender appender(list);
    const auto append = [&](QString entry) {
        pairs.note(side, entry);
        appender.append(std::move(entry));
    };
    file.readBlock(append);
    append(terminatorLine.toString());
    appender.finish();
}

// A word list is named for a screen reader with the language that its label shows.
void showLanguage(QLabel *label, Widgets::ListBox *list, const QString &language)
{
    Widgets::setCaption(label, language);
    QString name = list->property("listName").toString();
    if (name.isEmpty()) {
        name = list->accessibleName();
        list->setProperty("listName", name);
    }
    list->setAccessibleName(name + QStringLiteral(": ") + language);
}
} // namespace

TForm1::TForm1(QWidget *parent)
    : Widgets::MainForm(parent)
    , ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    Widgets::setupFixedWindow(this, Widgets::TitleButtons::CloseAndMinimize);
    showLanguage(ui->Label3, ui->ListBox1, ui->Label3->text());
    showLanguage(ui->Label4, ui->ListBox2, ui->Label4->text());
    connect(ui->Button1, &QPushButton::clicked, this,
            Widgets::guarded(this, &TForm1::Button1Click));
    connect(ui->Button2, &QPushButton::clicked, this,
            Widgets::guarded(this, &TForm1::Button2Click));
}

TForm1::~TForm1() = default;

int TForm1::wordCount() const
{
    return Widgets::counterValue(ui->Label6);
}

qsizetype TForm1::entryCount() const
{
    return ui->ListBox1->count();
}

QString TForm1::word(Side side, qsizetype index) const
{
    return (side == Side::First ? ui->ListBox1 : ui->ListBox2)->item(index);
}

bool TForm1::isPair(Side side, const QString &word, const QString &translation) const
{
    return side == Side::First ? m_pairs.contains(word, translation)
                               : m_pairs.contains(translation, word);
}

void TForm1::enableLoading()
{
    ui->Button1->setEnabled(true);
    ui->Edit1->setEnabled(true);
}

// Load
void TForm1::Button1Click()
{
    if (ui->Edit1->text().isEmpty()) {
        Widgets::showMessage(Texts::noDictionaryName());
        return;
    }
    const Widgets::WaitCursor wait;
    m_pairs.clear(); // first, so that the lists change without a copy
    ui->ListBox1->clear();
    ui->ListBox2->clear();
    // The pairs are indexed from what the lists hold when the load ends, a failed one too.
    const auto indexPairs = qScopeGuard([this] { indexLoadedPairs(); });
    DictionaryReader file(dictionaryPath(ui->Edit1->text()));
    showLanguage(ui->Label3, ui->ListBox1, file.readLine());
    readBlock(file, ui->ListBox1, m_pairs, Side::First);
    showLanguage(ui->Label4, ui->ListBox2, file.readLine());
    readBlock(file, ui->ListBox2, m_pairs, Side::Second);
    file.close();
    ui->Button2->setEnabled(true);
    Widgets::setCounter(ui->Label6, int(ui->ListBox1->count() - 1));
    // What a sighted user reads at once, said where the focus goes as the button greys.
    Widgets::disableAndAnnounce(ui->Button1, QStringLiteral("Jazyky: ") + ui->Label3->text() +
                                                 QStringLiteral(", ") + ui->Label4->text() +
                                                 QStringLiteral(". ") + ui->Label5->text() + u' ' +
                                                 ui->Label6->text());
}

void TForm1::indexLoadedPairs() noexcept
{
    try {
        m_pairs.build(ui->ListBox1->items(), ui->ListBox2->items());
    } catch (...) {
        // Out of memory: the drill then takes only the drawn pair's words as right.
        m_pairs.clear();
    }
}

// Start
void TForm1::Button2Click()
{
    if (ui->ListBox1->count() == ui->ListBox2->count()) {
        hide();
        if (ui->RadioButton1->isChecked())
            m_form2->show();
    } else {
        Widgets::showMessage(QStringLiteral("Chyba! Počet slov v jazycích neodpovídá."));
    }
    ui->Button2->setEnabled(false);
    ui->Edit1->setEnabled(false);
}

} // namespace Trainer
