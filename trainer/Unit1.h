#pragma once

#include "platform/forms.h"

#include <memory>

namespace Ui {
class TForm1;
}
class TForm2;

// The selection window: names and loads a dictionary and starts a drill. It holds the
// loaded dictionary for the whole drill in its lists and its word count label.
class TForm1 : public Platform::MainForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    void setQuickLearningWindow(TForm2 *form2) { m_form2 = form2; }

    // The quick-learning window reads the dictionary straight from these controls.
    Ui::TForm1 &controls() { return *ui; }

private:
    void Button1Click();
    void Button2Click();

    std::unique_ptr<Ui::TForm1> ui;
    TForm2 *m_form2 = nullptr;
};
