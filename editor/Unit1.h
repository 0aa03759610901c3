#pragma once

#include "widgets/forms.h"

#include <memory>

// The editor's classes live in a namespace of their own, so that they never meet the
// trainer's windows of the same names when both are linked into one program.
namespace Editor {

namespace Ui {
class TForm1;
}
class TForm2;

// The action window: chooses between editing a dictionary and creating a new one, and
// fills and shows the editing window.
//
// Its controls (Unit1.ui), by the names the old program gave them:
//   GroupBox1     "Akce": RadioButton1 "Editovat slovník", RadioButton2 "Vytvořit nový slovník"
//   Label2, Edit1 "Název slovníku:" and the name of the dictionary to edit, "Lekce1" at first
//   Button1       "OK": opens the editing window for the action chosen (Button1Click)
class TForm1 : public Widgets::MainForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    void setEditingWindow(TForm2 *form2) { m_form2 = form2; }

private:
    void Button1Click();

    std::unique_ptr<Ui::TForm1> ui;
    TForm2 *m_form2 = nullptr;
};

} // namespace Editor
