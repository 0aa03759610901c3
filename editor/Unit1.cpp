#include "Unit1.h"
#include "ui_Unit1.h"

#include "Unit2.h"
#include "application.h"
#include "dictionaryfile.h"
#include "memo.h"
#include "ui_Unit2.h"
#include "window.h"

namespace Editor {

namespace {
// Reads one block of the file into `memo`, one word a line; the terminator stays out.
void readBlock(DictionaryReader &file, QPlainTextEdit *memo)
{
    Platform::MemoAppender appender(memo);
    for (QString line = file.readBlockLine(); line != terminatorLine; line = file.readBlockLine())
        appender.append(line);
}

void clearEditingWindow(Ui::TForm2 &editing)
{
    editing.Edit1->clear();
    editing.Edit2->clear();
    editing.Edit3->clear();
    editing.memo1->clear();
    editing.Memo2->clear();
}
} // namespace

TForm1::TForm1(QWidget *parent)
    : Platform::MainForm(parent)
    , ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    Platform::setupFixedWindow(this, Platform::TitleButtons::CloseAndMinimize);
    connect(ui->Button1, &QPushButton::clicked, this,
            Platform::guarded(this, &TForm1::Button1Click));
}

TForm1::~TForm1() = default;

// OK
void TForm1::Button1Click()
{
    Ui::TForm2 &editing = m_form2->controls();
    clearEditingWindow(editing);
    if (ui->RadioButton1->isChecked()) {
        m_form2->show();
        editing.Edit1->setText(ui->Edit1->text());
        DictionaryReader file(dictionaryPath(ui->Edit1->text()));
        try {
            editing.Edit2->setText(file.readLine());
            readBlock(file, editing.memo1);
            editing.Edit3->setText(file.readLine());
            readBlock(file, editing.Memo2);
            file.close();
        } catch (...) {
            // Half a dictionary must never be saved over its file.
            clearEditingWindow(editing);
            m_form2->hide();
            throw;
        }
    }
    if (ui->RadioButton2->isChecked()) {
        m_form2->show();
        clearEditingWindow(editing);
    }
}

} // namespace Editor
