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
    // As in any group of radio buttons, Tab enters the group at its checked button, and the
    // arrow keys move between the two.
    for (QRadioButton *button : {ui->RadioButton1, ui->RadioButton2}) {
        const auto reachByTab = [button](bool checked) {
            button->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
        };
        reachByTab(button->isChecked());
        connect(button, &QRadioButton::toggled, this, reachByTab);
    }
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
