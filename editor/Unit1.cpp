/*
 * OK clears the editing window, then either opens the named dictionary in it or shows it empty;
 * setEditingWindow() must come first, since m_form2 starts null.
 */
#include "editor/Unit1.h"
#include "ui_Unit1.h"

#include "editor/Unit2.h"
#include "widgets/application.h"
#include "widgets/window.h"

namespace Editor {

TForm1::TForm1(QWidget *parent)
    : Widgets::MainForm(parent)
    , ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    Widgets::setupFixedWindow(this, Widgets::TitleButtons::CloseAndMinimize);
    connect(ui->Button1, &QPushButton::clicked, this,
            Widgets::guarded(this, &TForm1::Button1Click));
}

// Defaulted here, where Ui::TForm1 is complete: unique_ptr cannot delete the type the header only
// declares.
TForm1::~TForm1() = default;

// OK
void TForm1::Button1Click()
{
    m_form2->clearFields();
    if (ui->RadioButton1->isChecked())
        m_form2->openDictionary(ui->Edit1->text());
    // A new dictionary starts from the fields just cleared.
    if (ui->RadioButton2->isChecked())
        m_form2->showInFront();
}

} // namespace Editor
